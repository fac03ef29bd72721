/*
 * Keeps one Box2D sensor body per live BoxTrigger in line with its transform and turns the
 * overlaps Box2D finds into OnTriggerBegin calls. Step works in three stages: Sync builds or moves
 * the bodies, a zero-length world step makes the listener record pairs in contacts_, and the
 * sorted pairs then go to the components of both objects. Data flows from transform to body and
 * not back. Colliders are held by raw pointer, so each must leave through Remove or Clear before
 * it is freed.
 */
#include "engine/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

struct PhysicsWorld::Listener : b2ContactListener {
    PhysicsWorld* world = nullptr;
    // Runs inside the world step, while Box2D is locked against making or destroying bodies, so
    // the pair is only recorded here and the handlers run later, from Step.
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<BoxTrigger*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<BoxTrigger*>(contact->GetFixtureB()->GetUserData().pointer);
        if (a && b) world->PushContact(a, b);
    }
};

// Projects the rotated half extents onto the world axes. A 4 by 2 box turned 90 degrees has hw 2,
// hh 1, cs 0 and sn 1, so ex is 1 and ey is 2: a Rect 2 wide and 4 high. The absolute values keep
// mirrored scales and other quadrants from giving negative extents.
Rect BoxTrigger::bounds() const {
    const Transform& tr = transform();
    Vec3 s = tr.worldScale();
    float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    Vec3 c = tr.TransformPoint(Vec3(offset));
    float r = tr.rotationZ() * Maths::kRadiansPerDegree;
    float cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
    float ex = hw * cs + hh * sn, ey = hw * sn + hh * cs;
    return {c.x - ex, c.y - ey, ex * 2, ey * 2};
}

void BoxTrigger::Attached() {
    Engine::Require().physics().Add(this);
}
void BoxTrigger::Detached() {
    Engine::Require().physics().Remove(this);
}
// Sync would switch the body off only at the next Step; this does it at once.
void BoxTrigger::OnHidden() {
    Engine::Require().physics().Disable(this);
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>()) {
    listener_->world = this;
    world_->SetContactListener(listener_.get());
    world_->SetAllowSleeping(false);
    colliders_.reserve(256);
    contacts_.reserve(64);
    delivering_.reserve(64);
}

// Clear has to run while listener_ still lives, because destroying a touching body makes Box2D
// call the listener.
PhysicsWorld::~PhysicsWorld() {
    Clear();
}

// No body is made here: that waits for the first Sync that finds the collider live.
void PhysicsWorld::Add(BoxTrigger* c) {
    c->serial_ = ++serials_;
    colliders_.push_back(c);
}

void PhysicsWorld::Remove(BoxTrigger* c) {
    DestroyBody(c);
    std::erase(colliders_, c);
    std::erase_if(contacts_, [c](const Contact& k) { return k.a == c || k.b == c; });
}

void PhysicsWorld::Disable(BoxTrigger* c) {
    if (c->body_) c->body_->SetEnabled(false);
}

// Box2D frees the fixture together with its body, so both pointers are cleared; Sync reads null as
// "build again".
void PhysicsWorld::DestroyBody(BoxTrigger* c) {
    if (c->body_) world_->DestroyBody(c->body_);
    c->body_ = nullptr;
    c->fixture_ = nullptr;
}

// Puts the older collider first: serials 7 and 3 are stored as 3, 7 whichever way Box2D names
// them, which the sort in Step relies on.
void PhysicsWorld::PushContact(BoxTrigger* a, BoxTrigger* b) {
    if (b->serial_ < a->serial_) std::swap(a, b);
    contacts_.push_back({a, b});
}

void PhysicsWorld::Sync(BoxTrigger* c) {
    GameObject& go = c->owner();
    bool live = c->enabled && go.shownInTree() && !go.IsDestroyed();
    if (!live) {
        if (c->body_ && c->body_->IsEnabled()) c->body_->SetEnabled(false);
        return;
    }
    auto* rb = go.FindOwn<PhysicsBody>();
    // Static and Kinematic both end up as a kinematic body; only Dynamic is told apart.
    bool dynamic = rb && rb->bodyType == PhysicsBody::BodyType::Dynamic;
    const Transform& tr = go.transform();
    Vec3 scale = tr.worldScale();
    Vec2 size{std::fabs(c->size.x * scale.x), std::fabs(c->size.y * scale.y)};
    // The offset keeps the sign of the scale while the size drops it: at scale x -1 an offset of
    // 0.5 becomes -0.5 and the width stays positive.
    Vec2 offset{c->offset.x * scale.x, c->offset.y * scale.y};
    if (c->body_ && (dynamic != c->builtDynamic_)) DestroyBody(c);
    if (!c->body_) {
        b2BodyDef def;
        def.type = dynamic ? b2_dynamicBody : b2_kinematicBody;
        def.gravityScale = 0;
        def.allowSleep = false;
        def.awake = true;
        def.fixedRotation = true;
        c->body_ = world_->CreateBody(&def);
        c->builtDynamic_ = dynamic;
        c->builtSize_ = {-1, -1};
    }
    bool reshaped = false;
    if (!c->fixture_) {
        b2PolygonShape box;
        // A zero size or scale still gets a box 0.002 across, since Box2D's mass computation needs
        // a polygon with area.
        box.SetAsBox(std::max(size.x * 0.5f, 0.001f), std::max(size.y * 0.5f, 0.001f),
                     b2Vec2(offset.x, offset.y), 0);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;
        fd.density = 1;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        c->fixture_ = c->body_->CreateFixture(&fd);
        c->builtSize_ = size;
        c->builtOffset_ = offset;
    } else if (size != c->builtSize_ || offset != c->builtOffset_) {
        // Reshape in place: a new fixture would end the contacts it has and begin them again,
        // so a pulsing pickup would trigger every frame.
        auto* box = static_cast<b2PolygonShape*>(c->fixture_->GetShape());
        box->SetAsBox(std::max(size.x * 0.5f, 0.001f), std::max(size.y * 0.5f, 0.001f),
                      b2Vec2(offset.x, offset.y), 0);
        c->builtSize_ = size;
        c->builtOffset_ = offset;
        reshaped = true;  // the broad-phase box is refreshed by SetTransform below
    }
    // Disabling a body drops its contacts, so an object hidden and shown again over the same
    // neighbour gets a new OnTriggerBegin.
    if (!c->body_->IsEnabled()) c->body_->SetEnabled(true);
    Vec3 pos = tr.position();
    float angle = tr.rotationZ() * Maths::kRadiansPerDegree;
    if (reshaped || pos != c->lastPos_ || angle != c->lastAngle_ || !c->body_->IsAwake()) {
        c->body_->SetTransform(b2Vec2(pos.x, pos.y), angle);
        c->lastPos_ = pos;
        c->lastAngle_ = angle;
    }
    c->body_->SetLinearVelocity(b2Vec2(0, 0));
    c->body_->SetAngularVelocity(0);
}

void PhysicsWorld::Step(float dt) {
    for (size_t i = 0; i < colliders_.size(); ++i) Sync(colliders_[i]);
    contacts_.clear();
    // A zero step finds and updates contacts without solving: bodies only ever sit where their
    // transforms put them, and skipping the solver (which would treat every kinematic body as
    // an island and re-sync its fixtures) keeps the step cheap.
    (void)dt;
    world_->Step(0, 1, 1);
    // Deliver after the step: handlers may create, move or destroy objects freely.
    delivering_.swap(contacts_);
    contacts_.clear();
    std::sort(delivering_.begin(), delivering_.end(), [](const Contact& x, const Contact& y) {
        return x.a->serial_ != y.a->serial_ ? x.a->serial_ < y.a->serial_ : x.b->serial_ < y.b->serial_;
    });
    for (size_t i = 0; i < delivering_.size(); ++i) {
        // k is a copy and the size is read afresh each round, so if a handler reaches Clear, the
        // loop ends after this pair.
        Contact k = delivering_[i];
        auto deliver = [](BoxTrigger* self, BoxTrigger* other) {
            GameObject& go = self->owner();
            if (!go.shownInTree() || go.IsDestroyed()) return;
            for (size_t j = 0; j < go.components().size(); ++j) {
                Component* comp = go.components()[j].get();
                comp->OnTriggerBegin(*other);
                // A handler that hides or destroys its own object silences that object's remaining
                // components, but the other object is still told.
                if (!go.shownInTree() || go.IsDestroyed()) return;
            }
        };
        // Colliders are only removed at the end of the frame, so both stay valid here.
        deliver(k.a, k.b);
        deliver(k.b, k.a);
    }
    delivering_.clear();
}

void PhysicsWorld::Clear() {
    for (BoxTrigger* c : colliders_) DestroyBody(c);
    colliders_.clear();
    contacts_.clear();
    delivering_.clear();
}

}  // namespace engine
