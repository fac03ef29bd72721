// The pause of a level (the HUD's pause button, P, the window losing focus) with its "Paused"
// card, and the quick start of a level begun by Next or Retry.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameplayManager.h"
#include "game/services/AdManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/UiHelpers.h"

using engine::GameObject;
using engine::Input;
using engine::KeyCode;

namespace {

// A press of any kind in this frame: a key, a mouse button, a finger touching down (a swipe
// starts with one).
bool AnyPressThisFrame() {
    if (Input::AnyPressed()) return true;
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (Input::TouchAt(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

}  // namespace

// --- Quick start ------------------------------------------------------------------------------

engine::Routine ActionManager::WaitUnlessQuick(float seconds) {
    // The same frames as a WaitSeconds: from the next frame until the frame times add up.
    double left = seconds;
    do {
        co_await engine::WaitFrame{};
        left -= double(engine::Time::frameTime());
    } while (left > 1e-6 && !Instance()->quickStart);
}

// --- Pause ------------------------------------------------------------------------------------

bool ActionManager::CanPause() {
    GameplayManager* game = GameplayManager::Instance();
    if (!game->isPlaying || game->levelComplete || game->levelFailed) return false;
    if (!screen_.TakesPress() || AdManager::Instance()->IsShowingAd()) return false;
    return ui::IsActive(IngamePanel) && !ui::IsActive(MenuPanel);
}

bool ActionManager::LevelUnderWay() {
    GameplayManager* game = GameplayManager::Instance();
    if (game->levelComplete || game->levelFailed) return false;
    // Not under the cover: it is drawn over the card and takes its taps, and it is gone in a moment.
    return ui::IsActive(IngamePanel) && !ui::IsActive(MenuPanel) && !ui::IsActive(SwitchLevelPanel) &&
           !ui::IsActive(transitionPanel);
}

void ActionManager::PauseStatus() {
    if (screen_.Paused()) {
        // The pad's A presses the card's focused control (Resume first), through the focus.
        if (Input::KeyPressed(KeyCode::P) || Input::KeyPressed(KeyCode::Escape)) OnPressResume();
        return;
    }
    if (quickStartArmed && !quickStart && AnyPressThisFrame()) quickStart = true;
    const bool canPause = CanPause();
    pauseCard.ShowButton(canPause && !watchingReplay);
    // A level (or one starting) waits under the card for the player to come back. Anywhere else
    // the window stops the sound by itself and nothing runs on while it is left.
    if ((Input::FocusLost() && LevelUnderWay()) || (canPause && Input::KeyPressed(KeyCode::P))) Pause();
}

void ActionManager::Pause() {
    if (screen_.Paused()) return;
    screen_.SetPaused(true);
    pauseCard.Open(CanPause());
}

void ActionManager::Resume() {
    if (!screen_.Paused()) return;
    screen_.SetPaused(false);
    pauseCard.Close();
}

void ActionManager::OnPressPause() {
    if (screen_.Paused() || !CanPause()) return;
    PlayButtonSound();
    Pause();
}

void ActionManager::OnPressResume() {
    if (!screen_.Paused() || !screen_.TakesPress()) return;
    PlayButtonSound();
    Resume();
}

void ActionManager::OnPressPauseHome() {
    GameObject* keeper = pauseCard.keeper.get();
    if (!screen_.Paused() || keeper == nullptr || !pauseCard.HomeShown() || !TakeSwitchLock()) return;
    quickStartArmed = quickStart = false;
    PlayButtonSound();
    engine::StartRoutine(*keeper, PauseHomePressed());
}

engine::Routine ActionManager::PauseHomePressed() {
    // Runs on the keeper: the level stays frozen under the cover as it fades in, so nothing can
    // crash or end behind it.
    AudioManager::Instance()->StopAndChangeMusic();
    const float alpha = transitionImage ? transitionImage->color.a : 0.f;
    GameObject& keeper = *pauseCard.keeper.get();
    engine::StartRoutine(keeper, FadeInWithCallback(0.2f, transitionImage, alpha, 1, 1, transitionSpeed,
                                                    [this] { EmptyFunction(); }));
    co_await engine::WaitWhile{[this] { return fadingIn; }};
    Resume();
    StartRoutine(HomeUnderCover());
}
