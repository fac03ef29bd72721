#include "platform/sdl/OffscreenScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SceneRenderer.h"

namespace platform {

namespace {

// The PNG is made in memory and written by us: SDL_image ignores failed writes and a failed close,
// so a full disk would otherwise answer a screenshot with success.
size_t SDLCALL AppendToBuffer(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* buffer = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    buffer->insert(buffer->end(), bytes, bytes + size * count);
    return count;
}

bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& png) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = AppendToBuffer;
    rw->hidden.unknown.data1 = &png;
    const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    return ok;
}

// Empty when every byte reached the file, else the reason.
std::string WriteFile(const std::string& file, const std::vector<unsigned char>& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return std::strerror(errno);
    errno = 0;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    const int why = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return {};
    const int reason = why != 0 ? why : errno;
    return reason != 0 ? std::strerror(reason) : "the write failed";
}

}  // namespace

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
    // Its textures hold the pictures from then on, as a window's do.
    scene_->SetDropPixelsAfterUpload(true);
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
    std::vector<unsigned char> png;
    if (!EncodePng(surface_, png)) {
        lastError_ = "cannot write the screenshot " + file + ": " + IMG_GetError();
        return false;
    }
    if (std::string why = WriteFile(file, png); !why.empty()) {
        lastError_ = "cannot write the screenshot " + file + ": " + why;
        return false;
    }
    return true;
}

}  // namespace platform
