#pragma once
// The star count every purchase shows: a label running from one total to another, a step a frame.
#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "game/core/AllLerp.h"

namespace starcount {

// Moves `speed / time` of the way each second, on the game's timed progress rule: the first step
// runs at once, the last one shows `end` and is still followed by a frame's wait. `afterStep` runs
// after each step's label. The label shows each step's own value, so `value` starts nothing.
template <class AfterStep>
engine::Routine Count(engine::Ref<engine::Text> label, float /*value*/, float start, float end, float time,
                      float speed, AfterStep afterStep) {
    return StepTimedProgress(speed / time, [label, start, end, afterStep](float t) mutable {
        const float value = engine::Maths::Lerp(start, end, t);
        if (auto* text = label.get()) text->text = std::to_string(static_cast<int>(value));
        afterStep();
        return true;
    });
}

inline engine::Routine Count(engine::Ref<engine::Text> label, float value, float start, float end, float time,
                             float speed) {
    return Count(label, value, start, end, time, speed, [] {});
}

// Once a shop count has ended: the label and the level-end panel's total show the account.
void ShowAccount(engine::Ref<engine::Text> label);

}  // namespace starcount
