#pragma once
// The game is laid out for a 1080 x 1920 portrait reference. Any window shows that reference scaled
// uniformly and centred, with bars on the sides that do not match its shape.

namespace platform {

inline constexpr int kReferenceWidth = 1080;
inline constexpr int kReferenceHeight = 1920;

struct Letterbox {
    float x = 0;  // top-left of the reference area inside the window, window pixels
    float y = 0;
    float scale = 1;  // window pixels per reference pixel

    static Letterbox Fit(int windowWidth, int windowHeight) {
        Letterbox b;
        if (windowWidth <= 0 || windowHeight <= 0) return b;
        float sx = float(windowWidth) / kReferenceWidth;
        float sy = float(windowHeight) / kReferenceHeight;
        b.scale = sx < sy ? sx : sy;
        b.x = (windowWidth - kReferenceWidth * b.scale) * 0.5f;
        b.y = (windowHeight - kReferenceHeight * b.scale) * 0.5f;
        return b;
    }

    // Window pixels (y down) to reference pixels (y down).
    float ToReferenceX(float windowX) const { return (windowX - x) / scale; }
    float ToReferenceY(float windowY) const { return (windowY - y) / scale; }
};

}  // namespace platform
