#pragma once
// The focus of the screens for a controller and the keyboard: one control at a time, drawn with
// a ring once a key or a button is used (a click or a touch hides it again). It sits on the
// object that runs while the game is paused, so the "Paused" card has it too. In play it rests:
// the arrows and the pad steer the cars then.
//
// The controls are the buttons a tap on their middle would reach now (a panel over the menu
// hides the menu's), in reading order. The focus starts on the screen's main button, the first
// of `mainButtons` that is shown, and follows it while the player has not moved the focus on
// that screen; when the focused control goes away it starts over.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "game/input/PadControls.h"

class ScrollRectSnap;

class Focus : public engine::Component {
public:
    // The name that stands for the carousel's shown card in `mainButtons`.
    static constexpr const char* kCarousel = "LevelTypeCarousel";

    // Names of the main buttons, most specific first (set by the scene).
    std::vector<std::string> mainButtons;
    // The menu's level-type carousel: its shown card's button is one control, and left and right
    // on it turn the carousel.
    engine::Ref<ScrollRectSnap> carousel;
    // The ring: a rectangle over everything, moved onto the focused control.
    engine::Ref<engine::UiRect> ring;
    float ringMargin = 14;
    // A key or a controller button was used since the last click or touch.
    bool ringShown = false;

    void Update() override;
    void AfterUpdate() override;

    // The focused control now (nullptr: none, as in play), as the driver reads it between
    // frames: its name, and a path `press` finds it by.
    engine::GameObject* Current();
    std::string name();
    std::string path();

    void Apply(const FocusInput& in);

private:
    struct Control {
        engine::GameObject* object = nullptr;
        engine::Rect rect{};
        bool onCarousel = false;
    };
    std::vector<Control> controls_;
    std::vector<engine::Rect> rects_;
    std::vector<engine::Button*> buttons_;
    engine::Ref<engine::GameObject> current_;
    bool currentOnCarousel_ = false;
    // The player moved the focus on this screen: it stays where they put it.
    bool chosen_ = false;

    bool InPlay() const;
    void Gather();
    // Keeps the focus on a control that is still there, else puts it on the main button.
    void Settle();
    int IndexOf(const engine::GameObject* o) const;
    int MainIndex() const;
    engine::GameObject* CarouselButton() const;
    bool TurnCarousel(int step);
    void ShowRing(bool on);
};
