/*
 * Get finds a label by a hash of its text, snapped size, wrap width, weight and alignment, and
 * renders it only when the stored entry doesn't match. Fonts are opened on first need and kept
 * until the cache is destroyed. The cache owns the textures it hands out, so a Rendered is good
 * only until Clear, EndFrame's sweep or a replacing Get destroys its texture.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace platform {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr uint64_t kForgetAfterFrames = 180;

uint64_t Mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 0x100000001b3ull + (h >> 29);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // TTF_Init counts references, so every cache holds one of its own.
    ttfReady_ = TTF_Init() == 0;
}

// The renderer has to outlive the cache, because destroying a renderer frees its textures too.
// Fonts are closed before TTF_Quit, while the library is still up.
TextCache::~TextCache() {
    Clear();
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

// Sizes are snapped to a ladder about 4 % apart: a label that grows or shrinks in a tween reuses a
// handful of textures instead of rendering a new one every frame.
int TextCache::QuantizeSize(float pixelSize) {
    if (pixelSize <= 24) return std::max(4, int(std::lround(pixelSize)));
    const double step = std::log(1.04);
    // For 100 pixels, log(100) / step is 117.4, which rounds to 117 and gives 98; 97 to 99 land
    // there too.
    double q = std::exp(std::round(std::log(double(pixelSize)) / step) * step);
    return std::clamp(int(std::lround(q)), 4, 512);
}

TTF_Font* TextCache::Font(int size, bool bold) {
    int key = size * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = ttfReady_ ? TTF_OpenFont(bold ? kBoldFont : kRegularFont, size) : nullptr;
    if (font == nullptr && !fontsMissing_) {
        std::fprintf(stderr, "twinlane: cannot open the font %s (%s); labels are not drawn\n",
                     bold ? kBoldFont : kRegularFont, TTF_GetError());
        fontsMissing_ = true;
    }
    // A failed open is stored as null too, so later calls don't try the file again.
    fonts_.emplace(key, font);
    return font;
}

TextCache::Rendered TextCache::Get(std::string_view text, float pixelSize, bool bold, float wrapWidth,
                                   int hAlign) {
    Rendered out;
    if (text.empty() || pixelSize < 1) return out;
    int size = QuantizeSize(pixelSize);
    float scale = pixelSize / float(size);
    // The box width is converted to the rendered font's pixels: 310 at size 100, drawn from 98,
    // becomes 303. The minimum of 1 keeps a tiny box from becoming 0, which would turn wrapping
    // off.
    int wrap = wrapWidth > 0 ? std::max(1, int(wrapWidth / scale)) : 0;

    uint64_t key = std::hash<std::string_view>{}(text);
    key = Mix(key, uint64_t(size));
    key = Mix(key, uint64_t(wrap));
    key = Mix(key, uint64_t(bold ? 1 : 0) + uint64_t(hAlign) * 2);
    Entry& e = entries_[key];
    e.lastUsed = frame_;
    // Different labels can share a hash, so the fields are compared too; a null texture from a
    // failed render counts as a miss and is tried again.
    bool hit = e.texture != nullptr && e.size == size && e.wrap == wrap && e.bold == bold &&
               e.align == hAlign && e.text == text;
    if (!hit) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = Entry{std::string(text), size, wrap, bold, hAlign, nullptr, 0, 0, frame_};
        if (TTF_Font* font = Font(size, bold)) {
            TTF_SetFontWrappedAlign(font, hAlign == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                          : hAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                        : TTF_WRAPPED_ALIGN_RIGHT);
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
                font, e.text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrap));
            if (surface) {
                e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                e.w = surface->w;
                e.h = surface->h;
                SDL_FreeSurface(surface);
                if (e.texture) {
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                }
            }
        }
    }
    out.texture = e.texture;
    out.w = e.w;
    out.h = e.h;
    out.scale = scale;
    return out;
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Sweeps run every 60 frames and the limit is strict: a label last used at frame 0
        // survives the sweep at 180 and goes at 240.
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
