#pragma once
// Whether this build can start threads. The browser build runs on the page's one thread (it asks
// the page for no shared memory), so work that elsewhere runs beside the main thread runs on it.
#include <future>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// For std::async: a thread of its own where there are threads, else the work runs when its
// result is first asked for.
inline constexpr std::launch kInBackground = kThreadsAvailable ? std::launch::async : std::launch::deferred;

}  // namespace engine
