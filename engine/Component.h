#pragma once
// Base of every behaviour. The scene calls the hooks below; each runs on the main thread.
//
//   Awake       once, when the component is added (also when a template builds it).
//   OnEnable    when the component's object becomes active in the hierarchy (and right after
//               Awake if it already is); OnDisable when it stops being so, or before OnDestroy.
//   Start       once, before the component's first Update.
//   Update      every frame while enabled on an active object (frame phase 3). A component
//               added during a frame gets its first Start/Update in the next frame.
//   LateUpdate  every frame after the routines (frame phase 5).
//   OnDestroy   at the end of the frame in which its object was destroyed.
//   OnTriggerBegin  when one of this object's colliders starts overlapping another (phase 2).
//   OnApplicationQuit when the engine shuts down with the component still alive.
// `enabled = false` stops Update/LateUpdate (not routines, not trigger messages); use
// SetEnabled to also get OnEnable/OnDisable.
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

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerBegin(TriggerBox& other) { (void)other; }
    virtual void OnApplicationQuit() {}

    bool enabled = true;
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    RoutineHandle StartRoutine(Routine r);  // host = this component's object
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();  // every routine hosted on this object

protected:
    // Engine components hook into their subsystem here (before Awake / after OnDestroy).
    virtual void Attached() {}
    virtual void Detached() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    uint64_t createdFrame_ = 0;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool dead_ = false;
};

}  // namespace engine
