#pragma once
// Text labels rendered with SDL2_ttf (DejaVu Sans) into textures that are kept while the same
// text keeps being drawn, so an unchanged label costs no allocation and no glyph work per frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/TextMeasure.h"

namespace platform {

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Rendered {
        SDL_Texture* texture = nullptr;  // white text; tint with colour and alpha mod
        int w = 0, h = 0;                // texture pixels
        float scale = 1;                 // draw at w*scale x h*scale to get the asked size
    };

    // `pixelSize` is the wanted font size in output pixels, `wrapWidth` the box width in output
    // pixels (0: break only at newlines), `hAlign` 0 left, 1 centre, 2 right for wrapped lines.
    Rendered Get(std::string_view text, float pixelSize, bool bold, float wrapWidth, int hAlign);

    // Once per drawn frame: forgets labels that have not been drawn for a while.
    void EndFrame();
    // Forgets every label (their textures are gone with a lost graphics device).
    void Clear();

    // The size at which `text` fits its box unwrapped (a label that shrinks to fit), remembered
    // while the same text keeps being drawn in the same box.
    float FitSize(std::string_view text, float pixelSize, float minPixelSize, bool bold, float boxW,
                  float boxH);

    bool fontsMissing() const { return fonts_.fontsMissing(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        int size = 0;
        int wrap = 0;
        bool bold = false;
        int align = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    struct Fit {
        std::string text;
        float pixelSize = 0, minPixelSize = 0, boxW = 0, boxH = 0;
        bool bold = false;
        float fitted = 0;
        uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    TextMeasure fonts_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<uint64_t, Fit> fits_;
    uint64_t frame_ = 0;
};

}  // namespace platform
