/*
 * Cues the trigger that matches animName on each activation, and does nothing without an animator.
 */
#include "game/scenery/SetMenuAnimation.h"

void SetMenuAnimation::OnShown() {
    SetAniamtion();
}

void SetMenuAnimation::SetAniamtion() {
    if (!menuAnim) return;
    switch (animName) {
        case AnimName::Type1:
            menuAnim->Cue("Type1");
            break;
        case AnimName::Type2:
            menuAnim->Cue("Type2");
            break;
        case AnimName::Type3:
            menuAnim->Cue("Type3");
            break;
        case AnimName::Type4:
            menuAnim->Cue("Type4");
            break;
        // The enumerator starts in lower case, but its trigger has a capital like the others.
        case AnimName::type5:
            menuAnim->Cue("Type5");
            break;
    }
}
