#pragma once
// The star count every purchase shows: a label running from one total to another, a step a frame.
#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace starcount {

// Moves `speed / time` of the way each second; the first step runs at once, the last one
// shows `end` and is still followed by a frame's wait. `afterStep` runs after each step's label.
template <class AfterStep>
engine::Routine Count(engine::Ref<engine::Text> label, float value, float start, float end, float time,
                      float speed, AfterStep afterStep) {
    float i = 0;
    const float rate = speed / time;
    for (;;) {
        i += engine::Time::deltaTime() * rate;
        value = engine::Mathf::Lerp(start, end, engine::Mathf::Clamp01(i));
        if (auto* t = label.get()) t->text = std::to_string(static_cast<int>(value));
        afterStep();
        co_await engine::WaitFrame{};
        if (i >= 1) break;
    }
}

inline engine::Routine Count(engine::Ref<engine::Text> label, float value, float start, float end, float time,
                             float speed) {
    return Count(label, value, start, end, time, speed, [] {});
}

// Once a shop count has ended: the label and the level-end panel's total show the account.
void ShowAccount(engine::Ref<engine::Text> label);

}  // namespace starcount
