#pragma once
#include <cstdint>

namespace s::gui {

// A percentage, fixed size or minimum that has not been given. Every "is it
// set?" test goes through isSet() so that the sentinel stays in one place.
constexpr int32_t kUnset = -1;
constexpr bool isSet(int32_t value) { return value >= 0; }

// Where a box's content goes along one axis when there is room to spare:
// left or top, centre or middle, right or bottom. One type serves both axes
// because the arithmetic that places the content does not care which it is.
enum class Align : int32_t {
    kStart = 0,
    kMiddle = 1,
    kEnd = 2,
};

// How a box arranges its children (its layoutType).
enum class LayoutType : int32_t {
    kRow = 0,
    kColumn = 1,
    kFlow = 2,
    kPile = 3,
};

// Whether showing a container also shows the children that hiding it hid.
// Hiding needs no such choice: it always takes the whole subtree.
enum class WithChildren {
    kNo,
    kYes,
};

// Whether removing a container's children also empties the containers among
// them before they go back to their pools.
enum class Recursion {
    kNone,
    kWholeSubtree,
};

// Orientation of a spacer.
constexpr int32_t kOrientationHorizontal = 0;
constexpr int32_t kOrientationVertical = 1;

// Where a hidden box parks its native window, well outside any parent.
constexpr int32_t kHiddenX = -10000;
constexpr int32_t kHiddenY = 10000;

// Frame of a group box: fixed side and bottom insets, and the room the
// title needs beside its text for the frame's corner and gaps.
constexpr int32_t kGroupBoxSideInset = 4;
constexpr int32_t kGroupBoxBottomInset = 4;
constexpr int32_t kGroupBoxTitleGapBelow = 1;
constexpr int32_t kGroupBoxTitleSlack = 24;

}  // namespace s::gui
