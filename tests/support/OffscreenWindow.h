#pragma once
// An in-process window test opens its window on SDL's offscreen video driver with a dummy audio
// device, whatever display the machine has: a desktop's real window manager would move, resize
// and focus the window under the test. It speaks English whatever the machine's language is (the
// window follows the system's preferred languages, which SDL reads from LANG, then LANGUAGE).
#include <cstdlib>

namespace testsupport {

inline void UseOffscreenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LANGUAGE");
}

}  // namespace testsupport
