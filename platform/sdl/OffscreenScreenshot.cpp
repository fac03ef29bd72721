#include "platform/sdl/OffscreenScreenshot.h"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SceneRenderer.h"

namespace platform {

namespace {

void AppendToBuffer(png_structp png, png_bytep data, png_size_t size) {
    auto* buffer = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    buffer->insert(buffer->end(), data, data + size);
}

// The PNG is made in memory and written to the file by WriteFile, which notices a full disk.
// libpng itself is already loaded for the fonts; a whole image library is not needed for this.
bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& out, std::string& why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        why = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        why = "the PNG encoder failed";
        return false;
    }
    png_set_write_fn(png, &out, AppendToBuffer, nullptr);
    png_set_IHDR(png, info, png_uint_32(surface->w), png_uint_32(surface->h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The surface holds R, G, B, A bytes (RGBA32), as the PNG wants them.
    auto* row = static_cast<png_bytep>(surface->pixels);
    for (int y = 0; y < surface->h; ++y, row += surface->pitch) png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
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
        SDL_CreateRGBSurfaceWithFormat(0, kReferenceWidth, kReferenceHeight, 32, SDL_PIXELFORMAT_RGBA32);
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
    std::string why;
    if (!EncodePng(surface_, png, why)) {
        lastError_ = "cannot write the screenshot " + file + ": " + why;
        return false;
    }
    if (std::string why = WriteFile(file, png); !why.empty()) {
        lastError_ = "cannot write the screenshot " + file + ": " + why;
        return false;
    }
    return true;
}

}  // namespace platform
