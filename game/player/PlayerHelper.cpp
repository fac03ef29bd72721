/*
 * Decides which swipe to hint for the set of cars at the hint line and notices when the player
 * makes a fitting move. Set types 1 to 8 index fixed tables: one of covering lane pairs, two of
 * hint rows and one of fitting moves. The set type and lane pair are read live from CarManager,
 * hints go out through ActionManager, and a fitting move ends up as correctMove on CarManager.
 */
#include "game/player/PlayerHelper.h"

#include "engine/Input.h"
#include "game/player/TouchScript.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"

using engine::Input;
using engine::KeyCode;
using LaneType = CarManager::CarLaneType;

namespace {

// One bit per lane pair, so a table row can hold several pairs: Type2 gives 4 and Type3 gives 8,
// making the row for set type 1 equal to 12.
constexpr unsigned Pair(LaneType t) {
    return 1u << static_cast<unsigned>(t);
}

// Lane pairs that put a car in every lane of a set, by set type 1..8.
constexpr unsigned kCovering[9] = {
    0,
    Pair(LaneType::Type2) | Pair(LaneType::Type3),  // "ExtremeLeft"
    Pair(LaneType::Type1) | Pair(LaneType::Type4),  // "Left"
    Pair(LaneType::Type2) | Pair(LaneType::Type4),  // "Right"
    Pair(LaneType::Type1) | Pair(LaneType::Type3),  // "ExtremeRight"
    Pair(LaneType::Type2),                          // "ExtremeLeft" and "Right"
    Pair(LaneType::Type1),                          // "Left" and "ExtremeRight"
    Pair(LaneType::Type4),                          // "Left" and "Right"
    Pair(LaneType::Type3),                          // "ExtremeLeft" and "ExtremeRight"
};

constexpr PlayerHelper::HintRow kUp{"Swipe_Up", N_("SWIPE UP")};
constexpr PlayerHelper::HintRow kDown{"Swipe_Down", N_("SWIPE DOWN")};
constexpr PlayerHelper::HintRow kLeftHint{"Swipe_Left", N_("SWIPE LEFT")};
constexpr PlayerHelper::HintRow kRightHint{"Swipe_Right", N_("SWIPE RIGHT")};

// The move shown is one that kRightMoves accepts for the same set type. Where two moves fit, one
// is shown but both count: type 3 shows left, while left or down is accepted.
const PlayerHelper::HintRow kHints[9] = {
    {nullptr, nullptr}, kUp, kDown, kLeftHint, kRightHint, kLeftHint, kRightHint, kDown, kUp,
};

const PlayerHelper::HintRow kAlternativeHints[9] = {
    {nullptr, nullptr},
    {"Swipe_Right", N_("SWIPE RIGHT OR DOWN")},
    {"Swipe_Down", N_("SWIPE LEFT OR UP")},
    {"Swipe_Left", N_("SWIPE RIGHT OR UP")},
    {"Swipe_Up", N_("SWIPE LEFT OR DOWN")},
    {"Swipe_Left", N_("SWIPE RIGHT")},
    {"Swipe_Right", N_("SWIPE LEFT")},
    {"Swipe_Up", N_("SWIPE DOWN")},
    {"Swipe_Down", N_("SWIPE UP")},
};

// right -> Type1, left -> Type2, up -> Type3, down -> Type4; these are the moves whose lane
// pair covers the set.
constexpr unsigned L = PlayerHelper::kLeft, R = PlayerHelper::kRight, U = PlayerHelper::kUp,
                   D = PlayerHelper::kDown;
constexpr unsigned kRightMoves[9] = {0, L | U, R | D, L | D, R | U, L, R, D, U};

bool InRange(int setType) {
    return setType >= 1 && setType <= 8;
}

// A null row, from a set type outside 1..8, leaves the previous hint standing. Otherwise an
// ActionManager must exist; the label may be missing. The row's text is translated here, as it is
// written.
void WriteHint(const PlayerHelper::HintRow* row) {
    if (row == nullptr) return;
    ActionManager* actions = ActionManager::Instance();
    actions->animationName = row->animationName;
    if (engine::Text* label = actions->swipeInstructionText.get()) label->text = ui::Tr(row->text);
}

}  // namespace

bool PlayerHelper::Covers(int setType, LaneType pair) {
    return InRange(setType) && (kCovering[setType] & Pair(pair)) != 0;
}

const PlayerHelper::HintRow* PlayerHelper::Hint(int setType) {
    return InRange(setType) ? &kHints[setType] : nullptr;
}

const PlayerHelper::HintRow* PlayerHelper::AlternativeHint(int setType) {
    return InRange(setType) ? &kAlternativeHints[setType] : nullptr;
}

unsigned PlayerHelper::RightMoves(int setType) {
    return InRange(setType) ? kRightMoves[setType] : 0u;
}

LaneType PlayerHelper::CarsCurrentType() const {
    return carManager->carLaneType;
}

int PlayerHelper::NearestTrafficCarType() const {
    return carManager->nearestCarType;
}

// True means the cars do not cover the set yet. A set type outside 1..8, such as the initial 0,
// also gives true.
bool PlayerHelper::CarCurrentTypeCheck() {
    return !Covers(NearestTrafficCarType(), CarsCurrentType());
}

void PlayerHelper::MatchCarsPosition() {
    WriteHint(Hint(NearestTrafficCarType()));
}

void PlayerHelper::MisMatchCarsPosition() {
    WriteHint(AlternativeHint(NearestTrafficCarType()));
}

// Sets correctMove but never clears it, so the caller has to reset it. For set type 3 the mask is
// left | down = 1 | 8 = 9: a right swipe (2) shares no bit with it, a down swipe (8) does. A wrong
// move in the same frame does not cancel a right one. Without a TouchScript the arrow keys still
// work.
void PlayerHelper::CheckMove() {
    const unsigned allowed = RightMoves(NearestTrafficCarType());
    if (allowed == 0) return;
    const TouchScript* touch = touchScript.get();
    unsigned fired = 0;
    if (Input::KeyPressed(KeyCode::LeftArrow) || (touch && touch->swipeLeft)) fired |= kLeft;
    if (Input::KeyPressed(KeyCode::RightArrow) || (touch && touch->swipeRight)) fired |= kRight;
    if (Input::KeyPressed(KeyCode::UpArrow) || (touch && touch->swipeUp)) fired |= kUp;
    if (Input::KeyPressed(KeyCode::DownArrow) || (touch && touch->swipeDown)) fired |= kDown;
    if ((fired & allowed) != 0) carManager->correctMove = true;
}
