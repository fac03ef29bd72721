/*
 * Implements the component calls that need its object or the engine: active state, enable hooks
 * and routines.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    if (!gameObject_->activeInHierarchy() || dead_) return;
    if (on && !enableNotified_) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enableNotified_ = true;
        OnEnable();
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine r) {
    return engine::StartRoutine(*gameObject_, std::move(r));
}

void Component::StopRoutine(RoutineHandle h) {
    engine::StopRoutine(h);
}

void Component::StopAllRoutines() {
    // Goes by object id, so routines started by the object's other components stop too.
    Engine::Require().routines().StopAllOn(gameObject_->id());
}

}  // namespace engine
