#pragma once
// Where the focus goes among the controls of a screen, by their rectangles on the reference
// screen (y up). Tab walks them in reading order: rows from the top, each row from the left. The
// arrows go to the nearest control that way; when nothing lies that way they walk the reading
// order too, so every control can be reached with any one of them.
#include <span>
#include <vector>

#include "engine/Math.h"

enum class FocusMove { None, Up, Down, Left, Right, Next, Previous };

namespace focus_order {

// Centres closer than this in height share a row.
inline constexpr float kRowTolerance = 40;

// The indexes of `rects` in reading order.
void ReadingOrder(std::span<const engine::Rect> rects, std::vector<int>& order);

// The control the move reaches from `from` (an index into `rects`), or `from` when it stays;
// -1 only when there are no controls. `from` = -1: the first control in reading order.
int Step(std::span<const engine::Rect> rects, int from, FocusMove move);

}  // namespace focus_order
