/*
 * Opens the label fonts on demand and works out how large a text comes out in them. Sizes are
 * first snapped to a ladder, the text is measured at the snapped size, and the result is scaled
 * back to the size asked for. Measure lays out wrapped text, while FitSize shrinks unwrapped text
 * until it fits a box. Both share the table of open fonts, which this class owns and closes.
 */
#include "platform/sdl/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

TextMeasure::TextMeasure() {
    // TTF_Init counts references, so every user holds one of its own.
    ttfReady_ = TTF_Init() == 0;
}

// Fonts have to be closed before TTF_Quit, which may shut the library down. Null entries stand for
// fonts that did not open.
TextMeasure::~TextMeasure() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

// Up to 24 px, whole pixels are already steps of about 4 % or more. Above that the size goes to
// the nearest power of 1.04, then to a whole pixel: 100 is nearest to the 117th power, 98.4, and
// gives 98. Results stay within 4 to 512.
int TextMeasure::QuantizeSize(float pixelSize) {
    if (pixelSize <= 24) return std::max(4, int(std::lround(pixelSize)));
    const double step = std::log(1.04);
    double q = std::exp(std::round(std::log(double(pixelSize)) / step) * step);
    return std::clamp(int(std::lround(q)), 4, 512);
}

TTF_Font* TextMeasure::Font(int size, bool bold) {
    int key = size * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = ttfReady_ ? TTF_OpenFont(bold ? kBoldFont : kRegularFont, size) : nullptr;
    if (font == nullptr && !fontsMissing_) {
        std::fprintf(stderr, "twinlane: cannot open the font %s (%s); labels are not drawn\n",
                     bold ? kBoldFont : kRegularFont, TTF_GetError());
        fontsMissing_ = true;
    }
    // A failed open is stored too, so a missing file is tried once per size and weight, not on
    // each call.
    fonts_.emplace(key, font);
    return font;
}

bool TextMeasure::LinesSize(TTF_Font* font, std::string_view text, int& widest, int& lines) {
    widest = 0;
    lines = 0;
    std::string line;
    size_t start = 0;
    // The test is <= so that text after the last newline counts even when empty: "a\n" has two
    // lines and an empty text has one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        line.assign(text.substr(start, end - start));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return false;
        widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    return true;
}

TextMeasure::Size TextMeasure::Measure(std::string_view text, float pixelSize, bool bold, float wrapWidth) {
    Size out;
    if (text.empty() || pixelSize < 1) return out;
    const int size = QuantizeSize(pixelSize);
    const float scale = pixelSize / float(size);
    TTF_Font* font = Font(size, bold);
    if (font == nullptr) return out;
    const int wrap = wrapWidth > 0 ? std::max(1, int(wrapWidth / scale)) : 0;
    // The renderer's own wrapping, so the lines break where they break on screen.
    const std::string copy(text);
    if (SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrap))) {
        out.w = float(s->w) * scale;
        out.h = float(s->h) * scale;
        SDL_FreeSurface(s);
    }
    // Each word is measured alone against the wrap width, since the surface's size does not show
    // whether a word was cut.
    if (wrap > 0) {
        size_t start = 0;
        while (start < copy.size() && !out.brokenWord) {
            size_t end = copy.find_first_of(" \n", start);
            if (end == std::string::npos) end = copy.size();
            if (end > start) {
                int w = 0, h = 0;
                const std::string word = copy.substr(start, end - start);
                if (TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0 && w > wrap) out.brokenWord = true;
            }
            start = end + 1;
        }
    }
    return out;
}

// Returns the current size unchanged if the font is missing or a line cannot be measured. A
// `pixelSize` at or below `minPixelSize` skips the loop and gives the minimum.
float TextMeasure::FitSize(std::string_view text, float pixelSize, float minPixelSize, bool bold, float boxW,
                           float boxH) {
    float px = pixelSize;
    // Each try measures at the size the renderer would draw; the width shrinks with the size, so
    // a couple of tries settle it.
    for (int tries = 0; tries < 6 && px > minPixelSize; ++tries) {
        const int size = QuantizeSize(px);
        const float scale = px / float(size);
        TTF_Font* font = Font(size, bold);
        int widest = 0, lines = 0;
        if (font == nullptr || !LinesSize(font, text, widest, lines)) return px;
        const float w = float(widest) * scale;
        // Line skip separates the lines and the last one adds its full height: three lines with
        // skip 20 and height 22 take 62.
        const float h = float(TTF_FontLineSkip(font) * (lines - 1) + TTF_FontHeight(font)) * scale;
        if (w <= boxW && h <= boxH) return px;
        const float shrink = std::min(w > 0 ? boxW / w : 1.0f, h > 0 ? boxH / h : 1.0f);
        // Shrinks by the tighter ratio, so 40 px text 200 wide in a 150 box tries 30 next.
        // Dropping at least half a pixel keeps each try moving when rounding leaves the ratio
        // close to 1.
        px = std::max(minPixelSize, std::min(px * shrink, px - 0.5f));
    }
    return std::max(px, minPixelSize);
}

}  // namespace platform
