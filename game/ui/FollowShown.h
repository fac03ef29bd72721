#pragma once
// Shows its follower exactly while the leader shows, at the leader's scale: a backdrop drawn
// before a label that code shows, hides and scales.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class FollowShown : public engine::Component {
public:
    engine::Ref<engine::GameObject> leader;
    engine::Ref<engine::GameObject> follower;

    void AfterUpdate() override;
};
