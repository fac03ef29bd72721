// Objective card, tutorial hand, menu hand and the DEFAULTER guide of ActionManager: when they
// show and what follows them; the objects themselves are worked by Guides.
#include "engine/Tween.h"
#include "game/core/GameplayManager.h"
#include "game/player/CarManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/UiHelpers.h"

void ActionManager::ResetLearning() {
    isLearning = GameplayManager::Instance()->IsLearning();
}

void ActionManager::SetObjectiveText() {
    guides.SetObjectiveText();
}

engine::Routine ActionManager::ShowObjective() {
    SetObjectiveText();
    const bool learning = GameplayManager::Instance()->IsLearning();
    guides.SetTitle(LevelTitle(learning));
    // Learning levels and levels started from the menu always show the whole card.
    const bool quick = quickStartArmed && !learning;
    if (quick && quickStart) {
        // Asked for under the cover: the player knows the level, so the drive-in starts now.
        quickStartArmed = quickStart = false;
        DriveInSteered();
        co_return;
    }
    guides.OpenObjective();
    if (quick) {
        co_await WaitUnlessQuick(2.5f);
    } else {
        co_await engine::WaitSeconds{2.5f};
    }
    quickStartArmed = quickStart = false;
    // A tap while the card was still opening: it folds from where it got to.
    if (engine::Tween* fold = guides.FoldObjective(quick)) {
        fold->Then([quick] {
            if (quick)
                Instance()->DriveInSteered();
            else
                CarManager::Instance()->CarInPosition();
            Instance()->guides.HideObjective();
        });
    }
}

void ActionManager::DriveInSteered() {
    CarManager::Instance()->CarInPosition();
    StartRoutine(SteerWhileDrivingIn());
}

engine::Routine ActionManager::SteerWhileDrivingIn() {
    // The cars look ready as soon as they drive in through the fading cover: they answer swipes
    // from then on, not only once the drive-in has ended and play begins (which takes over).
    for (;;) {
        GameplayManager* game = GameplayManager::Instance();
        CarManager* cars = CarManager::Instance();
        if (game->isPlaying || game->levelFailed || game->levelComplete || !cars->canControlCar) co_return;
        cars->Control();
        co_await engine::WaitFrame{};
    }
}

bool ActionManager::CanShowTutHand() {
    GameplayManager* game = GameplayManager::Instance();
    return game->ShowTutorial() && game->activateHelper;
}

void ActionManager::ShowTutHand() {
    if (swipeInstructionText.get() == nullptr) return;
    GameplayManager* game = GameplayManager::Instance();
    guides.ShowSwipeInstruction(game->activateHelper, CanShowTutHand());
    game->gamePaused = game->activateHelper && game->ShowTutorial();
}

void ActionManager::HandAnimation() {
    guides.HandAnimation();
}

void ActionManager::ShowMenuhelp() {
    if (!GameplayManager::Instance()->newTypeUnlocked) return;
    guides.CueMenuHand();
}

void ActionManager::ShowGameTypeInfo() {
    guides.OpenTypeInfo();
    GuideTextForDefaulter(false);
}

void ActionManager::GuideTextForDefaulter(bool ShowHand) {
    guides.ShowMenuHand(ShowHand);
    if (InfoNo == 0 || InfoNo == 1) {
        guides.ShowTypeInfoPage(InfoNo);
    } else if (InfoNo == 2) {
        if (!guides.HasTypeInfo()) return;
        // The guide's close starts a level, so it holds the lock as Play does; when another
        // sequence already holds it, that sequence is the one starting a level.
        const bool startLevel = screen_.TakesPress();
        screen_.Hold();
        guides.CloseTypeInfo()->Then([this, startLevel] {
            guides.HideTypeInfo();
            if (!startLevel) return;
            if (cancellingTweens) {
                ReleaseLockFromTween();
                return;
            }
            StartRoutine(PlayPressed(0, true));
        });
    }
}

// The step is raised before the guide is refreshed. Starting from 0, the first press shows entry 1
// and the second reaches 2 and closes the guide.
void ActionManager::OnPressOk() {
    ++InfoNo;
    PlayButtonSound();
    GuideTextForDefaulter(false);
}
