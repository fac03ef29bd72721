#include "platform/sdl/OffscreenScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SceneRenderer.h"

namespace platform {

OffscreenScreenshot::OffscreenScreenshot() = default;

OffscreenScreenshot::~OffscreenScreenshot() {
    scene_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenScreenshot::Ready() {
    if (scene_) return true;
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, kReferenceWidth, kReferenceHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface_ == nullptr) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) return false;
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    return true;
}

bool OffscreenScreenshot::Save(const engine::DrawList& list, const std::string& file) {
    lastError_.clear();
    if (!Ready()) {
        lastError_ = "cannot draw the screenshot " + file + ": " + SDL_GetError();
        return false;
    }
    scene_->Draw(list);
    SDL_RenderPresent(renderer_);
    scene_->EndFrame();
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        lastError_ = "cannot write the screenshot " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
