#pragma once
// Game controllers for the window: every controller SDL knows, plugged in before the game
// starts or while it runs. The D-pad and the left stick are the four directions (the stick
// counts once per push past kPush, and not again until it comes back under kRelease), A, B and
// Start the face buttons; each also sets the key it stands for (engine::KeyForPadButton).
#include <SDL.h>

#include <array>
#include <vector>

#include "engine/Input.h"

namespace platform {

class SdlControllers {
public:
    static constexpr Sint16 kPush = 20000;     // about 60 % of the stick's travel
    static constexpr Sint16 kRelease = 10000;  // about 30 %: a stick resting near the middle is still

    SdlControllers();
    ~SdlControllers();
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    // Opens and closes controllers as they come and go; true when `e` was such an event.
    bool OnDeviceEvent(const SDL_Event& e);
    static bool IsControllerInput(const SDL_Event& e);
    // Plays a button or axis event into the frame's snapshot.
    void Apply(const SDL_Event& e, engine::InputState& input);
    // Focus lost: the snapshot lets everything go, so the held state here starts again too.
    void Forget();
    int connected() const { return int(pads_.size()); }

private:
    enum Direction { kUp, kDown, kLeft, kRight, kDirections };
    void Open(int deviceIndex);
    void SetButton(engine::PadButton b, bool down, engine::InputState& input);
    void Refresh(engine::InputState& input);  // directions from the D-pad and the stick
    void Stick(engine::InputState& input);

    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
    std::array<bool, kDirections> dpad_{}, stick_{}, held_{};
    Sint16 stickX_ = 0, stickY_ = 0;
    int stickDirection_ = -1;  // the direction the stick is pushed in, -1 when it is not
};

}  // namespace platform
