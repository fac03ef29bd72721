#pragma once
// Draws the engine's draw list with an SDL renderer: the 1080 x 1920 reference screen scaled
// into the renderer's output and letterboxed, sprites from textures cached by sprite id, plain
// rectangles, text labels through the text cache. Used by the window and, on a software renderer
// over a surface, for screenshots.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/TextCache.h"

namespace platform {

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the output (bars black, the reference area in the list's clear colour) and draws
    // every item. Does not present.
    void Draw(const engine::DrawList& list);
    // Once per presented frame.
    void EndFrame() { text_.EndFrame(); }
    // Whether `list` shows exactly what the last remembered frame showed in an output of the same
    // size: a still menu is then not drawn again, which is most of what an idle window costs.
    bool SameAsLastFrame(const engine::DrawList& list);
    void RememberFrame(const engine::DrawList& list);
    void ForgetFrame() { remembered_ = false; }
    // The graphics device was lost (Android and Windows can lose it): every texture is made again
    // from the sprites' pixels and the labels' text when next drawn.
    void ForgetTextures();
    // A window's renderer lets go of each sprite's pixels once its texture holds them.
    void SetDropPixelsAfterUpload(bool on) { dropPixelsAfterUpload_ = on; }

    const Letterbox& letterbox() const { return box_; }
    TextCache& text() { return text_; }

private:
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        bool made = false;
    };
    void UpdateLetterbox();
    bool NeedsTexture(uint32_t sprite) const;
    SDL_Texture* TextureFor(uint32_t sprite);
    void SetClip(bool clipped, const engine::Rect& clip);
    void DrawQuad(SDL_Texture* texture, const engine::DrawItem& item);
    void DrawText(const engine::DrawItem& item);
    SDL_FRect ToOutput(engine::Vec2 center, engine::Vec2 size) const;

    // What the last presented frame showed, kept without allocating once warm.
    struct Shown {
        engine::DrawItem item;
        uint32_t spriteVersion = 0;
        size_t textHash = 0;
    };
    static bool SameLook(const Shown& shown, const engine::DrawItem& item, uint32_t spriteVersion,
                         size_t textHash);
    std::vector<Shown> shown_;
    engine::Color shownClear_{};
    int shownW_ = 0, shownH_ = 0;
    bool remembered_ = false;

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    std::vector<SpriteTexture> sprites_;        // indexed by sprite id
    std::vector<engine::SpriteId> newSprites_;  // this frame's sprites without a texture yet
    TextCache text_;
    Letterbox box_;
    SDL_Rect area_{};  // the reference area in output pixels
    bool clipSet_ = false;
    bool dropPixelsAfterUpload_ = false;
    engine::Rect currentClip_{};
};

}  // namespace platform
