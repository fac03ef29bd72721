/*
 * Looks after one traffic lane: turns its lane names into a type number, draws whether its
 * occupants may change lane, keeps the streak and raises the help hint. UpdateType has to run
 * before the hint is due, because GiveTypeForHelp passes `laneType` on as it stands. CheckChild
 * and ResetStreak are opposites, one acting on an empty lane and the other on an occupied one, and
 * both change the streak held by LevelManager.
 */
#include "game/traffic/Lane.h"

#include <algorithm>
#include <string_view>

#include "engine/Math.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/player/PlayerHelper.h"
#include "game/traffic/CarSelect.h"
#include "game/traffic/TrafficCarContoller.h"
#include "game/traffic/TrafficManager.h"

namespace {

// One row covers the levels from `fromLevel` to `toLevel`, both included. A draw must be above
// `mustExceed`, so 0.9 allows a change about one time in ten.
struct ShiftChance {
    int fromLevel;
    int toLevel;
    float mustExceed;
};

// Chance rows of the lane-change decision. Ranges overlap on purpose (17, and 9): such a level
// gets two draws.
constexpr ShiftChance kShiftTwoCars[] = {
    {11, 17, 0.9f}, {17, 31, 0.8f}, {32, 49, 0.6f}, {50, 69, 0.4f}, {70, 1 << 30, 0.2f}};
constexpr ShiftChance kShiftOthers[] = {
    {6, 9, 0.9f}, {9, 14, 0.8f}, {15, 24, 0.6f}, {25, 39, 0.4f}, {40, 1 << 30, 0.2f}};

template <std::size_t N>
bool DrawShift(const ShiftChance (&rows)[N], int level) {
    // One success is enough. At level 17 the two-car table draws against 0.9 and then 0.8, which
    // fails both times at 0.9 * 0.8 = 0.72 and so succeeds in about 28 of 100 cases. A level below
    // the first row gets no draw.
    for (const ShiftChance& row : rows) {
        if (level < row.fromLevel || level > row.toLevel) continue;
        if (engine::Random::Value() > row.mustExceed) return true;
    }
    return false;
}

void SetCanChange(engine::GameObject* occupant, bool can) {
    if (occupant == nullptr) return;
    if (auto* car = occupant->FindOwn<TrafficCarContoller>()) car->canChangeLane = can;
}

}  // namespace

void Lane::OnCreated() {
    // Two occupants at most; reserving here keeps lane changes from allocating mid-level.
    child.reserve(2);
    laneNames.reserve(4);
}

void Lane::Update() {
    GiveTypeForHelp();
}

void Lane::UpdateType() {
    auto has = [this](std::string_view name) {
        return std::find(laneNames.begin(), laneNames.end(), name) != laneNames.end();
    };
    // Single names are numbered from left to right: ExtremeLeft 1, Left 2, Right 3, ExtremeRight
    // 4. With no name the type keeps its value.
    if (laneNames.size() == 1) {
        const std::string& name = laneNames.front();
        if (name == "Right") {
            laneType = 3;
        } else if (name == "Left") {
            laneType = 2;
        } else if (name == "ExtremeLeft") {
            laneType = 1;
        } else if (name == "ExtremeRight") {
            laneType = 4;
        }
    } else if (laneNames.size() >= 2) {
        // The order of the names does not matter, but the order of these tests does when there are
        // more than two: the first pair found wins. A pair not listed leaves the type unchanged.
        if (has("Right") && has("ExtremeLeft")) {
            laneType = 5;
        } else if (has("Left") && has("Right")) {
            laneType = 7;
        } else if (has("Left") && has("ExtremeRight")) {
            laneType = 6;
        } else if (has("ExtremeLeft") && has("ExtremeRight")) {
            laneType = 8;
        }
    }
}

void Lane::SetTrackShifter() {
    LevelManager* levels = LevelManager::Instance();
    const int level = levels->currentLevel;
    // The unlock level itself still has no shifting; it starts with the level after.
    if (level <= levels->LaneShifterUnlockLevel()) return;
    if (levels->levelType == LevelType::TwoSameLane || levels->levelType == LevelType::TwoOppositeLane) {
        if (DrawShift(kShiftTwoCars, level)) {
            MoveBoth();
        } else {
            // A failed draw clears the flag, so a permission from an earlier draw does not linger.
            for (std::size_t i = 0; i < child.size() && i < 2; ++i) SetCanChange(child[i].get(), false);
        }
    } else {
        if (DrawShift(kShiftOthers, level)) {
            MoveSeprately();
        } else {
            for (auto& occupant : child) SetCanChange(occupant.get(), false);
        }
    }
}

void Lane::MoveBoth() {
    for (std::size_t i = 0; i < child.size() && i < 2; ++i) SetCanChange(child[i].get(), true);
}

void Lane::MoveSeprately() {
    if (child.empty()) return;
    const int last = static_cast<int>(child.size()) - 1;
    // With one occupant the draw can only be 0, so that one gets the permission. With two, half
    // the draws let both change, and otherwise a second draw picks one of them.
    if (engine::Random::IntInclusive(0, last) == 1) {
        MoveBoth();
    } else {
        SetCanChange(child[static_cast<std::size_t>(engine::Random::IntInclusive(0, last))].get(), true);
    }
}

void Lane::CheckChild() {
    if (!child.empty()) return;
    LevelManager* levels = LevelManager::Instance();
    // A won streak is final: a license met as the rest vanish would show past the goal, against
    // the next level's goal once the win is saved.
    if (levels->streakCompleted) return;
    // Raised before the count goes up, so a listener reading the streak during the call finds the
    // old number.
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->reports.streakGrew.Raise(*this);
    ++levels->streak;
    levels->LearningStreak();
}

void Lane::ResetStreak() {
    // Only a lane that still has an occupant breaks the streak.
    if (child.empty()) return;
    LevelManager* levels = LevelManager::Instance();
    if (levels->streakCompleted) return;
    levels->streak = 0;
    levels->LearningStreak();
}

void Lane::GiveTypeForHelp() {
    CarManager* cars = CarManager::Instance();
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!cars->canControlCar) return;
    if (!gameplay->askedForHelp && !gameplay->ShowTutorial()) return;
    // Update calls this each frame; `typeGiven` limits the lane to one hint.
    if (child.empty() || typeGiven) return;
    engine::GameObject* first = child.front().get();
    if (first == nullptr || !cars->typeHelperPoint) return;
    // Waits until the first occupant has come down to the helper point's height; until then the
    // next frame tries again.
    if (first->transform().position().y > cars->typeHelperPoint->transform().position().y) return;

    cars->nearestCarType = laneType;
    if (!gameplay->IsLearning()) {
        if (TrafficManager* traffic = TrafficManager::Instance()) traffic->reports.hintDue.Raise(*this);
        gameplay->activateHelper = true;
    } else if (cars->playerHelper->CarCurrentTypeCheck()) {
        if (TrafficManager* traffic = TrafficManager::Instance()) traffic->reports.hintDue.Raise(*this);
        cars->playerHelper->MatchCarsPosition();
        gameplay->activateHelper = true;
    }
    cars->correctMove = false;
    // Set even when the learning check fails, so the lane is not tried again on the next frame.
    typeGiven = true;
}
