#include "game/ui/PauseCard.h"

#include "engine/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/ui/UiHelpers.h"

namespace {

// Where the card's Resume sits when Home is beside it (the scene lays them out so).
constexpr float kResumeBesideHome = 190;

}  // namespace

void PauseCard::ShowButton(bool shown) {
    ui::SetShown(button, shown);
}

bool PauseCard::HomeShown() const {
    return ui::IsActive(homeButton);
}

void PauseCard::Open(bool withHome) {
    ui::SetShown(homeButton, withHome);
    // Resume sits beside Home, or alone in the card's middle.
    if (engine::GameObject* home = homeButton.get()) {
        if (engine::Transform* card = home->transform().parent())
            if (engine::Transform* resume = card->Find("ResumeButton"))
                if (auto* rect = resume->owner().FindOwn<engine::UiRect>())
                    rect->positionInParent.x = withHome ? kResumeBesideHome : 0.0f;
    }
    ui::SetShown(panel, true);
    AudioManager::Instance()->DuckMusic(true);
    engine::GameObject* stillRunning = keeper.get();
    engine::Engine::Require().SetPaused(true,
                                        stillRunning != nullptr ? stillRunning->id() : engine::ObjectId{});
}

void PauseCard::Close() {
    ui::SetShown(panel, false);
    AudioManager::Instance()->DuckMusic(false);
    engine::Engine::Require().SetPaused(false);
}
