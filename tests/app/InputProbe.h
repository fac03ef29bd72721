/*
 * Polls the engine's input once per Update and folds what it finds into public counters, positions
 * and frame numbers for a test to read. Nothing is reset between frames: counters add up, while
 * positions and frame numbers keep the latest event. Frame numbers start at -1, so a negative one
 * means the event has not been seen.
 */
#pragma once
// A component that records the input each frame shows, as the game's own behaviours read it.
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace apptest {

using engine::Vec2;

class Probe : public engine::Component {
public:
    Vec2 mouseDownAt{-1, -1}, mouseUpAt{-1, -1}, touchBeganAt{-1, -1};
    int mouseDownFrame = -1, mouseUpFrame = -1, moves = 0;
    int keyDownFrame = -1, keyUpFrame = -1;
    // Unlike the other frame numbers this keeps the first hit, because Update writes it only while
    // it is negative.
    int pressesSeenInFrame = -1;
    // Optional counter owned by whoever sets it; it must stay alive while the probe updates.
    int* presses = nullptr;
    Vec2 lastMouse{};
    int escapeDowns = 0, leftDowns = 0, touchBegins = 0, mouseDowns = 0;
    int mouseHeldFrames = 0;
    int focusLosts = 0;
    // The focus keys: presses of Tab (and of Tab with Shift held), Enter and Space.
    int tabs = 0, shiftTabs = 0, enters = 0, spaces = 0;

    void Update() override {
        int frame = int(engine::Time::frameCount());
        Vec2 m = engine::Input::mousePosition();
        if (engine::Input::KeyPressed(engine::KeyCode::Escape)) ++escapeDowns;
        if (engine::Input::KeyPressed(engine::KeyCode::LeftArrow)) ++leftDowns;
        if (engine::Input::MouseHeld(0)) ++mouseHeldFrames;
        if (engine::Input::FocusLost()) ++focusLosts;
        if (engine::Input::KeyPressed(engine::KeyCode::Tab))
            ++(engine::Input::KeyHeld(engine::KeyCode::Shift) ? shiftTabs : tabs);
        enters += engine::Input::KeyPressed(engine::KeyCode::Return);
        spaces += engine::Input::KeyPressed(engine::KeyCode::Space);
        if (engine::Input::MousePressed(0)) {
            ++mouseDowns;
            mouseDownAt = m;
            mouseDownFrame = frame;
        } else if (engine::Input::MouseHeld(0) && !(m == lastMouse)) {
            // Counts frames with movement, not distance. The press frame adds nothing, as it takes
            // the branch above.
            ++moves;
        }
        if (engine::Input::MouseReleased(0)) {
            mouseUpAt = m;
            mouseUpFrame = frame;
        }
        // Must follow the comparison above, or the position would equal itself and moves would
        // stay 0.
        lastMouse = m;
        if (engine::Input::TouchCount() > 0 && engine::Input::TouchAt(0).phase == engine::TouchPhase::Began) {
            touchBeganAt = engine::Input::TouchAt(0).position;
            ++touchBegins;
        }
        if (engine::Input::KeyPressed(engine::KeyCode::LeftArrow)) keyDownFrame = frame;
        if (engine::Input::KeyReleased(engine::KeyCode::LeftArrow)) keyUpFrame = frame;
        if (presses && *presses > 0 && pressesSeenInFrame < 0) pressesSeenInFrame = frame;
    }
};

}  // namespace apptest
