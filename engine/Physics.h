#pragma once
// Trigger contacts on Box2D sensors. Every collider is a sensor box placed from its object's
// transform at each physics step (position, z rotation, scale). Box2D reports no contact
// between two non-dynamic bodies, so an object with a Dynamic PhysicsBody gets a dynamic body
// (gravity 0, moved from its transform), and every other collider a kinematic one: contacts
// happen between a dynamic body and anything else. OnTriggerBegin goes to every component of
// both objects once per new overlap; inactive or disabled colliders have no contacts.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;

class PhysicsBody : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 0;
};

class BoxTrigger : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{};
    bool isTrigger = true;

    // World-space axis-aligned bounds of the (possibly rotated) box.
    Rect bounds() const;

protected:
    void Attached() override;
    void Detached() override;
    void OnHidden() override;

private:
    friend class PhysicsWorld;
    b2Body* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    Vec2 builtSize_{}, builtOffset_{};
    Vec3 lastPos_{};
    float lastAngle_ = 0;
    bool builtDynamic_ = false;
    uint64_t serial_ = 0;  // order of creation, which fixes the order contacts are delivered in
};

// Owned by the Engine.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Moves bodies to their transforms and delivers the begin-contacts of this step, ordered by
    // when their colliders were made (older first), never by the physics library's internal
    // order, which hangs on everything the world ever held: a level played again from the same
    // start then meets its contacts in the same order.
    void Step(float dt);
    void Clear();

    void Add(BoxTrigger* c);
    void Remove(BoxTrigger* c);
    void Disable(BoxTrigger* c);

    struct Contact {
        BoxTrigger* a;
        BoxTrigger* b;
    };
    void PushContact(BoxTrigger* a, BoxTrigger* b);

private:
    void Sync(BoxTrigger* c);
    void DestroyBody(BoxTrigger* c);

    std::unique_ptr<b2World> world_;
    struct Listener;
    std::unique_ptr<Listener> listener_;
    std::vector<BoxTrigger*> colliders_;
    std::vector<Contact> contacts_;
    std::vector<Contact> delivering_;
    uint64_t serials_ = 0;
};

}  // namespace engine
