#pragma once
// Screenshots drawn off screen: a software renderer over a 1080 x 1920 surface draws the draw list
// exactly as the window would, then SDL2_image writes a PNG. Needs no window and no video driver,
// so the headless backend and tests use it too.
#include <memory>
#include <string>

#include "engine/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

class SceneRenderer;

class OffscreenScreenshot {
public:
    OffscreenScreenshot();
    ~OffscreenScreenshot();
    OffscreenScreenshot(const OffscreenScreenshot&) = delete;
    OffscreenScreenshot& operator=(const OffscreenScreenshot&) = delete;

    // Draws the list and writes it to `file`. On failure lastError() names the file and the reason.
    bool Save(const engine::DrawList& list, const std::string& file);
    const std::string& lastError() const { return lastError_; }

private:
    bool Ready();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::string lastError_;
};

}  // namespace platform
