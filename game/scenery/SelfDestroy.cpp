/*
 * Waits waitTime seconds after an activation, then destroys the object through a delayed tween
 * call or hides it from a coroutine, which leaves it ready to be shown again.
 */
#include "game/scenery/SelfDestroy.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Tween.h"

void SelfDestroy::OnShown() {
    switch (destroyType) {
        case DestroyType::Destroy:
            engine::Tweens::CallAfter(owner(), waitTime, [this] { engine::Destroy(owner()); });
            break;
        case DestroyType::Deactivate:
            StartRoutine(DeactivateWithWait());
            break;
    }
}

engine::Routine SelfDestroy::DeactivateWithWait() {
    co_await engine::WaitSeconds{waitTime};
    owner().SetShown(false);
}
