// Objective card, tutorial hand, menu hand and the DEFAULTER guide of ActionManager.
#include <string>

#include "engine/Tween.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"
#include "game/ui/UiHelpers.h"

using engine::GameObject;
using engine::Tweens;

void ActionManager::ResetLearning() {
    isLearning = GameplayManager::Instance()->IsLearning();
}

void ActionManager::SetObjectiveText() {
    engine::Text* label = levelObjectiveTxt.get();
    if (label == nullptr) return;
    const int type = LevelManager::Instance()->levelType;
    if (type >= LevelType::TwoSameLane && type <= LevelType::MixLane) {
        label->text =
            GameplayManager::Instance()->IsLearning() ? ui::Tr("Complete Streak") : ui::Tr("Avoid traffic");
    } else if (type == LevelType::Defaulter) {
        label->text = ui::Tr("Kick out police vehicles");
    }
}

engine::Routine ActionManager::ShowObjective() {
    SetObjectiveText();
    const bool learning = GameplayManager::Instance()->IsLearning();
    ui::SetText(levelNumberText, LevelTitle(learning));
    // Learning levels and levels started from the menu always show the whole card.
    const bool quick = quickStartArmed && !learning;
    engine::Ref<GameObject> card = ObjectivePanel;
    if (quick && quickStart) {
        // Asked for under the cover: the player knows the level, so the drive-in starts now.
        quickStartArmed = quickStart = false;
        DriveInSteered();
        co_return;
    }
    if (GameObject* panel = card.get()) {
        panel->SetShown(true);
        Tweens::ToScaleY(*panel, 1, 0.2f);
    }
    if (quick) {
        co_await WaitUnlessQuick(2.5f);
    } else {
        co_await engine::WaitSeconds{2.5f};
    }
    quickStartArmed = quickStart = false;
    if (GameObject* panel = card.get()) {
        // A tap while the card was still opening: it folds from where it got to.
        if (quick) Tweens::Stop(*panel);
        Tweens::ToScaleY(*panel, 0, 0.2f).Then([card, quick] {
            if (quick)
                Instance()->DriveInSteered();
            else
                CarManager::Instance()->CarInPosition();
            if (GameObject* p = card.get()) p->SetShown(false);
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
    engine::Text* instruction = swipeInstructionText.get();
    if (instruction == nullptr) return;
    GameplayManager* game = GameplayManager::Instance();
    GameObject& text = instruction->owner();
    text.SetShown(game->activateHelper);
    Tweens::ToScale(text, {1, 1, 1}, 0.3f).Then([this] { HandAnimation(); });
    if (text.transform().childCount() > 0) text.transform().GetChild(0)->owner().SetShown(CanShowTutHand());
    game->gamePaused = game->activateHelper && game->ShowTutorial();
}

void ActionManager::HandAnimation() {
    engine::StatePlayer* hand = handAnimation.get();
    if (hand != nullptr && hand->owner().shownSelf()) hand->Cue(animationName);
}

void ActionManager::ShowMenuhelp() {
    if (!GameplayManager::Instance()->newTypeUnlocked) return;
    if (engine::StatePlayer* hand = menuHand.get()) hand->Cue("Swipe_Left");
}

void ActionManager::ShowGameTypeInfo() {
    if (GameObject* guide = GuideObj2.get()) {
        guide->SetShown(true);
        Tweens::ToScaleX(*guide, 1, 0.1f);
    }
    if (engine::Text* page = typeInfoText.get()) Tweens::ToScaleX(page->owner(), 1, 0.1f);
    GuideTextForDefaulter(false);
}

void ActionManager::GuideTextForDefaulter(bool ShowHand) {
    if (engine::StatePlayer* hand = menuHand.get()) hand->owner().SetShown(ShowHand);
    engine::Text* page = typeInfoText.get();
    if (InfoNo == 0 || InfoNo == 1) {
        if (page != nullptr) {
            Tweens::ToScaleX(page->owner(), 1, 0.1f);
            const auto index = static_cast<std::size_t>(InfoNo);
            if (index < defaulterDescription.size()) page->text = ui::Tr(defaulterDescription[index]);
        }
    } else if (InfoNo == 2) {
        GameObject* guide = GuideObj2.get();
        if (guide == nullptr) return;
        // The guide's close starts a level, so it holds the lock as Play does; when another
        // sequence already holds it, that sequence is the one starting a level.
        const bool startLevel = screen_.TakesPress();
        screen_.Hold();
        Tweens::ToScaleX(*guide, 0, 0.2f).Then([this, startLevel] {
            ui::SetShown(GuideObj2, false);
            if (!startLevel) return;
            if (cancellingTweens) {
                ReleaseLockFromTween();
                return;
            }
            StartRoutine(PlayPressed(0, true));
        });
    }
}

void ActionManager::OnPressOk() {
    ++InfoNo;
    PlayButtonSound();
    GuideTextForDefaulter(false);
}
