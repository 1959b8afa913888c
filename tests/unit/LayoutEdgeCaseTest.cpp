// Edge cases of the containers and arrangements, one table each: what a
// child is given, what a hidden or collapsed child takes, spacers, nested
// passes, the proportional share in single precision, and the main area's
// two arrangements.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "FakeNativeViews.h"
#include "gui/ILayoutManager.h"
#include "gui/LayoutTypes.h"
#include "gui/win/Box.h"
#include "gui/win/Control.h"
#include "gui/win/GroupBox.h"
#include "gui/win/Spacer.h"
#include "gui/win/Window.h"
#include "thread/Pooled.h"

using s::gui::IContainer;
using s::gui::Align;
using s::gui::LayoutType;
using s::gui::win::Box;
using s::gui::win::Control;
using s::gui::win::GroupBox;
using s::gui::win::Spacer;
using s::gui::win::Window;
using s::thread::Pooled;

namespace {

// A pooled control whose natural minimum and preferred sizes are set from outside, so every
// expectation in these tables follows only from the numbers passed to make. newInstance hands out
// another pooled instance, and reset clears the component state before reuse.
class EdgeControl : public Control, public s::thread::PooledBy<EdgeControl> {
public:
    const char16_t* className() const override { return u"EdgeControl"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override { resetComponent(); }

    // Takes an instance from the pool and sets both natural sizes. Width and height limits are
    // separate, so a caller can vary one axis and pin the other.
    static EdgeControl* make(int32_t minW, int32_t minH, int32_t prefW, int32_t prefH)
    {
        EdgeControl* control = take();
        control->setNaturalMinSize(minW, minH);
        control->setNaturalPreferredSize(prefW, prefH);
        return control;
    }
};

// A window whose client area is w x h (the fake frame is 16 x 39).
Window* makeWindow(int32_t clientW, int32_t clientH)
{
    Window* window = Window::take();
    window->attachNative(new fake_views::FakeNativeWindow(*window));
    // The frame is added back so the client area comes out exactly clientW x clientH; a client
    // width of 150, for example, asks for 166 in all.
    window->setSize(clientW + fake_views::FakeNativeWindow::kFrameWidth,
                    clientH + fake_views::FakeNativeWindow::kFrameHeight);
    return window;
}

// Lays a row or column of the given inner length out along its axis and
// returns the children's lengths and places along it.
struct Line {
    // One entry per child in the order of minPref, read along x for a row and along y for a
    // column. Both are copied out before the window is released at the end of layOutLine.
    std::vector<int32_t> lengths;
    std::vector<int32_t> places;
};

// Builds the window, box and children afresh on each call, so cases cannot affect each other. The
// box fills the square inner x inner client area with no margins, so its inner length is inner on
// either axis. An index of -1 means no hidden or collapsed child. A collapsed child is fixed at 0
// before the first pass, while a hidden one is hidden only after the window's pass, so
// box->relayout rearranges children that were already placed once.
Line layOutLine(LayoutType layoutType, int32_t inner, int32_t spacing, Align align,
                const std::vector<std::array<int32_t, 2>>& minPref, int32_t hiddenIndex = -1,
                int32_t collapsedIndex = -1)
{
    Pooled<Window> window(makeWindow(inner, inner));
    Box* box = Box::makeBox({.layoutType = layoutType, .widthPercent = 100, .heightPercent = 100, .hAlign = align, .vAlign = align, .hSpacing = spacing, .vSpacing = spacing});
    std::vector<EdgeControl*> children;
    for (const auto& limits : minPref) {
        // The minimum and preferred pair goes onto the tested axis, and the other axis is pinned
        // at 10 so that only the tested axis varies.
        EdgeControl* child = layoutType == LayoutType::kRow ? EdgeControl::make(limits[0], 10, limits[1], 10)
                                                      : EdgeControl::make(10, limits[0], 10, limits[1]);
        children.push_back(child);
        box->addChild(child);
    }
    if (collapsedIndex >= 0) {
        if (layoutType == LayoutType::kRow)
            children[collapsedIndex]->setFixedWidth(0);
        else
            children[collapsedIndex]->setFixedHeight(0);
    }
    window->addChild(box);
    window->layoutIfNeeded();
    if (hiddenIndex >= 0)
        children[hiddenIndex]->setVisible(false);
    box->relayout();
    Line line;
    for (EdgeControl* child : children) {
        line.lengths.push_back(layoutType == LayoutType::kRow ? child->width() : child->height());
        line.places.push_back(layoutType == LayoutType::kRow ? child->x() : child->y());
    }
    return line;
}

// First case traced: 150 less one spacing of 10 leaves 140, and the minima 20 + 30 leave 90 for
// wants of 80 + 30 = 110. At 90/110, A gets 65 and B gets 24, and the pixel left over makes A 86.
// A collapsed child still sits after the spacing before it (C at 96 + 54 + 10 = 160) but adds none
// after itself, which is why B and C both sit at 45 in the last case.
TEST(LayoutEdgeLine, RowsAndColumnsShareAlikeAlongTheirAxis)
{
    // hidden and collapsed are child indices, -1 for none; lengths and places list every child, a
    // collapsed one included.
    struct Case {
        const char* name;
        int32_t inner, spacing;
        Align align;
        std::vector<std::array<int32_t, 2>> minPref;
        int32_t hidden, collapsed;
        std::vector<int32_t> lengths, places;
    } cases[] = {
        {"ratio 90/110 in single precision, the pixel left goes to the first", 150, 10, Align::kStart,
         {{20, 100}, {30, 60}, {0, 0}}, -1, 2, {86, 54, 0}, {0, 96, 160}},
        {"all preferences fit: 130 left, right", 300, 10, Align::kEnd, {{20, 100}, {30, 60}, {0, 0}}, -1, 2, {100, 60, 0},
         {130, 240, 310}},
        {"all preferences fit: 65 before, centred", 300, 10, Align::kMiddle, {{20, 100}, {30, 60}, {0, 0}}, -1, 2, {100, 60, 0},
         {65, 175, 245}},
        {"narrower than the minima: minima, overflowing", 40, 10, Align::kStart, {{20, 100}, {30, 60}}, -1, -1, {20, 30},
         {0, 30}},
        {"preferred below minimum: the minimum", 100, 0, Align::kStart, {{40, 10}, {20, 30}}, -1, -1, {40, 30}, {0, 40}},
        {"never more than preferred: the rest is left", 100, 0, Align::kStart, {{20, 30}}, -1, -1, {30}, {0}},
        // 26 over 44 is 0.59090906 as a float: 22 x ratio truncates to 12
        // (13 in double precision), so the remainder pass gives A two.
        {"single precision share 26/44", 46, 0, Align::kStart, {{10, 32}, {10, 32}}, -1, -1, {24, 22}, {0, 24}},
        {"single precision share 14/46", 34, 0, Align::kStart, {{10, 33}, {10, 33}}, -1, -1, {18, 16}, {0, 18}},
        {"a hidden child keeps its room", 200, 5, Align::kStart, {{40, 40}, {40, 40}, {40, 40}}, 1, -1, {40, 40, 40},
         {0, 45, 90}},
        {"a collapsed child takes no room and no spacing", 200, 5, Align::kStart, {{40, 40}, {40, 40}, {40, 40}}, -1, 1,
         {40, 0, 40}, {0, 45, 45}},
    };
    // Every case runs once as a row and once as a column with the same numbers, since layOutLine
    // puts the limits on whichever axis the type lays out along.
    for (LayoutType layoutType : {LayoutType::kRow, LayoutType::kColumn}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(layoutType == LayoutType::kRow ? "row: " : "column: ") + c.name);
            const Line line = layOutLine(layoutType, c.inner, c.spacing, c.align, c.minPref, c.hidden, c.collapsed);
            EXPECT_EQ(c.lengths, line.lengths);
            EXPECT_EQ(c.places, line.places);
        }
    }
}

// The combo's 100 percent asks for the whole inner width, so it ends up with what the label's 50
// leaves: 200 gives 150 and 100 gives 50. At 60 only 10 is left, which is exactly the combo's
// minimum. At 40 both stay at their minima, and the combo still starts at 50, beyond the row's
// inner width.
TEST(LayoutEdgeLine, FullWidthControlTakesWhatTheOthersLeave)
{
    struct Case {
        int32_t inner;
        int32_t labelWidth, comboWidth, comboX;
    } cases[] = {
        {200, 50, 150, 50},
        {100, 50, 50, 50},
        {60, 50, 10, 50},
        {40, 50, 10, 50},  // below the minima: both at their minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        Pooled<Window> window(makeWindow(c.inner, 50));
        Box* row = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100});
        EdgeControl* label = EdgeControl::make(50, 10, 50, 10);
        EdgeControl* combo = EdgeControl::make(10, 10, 10, 10);
        combo->setWidthPercent(100);
        row->addChild(label);
        row->addChild(combo);
        window->addChild(row);
        window->layoutIfNeeded();
        row->relayout();
        EXPECT_EQ(c.labelWidth, label->width());
        EXPECT_EQ(c.comboWidth, combo->width());
        EXPECT_EQ(c.comboX, combo->x());
    }
}

// Checks a spacer's limits by where it sits. Inside a row a vertical spacer measures 0 across, and
// inside a column a horizontal one measures 0 high. Under a group box, a window or no parent it
// keeps its own sizes. Preferred sizes are checked against the same numbers as the minima.
TEST(LayoutEdgeSpacer, MeasuresAlongItsOwnAxisOnly)
{
    enum Parent { kRow, kColumn, kGroup, kWindow, kNone };
    struct Case {
        const char* name;
        Parent parent;
        bool vertical;
        int32_t fixedHeight;  // -1: as new
        int32_t minW, minH;
    } cases[] = {
        {"a new spacer is 1 x 1", kNone, false, -1, 1, 1},
        {"vertical, 5 high, in a column", kColumn, true, 5, 1, 5},
        {"vertical, 5 high, in a row: no width", kRow, true, 5, 0, 5},
        {"horizontal in a column: no height", kColumn, false, -1, 1, 0},
        {"horizontal in a row: as it is", kRow, false, -1, 1, 1},
        {"vertical under a group box: as it is", kGroup, true, 5, 1, 5},
        {"vertical under a window: as it is", kWindow, true, 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pooled<Window> window(makeWindow(300, 300));
        Spacer* spacer = Spacer::take();
        // Orientation is set before the fixed height because each orientation call exchanges the
        // fixed axes; the height set afterwards is then the spacer's length, giving 1 x 5 in the
        // column case.
        if (c.vertical)
            spacer->setVerticalOrientation();
        if (c.fixedHeight >= 0)
            spacer->setFixedHeight(c.fixedHeight);
        // Takes hold of the spacer only in the case without a parent; with a parent, the spacer
        // stays in the tree under the window.
        Pooled<Spacer> loose;
        switch (c.parent) {
        case kRow:
        case kColumn: {
            Box* box = Box::makeBox({.layoutType = c.parent == kRow ? LayoutType::kRow : LayoutType::kColumn});
            box->addChild(spacer);
            window->addChild(box);
            break;
        }
        case kGroup: {
            GroupBox* group = GroupBox::take();
            group->addChild(spacer);
            window->addChild(group);
            break;
        }
        case kWindow:
            window->addChild(spacer);
            break;
        case kNone:
            loose.hold(spacer);
            break;
        }
        EXPECT_EQ(c.minW, spacer->minWidth());
        EXPECT_EQ(c.minH, spacer->minHeight());
        EXPECT_EQ(c.minW, spacer->preferredWidth());
        EXPECT_EQ(c.minH, spacer->preferredHeight());
    }
}

// The column's content minimum is 10 + spacing + spacer + spacing + 10 for a spacer with height,
// for example 10 + 2 + 5 + 2 + 10 = 29.
TEST(LayoutEdgeSpacer, ColumnCountsTheSpacerAndTheSpacingAroundIt)
{
    struct Case {
        int32_t spacerHeight, spacing, contentMinHeight;
    } cases[] = {
        {5, 0, 25}, {5, 2, 29}, {0, 2, 22},  // a 0-high spacer takes no spacing either
    };
    for (const Case& c : cases) {
        // Each expected height differs from the others, so it also serves as the case's label.
        SCOPED_TRACE(c.contentMinHeight);
        Pooled<Window> window(makeWindow(100, 100));
        Box* column = Box::makeBox({.layoutType = LayoutType::kColumn, .vSpacing = c.spacing});
        column->addChild(EdgeControl::make(10, 10, 10, 10));
        Spacer* spacer = Spacer::take();
        spacer->setVerticalOrientation();
        spacer->setFixedHeight(c.spacerHeight);
        column->addChild(spacer);
        column->addChild(EdgeControl::make(10, 10, 10, 10));
        window->addChild(column);
        column->relayout();
        EXPECT_EQ(c.contentMinHeight, column->contentSizes().minHeight);
    }
}

// Starts the box's pass again from inside itself, up to `times` times.
class ReenteringManager : public s::gui::ILayoutManager {
public:
    explicit ReenteringManager(int times) : m_times(times) {}
    const char16_t* className() const override { return u"ReenteringManager"; }
    // Returns nullptr; the manager is a stack object in the test rather than a pooled one.
    s::base::IObject* newInstance() const override { return nullptr; }
    // Counts each call, then asks the container for another pass while the count given to the
    // constructor lasts. The test expects runs to stay at 1, so the nested doLayout must leave the
    // request pending rather than call layout again; m_times therefore drops only once, and a
    // count of 0 makes no request at all.
    void layout(IContainer& container) override
    {
        ++runs;
        if (m_times-- > 0)
            container.doLayout();
    }
    int runs = 0;

private:
    int m_times;
};

TEST(LayoutEdgePass, RequestsFromInsideAPassAreKeptForTheNextPass)
{
    struct Case {
        int reentries;
        // dirtyAfter is true whenever at least one request came from inside the pass, since that
        // pending request is what leaves the box dirty.
        bool dirtyAfter;
    } cases[] = {{0, false}, {1, true}, {2, true}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reentries);
        Pooled<Box> box(Box::take());
        ReenteringManager manager(c.reentries);
        box->setLayoutManager(&manager);
        box->addChild(EdgeControl::make(10, 10, 10, 10));
        box->doLayout();
        EXPECT_EQ(1, manager.runs);  // never a pass inside the pass
        EXPECT_FALSE(box->isLayoutPassUnderWay());
        EXPECT_EQ(c.dirtyAfter, box->isLayoutDirty());
        // manager is declared after box, so it is destroyed before box at the end of the
        // iteration; detaching it first leaves the box with no pointer to it.
        box->setLayoutManager(nullptr);
    }
}

// The cases go 0, 1, 0, so switching back to the first page is checked too. Each iteration hides
// the other page and shows the chosen one with its children. The pile's content minimum is then
// the shown page's control alone (80 x 30 or 120 x 50), the shown page sits at x 0, and the other
// page is parked at kHiddenX, kHiddenY.
TEST(LayoutEdgePile, OnlyTheShownPageMeasuresAndTakesRoom)
{
    struct Case {
        int32_t shown;
        int32_t minW, minH;
    } cases[] = {{0, 80, 30}, {1, 120, 50}, {0, 80, 30}};
    Pooled<Window> window(makeWindow(300, 300));
    Box* pile = Box::makeBox({.layoutType = LayoutType::kPile});
    Box* pages[2] = {Box::take(), Box::take()};
    pages[0]->addChild(EdgeControl::make(80, 30, 80, 30));
    pages[1]->addChild(EdgeControl::make(120, 50, 120, 50));
    pile->addChild(pages[0]);
    pile->addChild(pages[1]);
    window->addChild(pile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        pages[1 - c.shown]->setVisible(false);
        pages[c.shown]->setVisible(true, s::gui::WithChildren::kYes);
        pile->relayout();
        EXPECT_EQ(c.minW, pile->contentSizes().minWidth);
        EXPECT_EQ(c.minH, pile->contentSizes().minHeight);
        EXPECT_EQ(0, pages[c.shown]->x());
        EXPECT_EQ(s::gui::kHiddenX, pages[1 - c.shown]->x());
        EXPECT_EQ(s::gui::kHiddenY, pages[1 - c.shown]->y());
    }
}

// In the compact cases, 234 less margins of 8 a side leaves 218 for both columns. x is measured
// inside the margins, hence rightX 0. In the last case, 600 less 16 leaves 584, and the right
// column takes 584 - 135 = 449.
TEST(LayoutEdgeMainArea, ColumnInTheCompactViewRowInTheAdvanced)
{
    struct Case {
        bool advanced;
        int32_t clientW, clientH;
        int32_t leftWidth, rightX, rightWidth;
    } cases[] = {
        {false, 234, 211, 218, 0, 218},
        // 418 inside the margins: the left column keeps its floor of 125,
        // the right one (100 percent) takes the rest after the spacing of 10.
        {true, 434, 261, 125, 135, 283},
        {false, 234, 211, 218, 0, 218},
        {true, 600, 261, 125, 135, 449},
    };
    Pooled<Window> window(makeWindow(234, 211));
    Box* mainArea = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .hSpacing = 10, .vSpacing = 7, .marginLeftRight = 8});
    Box* leftColumn = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .hAlign = Align::kEnd});
    Box* rightColumn = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .vAlign = Align::kMiddle, .vSpacing = 4});
    leftColumn->addChild(EdgeControl::make(60, 20, 100, 20));
    rightColumn->addChild(EdgeControl::make(80, 24, 120, 24));
    mainArea->addChild(leftColumn);
    mainArea->addChild(rightColumn);
    window->addChild(mainArea);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientW);
        // The same tree serves all cases, so each branch resets every property the other branch
        // changes: direction, width percent, width floor, alignment and height percent.
        if (c.advanced) {
            mainArea->setHorizontal();
            leftColumn->setWidthPercent(s::gui::kUnset);
            leftColumn->setMinimumWidth(125);
            leftColumn->alignCenter();
            rightColumn->setHeightPercent(100);
        } else {
            mainArea->setVertical();
            leftColumn->setWidthPercent(100);
            leftColumn->setMinimumWidth(s::gui::kUnset);
            leftColumn->alignRight();
            rightColumn->setHeightPercent(s::gui::kUnset);
        }
        window->setSize(c.clientW + fake_views::FakeNativeWindow::kFrameWidth,
                        c.clientH + fake_views::FakeNativeWindow::kFrameHeight);
        // The window is resized first and then laid out, so the main area shares the new client
        // size.
        window->relayout();
        EXPECT_EQ(c.leftWidth, leftColumn->width());
        EXPECT_EQ(c.rightX, rightColumn->x());
        EXPECT_EQ(c.rightWidth, rightColumn->width());
        // Side by side, both columns start at the top; one above the other, the right column must
        // come below the left.
        if (c.advanced) {
            EXPECT_EQ(0, rightColumn->y());
        } else {
            EXPECT_GT(rightColumn->y(), leftColumn->y());
        }
    }
}

}  // namespace
