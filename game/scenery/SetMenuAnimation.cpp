/*
 * On each activation, turns animName into the animator trigger to fire.
 */
#include "game/scenery/SetMenuAnimation.h"

void SetMenuAnimation::OnEnable() {
    SetAniamtion();
}

void SetMenuAnimation::SetAniamtion() {
    // Without an animator the call does nothing.
    if (!menuAnim) return;
    switch (animName) {
        case AnimName::Type1:
            menuAnim->SetTrigger("Type1");
            break;
        case AnimName::Type2:
            menuAnim->SetTrigger("Type2");
            break;
        case AnimName::Type3:
            menuAnim->SetTrigger("Type3");
            break;
        case AnimName::Type4:
            menuAnim->SetTrigger("Type4");
            break;
        // This enumerator starts in lower case, but the trigger string keeps the capital of the
        // others.
        case AnimName::type5:
            menuAnim->SetTrigger("Type5");
            break;
    }
}
