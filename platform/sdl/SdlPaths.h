#pragma once
// Folders the operating system gives the game. Kept here so that only platform/sdl includes SDL.
#include <string>

namespace platform {

// The per-user folder for saves (SDL_GetPrefPath "TwinLane"/"TwinLane"), created if missing;
// empty when the system has none.
std::string UserDataDir();

// The folder the running executable lives in, with a trailing separator; empty if unknown.
std::string ExecutableDir();

}  // namespace platform
