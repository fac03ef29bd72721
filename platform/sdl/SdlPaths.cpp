/*
 * Asks SDL for the game's folders and returns them as ordinary strings.
 */
#include "platform/sdl/SdlPaths.h"

#include <SDL.h>

namespace platform {

namespace {

// Takes ownership of `s`: copies it, then frees it with SDL's allocator.
std::string TakeSdlString(char* s) {
    if (s == nullptr) return {};
    std::string out(s);
    SDL_free(s);
    return out;
}

}  // namespace

std::string UserDataDir() {
    return TakeSdlString(SDL_GetPrefPath("TwinLane", "TwinLane"));
}

std::string ExecutableDir() {
    return TakeSdlString(SDL_GetBasePath());
}

}  // namespace platform
