#include "app/bot/SceneEyes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace app::bot {

namespace {

bool ChildActive(engine::GameObject& obj, std::string_view name) {
    engine::Transform* t = obj.transform().Find(name);
    return t && t->gameObject().activeInHierarchy();
}

bool Visible(engine::GameObject& obj) {
    auto* sr = obj.GetComponent<engine::SpriteRenderer>();
    return !sr || (sr->enabled && sr->color.a > 0.05f);
}

}  // namespace

SceneEyes::SceneEyes(std::array<float, kLanes> laneX) : laneX_(laneX) {}

int SceneEyes::LaneAt(float x) const {
    int best = 0;
    for (int i = 1; i < kLanes; ++i)
        if (std::fabs(x - laneX_[size_t(i)]) < std::fabs(x - laneX_[size_t(best)])) best = i;
    return best;
}

uint8_t SceneEyes::LaneMask(float x, float vx, bool blinkLeft, bool blinkRight) const {
    int lane = LaneAt(x);
    uint8_t mask = uint8_t(1u << lane);
    // A car sliding sideways with its blinker on is headed for the next lane in that direction;
    // by the time it reaches the player cars it is there. Without the blinker the sideways
    // motion is only the car straightening up after its lane change: it stays in its lane.
    if (vx > 0.5f && blinkRight) {
        for (int i = 0; i < kLanes; ++i)
            if (laneX_[size_t(i)] > x + 0.05f) return uint8_t(1u << i);
    } else if (vx < -0.5f && blinkLeft) {
        for (int i = kLanes - 1; i >= 0; --i)
            if (laneX_[size_t(i)] < x - 0.05f) return uint8_t(1u << i);
    }
    // A blinking car has not moved yet, but it will: a lane change, once signalled, always
    // happens, and it is over before the car reaches the player cars. Reading it as both lanes
    // leaves every pair blocked exactly when the player has to plan the crossing.
    if (blinkLeft && lane > 0) return uint8_t(1u << (lane - 1));
    if (blinkRight && lane < kLanes - 1) return uint8_t(1u << (lane + 1));
    return mask;
}

SceneEyes::Seen* SceneEyes::Track(engine::ObjectId id) {
    Seen* slot = &seen_[(id.index * 2654435761u) % kTracked];
    for (size_t probe = 0; probe < kTracked; ++probe) {
        Seen* s = &seen_[(id.index * 2654435761u + probe) % kTracked];
        if (s->id == id) return s;
        // Entries not refreshed last frame belong to objects that left the road.
        if (s->frame + 1 < frame_) return s;
        slot = s;
    }
    return slot;
}

bool SceneEyes::Look(engine::Scene& scene, float dt, Observation& out) {
    ++frame_;
    out.thingCount = 0;
    engine::GameObject* left = scene.Find("Left Car");
    engine::GameObject* right = scene.Find("Right Car");
    if (!left || !right) return false;

    const engine::Vec3 lp = left->transform().position();
    const engine::Vec3 rp = right->transform().position();
    float halfLength = 2.8f;
    if (auto* box = left->GetComponent<engine::BoxCollider2D>()) halfLength = box->bounds().h * 0.5f;
    out.carBottom = std::min(lp.y, rp.y) - halfLength;
    out.carTop = std::max(lp.y, rp.y) + halfLength;
    if (auto p = PairFromLanes(std::min(LaneAt(lp.x), 1), std::max(LaneAt(rp.x), 2))) out.current = *p;

    scene.ForEachObject([&](engine::GameObject& obj) {
        if (!obj.activeInHierarchy() || obj.IsDestroyed()) return;
        ThingKind kind;
        if (obj.tag == "Traffic") kind = ThingKind::Traffic;
        else if (obj.tag == "Defaulter") kind = ThingKind::Police;
        else if (obj.tag == "License") kind = ThingKind::License;
        else if (obj.tag == "Star") kind = ThingKind::Star;
        else return;
        if (!Visible(obj)) return;

        const engine::Vec3 p = obj.transform().position();
        Seen* s = Track(obj.id());
        float vx = 0, vy = 0;
        if (s->id == obj.id() && s->frame + 1 == frame_ && dt > 0) {
            vx = (p.x - s->x) / dt;
            vy = (p.y - s->y) / dt;
        }
        *s = {obj.id(), p.x, p.y, frame_};

        // Something thrown off the road spins away sideways fast; it is no longer in a lane.
        if (std::fabs(vx) > 30) return;

        Thing t;
        t.kind = kind;
        float half = 2.8f;
        if (auto* box = obj.GetComponent<engine::BoxCollider2D>()) half = box->bounds().h * 0.5f;
        t.bottom = p.y - half;
        t.top = p.y + half;
        t.speed = -vy > 0.5f ? -vy : roadSpeed_;
        if (kind == ThingKind::Traffic && -vy > 0.5f) roadSpeed_ = -vy;
        t.laneMask = LaneMask(p.x, vx, ChildActive(obj, "indicatorLeft"), ChildActive(obj, "indicatorRight"));
        // Occupants of one traffic set hang under the same set object (set / slot / occupant).
        engine::Transform* parent = obj.transform().parent();
        engine::Transform* set = parent ? parent->parent() : nullptr;
        t.group = set ? int(set->gameObject().id().index) : -1;
        out.Add(t);
    });
    return true;
}

}  // namespace app::bot
