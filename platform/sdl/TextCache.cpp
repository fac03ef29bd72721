/*
 * Keeps one texture for each label and one fitted font size for each label and box, in two hash
 * maps. Get and FitSize stamp the entry they use with the current frame number, and do the slow
 * font work only when the stored inputs differ from those asked for. EndFrame advances that number
 * and drops entries whose stamp has grown old. The cache owns the textures, so a pointer from Get
 * must not be kept past a later EndFrame, Clear or Get.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace platform {

namespace {

// EndFrame sweeps only on every 60th frame, so an unused entry goes 181 to 240 frames after its
// last use.
constexpr uint64_t kForgetAfterFrames = 180;

// Depends on the order of the values mixed in. Two inputs can still share a key, which is why both
// lookups compare the stored fields as well.
uint64_t Mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 0x100000001b3ull + (h >> 29);
}

uint64_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run while the renderer still exists, because SDL frees a renderer's textures along with it.
TextCache::~TextCache() {
    Clear();
}

float TextCache::FitSize(std::string_view text, float pixelSize, float minPixelSize, bool bold, float boxW,
                         float boxH) {
    uint64_t key = std::hash<std::string_view>{}(text);
    for (float f : {pixelSize, minPixelSize, boxW, boxH}) key = Mix(key, Bits(f));
    key = Mix(key, bold ? 1 : 0);
    // A new key gets a default entry whose fitted size of 0 counts as a miss.
    Fit& fit = fits_[key];
    fit.lastUsed = frame_;
    const bool hit = fit.fitted > 0 && fit.pixelSize == pixelSize && fit.minPixelSize == minPixelSize &&
                     fit.boxW == boxW && fit.boxH == boxH && fit.bold == bold && fit.text == text;
    if (!hit) {
        fit = Fit{std::string(text), pixelSize, minPixelSize, boxW, boxH, bold, 0, frame_};
        fit.fitted = fonts_.FitSize(text, pixelSize, minPixelSize, bold, boxW, boxH);
    }
    return fit.fitted;
}

TextCache::Rendered TextCache::Get(std::string_view text, float pixelSize, bool bold, float wrapWidth,
                                   int hAlign) {
    Rendered out;
    if (text.empty() || pixelSize < 1) return out;
    int size = TextMeasure::QuantizeSize(pixelSize);
    float scale = pixelSize / float(size);
    // The wrap width is converted to the pixels of the rendered size: 100 px snaps to 98, so a 500
    // px box wraps at about 490. It is kept at 1 or more because 0 means breaking only at
    // newlines.
    int wrap = wrapWidth > 0 ? std::max(1, int(wrapWidth / scale)) : 0;

    uint64_t key = std::hash<std::string_view>{}(text);
    key = Mix(key, uint64_t(size));
    key = Mix(key, uint64_t(wrap));
    key = Mix(key, uint64_t(bold ? 1 : 0) + uint64_t(hAlign) * 2);
    Entry& e = entries_[key];
    e.lastUsed = frame_;
    // A null texture is a miss, so a label that failed to render is tried again on the next call.
    bool hit = e.texture != nullptr && e.size == size && e.wrap == wrap && e.bold == bold &&
               e.align == hAlign && e.text == text;
    if (!hit) {
        // On a key collision the old label's texture is freed before its only pointer is
        // overwritten.
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = Entry{std::string(text), size, wrap, bold, hAlign, nullptr, 0, 0, frame_};
        if (TTF_Font* font = fonts_.Font(size, bold)) {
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
    fits_.clear();
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(fits_, [this](const auto& f) { return frame_ - f.second.lastUsed > kForgetAfterFrames; });
}

}  // namespace platform
