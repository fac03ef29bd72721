#pragma once
// The fonts of the labels and how big a text comes out in them: what the renderer draws with,
// and what a layout check measures against, so the two never disagree.
#include <SDL_ttf.h>

#include <string_view>
#include <unordered_map>

namespace platform {

class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    struct Size {
        float w = 0, h = 0;       // in the pixels asked for
        bool brokenWord = false;  // a word was wider than the box and got cut across lines
    };

    // The size `text` takes at `pixelSize`, wrapped at `wrapWidth` (0: only at newlines) as the
    // renderer wraps it.
    Size Measure(std::string_view text, float pixelSize, bool bold, float wrapWidth);
    // The largest size from `pixelSize` down to `minPixelSize` at which `text`, unwrapped, fits a
    // box of `boxW` x `boxH`; `minPixelSize` when none does.
    float FitSize(std::string_view text, float pixelSize, float minPixelSize, bool bold, float boxW,
                  float boxH);

    // The font at a size of the ladder (see QuantizeSize); nullptr when the font files are missing.
    TTF_Font* Font(int size, bool bold);
    // Sizes are snapped to a ladder about 4 % apart: a label that grows or shrinks in a tween
    // reuses a handful of textures instead of rendering a new one every frame.
    static int QuantizeSize(float pixelSize);
    bool fontsMissing() const { return fontsMissing_; }

private:
    // Widest line and line count of `text` broken only at newlines, at font size `size`.
    bool LinesSize(TTF_Font* font, std::string_view text, int& widest, int& lines);

    std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 2 + bold
    bool fontsMissing_ = false;
    bool ttfReady_ = false;
};

}  // namespace platform
