/*
 * Copies the leader's tree-wide visibility and local scale to the follower; if either object is
 * gone, nothing changes.
 */
#include "game/ui/FollowShown.h"

void FollowShown::AfterUpdate() {
    engine::GameObject* lead = leader.get();
    engine::GameObject* follow = follower.get();
    if (lead == nullptr || follow == nullptr) return;
    follow->SetShown(lead->shownInTree());
    follow->transform().SetLocalScale(lead->transform().localScale());
}
