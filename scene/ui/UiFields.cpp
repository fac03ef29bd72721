// ActionManager's public fields for the driver's `get ActionManager.field`. Scene references
// read as the name of the object they point at (empty when unset or gone).
#include <string>
#include <utility>
#include <vector>

#include "engine/FieldRegistry.h"
#include "game/ui/ActionManager.h"
#include "game/ui/ScrollRectSnap.h"
#include "scene/SceneBuilders.h"
#include "scene/ui/UiScreens.h"

namespace scene::ui {

namespace {

// Makes the public state of the screens and of the level-type carousel readable by name from the
// driver. Registering stores a small reader for each field, not its value, so each request sees
// the state of that moment. ActionManager's readers go through its Instance() and fall back to an
// empty value when there is none. The carousel's readers go through a handle to the one object
// passed in, so it has to exist before its fields are registered.
constexpr const char* kClass = "ActionManager";

// May return null, and each reader checks for that. The pointer is not kept between reads, so a
// manager that is created or replaced later is picked up.
ActionManager* Screens() {
    return ActionManager::Instance();
}

// For fields held by value. T is deduced from the member pointer and has to convert to
// engine::Value. Without a manager the reader gives T{}: 0 for a number, false for a flag, an
// empty string or list.
template <class T>
void Expose(const char* field, T ActionManager::*member) {
    engine::DriverFields::Register(kClass, field, [member]() -> engine::Value {
        ActionManager* screens = Screens();
        if (screens == nullptr) return T{};
        return screens->*member;
    });
}

// For references to scene objects. No manager, a reference never set and a target that is gone all
// read as an empty string, so the driver cannot tell them apart.
template <class C>
void ExposeRef(const char* field, engine::Ref<C> ActionManager::*member) {
    engine::DriverFields::Register(kClass, field, [member]() -> engine::Value {
        ActionManager* screens = Screens();
        if (screens == nullptr) return std::string{};
        C* target = (screens->*member).get();
        if (target == nullptr) return std::string{};
        // Only the branch that fits C is compiled. An object gives its own name, and a component
        // gives the name of the object it sits on.
        if constexpr (std::is_same_v<C, engine::GameObject>) {
            return target->name;
        } else {
            return target->owner().name;
        }
    });
}

}  // namespace

// Needs no ActionManager yet, as the readers look for it later. The quoted name is what the driver
// asks for, and nothing ties it to the member beside it, so a rename has to change both.
void RegisterActionManagerFields() {
    Expose("buttonPressed", &ActionManager::buttonPressed);
    Expose("adWatched", &ActionManager::adWatched);
    Expose("transitionCompleted", &ActionManager::transitionCompleted);
    Expose("fadingIn", &ActionManager::fadingIn);
    Expose("fadingOut", &ActionManager::fadingOut);
    Expose("transitionWaitTime", &ActionManager::transitionWaitTime);
    Expose("transitionSpeed", &ActionManager::transitionSpeed);
    Expose("isLearning", &ActionManager::isLearning);
    Expose("paused", &ActionManager::paused);
    Expose("quickStartArmed", &ActionManager::quickStartArmed);
    Expose("quickStart", &ActionManager::quickStart);
    Expose("totalGameStar", &ActionManager::totalGameStar);
    Expose("praise", &ActionManager::praise);
    Expose("loseMessage", &ActionManager::loseMessage);
    Expose("amountToPool", &ActionManager::amountToPool);
    Expose("animationName", &ActionManager::animationName);
    // BuildDefaulterGuide fills this from copy::DefaulterGuide(), so it holds message ids, not the
    // text in the player's language.
    Expose("defaulterDescription", &ActionManager::defaulterDescription);
    Expose("InfoNo", &ActionManager::InfoNo);
    Expose("rateUsUrl", &ActionManager::rateUsUrl);
    // A list of references fits neither template, so it has its own reader. An empty entry is
    // listed as "null" and keeps its place: three stars with the second one gone read as name,
    // "null", name. Without a manager the list is empty.
    engine::DriverFields::Register(kClass, "uiStarPool", []() -> engine::Value {
        std::vector<std::string> names;
        if (ActionManager* screens = Screens()) {
            for (const auto& star : screens->uiStarPool)
                names.push_back(star ? star->name : std::string("null"));
        }
        return names;
    });

    // From here on the driver gets names, which tell whether a reference is set and what it points
    // at, but not whether the object is shown.
    ExposeRef("MenuPanel", &ActionManager::MenuPanel);
    ExposeRef("rewardedAdButton", &ActionManager::rewardedAdButton);
    ExposeRef("starsToCollect", &ActionManager::starsToCollect);
    ExposeRef("SwitchLevelPanel", &ActionManager::SwitchLevelPanel);
    ExposeRef("levelNumber", &ActionManager::levelNumber);
    ExposeRef("NextretryButton", &ActionManager::NextretryButton);
    ExposeRef("HomeButton", &ActionManager::HomeButton);
    ExposeRef("SecondaryHomeButton", &ActionManager::SecondaryHomeButton);
    ExposeRef("totalStarCountText", &ActionManager::totalStarCountText);
    ExposeRef("nextRetryImg", &ActionManager::nextRetryImg);
    ExposeRef("switchPanelAwsmText", &ActionManager::switchPanelAwsmText);
    ExposeRef("switchPanelStreak2", &ActionManager::switchPanelStreak2);
    ExposeRef("IngamePanel", &ActionManager::IngamePanel);
    ExposeRef("inGameTopPanel", &ActionManager::inGameTopPanel);
    ExposeRef("transitionPanel", &ActionManager::transitionPanel);
    ExposeRef("transitionImage", &ActionManager::transitionImage);
    ExposeRef("GuideObj", &ActionManager::GuideObj);
    ExposeRef("ShopPanel", &ActionManager::ShopPanel);
    // Text fields follow the same rule: this reads as the name of the text's object, not as the
    // star total it displays.
    ExposeRef("storeCoinText", &ActionManager::storeCoinText);
    ExposeRef("storeCloseButton", &ActionManager::storeCloseButton);
    ExposeRef("QuitPanel", &ActionManager::QuitPanel);
    ExposeRef("lowCoinWarning", &ActionManager::lowCoinWarning);
    ExposeRef("menuStarImg", &ActionManager::menuStarImg);
    ExposeRef("totalStarText", &ActionManager::totalStarText);
    ExposeRef("starCounterObj", &ActionManager::starCounterObj);
    ExposeRef("streakObj", &ActionManager::streakObj);
    ExposeRef("streakTxt", &ActionManager::streakTxt);
    ExposeRef("streakForLevelTxt", &ActionManager::streakForLevelTxt);
    ExposeRef("starCountShow", &ActionManager::starCountShow);
    ExposeRef("starPosition", &ActionManager::starPosition);
    ExposeRef("streakMissed", &ActionManager::streakMissed);
    ExposeRef("alertObj", &ActionManager::alertObj);
    // The capital letter differs between this name and r_alert, and the driver's request has to
    // follow the spelling given here.
    ExposeRef("l_Alert", &ActionManager::l_Alert);
    ExposeRef("r_alert", &ActionManager::r_alert);
    ExposeRef("ObjectivePanel", &ActionManager::ObjectivePanel);
    ExposeRef("levelNumberText", &ActionManager::levelNumberText);
    ExposeRef("levelObjectiveTxt", &ActionManager::levelObjectiveTxt);
    ExposeRef("handAnimation", &ActionManager::handAnimation);
    ExposeRef("swipeInstructionText", &ActionManager::swipeInstructionText);
    ExposeRef("menuHand", &ActionManager::menuHand);
    // A separate field from GuideObj: this one is the DEFAULTER guide made by BuildDefaulterGuide.
    ExposeRef("GuideObj2", &ActionManager::GuideObj2);
    ExposeRef("typeInfoText", &ActionManager::typeInfoText);
}

// The readers are tied to this carousel through a handle and do not look for another one. A
// carousel built later has to be registered itself.
void RegisterCarouselFields(ScrollRectSnap& carousel) {
    constexpr const char* cls = "ScrollRectSnap";
    const engine::Ref<ScrollRectSnap> handle(&carousel);
    // Saves repeating the handle and the class name. It captures by reference, which works because
    // it is called only inside this function. The scene:: is needed, since the Expose template
    // above hides the outer one.
    auto expose = [&](const char* field, auto read) { scene::Expose(handle, cls, field, std::move(read)); };
    // Each number is turned into text by engine::FormatValue, so the points are returned as a list
    // of strings, in their own order.
    expose("points", [](ScrollRectSnap& s) {
        std::vector<std::string> shown;
        for (float p : s.points) shown.push_back(engine::FormatValue(engine::Value(p)));
        return shown;
    });
    // These readers return copies, so nothing the driver does with a value can move the carousel.
    expose("currentType", [](ScrollRectSnap& s) { return s.currentType; });
    expose("screens", [](ScrollRectSnap& s) { return s.screens; });
    expose("stepSize", [](ScrollRectSnap& s) { return s.stepSize; });
    expose("scrollSpeed", [](ScrollRectSnap& s) { return s.scrollSpeed; });
    expose("LerpH", [](ScrollRectSnap& s) { return s.LerpH; });
    expose("targetH", [](ScrollRectSnap& s) { return s.targetH; });
    expose("snapInH", [](ScrollRectSnap& s) { return s.snapInH; });
    expose("LerpV", [](ScrollRectSnap& s) { return s.LerpV; });
    expose("targetV", [](ScrollRectSnap& s) { return s.targetV; });
    expose("snapInV", [](ScrollRectSnap& s) { return s.snapInV; });
    expose("currentPoint", [](ScrollRectSnap& s) { return s.currentPoint; });
    expose("nextPoint", [](ScrollRectSnap& s) { return s.nextPoint; });
    // Where the view is: 0 shows the first card, 1 the last.
    expose("normalizedX", [](ScrollRectSnap& s) {
        // With no scroll view this reads 0, the same as when the first card is shown. The literal
        // is a float so that both outcomes have one type.
        engine::ScrollView* view = s.scroll.get();
        return view != nullptr ? view->normalizedX : 0.0f;
    });
}

}  // namespace scene::ui
