/*
 * Connects a behaviour to its object and to the routine scheduler, and pairs the OnShown and
 * OnHidden calls when it is switched on or off.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isLive() const {
    return enabled && owner_->shownInTree();
}

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    if (!owner_->shownInTree() || dead_) return;
    if (on && !enableNotified_) {
        // Set before the hook, so an OnShown that calls SetEnabled(false) still gets its matching
        // OnHidden.
        enableNotified_ = true;
        OnShown();
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        OnHidden();
    }
}

RoutineHandle Component::StartRoutine(Routine r) {
    return engine::StartRoutine(*owner_, std::move(r));
}

void Component::StopRoutine(RoutineHandle h) {
    engine::StopRoutine(h);
}

void Component::StopAllRoutines() {
    Engine::Require().routines().StopAllOn(owner_->id());
}

}  // namespace engine
