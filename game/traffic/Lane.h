#pragma once
// One traffic set on the road: knows which lanes it blocks, lets some occupants change lanes,
// raises or resets the learning streak and gives the tutorial its hint near the player cars.
#include <string>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class CarSelect;

class Lane : public engine::Component {
public:
    // A set is made for every spawn; its lists live in recycled blocks so play does not reach the heap.
    template <class T>
    using List = std::vector<T, engine::BlockAllocator<T>>;

    int laneType = 0;
    bool typeGiven = false;
    List<engine::Ref<engine::GameObject>> child;
    List<std::string> laneNames;
    bool lastSet = false;
    List<engine::Ref<CarSelect>> carSelect;

    void OnCreated() override;
    void Update() override;

    void UpdateType();
    void SetTrackShifter();
    void CheckChild();
    void ResetStreak();
    void GiveTypeForHelp();
    void MoveBoth();
    void MoveSeprately();
};
