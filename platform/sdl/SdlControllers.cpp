/*
 * Keeps a list of open pads in step with SDL's device events and turns their button and axis
 * events into changes on the input snapshot. D-pad and stick each keep their own direction flags,
 * which are merged before anything is reported, while face buttons go straight through. The pads
 * share one set of flags. Device events keep the list current, and input events go through Apply
 * in arrival order.
 */
#include "platform/sdl/SdlControllers.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

SdlControllers::SdlControllers() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    // Controllers already plugged in also arrive as "added" events; opening them here as well
    // is harmless (the event finds them open).
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

// Pads are closed before the subsystem that owns them shuts down.
SdlControllers::~SdlControllers() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllers::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Compares instance ids, because a device index can shift as pads come and go; a pad announced
    // twice is opened once.
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

bool SdlControllers::OnDeviceEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added event `which` is a device index; for a removed one it is an instance id,
        // hence the search below.
        if (started_) Open(e.cdevice.which);
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto gone = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which;
        });
        if (gone != pads_.end()) {
            SDL_GameControllerClose(*gone);
            pads_.erase(gone);
        }
        return true;
    }
    return false;
}

bool SdlControllers::IsControllerInput(const SDL_Event& e) {
    return e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP ||
           e.type == SDL_CONTROLLERAXISMOTION;
}

void SdlControllers::SetButton(engine::PadButton b, bool down, engine::InputState& input) {
    input.SetPadButton(b, down);
    engine::KeyCode key;
    // `key` is set only when the lookup succeeds, so a button without a key changes the pad state
    // alone.
    if (engine::KeyForPadButton(b, key)) input.SetKey(key, down);
}

void SdlControllers::Refresh(engine::InputState& input) {
    static constexpr engine::PadButton kButtons[kDirections] = {
        engine::PadButton::Up, engine::PadButton::Down, engine::PadButton::Left, engine::PadButton::Right};
    for (int d = 0; d < kDirections; ++d) {
        bool held = dpad_[size_t(d)] || stick_[size_t(d)];
        // held_ is what was last reported, so only changes go out: with D-pad and stick both left,
        // releasing one keeps Left down.
        if (held == held_[size_t(d)]) continue;
        held_[size_t(d)] = held;
        SetButton(kButtons[d], held, input);
    }
}

void SdlControllers::Stick(engine::InputState& input) {
    // Along the direction pushed; y grows downwards on a stick as on the screen.
    auto along = [this](int d) {
        switch (d) {
            case kUp:
                // Widened to int first, since -(-32768) does not fit in Sint16.
                return -int(stickY_);
            case kDown:
                return int(stickY_);
            case kLeft:
                return -int(stickX_);
            default:
                return int(stickX_);
        }
    };
    // Release comes before the new push, so one event can swing directions: from right, x 5000 and
    // y -30000 drops Right and sets Up. At x 15000 Right would stay held.
    if (stickDirection_ >= 0 && along(stickDirection_) < kRelease) {
        stick_[size_t(stickDirection_)] = false;
        stickDirection_ = -1;
    }
    if (stickDirection_ < 0) {
        // The larger axis wins and a tie goes to vertical; a centred stick picks kDown with 0,
        // which fails the push test.
        bool horizontal = std::abs(int(stickX_)) > std::abs(int(stickY_));
        int d = horizontal ? (stickX_ < 0 ? kLeft : kRight) : (stickY_ < 0 ? kUp : kDown);
        if (along(d) > kPush) {
            stickDirection_ = d;
            stick_[size_t(d)] = true;
        }
    }
    Refresh(input);
}

void SdlControllers::Apply(const SDL_Event& e, engine::InputState& input) {
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stickX_ = e.caxis.value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stickY_ = e.caxis.value;
        else
            return;
        Stick(input);
        return;
    }
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            dpad_[kUp] = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            dpad_[kDown] = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            dpad_[kLeft] = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            dpad_[kRight] = down;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            SetButton(engine::PadButton::A, down, input);
            return;
        case SDL_CONTROLLER_BUTTON_B:
            SetButton(engine::PadButton::B, down, input);
            return;
        case SDL_CONTROLLER_BUTTON_START:
            SetButton(engine::PadButton::Start, down, input);
            return;
        default:
            return;
    }
    Refresh(input);
}

// The stick's last position is kept, so one still pushed past kPush counts as a new push at its
// next axis event.
void SdlControllers::Forget() {
    dpad_ = {};
    stick_ = {};
    held_ = {};
    stickDirection_ = -1;
}

}  // namespace platform
