#pragma once
// Input that a script or a test queues between frames; the next poll plays it into the frame's
// snapshot in queue order. Positions arrive as reference pixels with y down (as SDL reports
// them) and leave with y up, as the engine and the game expect.
//
// Header-only so the window backend can take scripted input too without a link dependency.
#include <functional>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace platform {

enum class ScriptedPhase { Down, Move, Up };

class ScriptedInput {
public:
    static constexpr float kReferenceHeight = 1920.0f;

    ScriptedInput() { events_.reserve(16); }

    void Pointer(ScriptedPhase phase, engine::Vec2 yDown) {
        events_.push_back({Kind::Pointer, phase, ToYUp(yDown)});
    }
    void Touch(ScriptedPhase phase, engine::Vec2 yDown) {
        events_.push_back({Kind::Touch, phase, ToYUp(yDown)});
    }
    void Key(engine::KeyCode key, bool down) {
        Event e{Kind::Key, down ? ScriptedPhase::Down : ScriptedPhase::Up, {}};
        e.key = key;
        events_.push_back(e);
    }
    // A button of the game controller a script holds (plugged in at its first use).
    void Pad(engine::PadButton button, bool down) {
        Event e{Kind::Pad, down ? ScriptedPhase::Down : ScriptedPhase::Up, {}};
        e.pad = button;
        events_.push_back(e);
    }
    // Runs `fn` at this point of the next poll: the input phase of the frame, where pointer clicks
    // and drags are handled.
    void Call(std::function<void()> fn) {
        Event e{Kind::Call, ScriptedPhase::Down, {}};
        e.call = calls_.size();
        calls_.push_back(std::move(fn));
        events_.push_back(e);
    }
    bool empty() const { return events_.empty(); }
    // Whether the next frame may get a pointer or touch event (the UI then hit-tests the
    // screen); a call may write any input.
    bool pointerPending() const {
        for (const Event& e : events_)
            if (e.kind != Kind::Key) return true;
        return false;
    }
    void Clear() {
        events_.clear();
        calls_.clear();
    }

    static engine::Vec2 ToYUp(engine::Vec2 yDown) { return {yDown.x, kReferenceHeight - yDown.y}; }

    // Plays every queued event into this frame's snapshot.
    void Apply(engine::InputState& input) {
        // By index and by value: a call may queue more input, which then waits for the next frame.
        size_t n = events_.size();
        for (size_t i = 0; i < n; ++i) {
            Event e = events_[i];
            switch (e.kind) {
                case Kind::Pointer:
                    input.SetMousePosition(e.position);
                    if (e.phase != ScriptedPhase::Move)
                        input.SetMouseButton(0, e.phase == ScriptedPhase::Down);
                    break;
                case Kind::Touch:
                    if (e.phase == ScriptedPhase::Down) input.TouchBegan(kFinger, e.position);
                    if (e.phase == ScriptedPhase::Move) input.TouchMoved(kFinger, e.position);
                    if (e.phase == ScriptedPhase::Up) input.TouchEnded(kFinger, e.position);
                    break;
                case Kind::Key:
                    input.SetKey(e.key, e.phase == ScriptedPhase::Down);
                    break;
                case Kind::Pad: {
                    const bool down = e.phase == ScriptedPhase::Down;
                    input.SetPadButton(e.pad, down);
                    engine::KeyCode key;
                    if (engine::KeyForPadButton(e.pad, key)) input.SetKey(key, down);
                    break;
                }
                case Kind::Call: {
                    std::function<void()> fn = std::move(calls_[e.call]);
                    if (fn) fn();
                    break;
                }
            }
        }
        if (events_.size() == n) {
            Clear();
        } else {
            events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(n));
        }
    }

private:
    static constexpr int kFinger = 0;
    enum class Kind { Pointer, Touch, Key, Pad, Call };
    struct Event {
        Kind kind;
        ScriptedPhase phase;
        engine::Vec2 position;
        engine::KeyCode key = engine::KeyCode::Escape;
        engine::PadButton pad = engine::PadButton::A;
        size_t call = 0;
    };
    std::vector<Event> events_;
    std::vector<std::function<void()>> calls_;
};

}  // namespace platform
