#include "app/bot/SceneEyes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace app::bot {

namespace {

constexpr std::string_view kSightNames[] = {
    "Left Car",
    "Right Car",
    "transitionPanel",
    "QuitPanel",
    "OnCancelQuiting",
    "SwitchLevelPanel",
    "SecondaryHomeButton",
    "HomeButton",
    "NextretryButton",
    "GuideObj2",
    "OnPressOk",
    "lowCoinWarning",
    "CloseShowLowCoinPopUp",
    "ShopPanel",
    "OnCloseStore",
    "MenuPanel",
    "LevelTypeCarousel",
    "PressPlay",
    "LevelTypeCard1",
    "LevelTypeCard2",
    "LevelTypeCard3",
    "LevelTypeCard4",
    "LevelTypeCard5",
};
static_assert(std::size(kSightNames) == size_t(Sight::Count));

// Tags in the order of ThingKind.
constexpr std::string_view kThingTags[] = {"Traffic", "Defaulter", "License", "Star"};
static_assert(size_t(ThingKind::Police) == 1 && size_t(ThingKind::Star) == 3);

bool ChildActive(engine::GameObject& obj, std::string_view name) {
    engine::Transform* t = obj.transform().Find(name);
    return t && t->owner().shownInTree();
}

bool Visible(const engine::SpriteRenderer* sr) {
    return !sr || (sr->enabled && sr->color.a > 0.05f);
}

}  // namespace

SceneEyes::SceneEyes(std::array<float, kLanes> laneX) : index_(kSightNames, kThingTags), laneX_(laneX) {}

int SceneEyes::LaneAt(float x) const {
    int best = 0;
    for (int i = 1; i < kLanes; ++i)
        if (std::fabs(x - laneX_[size_t(i)]) < std::fabs(x - laneX_[size_t(best)])) best = i;
    return best;
}

uint8_t SceneEyes::LaneMask(float x, float /*vx*/, bool blinkLeft, bool blinkRight) const {
    // A blinking car will change lanes (once signalled, the change always happens and is over
    // before the car reaches the player cars), and a lane change never leaves its half of the
    // road: so the blinker alone names the lane it ends in, before the move, during it (when the
    // nearest lane may already be the new one) and after. Reading it as both lanes would leave
    // every pair blocked exactly when the player has to plan the crossing.
    const bool leftHalf = x < 0.5f * (laneX_[1] + laneX_[2]);
    if (blinkLeft) return uint8_t(1u << (leftHalf ? 0 : 2));
    if (blinkRight) return uint8_t(1u << (leftHalf ? 1 : 3));
    // Without a blinker any sideways motion is the car straightening up after its lane change:
    // it stays in its lane.
    return uint8_t(1u << LaneAt(x));
}

SceneEyes::Seen* SceneEyes::Track(engine::ObjectId id) {
    const size_t home = (id.index * 2654435761u) % kTracked;
    // The object's own entry first, wherever it sits in the chain: an entry before it that went
    // stale must not cost the object its history (and its speed) for a frame.
    for (size_t probe = 0; probe < kTracked; ++probe) {
        Seen* s = &seen_[(home + probe) % kTracked];
        if (s->id == id) return s;
    }
    // Entries not refreshed last frame belong to objects that left the road.
    Seen* slot = &seen_[home];
    for (size_t probe = 0; probe < kTracked; ++probe) {
        Seen* s = &seen_[(home + probe) % kTracked];
        if (s->frame + 1 < frame_) return s;
        slot = s;
    }
    return slot;
}

bool SceneEyes::Look(engine::Scene& scene, float dt, Observation& out) {
    ++frame_;
    out.thingCount = 0;
    engine::GameObject* left = Find(scene, Sight::LeftCar);
    engine::GameObject* right = Find(scene, Sight::RightCar);
    if (!left || !right) return false;

    const engine::Vec3 lp = left->transform().position();
    const engine::Vec3 rp = right->transform().position();
    float halfLength = 2.8f;
    if (auto* box = left->FindOwn<engine::BoxTrigger>()) halfLength = box->bounds().h * 0.5f;
    out.carBottom = std::min(lp.y, rp.y) - halfLength;
    out.carTop = std::max(lp.y, rp.y) + halfLength;
    if (auto p = PairFromLanes(std::min(LaneAt(lp.x), 1), std::max(LaneAt(rp.x), 2))) out.current = *p;

    // In creation order, as a walk over the scene would meet them.
    for (const SceneIndex::TaggedObject& seen : index_.TaggedObjects(scene)) {
        engine::GameObject* live = SceneIndex::Live(scene, seen);
        if (!live) continue;
        engine::GameObject& obj = *live;
        const auto kind = ThingKind(seen.tag);
        if (!Visible(seen.picture)) continue;

        const engine::Vec3 p = obj.transform().position();
        Seen* s = Track(obj.id());
        float vx = 0, vy = 0;
        if (s->id == obj.id() && s->frame + 1 == frame_ && dt > 0) {
            vx = (p.x - s->x) / dt;
            vy = (p.y - s->y) / dt;
        }
        *s = {obj.id(), p.x, p.y, frame_};

        // Something thrown off the road spins away sideways fast; it is no longer in a lane.
        if (std::fabs(vx) > 30) continue;

        Thing t;
        t.kind = kind;
        float half = 2.8f;
        if (seen.box) half = seen.box->bounds().h * 0.5f;
        t.bottom = p.y - half;
        t.top = p.y + half;
        t.speed = -vy > 0.5f ? -vy : roadSpeed_;
        if (kind == ThingKind::Traffic && -vy > 0.5f) roadSpeed_ = -vy;
        t.laneMask = LaneMask(p.x, vx, ChildActive(obj, "indicatorLeft"), ChildActive(obj, "indicatorRight"));
        // Occupants of one traffic set hang under the same set object (set / slot / occupant).
        engine::Transform* parent = obj.transform().parent();
        engine::Transform* set = parent ? parent->parent() : nullptr;
        t.group = set ? int(set->owner().id().index) : -1;
        out.Add(t);
    }
    return true;
}

}  // namespace app::bot
