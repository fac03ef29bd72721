/*
 * Each LateUpdate copies the leader's visibility, hidden parents included, and its local scale to
 * the follower.
 */
#include "game/ui/FollowShown.h"

void FollowShown::LateUpdate() {
    engine::GameObject* lead = leader.get();
    engine::GameObject* follow = follower.get();
    if (lead == nullptr || follow == nullptr) return;
    follow->SetActive(lead->activeInHierarchy());
    follow->transform().SetLocalScale(lead->transform().localScale());
}
