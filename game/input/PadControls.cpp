/*
 * Turns one frame of raw key, pad, mouse and touch state into a single focus request, holding
 * nothing between frames.
 */
#include "game/input/PadControls.h"

#include "engine/Input.h"

FocusInput PadControls::Read() {
    using engine::Input;
    using engine::KeyCode;
    FocusInput in;
    // One move at most per frame: Tab wins over the arrows, and Up wins over Down, Left and Right.
    if (Input::KeyPressed(KeyCode::Tab))
        in.move = Input::KeyHeld(KeyCode::Shift) ? FocusMove::Previous : FocusMove::Next;
    else if (Input::KeyPressed(KeyCode::UpArrow))
        in.move = FocusMove::Up;
    else if (Input::KeyPressed(KeyCode::DownArrow))
        in.move = FocusMove::Down;
    else if (Input::KeyPressed(KeyCode::LeftArrow))
        in.move = FocusMove::Left;
    else if (Input::KeyPressed(KeyCode::RightArrow))
        in.move = FocusMove::Right;
    in.press = Input::PadPressed(engine::PadButton::A) || Input::KeyPressed(KeyCode::Return) ||
               Input::KeyPressed(KeyCode::Space);
    in.keyOrPad = Input::AnyKeyOrPadPressed();
    for (int b = 0; b < engine::InputState::kMouseButtons; ++b) in.pointer |= Input::MousePressed(b);
    // Only a touch that began this frame counts, so a finger resting on the screen does not keep
    // hiding the ring.
    for (int i = 0; i < Input::TouchCount(); ++i)
        in.pointer |= Input::TouchAt(i).phase == engine::TouchPhase::Began;
    return in;
}
