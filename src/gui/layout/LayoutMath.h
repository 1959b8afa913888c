#pragma once
#include <cstdint>

#include "gui/LayoutTypes.h"

namespace s::gui {
class IComponent;
}

namespace s::gui::layout {

// Small pieces of arithmetic that the arrangements share.
class LayoutMath {
public:
    // The share of the wanted growth that the free room covers. Kept in
    // single precision: the rounding of the shares depends on it.
    static float ratio(int32_t extra, int32_t wanted);
    // trunc(delta x ratio), the growth one child gets.
    static int32_t share(int32_t delta, float ratio);
    // Where the content starts along an axis: nothing, half or all of the
    // free room, by alignment (left/top, centre/middle, right/bottom).
    static int32_t alignStart(int32_t extra, Align align);
    // Where a child of `size` sits across a line of `room`.
    static int32_t alignWithin(int32_t room, int32_t size, Align align);

    // What a child adds to the preferred size of a container that is being
    // measured. A percentage is of that container's own size, which its
    // measure is there to decide: counting it would make the container
    // prefer the size it happens to have, and the next pass a little more
    // or less. Such a child counts with its minimum; the arrangement gives
    // it its share once the container's size is known. A fixed size wins
    // over a percentage, as in the child's own measures.
    static int32_t measuredPrefWidth(const IComponent& child);
    static int32_t measuredPrefHeight(const IComponent& child);
    // The height a child takes when it is given height 0 (its minimum,
    // within its own limits), as the arrangements first size it.
    static int32_t heightAtMinimum(const IComponent& child);
};

// A length summed along a line with spacing between neighbours. A member
// that measures 0 is left out, so it takes no spacing either: the spacing
// goes before a member when the one before measured 1 or more, and a
// spacing that ends the line is taken back.
class SpacedSum {
public:
    explicit SpacedSum(int32_t spacing) : m_spacing(spacing) {}
    void add(int32_t length);
    int32_t total() const;

private:
    int32_t m_spacing;
    int32_t m_sum = 0;
    bool m_started = false;
    bool m_previousCounted = false;
};

}  // namespace s::gui::layout
