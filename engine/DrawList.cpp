/*
 * Turns the scene into a flat list of items in reference pixels, to be drawn from first to last.
 * Build gathers sprites and particles through the main camera into world_, sorts small keys that
 * index it, then copies the items over in that order. After that it picks the outermost canvases,
 * and AddUiTree walks each one depth first, handing rect, scale, rotation and clip down to the
 * children.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Maths::kRadiansPerDegree, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// x/y rotations show as a foreshortening of the picture (card flips).
Vec2 Foreshorten(const Transform& tr) {
    // Each turn multiplies in as its cosine, from the object up through its ancestors: 60 degrees
    // about y halves the width, and 180 gives -1, which the callers turn into a flip.
    float fx = 1, fy = 1;
    for (const Transform* t = &tr; t; t = t->parent()) {
        Vec3 e = t->localRotation();
        if (e.y != 0) fx *= std::cos(e.y * Maths::kRadiansPerDegree);
        if (e.x != 0) fy *= std::cos(e.x * Maths::kRadiansPerDegree);
    }
    return {fx, fy};
}

bool Visible(const Component& c) {
    const GameObject& go = c.owner();
    return c.enabled && go.shownInTree() && !go.IsDestroyed();
}
}  // namespace

void DrawList::Build(const Scene& scene) {
    Engine& engine = scene.engine();
    items_.clear();
    world_.clear();
    keys_.clear();
    hasCamera_ = false;
    clear_ = {0, 0, 0, 1};

    // Without a camera the world part is skipped and the clear colour stays black, but canvases
    // still draw.
    const Camera* cam = Camera::main();
    if (cam) {
        hasCamera_ = true;
        clear_ = cam->background;
        float ppu = cam->pixelsPerUnit();
        uint64_t seq = 0;
        for (SpriteRenderer* sr : engine.spriteRenderers()) {
            // Counted for skipped renderers too and carried on into the emitters, so at equal
            // sortingOrder sprites draw before particles.
            ++seq;
            if (!Visible(*sr) || sr->color.a <= 0) continue;
            const Transform& tr = sr->transform();
            const SpriteData& sd = Sprites::Get(sr->sprite);
            Vec2 base =
                (sr->size.x != 0 || sr->size.y != 0) ? sr->size : (sr->sprite ? sd.worldSize() : Vec2{1, 1});
            Vec3 ls = tr.worldScale();
            Vec2 f = Foreshorten(tr);
            Vec2 size{base.x * ls.x * f.x, base.y * ls.y * f.y};
            float rot = tr.rotationZ();
            // The transform sits at the sprite's pivot; the item is given by its centre.
            Vec2 pivotOffset{(0.5f - sd.pivot.x) * size.x, (0.5f - sd.pivot.y) * size.y};
            // The offset uses the signed size, so a mirrored picture swings to the other side of
            // its pivot: before rotation, pivot.x 0 with width 2 puts the centre 1 unit right, and
            // width -2 puts it 1 left.
            Vec2 center = tr.position().xy() + Rotate(pivotOffset, rot);
            DrawItem it;
            it.kind = sr->sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
            it.sprite = sr->sprite;
            it.center = cam->WorldToScreenPoint(center);
            it.size = {std::fabs(size.x) * ppu, std::fabs(size.y) * ppu};
            it.rotation = rot;
            it.color = sr->color;
            // A negative size is itself a mirror, so it cancels a set flip: flipX with width -2
            // draws unflipped at width 2.
            it.flipX = sr->flipX != (size.x < 0);
            it.flipY = sr->flipY != (size.y < 0);
            it.object = sr->owner().id();
            keys_.push_back({sr->sortingOrder, seq << 16, world_.size()});
            world_.push_back(it);
        }
        for (ParticleEmitter* ps : engine.particleEmitters()) {
            ++seq;
            if (!Visible(*ps)) continue;
            for (int i = 0; i < ps->particleCount(); ++i) {
                DrawItem it;
                it.kind = ps->sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
                it.sprite = ps->sprite;
                it.center = cam->WorldToScreenPoint(ps->ParticleWorldPosition(i));
                float s = ps->ParticleSize(i) * ppu;
                it.size = {s, s};
                it.color = ps->ParticleColor(i);
                it.object = ps->owner().id();
                // The low 16 bits hold the particle index, enough for 65536 particles: with seq 3,
                // particle 2 gets 196610, still below the 262144 where seq 4 begins.
                keys_.push_back({ps->sortingOrder, (seq << 16) + uint64_t(i), world_.size()});
                world_.push_back(it);
            }
        }
        // Keys are unique, so the unstable (allocation-free) sort is deterministic.
        std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        });
        for (const SortKey& k : keys_) items_.push_back(world_[k.index]);
    }

    // Canvases by sorting order, then creation order; a canvas inside another draws with it.
    canvases_.clear();
    for (Canvas* c : engine.canvases()) {
        if (!Visible(*c)) continue;
        const Transform* p = c->transform().parent();
        bool nested = false;
        for (; p && !nested; p = p->parent()) nested = p->owner().FindOwn<Canvas>() != nullptr;
        if (!nested) canvases_.push_back(c);
    }
    // Insertion sort keeps equal orders in creation order without allocating.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    const Rect screen{0, 0, kReferenceWidth, kReferenceHeight};
    for (const Canvas* c : canvases_) AddUiTree(c->owner(), screen, {1, 1}, 0, false, screen, true);
}

void DrawList::AddUiTree(const GameObject& obj, const Rect& parentRect, Vec2 parentScale,
                         float parentRotation, bool clipped, Rect clip, bool isRoot) {
    if (!obj.shownSelf() || obj.IsDestroyed()) return;
    const Transform& tr = obj.transform();
    Rect rect = parentRect;
    Vec2 scale = parentScale;
    // A canvas root takes the rect it is given, with no layout or rotation of its own. A child
    // without a UiRect inherits its parent's rect and scale.
    if (!isRoot)
        if (const auto* rt = obj.FindOwn<UiRect>()) rect = rt->Layout(parentRect, parentScale, &scale);
    float rotation = parentRotation + (isRoot ? 0.f : tr.localRotation().z);
    // Foreshorten already covers the ancestors, so the children get the plain rect; handing down
    // the shrunken size would apply a parent's tilt twice.
    Vec2 f = isRoot ? Vec2{1, 1} : Foreshorten(tr);
    Vec2 center = rect.center();
    Vec2 size{std::fabs(rect.w * f.x), std::fabs(rect.h * f.y)};
    bool flipX = rect.w * f.x < 0, flipY = rect.h * f.y < 0;

    const Button* button = obj.FindOwn<Button>();
    bool dimmed = button && !button->interactable;
    if (const auto* img = obj.FindOwn<Image>(); img && img->enabled) {
        DrawItem it;
        it.kind = img->sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
        it.sprite = img->sprite;
        it.center = center;
        it.size = size;
        if (img->preserveAspect && img->sprite) {
            const SpriteData& sd = Sprites::Get(img->sprite);
            if (sd.image.w > 0 && sd.image.h > 0) {
                float aspect = float(sd.image.w) / float(sd.image.h);
                // Fits the picture inside the rect: a square picture in 200 x 100 is limited by
                // the height and becomes 100 x 100. The floor avoids dividing by a zero height.
                if (size.x / std::max(size.y, 1e-6f) > aspect)
                    it.size.x = size.y * aspect;
                else
                    it.size.y = size.x / aspect;
            }
        }
        it.rotation = rotation;
        it.color = dimmed ? img->color * button->disabledColor : img->color;
        it.flipX = flipX;
        it.flipY = flipY;
        it.fillFraction = Maths::ClampToUnit(img->fillFraction);
        it.clipped = clipped;
        it.clip = clip;
        it.object = obj.id();
        it.ui = true;
        it.raycastTarget = img->raycastTarget;
        // A transparent image that takes raycasts stays listed, because the UI hit-tests against
        // this picture.
        if (it.color.a > 0 || it.raycastTarget) items_.push_back(it);
    }
    if (const auto* txt = obj.FindOwn<Text>(); txt && txt->enabled && !txt->text.empty()) {
        DrawItem it;
        it.kind = DrawItem::Kind::Text;
        it.center = center;
        it.size = size;
        it.rotation = rotation;
        it.color = txt->color;
        // Points at the component's own string instead of copying it, so the item is good only
        // while that component lives.
        it.text = &txt->text;
        it.fontSize = float(txt->fontSize) * std::fabs(scale.y * f.y);
        it.minFontSize = float(txt->minFontSize) * std::fabs(scale.y * f.y);
        it.align = txt->align;
        it.bold = txt->bold;
        it.clipped = clipped;
        it.clip = clip;
        it.object = obj.id();
        it.ui = true;
        it.raycastTarget = txt->raycastTarget;
        items_.push_back(it);
    }
    // Done after the object's own image and text are added, so only its children are clipped. The
    // view is an upright rectangle even if the object is rotated, and nested views intersect.
    if (obj.FindOwn<ScrollView>()) {
        Rect view{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
        clip = clipped ? Rect::Intersect(clip, view) : view;
        clipped = true;
    }
    for (int i = 0; i < tr.childCount(); ++i)
        AddUiTree(tr.GetChild(i)->owner(), rect, scale, rotation, clipped, clip, false);
}

}  // namespace engine
