#include "game/scenery/ConveyorTile.h"

#include "engine/Time.h"
#include "game/core/GameplayManager.h"

void ConveyorTile::AfterUpdate() {
    const GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay->isPlaying || gameplay->levelComplete || gameplay->levelFailed || gameplay->gamePaused) {
        return;
    }
    // A tile that joined the chain earlier in this frame has had its travel already.
    if (SlidThisFrame()) return;
    Slide(ChainSpeed() * engine::Time::frameTime());
    if (GetDisctanceFromEnd() <= 0.0f) Recycle();
}

void ConveyorTile::Slide(float step) {
    transform().Translate(engine::Vec3{0.0f, -step, 0.0f});
    slidFrame = engine::Time::frameCount();
}

bool ConveyorTile::SlidThisFrame() const {
    return slidFrame == engine::Time::frameCount();
}
