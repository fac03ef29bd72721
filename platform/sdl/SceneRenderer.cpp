/*
 * Turns a draw list into SDL render calls. Draw fits the reference area to the output, has the
 * pixels fetched for sprites without a current texture, then walks the items in list order,
 * setting the clip and sending each one to the quad or the text path. Sprite textures are kept by
 * id and remade when the sprite's version changes. Positions and clips are computed from box_ and
 * area_, which Draw refreshes first. Beside this, RememberFrame records what a list looked like
 * and SameAsLastFrame compares a new list with that record.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/Render.h"

namespace platform {

namespace {

// Clamping comes before the cast, since a value past 1 would wrap round in eight bits. 0.5 gives
// 127.5, which rounds to 128.
Uint8 Channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Null for an empty image or one with fewer pixels than w * h: SDL_UpdateTexture reads that many
// words and cannot know where the vector ends. The caller owns the texture.
SDL_Texture* MakeTexture(SDL_Renderer* r, const engine::Bitmap& image) {
    if (image.w <= 0 || image.h <= 0 || image.rgba.size() < size_t(image.w) * size_t(image.h)) return nullptr;
    // 0xRRGGBBAA words are exactly SDL's packed RGBA8888 on any byte order.
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, image.w, image.h);
    if (t == nullptr) return nullptr;
    // The pitch is in bytes per row, four to a pixel with no padding: 100 pixels make 400.
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
    newSprites_.reserve(256);  // a busy first frame, so a later one never grows it
    // One white pixel, stretched to size and tinted by the colour modulation, draws the plain
    // rectangles, so they share DrawQuad with the sprites.
    engine::Bitmap white(1, 1, 0xFFFFFFFFu);
    white_ = MakeTexture(renderer_, white);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The renderer is not owned here and must still exist at this point, because destroying an SDL
// renderer frees its textures too.
SceneRenderer::~SceneRenderer() {
    for (SpriteTexture& s : sprites_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    if (white_) SDL_DestroyTexture(white_);
}

// Resetting an entry clears `made`, so TextureFor builds it again even at an unchanged version.
// The white texture is remade here because no later step would do it. The remembered frame goes
// too, or a still screen would count as already shown and not be drawn again.
void SceneRenderer::ForgetTextures() {
    for (SpriteTexture& s : sprites_) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        s = SpriteTexture{};
    }
    text_.Clear();
    if (white_) SDL_DestroyTexture(white_);
    white_ = MakeTexture(renderer_, engine::Bitmap(1, 1, 0xFFFFFFFFu));
    ForgetFrame();
}

// box_ keeps the fractions for placing items; area_ is the same rectangle in whole pixels for
// clips and the background. An output of 1080 x 1080 gives scale 0.5625, x 236.25 and width 607.5,
// so area_ starts at 236 and is 608 wide.
void SceneRenderer::UpdateLetterbox() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = Letterbox::Fit(w, h);
    area_ = SDL_Rect{int(std::lround(box_.x)), int(std::lround(box_.y)),
                     int(std::lround(kReferenceWidth * box_.scale)),
                     int(std::lround(kReferenceHeight * box_.scale))};
}

// The same test as in TextureFor, but without changing the cache, so Draw can collect the sprites
// beforehand. The two must stay in step. Sprite 0 is the white texture and needs nothing.
bool SceneRenderer::NeedsTexture(uint32_t sprite) const {
    return sprite != 0 && (sprite >= sprites_.size() || !sprites_[sprite].made ||
                           sprites_[sprite].version != engine::Sprites::Version(sprite));
}

SDL_Texture* SceneRenderer::TextureFor(uint32_t sprite) {
    if (sprite == 0) return white_;
    if (sprite >= sprites_.size()) sprites_.resize(size_t(sprite) + 1);
    SpriteTexture& s = sprites_[sprite];
    uint32_t version = engine::Sprites::Version(sprite);
    // `made` is set even when no texture came out, so a sprite that fails is not tried again every
    // frame, only when its version changes. Until then the white texture stands in for it.
    if (!s.made || s.version != version) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        s.texture = MakeTexture(renderer_, engine::Sprites::WithPixels(sprite).image);
        s.version = version;
        s.made = true;
        // The texture holds the picture now; the CPU copy can be made again if ever needed.
        if (s.texture && dropPixelsAfterUpload_) engine::Sprites::DropPixels(sprite);
    }
    return s.texture ? s.texture : white_;
}

SDL_FRect SceneRenderer::ToOutput(engine::Vec2 center, engine::Vec2 size) const {
    float w = size.x * box_.scale;
    float h = size.y * box_.scale;
    float cx = box_.x + center.x * box_.scale;
    float cy = box_.y + (kReferenceHeight - center.y) * box_.scale;
    return SDL_FRect{cx - w * 0.5f, cy - h * 0.5f, w, h};
}

void SceneRenderer::SetClip(bool clipped, const engine::Rect& clip) {
    if (!clipped) {
        // clipSet_ false means the clip is area_, not that there is none; going back to null would
        // let items draw into the bars.
        if (clipSet_) {
            SDL_RenderSetClipRect(renderer_, &area_);
            clipSet_ = false;
        }
        return;
    }
    if (clipSet_ && clip.x == currentClip_.x && clip.y == currentClip_.y && clip.w == currentClip_.w &&
        clip.h == currentClip_.h)
        return;
    // The clip is in reference pixels with y up; its top edge is y + h.
    SDL_FRect f = ToOutput({clip.x + clip.w * 0.5f, clip.y + clip.h * 0.5f}, {clip.w, clip.h});
    SDL_Rect r{int(std::floor(f.x)), int(std::floor(f.y)), int(std::ceil(f.w)), int(std::ceil(f.h))};
    SDL_Rect inside{};
    // A clip wholly outside the reference area must hide the item. SDL takes a null clip as no
    // clipping, so an empty rectangle is passed instead.
    if (!SDL_IntersectRect(&r, &area_, &inside)) inside = SDL_Rect{0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &inside);
    clipSet_ = true;
    currentClip_ = clip;
}

void SceneRenderer::DrawQuad(SDL_Texture* texture, const engine::DrawItem& item) {
    if (texture == nullptr || item.color.a <= 0 || item.fillFraction <= 0) return;
    SDL_FRect dst = ToOutput(item.center, item.size);
    if (dst.w <= 0 || dst.h <= 0) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Rect src{0, 0, tw, th};
    // The fill shows the left part; turning still happens about the full rectangle's centre.
    SDL_FPoint pivot{dst.w * 0.5f, dst.h * 0.5f};
    float fill = std::min(item.fillFraction, 1.0f);
    if (fill < 1.0f) {
        // A 200 pixel wide texture at fill 0.25 gives a source 50 wide, and a target 80 wide
        // shrinks to 20. At least one column is kept so that a tiny fill still has a source. With
        // flipX the part seen on the left is the texture's right end, so the source starts at 150.
        src.w = std::max(1, int(std::lround(float(tw) * fill)));
        if (item.flipX) src.x = tw - src.w;
        dst.w *= fill;  // same left edge, so the pivot still sits at the full centre
    }
    // The modulation stays on the texture, which other items may share, so it is set anew for each
    // draw.
    SDL_SetTextureColorMod(texture, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(item.color.a));
    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    // The engine turns counter-clockwise with y up; SDL turns clockwise with y down.
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -double(item.rotation), &pivot, SDL_RendererFlip(flip));
}

void SceneRenderer::DrawText(const engine::DrawItem& item) {
    if (item.text == nullptr || item.text->empty() || item.color.a <= 0) return;
    int column = int(item.align) % 3;  // Upper/Middle/Lower x Left/Center/Right
    int row = int(item.align) / 3;
    // Sizes are scaled before the text is asked for, so the label is made for the output's pixels
    // and not for reference pixels.
    float pixelSize = item.fontSize * box_.scale;
    float boxW = item.size.x * box_.scale;
    if (item.minFontSize > 0) {
        pixelSize = text_.FitSize(*item.text, pixelSize, item.minFontSize * box_.scale, item.bold, boxW,
                                  item.size.y * box_.scale);
        boxW = 0;  // a shrinking label keeps to its lines
    }
    TextCache::Rendered t = text_.Get(*item.text, pixelSize, item.bold, boxW, column);
    if (t.texture == nullptr) return;
    SDL_FRect box = ToOutput(item.center, item.size);
    // The size comes from the rendered text, not from the item's box; the box only places it.
    float w = float(t.w) * t.scale;
    float h = float(t.h) * t.scale;
    SDL_FRect dst{0, 0, w, h};
    // Text 120 wide in a box 300 wide at x 100 starts at 100, 190 or 280 for left, centre and
    // right.
    dst.x = column == 0 ? box.x : column == 1 ? box.x + (box.w - w) * 0.5f : box.x + box.w - w;
    dst.y = row == 0 ? box.y : row == 1 ? box.y + (box.h - h) * 0.5f : box.y + box.h - h;
    // SDL wants the pivot relative to the target's corner. The label turns about its box's centre,
    // which may lie outside the text: in the example above the three pivots are 150, 60 and -30.
    SDL_FPoint pivot{box.x + box.w * 0.5f - dst.x, box.y + box.h * 0.5f - dst.y};
    SDL_SetTextureColorMod(t.texture, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b));
    SDL_SetTextureAlphaMod(t.texture, Channel(item.color.a));
    SDL_RenderCopyExF(renderer_, t.texture, nullptr, &dst, -double(item.rotation), &pivot, SDL_FLIP_NONE);
}

void SceneRenderer::Draw(const engine::DrawList& list) {
    UpdateLetterbox();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    engine::Color bg = list.clearColor();
    SDL_SetRenderDrawColor(renderer_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderFillRect(renderer_, &area_);
    // Nothing is drawn into the bars: world sprites past the screen edge stay hidden.
    SDL_RenderSetClipRect(renderer_, &area_);
    // Must agree with the clip just set. If it stayed true from the last frame, SetClip would take
    // an equal clip as already in place and skip it.
    clipSet_ = false;
    // The pictures this frame shows for the first time are made together, side by side, rather
    // than one after another as they are drawn.
    newSprites_.clear();
    // Nothing is made until the second loop, so a sprite drawn twice this frame is listed twice.
    for (const engine::DrawItem& item : list.items())
        if (item.kind == engine::DrawItem::Kind::Sprite && NeedsTexture(item.sprite))
            newSprites_.push_back(item.sprite);
    if (!newSprites_.empty()) engine::Sprites::FetchPixels(newSprites_);
    for (const engine::DrawItem& item : list.items()) {
        SetClip(item.clipped, item.clip);
        switch (item.kind) {
            case engine::DrawItem::Kind::Sprite:
                DrawQuad(TextureFor(item.sprite), item);
                break;
            case engine::DrawItem::Kind::Rect:
                DrawQuad(white_, item);
                break;
            case engine::DrawItem::Kind::Text:
                DrawText(item);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// Lets a sprite whose picture changed under the same id count as a change. Items without a sprite
// picture give 0.
uint32_t VersionOf(const engine::DrawItem& item) {
    return item.kind == engine::DrawItem::Kind::Sprite && item.sprite != 0
               ? engine::Sprites::Version(item.sprite)
               : 0;
}

// The content is hashed because the string behind the pointer may differ by the next frame even
// where the pointer does not.
size_t HashOf(const engine::DrawItem& item) {
    return item.text ? std::hash<std::string_view>{}(*item.text) : 0;
}

}  // namespace

// A new DrawItem field that affects drawing must be compared here too, or a change in it alone
// would leave the old picture on screen.
bool SceneRenderer::SameLook(const Shown& shown, const engine::DrawItem& item, uint32_t spriteVersion,
                             size_t textHash) {
    const engine::DrawItem& a = shown.item;
    // Everything the drawing reads, and nothing else (which object it was does not show).
    return a.kind == item.kind && a.sprite == item.sprite && shown.spriteVersion == spriteVersion &&
           a.center == item.center && a.size == item.size && a.rotation == item.rotation &&
           a.color == item.color && a.flipX == item.flipX && a.flipY == item.flipY &&
           a.fillFraction == item.fillFraction && a.clipped == item.clipped &&
           (!a.clipped || a.clip == item.clip) && (a.text == nullptr) == (item.text == nullptr) &&
           shown.textHash == textHash && a.fontSize == item.fontSize && a.minFontSize == item.minFontSize &&
           a.align == item.align && a.bold == item.bold;
}

bool SceneRenderer::SameAsLastFrame(const engine::DrawList& list) {
    if (!remembered_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const std::vector<engine::DrawItem>& items = list.items();
    // The count is checked before the loop, which indexes shown_ by the new list's positions.
    // Items are compared pairwise, so the same items in another order count as a change.
    if (w != shownW_ || h != shownH_ || !(list.clearColor() == shownClear_) || items.size() != shown_.size())
        return false;
    for (size_t i = 0; i < items.size(); ++i)
        if (!SameLook(shown_[i], items[i], VersionOf(items[i]), HashOf(items[i]))) return false;
    return true;
}

void SceneRenderer::RememberFrame(const engine::DrawList& list) {
    const std::vector<engine::DrawItem>& items = list.items();
    // Entries are resized and overwritten rather than rebuilt, so the vector's storage is reused
    // from frame to frame.
    shown_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        shown_[i].item = items[i];
        shown_[i].item.text = items[i].text;  // only compared against null; the hash holds the content
        shown_[i].spriteVersion = VersionOf(items[i]);
        shown_[i].textHash = HashOf(items[i]);
    }
    shownClear_ = list.clearColor();
    SDL_GetRendererOutputSize(renderer_, &shownW_, &shownH_);
    remembered_ = true;
}

}  // namespace platform
