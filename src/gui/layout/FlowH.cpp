/*
 * Lays children out as a wrapping horizontal flow. arrange freezes the box, sizes each child
 * against the line width, breaks the children into lines, spreads spare height over lines whose
 * children want more, and then positions them. measure runs the same line breaking on sizes
 * computed from the children's limits and leaves the children untouched. Both share breakLines and
 * preferredLine; Totals carries the summed minimum and preferred heights of all lines, with
 * vertical spacing between them.
 */
#include "gui/layout/FlowH.h"

#include <algorithm>

#include "gui/IContainer.h"
#include "gui/layout/ChildFreeze.h"
#include "gui/layout/LayoutMath.h"

namespace s::gui::layout {

namespace {

// Each child is first asked for height 0, so it ends at the smallest height it accepts, and pass 4
// grows it later.
constexpr int32_t kMinimumForNow = 0;

bool counts(const IComponent& child) { return child.isVisible() && child.width() >= 1; }

int32_t livePrefWidth(const IComponent& child) { return child.preferredWidth(); }

// The width a child accepts from the line: within its minimum and the
// larger of its minimum and preferred width.
int32_t clampLength(int32_t length, int32_t minimum, int32_t preferred)
{
    // Example: with minimum 30 and preferred 80, a line of 50 gives 50, one of 100 gives 80 and
    // one of 20 gives 30; with preferred 10 below minimum 30, every length gives 30.
    if (std::min(length, preferred) < minimum)
        return minimum;
    return length >= preferred ? preferred : length;
}

}  // namespace

FlowH& FlowH::shared()
{
    static FlowH instance;
    return instance;
}

ContentSizes FlowH::arrange(IContainer& box, const ArrangeSettings& settings)
{
    // Pass 1: freeze, so each native window moves once, at the end.
    ChildFreeze frozen(box);

    // Pass 2: the widest child bounds the line; all on one line is preferred.
    int32_t maxMinW = 0;
    for (int32_t i = 0; i < box.childCount(); ++i)
        maxMinW = std::max(maxMinW, box.child(i)->minWidth());
    // This is computed before pass 3 resizes anything, from the live preferred widths.
    const int32_t prefLine = preferredLine(box, settings.hSpacing, &livePrefWidth);
    // A box narrower than its widest child's minimum still gets lines that wide, so every child
    // fits on a line alone.
    const int32_t lineWidth = std::max(box.innerWidth(), maxMinW);

    // Pass 3: break into lines at the children's preferred widths.
    Pieces pieces;
    for (int32_t i = 0; i < box.childCount(); ++i) {
        IComponent* child = box.child(i);
        // Each child is offered the whole line width, and the width it ends with, not its
        // preferred width, is what the breaking uses.
        child->setLayoutSize(lineWidth, kMinimumForNow);
        pieces.push_back({child->width(), child->height(), child->preferredHeight(), counts(*child)});
    }
    Lines lines;
    const Totals totals = breakLines(pieces, lineWidth, settings.hSpacing, settings.vSpacing, lines);

    // Pass 4: grow the lines into the free height.
    int32_t extra = std::max(box.innerHeight(), totals.min) - totals.min;
    // Extra is the inner height above the summed minimum, or 0 when the box is shorter. Growing
    // runs only when some line prefers more than its minimum, and whatever growing leaves over
    // goes to vertical alignment.
    if (extra > 0 && totals.min < totals.pref)
        extra = growHeights(box, lines, lineWidth, totals, extra);

    // Pass 5: positions, line by line.
    place(box, lines, settings, extra);

    // The minimum width is the widest child's minimum and the preferred width is the one-line sum,
    // however the children are wrapped now.
    return {maxMinW, totals.min, prefLine, totals.pref};
}

ContentSizes FlowH::measure(const IContainer& box, const ArrangeSettings& settings)
{
    int32_t maxMinW = 0;
    for (int32_t i = 0; i < box.childCount(); ++i)
        maxMinW = std::max(maxMinW, box.child(i)->minWidth());
    const int32_t lineWidth = std::max(box.innerWidth(), maxMinW);
    // Each child as arranging would size it: its preferred width, at most
    // the line, and its minimum height.
    Pieces pieces;
    for (int32_t i = 0; i < box.childCount(); ++i) {
        const IComponent* child = box.child(i);
        const int32_t width = clampLength(lineWidth, child->minWidth(), child->preferredWidth());
        const int32_t height = LayoutMath::heightAtMinimum(*child);
        pieces.push_back({width, height, LayoutMath::measuredPrefHeight(*child), child->isVisible() && width >= 1});
    }
    Lines lines;
    const Totals totals = breakLines(pieces, lineWidth, settings.hSpacing, settings.vSpacing, lines);
    // Unlike the live widths in arrange, these preferred widths count a child sized by percentage
    // at its minimum.
    return {maxMinW, totals.min, preferredLine(box, settings.hSpacing, &LayoutMath::measuredPrefWidth), totals.pref};
}

int32_t FlowH::preferredLine(const IContainer& box, int32_t spacing, PrefWidth prefWidth)
{
    int32_t sum = 0;
    bool earlier = false;
    for (int32_t i = 0; i < box.childCount(); ++i) {
        const IComponent* child = box.child(i);
        // Each child adds the larger of its minimum and preferred width, even when hidden. Only a
        // visible child with a positive minimum takes spacing, and only when such a child came
        // before it.
        sum += std::max(child->minWidth(), prefWidth(*child));
        const bool spaced = child->isVisible() && child->minWidth() > 0;
        if (spaced && earlier)
            sum += spacing;
        earlier = earlier || spaced;
    }
    return sum;
}

FlowH::Totals FlowH::breakLines(const Pieces& pieces, int32_t lineWidth, int32_t spacing, int32_t vSpacing,
                                Lines& lines)
{
    Totals totals;
    Line line{0, 0, lineWidth};
    int32_t lineMin = 0;
    int32_t linePref = 0;
    bool lineCounts = false;

    // A closed line adds its height to the totals, after a vertical spacing
    // when an earlier line is there.
    auto closeLine = [&](int32_t end) {
        // A line before this one is detected by a non-zero minimum total, so earlier lines of zero
        // minimum height give this one no spacing.
        const bool earlierLine = totals.min != 0;
        totals.pref += linePref + (earlierLine ? vSpacing : 0);
        totals.min += lineMin + (earlierLine ? vSpacing : 0);
        line.end = end;
        lines.push_back(line);
    };

    const auto count = static_cast<int32_t>(pieces.size());
    for (int32_t i = 0; i < count; ++i) {
        const Piece& piece = pieces[static_cast<size_t>(i)];
        const int32_t prefH = std::max(piece.height, piece.prefHeight);
        const int32_t gap = (lineCounts && piece.counts) ? spacing : 0;
        if (i > line.first && line.free - gap - piece.width < 0) {
            closeLine(i);
            line = Line{i, i, lineWidth - piece.width};
            lineMin = piece.height;
            linePref = prefH;
            lineCounts = piece.counts;
            continue;
        }
        line.free -= gap + piece.width;
        lineMin = std::max(lineMin, piece.height);
        linePref = std::max(linePref, prefH);
        lineCounts = lineCounts || piece.counts;
    }
    // An empty box yields no lines and zero totals.
    if (count > 0)
        closeLine(count);
    return totals;
}

int32_t FlowH::growHeights(IContainer& box, const Lines& lines, int32_t lineWidth, const Totals& totals, int32_t extra)
{
    // Each child below its preferred height grows by trunc((pref - h) x ratio): with extra 30 and
    // a wanted growth of 60, a child of 20 preferring 50 gets 15.
    const float ratio = LayoutMath::ratio(extra, totals.pref - totals.min);
    for (const Line& line : lines) {
        const int32_t before = lineHeight(box, line);
        for (int32_t i = line.first; i < line.end; ++i) {
            IComponent* child = box.child(i);
            const int32_t h = child->height();
            const int32_t prefH = child->preferredHeight();
            if (h < prefH)
                child->setLayoutSize(lineWidth, h + LayoutMath::share(prefH - h, ratio));
        }
        // Only the real rise of the line's tallest child is taken from extra, because a shorter
        // child's growth may not raise the line at all.
        extra -= lineHeight(box, line) - before;
    }
    return extra;
}

int32_t FlowH::lineHeight(const IContainer& box, const Line& line)
{
    int32_t height = 0;
    for (int32_t i = line.first; i < line.end; ++i)
        height = std::max(height, box.child(i)->height());
    return height;
}

void FlowH::place(IContainer& box, const Lines& lines, const ArrangeSettings& settings, int32_t extra)
{
    // Leftover height sets where the first line starts. Each line is aligned across by its own
    // free room, so a negative free, from an overlong child, aligns at 0.
    int32_t y = LayoutMath::alignStart(extra, settings.vAlign);
    for (const Line& line : lines) {
        int32_t x = LayoutMath::alignStart(line.free, settings.hAlign);
        bool lineCounts = false;
        for (int32_t i = line.first; i < line.end; ++i) {
            IComponent* child = box.child(i);
            const bool childCounts = counts(*child);
            if (lineCounts && childCounts)
                x += settings.hSpacing;
            child->setPosition(x, y);
            x += child->width();
            lineCounts = lineCounts || childCounts;
        }
        // Vertical spacing follows every line, even one whose children do not count, and the line
        // advances by its tallest child as sized now.
        y += settings.vSpacing + lineHeight(box, line);
    }
}

}  // namespace s::gui::layout
