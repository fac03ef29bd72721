/*
 * Drives the guide panels by scaling them along one axis: the objective card folds in y, the type
 * guide in x. The steps look their handles up afresh and skip an object that is gone. Folding only
 * shrinks a panel; the fold methods return the tween so that the caller can chain the matching
 * Hide call after it.
 */
#include "game/ui/Guides.h"

#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/ui/GameText.h"
#include "game/ui/UiHelpers.h"

using engine::GameObject;
using engine::Tweens;

void Guides::SetObjectiveText() {
    engine::Text* label = levelObjectiveTxt_.get();
    if (label == nullptr) return;
    const int type = LevelManager::Instance()->levelType;
    // The range test relies on the lane types having consecutive values from TwoSameLane to
    // MixLane. A type outside both branches leaves the old line on the card.
    if (type >= LevelType::TwoSameLane && type <= LevelType::MixLane) {
        label->text =
            GameplayManager::Instance()->IsLearning() ? ui::Tr("Complete Streak") : ui::Tr("Avoid traffic");
    } else if (type == LevelType::Defaulter) {
        label->text = ui::Tr("Kick out police vehicles");
    }
}

void Guides::SetTitle(const std::string& title) {
    ui::SetText(levelNumberText_, title);
}

void Guides::OpenObjective() {
    if (GameObject* panel = objectivePanel_.get()) {
        panel->SetShown(true);
        Tweens::ToScaleY(*panel, 1, 0.2f);
    }
}

engine::Tween* Guides::FoldObjective(bool fromWhereItIs) {
    GameObject* panel = objectivePanel_.get();
    if (panel == nullptr) return nullptr;
    // Stops an unfold still under way, so that two tweens do not pull the y scale in opposite
    // directions.
    if (fromWhereItIs) Tweens::Stop(*panel);
    return &Tweens::ToScaleY(*panel, 0, 0.2f);
}

void Guides::HideObjective() {
    if (GameObject* panel = objectivePanel_.get()) panel->SetShown(false);
}

void Guides::ShowSwipeInstruction(bool shown, bool withHand) {
    engine::Text* instruction = swipeInstructionText_.get();
    if (instruction == nullptr) return;
    GameObject& text = instruction->owner();
    text.SetShown(shown);
    // The tween and its follow-up are started even when the line is being hidden; HandAnimation
    // then decides by the hand's own shown flag. The callback holds `this`, so the guides must
    // outlive the tween.
    Tweens::ToScale(text, {1, 1, 1}, 0.3f).Then([this] { HandAnimation(); });
    if (text.transform().childCount() > 0) text.transform().GetChild(0)->owner().SetShown(withHand);
}

void Guides::HandAnimation() {
    engine::StatePlayer* hand = handAnimation_.get();
    if (hand != nullptr && hand->owner().shownSelf()) hand->Cue(animationName_);
}

void Guides::CueMenuHand() {
    if (engine::StatePlayer* hand = menuHand_.get()) hand->Cue("Swipe_Left");
}

void Guides::OpenTypeInfo() {
    if (GameObject* guide = typeInfoPanel_.get()) {
        guide->SetShown(true);
        Tweens::ToScaleX(*guide, 1, 0.1f);
    }
    // The text has an x scale of its own, separate from the panel's, and is opened even when there
    // is no panel.
    if (engine::Text* page = typeInfoText_.get()) Tweens::ToScaleX(page->owner(), 1, 0.1f);
}

void Guides::ShowMenuHand(bool shown) {
    if (engine::StatePlayer* hand = menuHand_.get()) hand->owner().SetShown(shown);
}

void Guides::ShowTypeInfoPage(int page) {
    engine::Text* text = typeInfoText_.get();
    if (text == nullptr) return;
    Tweens::ToScaleX(text->owner(), 1, 0.1f);
    // A negative page turns into a huge index, so the one upper-bound test below rejects it too:
    // with two pages, both -1 and 2 leave the text unchanged.
    const auto index = static_cast<std::size_t>(page);
    if (index < defaulterDescription_.size()) text->text = ui::Tr(defaulterDescription_[index]);
}

bool Guides::HasTypeInfo() const {
    return typeInfoPanel_.get() != nullptr;
}

engine::Tween* Guides::CloseTypeInfo() {
    GameObject* guide = typeInfoPanel_.get();
    if (guide == nullptr) return nullptr;
    return &Tweens::ToScaleX(*guide, 0, 0.2f);
}

void Guides::HideTypeInfo() {
    ui::SetShown(typeInfoPanel_, false);
}
