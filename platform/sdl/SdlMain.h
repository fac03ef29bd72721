#pragma once
// Included by the file that defines main(): on platforms where SDL must own the entry point
// (Android, iOS) this renames main() to SDL_main; on the desktop it changes nothing.
#include <SDL_main.h>
