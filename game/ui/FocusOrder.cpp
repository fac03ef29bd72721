/*
 * Picks the next control from rectangles alone and keeps no state between calls. Step sends Next
 * and Previous along the reading order, and an arrow to the best-scored control on its side. When
 * that side is empty the arrow walks the reading order as well, which wraps at both ends.
 */
#include "game/ui/FocusOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace focus_order {

void ReadingOrder(std::span<const engine::Rect> rects, std::vector<int>& order) {
    order.resize(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) order[i] = int(i);
    auto cy = [&](int i) { return rects[size_t(i)].center().y; };
    auto cx = [&](int i) { return rects[size_t(i)].center().x; };
    // Top first, then rows swept out of that order, each sorted from the left.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cy(a) > cy(b); });
    size_t rowStart = 0;
    for (size_t i = 1; i <= order.size(); ++i) {
        // Heights are compared with the row's first control, not the one before: centres at 500,
        // 470 and 450 give a row of two, since 450 is 50 below 500. The pass at i == size closes
        // the last row.
        if (i < order.size() && cy(order[rowStart]) - cy(order[i]) < kRowTolerance) continue;
        std::stable_sort(order.begin() + std::ptrdiff_t(rowStart), order.begin() + std::ptrdiff_t(i),
                         [&](int a, int b) { return cx(a) < cx(b); });
        rowStart = i;
    }
}

namespace {

// The neighbour in reading order, wrapping round at the ends.
int Walk(std::span<const engine::Rect> rects, int from, int step) {
    std::vector<int> order;
    ReadingOrder(rects, order);
    const auto at = std::find(order.begin(), order.end(), from);
    // Reached with from = -1, which gives the first control. The list must not be empty; Step
    // checks that.
    if (at == order.end()) return order.front();
    const int n = int(order.size());
    const int i = int(at - order.begin());
    // Adding n before the second remainder keeps a step back from the start in range: with n = 5,
    // i = 0 and step -1, the result is 4.
    return order[size_t(((i + step) % n + n) % n)];
}

// The nearest control whose centre lies the move's way, a step across counting twice a step
// along. -1 when nothing lies that way.
int Nearest(std::span<const engine::Rect> rects, int from, FocusMove move) {
    const engine::Vec2 c = rects[size_t(from)].center();
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (int(i) == from) continue;
        const engine::Vec2 d = rects[i].center() - c;
        float along = 0, across = 0;
        switch (move) {
            case FocusMove::Up:
                along = d.y, across = d.x;
                break;
            case FocusMove::Down:
                along = -d.y, across = d.x;
                break;
            case FocusMove::Left:
                along = -d.x, across = d.y;
                break;
            case FocusMove::Right:
                along = d.x, across = d.y;
                break;
            default:
                return -1;
        }
        // Drops controls behind, or less than 1 unit ahead, such as neighbours level with this one
        // on an up or down move.
        if (along < 1) continue;
        // A control 100 along and 60 across scores 220 and loses to one 200 straight ahead. On
        // equal scores the lower index stays.
        const float score = along + 2 * std::fabs(across);
        if (score < bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

int Step(std::span<const engine::Rect> rects, int from, FocusMove move) {
    if (rects.empty()) return -1;
    if (from < 0 || from >= int(rects.size())) return Walk(rects, -1, 0);
    switch (move) {
        case FocusMove::None:
            return from;
        case FocusMove::Next:
            return Walk(rects, from, 1);
        case FocusMove::Previous:
            return Walk(rects, from, -1);
        default:
            break;
    }
    const int near = Nearest(rects, from, move);
    if (near >= 0) return near;
    // Down and right go on in reading order, up and left go back; a lone control gets itself.
    const bool forward = move == FocusMove::Down || move == FocusMove::Right;
    return Walk(rects, from, forward ? 1 : -1);
}

}  // namespace focus_order
