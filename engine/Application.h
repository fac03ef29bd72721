#pragma once
// Application-level calls of the current engine.
#include <string>

namespace engine {

class Application {
public:
    static inline int targetFrameRate = -1;  // -1: platform default; reset by each new Engine
    static void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    // Hands the URL to the platform, which starts the system opener directly (never a shell).
    static bool OpenURL(const std::string& url);
    static void Quit();
    static std::string platform();  // "headless", "desktop" or "android"
    static bool isQuitting();
};

}  // namespace engine
