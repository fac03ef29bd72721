#pragma once
// Base of every behaviour. The scene calls the hooks below; each runs on the main thread.
//
//   OnCreated       once, when the component is added (also when a template builds it).
//   OnShown    when the component's object becomes active in the hierarchy (and right after
//               OnCreated if it already is); OnHidden when it stops being so, or before OnDestroy.
//   Start       once, before the component's first Update.
//   Update      every frame while enabled on an active object (frame phase 3). A component
//               added during a frame gets its first Start/Update in the next frame.
//   AfterUpdate  every frame after the routines (frame phase 5).
//   OnDestroy   at the end of the frame in which its object was destroyed.
//   OnTriggerBegin  when one of this object's colliders starts overlapping another (phase 2).
//   OnEngineQuit when the engine shuts down with the component still alive.
// `enabled = false` stops Update/AfterUpdate (not routines, not trigger messages); use
// SetEnabled to also get OnShown/OnHidden.
#include <cstdint>

#include "engine/BlockPool.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class BoxTrigger;
using TriggerBox = BoxTrigger;

class Component {
public:
    ENGINE_BLOCK_ALLOCATED
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void OnCreated() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void AfterUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerBegin(TriggerBox& other) { (void)other; }
    virtual void OnEngineQuit() {}

    bool enabled = true;
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isLive() const;

    GameObject& owner() const { return *owner_; }
    Transform& transform() const;

    RoutineHandle StartRoutine(Routine r);  // host = this component's object
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();  // every routine hosted on this object

protected:
    // Engine components hook into their subsystem here (before OnCreated / after OnDestroy).
    virtual void Attached() {}
    virtual void Detached() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    uint64_t createdFrame_ = 0;
    bool started_ = false;
    bool enableNotified_ = false;  // OnShown delivered and not yet matched by OnHidden
    bool dead_ = false;
};

}  // namespace engine
