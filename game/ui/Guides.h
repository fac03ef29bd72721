#pragma once
// The objective card, the tutorial hand with its swipe line, the menu's hand and the DEFAULTER
// guide: they open, fold, cue and turn pages as told. When they do, what a quick start skips and
// who holds the screens' input stay with the screen controller.
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

class Guides {
public:
    // The objects are the screen controller's fields (the scene builder sets them there, the
    // driver reads them there); the guides work on them through these.
    Guides(engine::Ref<engine::GameObject>& objectivePanel, engine::Ref<engine::Text>& levelNumberText,
           engine::Ref<engine::Text>& levelObjectiveTxt, engine::Ref<engine::StatePlayer>& handAnimation,
           std::string& animationName, engine::Ref<engine::Text>& swipeInstructionText,
           engine::Ref<engine::StatePlayer>& menuHand, engine::Ref<engine::GameObject>& typeInfoPanel,
           engine::Ref<engine::Text>& typeInfoText, std::vector<std::string>& defaulterDescription)
        : objectivePanel_(objectivePanel),
          levelNumberText_(levelNumberText),
          levelObjectiveTxt_(levelObjectiveTxt),
          handAnimation_(handAnimation),
          animationName_(animationName),
          swipeInstructionText_(swipeInstructionText),
          menuHand_(menuHand),
          typeInfoPanel_(typeInfoPanel),
          typeInfoText_(typeInfoText),
          defaulterDescription_(defaulterDescription) {}
    Guides(const Guides&) = delete;
    Guides& operator=(const Guides&) = delete;

    // --- Objective card ----------------------------------------------------------------------
    // The card's line for the level type now set.
    void SetObjectiveText();
    void SetTitle(const std::string& title);
    // The card shown and unfolding.
    void OpenObjective();
    // The card folding (from where it got to when `fromWhereItIs`): its tween, for what follows
    // the fold, or nullptr with no card. HideObjective ends what follows.
    engine::Tween* FoldObjective(bool fromWhereItIs);
    void HideObjective();

    // --- Tutorial hand -----------------------------------------------------------------------
    // The swipe line shown or not, growing to full size and then cueing the hand; the hand
    // under it shown when `withHand`.
    void ShowSwipeInstruction(bool shown, bool withHand);
    void HandAnimation();
    void CueMenuHand();

    // --- DEFAULTER guide ---------------------------------------------------------------------
    void OpenTypeInfo();
    void ShowMenuHand(bool shown);
    // Page `page` (0 or 1) of the guide's text.
    void ShowTypeInfoPage(int page);
    bool HasTypeInfo() const;
    // The guide folding: its tween, for what follows, or nullptr with no guide.
    engine::Tween* CloseTypeInfo();
    void HideTypeInfo();

private:
    engine::Ref<engine::GameObject>& objectivePanel_;
    engine::Ref<engine::Text>& levelNumberText_;
    engine::Ref<engine::Text>& levelObjectiveTxt_;
    engine::Ref<engine::StatePlayer>& handAnimation_;
    std::string& animationName_;
    engine::Ref<engine::Text>& swipeInstructionText_;
    engine::Ref<engine::StatePlayer>& menuHand_;
    engine::Ref<engine::GameObject>& typeInfoPanel_;
    engine::Ref<engine::Text>& typeInfoText_;
    std::vector<std::string>& defaulterDescription_;
};
