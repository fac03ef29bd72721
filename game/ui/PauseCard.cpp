#include "game/ui/PauseCard.h"

#include "engine/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/ui/UiHelpers.h"

void PauseCard::ShowButton(bool shown) {
    ui::SetActive(button, shown);
}

bool PauseCard::HomeShown() const {
    return ui::IsActive(homeButton);
}

void PauseCard::Open(bool withHome) {
    ui::SetActive(homeButton, withHome);
    ui::SetActive(panel, true);
    AudioManager::Instance()->DuckMusic(true);
    engine::GameObject* frozenNot = keeper.get();
    engine::Engine::Require().SetPaused(true, frozenNot != nullptr ? frozenNot->id() : engine::ObjectId{});
}

void PauseCard::Close() {
    ui::SetActive(panel, false);
    AudioManager::Instance()->DuckMusic(false);
    engine::Engine::Require().SetPaused(false);
}
