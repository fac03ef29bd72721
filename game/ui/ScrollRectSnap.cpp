/*
 * Pages a horizontal scroll view one card per drag and takes the level type from the card it
 * glides to. Start spaces the cards evenly over the scroll range 0..1 in `points`; DragEnd picks
 * the next index and sets `targetH`, and Update moves the view there while `LerpH` is set.
 * SelectedPosition writes the level type during that glide, so it changes on the first glide
 * frame, not on arrival. Card indexes count from 0, level types from 1.
 */
#include "game/ui/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/UiHelpers.h"

namespace {

// Equal within a relative 1e-6, or within 8 times the smallest normal float near zero.
bool NearlyEqual(float a, float b) {
    // The comparison below is strict, so two zeros pass only because of the floor: their relative
    // part is 0.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::min());
    return std::fabs(b - a) < tolerance;
}

// The highest card the carousel can reach: the fifth, or the last one the content holds.
constexpr int kLastCard = 4;

}  // namespace

void ScrollRectSnap::Start() {
    scroll = owner().FindOwn<engine::ScrollView>();
    if (engine::ScrollView* view = scroll.get()) view->inertia = false;

    // Five screens give a step of 0.25 and points 0, 0.25, 0.5, 0.75 and 1; a single screen gets 0
    // instead of a division by zero.
    stepSize = screens > 1 ? 1.0f / static_cast<float>(screens - 1) : 0.0f;
    points.assign(static_cast<std::size_t>(std::max(screens, 0)), 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = stepSize * static_cast<float>(i);

    LevelManager* levels = LevelManager::Instance();
    const int last = levels->LastPlayedLevelType();
    if (!GameplayManager::Instance()->newTypeUnlocked) {
        // Level type 3 is card 2. A stored type without a card leaves the view and `currentPoint`
        // alone, yet still becomes `levelType` below.
        const int k = last - 1;
        if (k >= 0 && k < static_cast<int>(points.size())) {
            if (engine::ScrollView* view = scroll.get()) view->normalizedX = points[k];
            currentPoint = k;
        } else {
            engine::Log::Warning("Level-type carousel: stored \"LastType\" " + std::to_string(last) +
                                 " has no card; showing the first one");
        }
    }
    levels->levelType = last;
    // The first activation came while the scene was still being built, before the menu's star
    // label was wired: show the saved total now that it is.
    ActionManager::Instance()->SetStars();
}

void ScrollRectSnap::OnShown() {
    StartRoutine(MenuShown());
    ActionManager::Instance()->SetStars();
}

engine::Routine ScrollRectSnap::MenuShown() {
    co_await engine::WaitSeconds{0.3f};
    ActionManager::Instance()->ShowMenuhelp();
    currentType = LevelManager::Instance()->levelType;
}

void ScrollRectSnap::OnDrag() {
    LerpH = false;
    LerpV = false;
}

void ScrollRectSnap::DragEnd() {
    engine::ScrollView* view = scroll.get();
    if (view == nullptr || points.empty()) return;
    nextPoint = NextPosition();
    if (view->horizontal && snapInH) {
        targetH = points[static_cast<std::size_t>(nextPoint)];
        // Update shows the guide only while this flag is set, so a drag that starts a snap also
        // hides it.
        GameplayManager::Instance()->newTypeUnlocked = false;
        LerpH = true;
    }
    // The engine's scroll view scrolls horizontally only, so there is no vertical snap to start.
}

// Direction decides, not distance: from card 2 (0.5) a view left at 0.9 goes to card 3 (0.75),
// though 1.0 is nearer. Each call may move `currentPoint` again, so call it once per drag.
int ScrollRectSnap::NextPosition() {
    engine::ScrollView* view = scroll.get();
    if (view == nullptr || points.empty()) return currentPoint;
    const float position = view->normalizedX;
    const int last = std::min(kLastCard, static_cast<int>(points.size()) - 1);
    currentPoint = std::clamp(currentPoint, 0, last);
    const float here = points[static_cast<std::size_t>(currentPoint)];
    if (position > here && currentPoint < last) {
        ++currentPoint;
    } else if (currentPoint > 0 && position < here) {
        --currentPoint;
    }
    return currentPoint;
}

// Ties keep the lower index. An empty array also gives 0, so check for that before indexing with
// the result.
int ScrollRectSnap::FindNearest(float f, const std::vector<float>& array) {
    int nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < array.size(); ++i) {
        const float distance = std::fabs(array[i] - f);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

int ScrollRectSnap::SelectedPosition() {
    const int cards = std::min(kLastCard + 1, static_cast<int>(points.size()));
    for (int i = 0; i < cards; ++i) {
        // Exact comparison works because DragEnd copies `targetH` from `points`; the initial
        // target, 0, matches the first card.
        if (targetH == points[static_cast<std::size_t>(i)]) {
            currentPoint = i;
            LevelManager::Instance()->levelType = i + 1;
            return i + 1;
        }
    }
    return 0;
}

void ScrollRectSnap::Update() {
    engine::ScrollView* view = scroll.get();
    if (view == nullptr) return;
    if (LerpH) {
        const float old = view->normalizedX;
        // The share of the remaining gap covered this frame: elasticity 0.1, speed 50 and 1/60 s
        // give about 0.083. The cap at 1 keeps a long frame from overshooting the card.
        const float step =
            std::min(1.0f, view->elasticity * static_cast<float>(scrollSpeed) * engine::Time::frameTime());
        const float next = old + (targetH - old) * step;
        view->normalizedX = next;
        if (NearlyEqual(next, targetH)) LerpH = false;

        const int selected = SelectedPosition();
        ActionManager* screens = ActionManager::Instance();
        ui::SetShown(screens->GuideObj,
                     GameplayManager::Instance()->newTypeUnlocked && currentType == selected);
        // Stored once: the flag only ever goes to 1 here, and every store write is a disk sync.
        if (engine::Store::GetInt("LevelPurchaseTut", 0) != 1) {
            LevelManager::Instance()->SaveLevelTypePurchaseTut(1);
        }
    }
}
