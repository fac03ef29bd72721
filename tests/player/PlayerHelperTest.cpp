// Move hints: whether a set needs one, which swipe it shows and which moves it accepts, checked
// against the lanes each set type and lane pair actually occupy.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/Input.h"
#include "engine/Ui.h"
#include "game/player/CarManager.h"
#include "game/player/PlayerHelper.h"
#include "game/player/TouchScript.h"
#include "game/ui/ActionManager.h"
#include "tests/player/LanePairs.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using LaneType = CarManager::CarLaneType;
using engine::KeyCode;

// Lanes 0..3 = "ExtremeLeft", "Left", "Right", "ExtremeRight".
std::set<int> SetLanes(int setType) {
    switch (setType) {
        case 1:
            return {0};
        case 2:
            return {1};
        case 3:
            return {2};
        case 4:
            return {3};
        case 5:
            return {0, 2};
        case 6:
            return {1, 3};
        case 7:
            return {1, 2};
        case 8:
            return {0, 3};
        default:
            return {};
    }
}

std::set<int> PairLanes(LaneType pair) {
    const playertest::Lanes lanes = playertest::LanesOf(pair);
    return {lanes.left, lanes.right};
}

// True when each lane of the set has a car of the pair in it; a car in a spare lane does no harm.
// Type 1 needs lane 0, so Type2 (0, 2) and Type3 (0, 3) both cover it, while type 5 needs 0 and 2,
// which only Type2 has.
bool Covers(int setType, LaneType pair) {
    const std::set<int> need = SetLanes(setType), have = PairLanes(pair);
    // With no lanes the loop below would find nothing missing and return true. Types 0 and 9 must
    // come out as not covered, so the tests expect a hint to be needed and no move to be right.
    if (need.empty()) return false;
    for (int lane : need)
        if (!have.count(lane)) return false;
    return true;
}

// Ties a move's hint word, key and swipe flag to the one pair it ends in, whatever pair the cars
// start in: RIGHT ends in Type1, lanes 1 and 3.
struct Move {
    const char* name;  // as the hint writes it
    KeyCode key;
    bool TouchScript::*flag;
    LaneType leadsTo;
};
const std::array<Move, 4> kMoves = {{
    {"RIGHT", KeyCode::RightArrow, &TouchScript::swipeRight, LaneType::Type1},
    {"LEFT", KeyCode::LeftArrow, &TouchScript::swipeLeft, LaneType::Type2},
    {"UP", KeyCode::UpArrow, &TouchScript::swipeUp, LaneType::Type3},
    {"DOWN", KeyCode::DownArrow, &TouchScript::swipeDown, LaneType::Type4},
}};
constexpr std::array<LaneType, 4> kPairs = {LaneType::Type1, LaneType::Type2, LaneType::Type3,
                                            LaneType::Type4};

// The swipe each set type's hint shows.
const std::array<const char*, 9> kHinted = {nullptr, "UP",    "DOWN", "LEFT", "RIGHT",
                                            "LEFT",  "RIGHT", "DOWN", "UP"};

// Lowers the letters after the first by their ASCII distance, so the word must be all capitals A
// to Z: "RIGHT" gives "Right", for the animation name "Swipe_Right".
std::string Capitalised(const std::string& word) {
    std::string out = word.substr(0, 1);
    for (size_t i = 1; i < word.size(); ++i) out += static_cast<char>(word[i] - 'A' + 'a');
    return out;
}

class PlayerHelperTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the pointers
    // below are taken from the scene this one builds.
    playertest::PlayerSceneFixture game;
    CarManager* cars = CarManager::Instance();
    PlayerHelper* helper = cars->playerHelper.get();
    TouchScript* touch = TouchScript::Instance();
    ActionManager* actions = ActionManager::Instance();

    void Clear() { touch->swipeLeft = touch->swipeRight = touch->swipeUp = touch->swipeDown = false; }

    // An arrow key goes down in the frame that has just run.
    void PressKey(KeyCode key) {
        game.NextInput([key](engine::InputState& in) { in.SetKey(key, true); });
        game.Frames(1);
    }
    void ReleaseKey(KeyCode key) {
        game.NextInput([key](engine::InputState& in) { in.SetKey(key, false); });
        game.Frames(1);
    }
};

TEST_F(PlayerHelperTest, HintNeededExactlyWhenThePairDoesNotCoverTheSet) {
    ASSERT_NE(helper, nullptr);
    for (int setType = 0; setType <= 9; ++setType) {
        for (LaneType pair : kPairs) {
            SCOPED_TRACE("set type " + std::to_string(setType) + ", Type" +
                         std::to_string(static_cast<int>(pair)));
            cars->nearestCarType = setType;
            cars->carLaneType = pair;
            EXPECT_EQ(helper->CarCurrentTypeCheck(), !Covers(setType, pair));
        }
    }
}

TEST_F(PlayerHelperTest, HintShowsAMoveThatCoversTheSet) {
    ASSERT_NE(actions->swipeInstructionText.get(), nullptr);
    for (int setType = 0; setType <= 9; ++setType) {
        SCOPED_TRACE("set type " + std::to_string(setType));
        // Marker values, put back before each call: they show that types 0 and 9 write nothing,
        // and that types 1 to 8 do not pass on text left from the round before.
        actions->animationName = "unchanged";
        actions->swipeInstructionText->text = "unchanged";
        cars->nearestCarType = setType;
        helper->MatchCarsPosition();
        // Also guards the lookup below: kHinted has nine entries, so 9 is past its end, and entry
        // 0 is null, which a std::string cannot be made from.
        if (setType < 1 || setType > 8) {
            EXPECT_EQ(actions->animationName, "unchanged");
            EXPECT_EQ(actions->swipeInstructionText->text, "unchanged");
            continue;
        }
        const std::string hinted = kHinted[setType];
        EXPECT_EQ(actions->swipeInstructionText->text, "SWIPE " + hinted);
        EXPECT_EQ(actions->animationName, "Swipe_" + Capitalised(hinted));
        for (const Move& move : kMoves) {
            // Checks the expected table itself against the lanes. Type 7 fills lanes 1 and 2, its
            // hint is DOWN, and DOWN ends in Type4, which is those two lanes.
            if (hinted == move.name) {
                EXPECT_TRUE(Covers(setType, move.leadsTo)) << "the hint leads nowhere";
            }
        }
    }
}

TEST_F(PlayerHelperTest, RightMovesAreTheOnesThatCoverTheSet) {
    for (int setType = 0; setType <= 9; ++setType) {
        // More than one move can be right, though the hint shows one: type 1 accepts LEFT and UP.
        for (const Move& move : kMoves) {
            SCOPED_TRACE("set type " + std::to_string(setType) + ", move " + move.name);
            const bool right = Covers(setType, move.leadsTo);
            cars->nearestCarType = setType;

            cars->correctMove = false;
            Clear();
            touch->*move.flag = true;
            helper->CheckMove();
            EXPECT_EQ(cars->correctMove, right) << "by swipe";

            // Both resets are needed, or a true left by the swipe half, or its flag, could pass
            // for the key's result.
            cars->correctMove = false;
            Clear();
            PressKey(move.key);
            helper->CheckMove();
            EXPECT_EQ(cars->correctMove, right) << "by arrow key";
            ReleaseKey(move.key);
        }
    }
}

}  // namespace
