/*
 * Each activation starts one wait of waitTime seconds, through a tween call that destroys the
 * object or a routine that deactivates it, as destroyType selects.
 */
#include "game/scenery/SelfDestroy.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Tween.h"

void SelfDestroy::OnEnable() {
    switch (destroyType) {
        case DestroyType::Destroy:
            engine::Tweens::DelayedCall(gameObject(), waitTime, [this] { engine::Destroy(gameObject()); });
            break;
        case DestroyType::Deactivate:
            StartRoutine(DeactivateWithWait());
            break;
    }
}

engine::Routine SelfDestroy::DeactivateWithWait() {
    co_await engine::WaitSeconds{waitTime};
    gameObject().SetActive(false);
}
