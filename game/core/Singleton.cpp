/*
 * Backs the Singleton template with two helpers that do not depend on T: a class name for
 * warnings, falling back to the mangled one, and a run id that is 0 without an engine.
 */
#include "game/core/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace singleton_detail {

std::string ClassName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::uint64_t CurrentRun() {
    engine::Engine* running = engine::Engine::Current();
    return running == nullptr ? 0 : running->runId();
}

}  // namespace singleton_detail
