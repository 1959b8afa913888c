/*
 * Tests layout: each test builds a small tree of boxes, spacers, group boxes and pooled test
 * controls with fixed natural sizes, runs a pass, and checks the resulting sizes and positions.
 * Test controls have chosen minimum and preferred sizes and expose their fake native view, so some
 * tests also count the native calls a pass makes. Windows come from makeWindow, whose fake native
 * window measures text at 7 pixels a character. The row tests share the three-child row built by
 * makeRowWithABC.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeNativeViews.h"
#include "gui/INativeWindow.h"
#include "gui/LayoutTypes.h"
#include "gui/events/EventTypes.h"
#include "gui/events/IEventListener.h"
#include "gui/layout/FlowH.h"
#include "gui/layout/Vertical.h"
#include "gui/win/Box.h"
#include "gui/win/Control.h"
#include "gui/win/GroupBox.h"
#include "gui/win/Spacer.h"
#include "gui/win/Window.h"
#include "thread/Pooled.h"

using fake_views::FakeNativeWindow;
using fake_views::FakeView;
using s::gui::Align;
using s::gui::IComponent;
using s::gui::IContainer;
using s::gui::LayoutType;
using s::gui::win::Box;
using s::gui::win::Control;
using s::gui::win::GroupBox;
using s::gui::win::Spacer;
using s::gui::win::Window;
using s::thread::Pooled;

namespace {

// Text width per character in the fake native window; an 8-character title such as the group box's
// measures 56.
constexpr int32_t kCharWidth = 7;

// A pooled control with settable natural sizes. fake() casts the native view to FakeView without a
// check, so it is only called on controls already placed under a window from makeWindow.
class TestControl : public Control, public s::thread::PooledBy<TestControl> {
public:
    const char16_t* className() const override { return u"TestControl"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override { resetComponent(); }

    static TestControl* make(int32_t minW, int32_t minH, int32_t prefW, int32_t prefH)
    {
        TestControl* control = take();
        control->setNaturalMinSize(minW, minH);
        control->setNaturalPreferredSize(prefW, prefH);
        return control;
    }
    FakeView* fake() const { return static_cast<FakeView*>(nativeView()); }
};

// A window with a frame of 16 x 39, sized and shown, whose text is 7 pixels
// a character.
Window* makeWindow(int32_t w, int32_t h)
{
    Window* window = Window::take();
    auto* native = new FakeNativeWindow(*window);
    native->charWidth = kCharWidth;
    window->attachNative(native);
    // Here w and h are the outer size: 316 x 239 leaves a client area of 300 x 200, and 116 x 239
    // leaves 100 x 200.
    window->setSize(w, h);
    return window;
}

// Builds a row with inner width innerWidth, spacing 10 and three children: A (20 to 100), B (30 to
// 60) and C fixed at 0 wide. Only kMiddle and kEnd change the alignment; kStart keeps the default.
// The pass runs before returning, so callers read results at once. The content minimum is 20 + 10
// + 30 = 60 and the preference 100 + 10 + 60 = 170. The row has no parent and is owned by the
// caller.
Box* makeRowWithABC(int32_t innerWidth, Align hAlign, TestControl** a, TestControl** b, TestControl** c)
{
    Box* row = Box::take();
    row->setHorizontal();
    row->setHSpacing(10);
    row->setSize(innerWidth, 40);
    *a = TestControl::make(20, 10, 100, 10);
    *b = TestControl::make(30, 10, 60, 10);
    *c = TestControl::make(0, 10, 0, 10);
    (*c)->setFixedWidth(0);
    row->addChild(*a);
    row->addChild(*b);
    row->addChild(*c);
    if (hAlign == Align::kMiddle)
        row->alignCenter();
    if (hAlign == Align::kEnd)
        row->alignRight();
    row->doLayout();
    return row;
}

// The parent has margins of 5 a side, so setSize(parentInner + 10) leaves exactly parentInner
// inside. Boxes round the percentage share, so 37.5 becomes 38, while controls and group boxes
// truncate it to 37. The control's natural preferred width of 500 shows that a set percentage
// replaces it, down to 0 for 0 percent.
TEST(LayoutSizes, PercentagesRoundForBoxesAndTruncateForControlsAndGroupBoxes)
{
    enum Kind { kBox, kControl, kGroup };
    struct Case {
        const char* name;
        Kind kind;
        int32_t parentInner;
        int32_t percent;
        int32_t expected;
    } cases[] = {
        {"box 50% of 75 rounds 37.5 up", kBox, 75, 50, 38},
        {"control 50% of 75 truncates", kControl, 75, 50, 37},
        {"group box 50% of 75 truncates", kGroup, 75, 50, 37},
        {"box 10% of 74 rounds 7.4 down", kBox, 74, 10, 7},
        {"box 100% is the whole inner width", kBox, 234, 100, 234},
        {"control 0% prefers nothing", kControl, 75, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pooled<Box> parent(Box::take());
        parent->setMarginsLeftRight(5);  // the percentage is of the inner width
        parent->setSize(c.parentInner + 10, 50);
        IComponent* child = nullptr;
        if (c.kind == kBox) {
            Box* box = Box::take();
            box->setWidthPercent(c.percent);
            child = box;
        } else if (c.kind == kControl) {
            TestControl* control = TestControl::make(0, 0, 500, 0);
            control->setWidthPercent(c.percent);
            child = control;
        } else {
            GroupBox* group = GroupBox::take();
            group->setWidthPercent(c.percent);
            child = group;
        }
        parent->addChild(child);
        EXPECT_EQ(c.expected, child->preferredWidth());
    }
}

// setLayoutSize clamps the asked size between the minimum and the preferred size; a preferred size
// below the minimum gives way to the minimum, as the last case's 40 shows. The control has no
// parent, so nothing else limits it.
TEST(LayoutSizes, SetLayoutSizeClampsIntoMinimumAndPreferred)
{
    struct Case {
        int32_t asked, minimum, preferred, expected;
    } cases[] = {
        {0, 10, 30, 10},   // below the minimum
        {20, 10, 30, 20},  // in between
        {50, 10, 30, 30},  // never more than preferred
        {20, 40, 30, 40},  // preferred below minimum: the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Pooled<TestControl> control(TestControl::make(c.minimum, c.minimum, c.preferred, c.preferred));
        control->setLayoutSize(c.asked, c.asked);
        EXPECT_EQ(c.expected, control->width());
        EXPECT_EQ(c.expected, control->height());
    }
}

TEST(LayoutSizes, BoxLimitsFromCollapseFixedSizeAndMinimumWidth)
{
    Pooled<Box> box(Box::take());
    box->setMarginsLeftRight(8);
    box->addChild(TestControl::make(50, 20, 90, 20));
    box->doLayout();
    // Margins of 8 a side add 16 to the child's limits: 50 + 16 and 90 + 16.
    EXPECT_EQ(66, box->minWidth());
    EXPECT_EQ(106, box->preferredWidth());
    box->setMinimumWidth(125);
    EXPECT_EQ(125, box->minWidth());
    EXPECT_EQ(106, box->preferredWidth());  // the floor leaves the preference alone
    // Collapsing drops the minimum to 0 despite the floor of 125. It is undone before the fixed
    // width, so the later zeros come from setFixedWidth(0) alone.
    box->setCollapsedWidth(true);
    EXPECT_EQ(0, box->minWidth());
    box->setCollapsedWidth(false);
    box->setFixedWidth(0);
    EXPECT_EQ(0, box->minWidth());
    EXPECT_EQ(0, box->preferredWidth());
}

// At 150: one spacing of 10 leaves 140, and the minima leave 90 for the 80 + 30 = 110 that A and B
// want beyond them. At 90/110, A gets 65 and B gets 24, and the pixel left over goes to A: 86 and
// 54. With nothing left over, centring moves nothing.
TEST(LayoutRow, SharesFreeRoomInProportionAndAligns)
{
    struct Case {
        const char* name;
        int32_t inner;
        Align hAlign;
        int32_t widthA, widthB, xA, xB, xC;
    } cases[] = {
        {"too narrow for preferences: shared, 1 pixel left to A", 150, Align::kStart, 86, 54, 0, 96, 160},
        {"shared leaves nothing to centre", 150, Align::kMiddle, 86, 54, 0, 96, 160},
        {"room to spare, left", 300, Align::kStart, 100, 60, 0, 110, 180},
        {"room to spare, centred by 65", 300, Align::kMiddle, 100, 60, 65, 175, 245},
        {"room to spare, right by 130", 300, Align::kEnd, 100, 60, 130, 240, 310},
        {"narrower than the minima: overflow", 40, Align::kEnd, 20, 30, 0, 30, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestControl *a, *b, *cc;
        Pooled<Box> row(makeRowWithABC(c.inner, c.hAlign, &a, &b, &cc));
        EXPECT_EQ(c.widthA, a->width());
        EXPECT_EQ(c.widthB, b->width());
        EXPECT_EQ(0, cc->width());
        // When the children overflow, alignment plays no part: with kEnd at 40 the children still
        // start at 0, and C lands at 30 + 30 + 10 = 70.
        EXPECT_EQ(c.xA, a->x());
        EXPECT_EQ(c.xB, b->x());
        EXPECT_EQ(c.xC, cc->x());
        // The spacing before the collapsed C counts in neither sum.
        EXPECT_EQ(60, row->contentSizes().minWidth);
        EXPECT_EQ(170, row->contentSizes().prefWidth);
    }
}

TEST(LayoutRow, OverflowReportsTheNeedThroughTheMinimumWidth)
{
    TestControl *a, *b, *c;
    Pooled<Box> row(makeRowWithABC(40, Align::kStart, &a, &b, &c));
    row->setMarginsLeftRight(3);
    // The row overflows at 40, and the need shows only through its minimum: the content's 60 plus
    // the 3-pixel margins, 66. The margins are set after the pass, yet minWidth reflects them
    // without another one.
    EXPECT_EQ(66, row->minWidth());
}

TEST(LayoutRow, ChildrenStayBetweenMinimumAndPreferredAndAlignVertically)
{
    Pooled<Box> row(Box::take());
    row->setHorizontal();
    row->alignRight();
    row->alignMiddle();
    row->setSize(100, 30);
    TestControl* small = TestControl::make(20, 10, 30, 10);
    row->addChild(small);
    row->doLayout();
    EXPECT_EQ(30, small->width());  // never more than preferred: the rest is for alignment
    // Right alignment: 100 - 30.
    EXPECT_EQ(70, small->x());
    EXPECT_EQ(10, small->height());
    EXPECT_EQ(10, small->y());      // (30 - 10) / 2
}

// The combo's 100 percent asks for the whole 200 but gets only what the label's 50 leaves: 150,
// starting at 50.
TEST(LayoutRow, FullWidthControlTakesWhatTheOthersLeave)
{
    Pooled<Box> row(Box::take());
    row->setHorizontal();
    row->setSize(200, 20);
    TestControl* label = TestControl::make(50, 10, 50, 10);
    TestControl* combo = TestControl::make(10, 10, 10, 10);
    combo->setWidthPercent(100);
    row->addChild(label);
    row->addChild(combo);
    row->doLayout();
    EXPECT_EQ(50, label->width());
    EXPECT_EQ(150, combo->width());
    EXPECT_EQ(50, combo->x());
}

TEST(LayoutSpacer, AddsOnlyAlongItsOwnAxis)
{
    Pooled<Spacer> fresh(Spacer::take());
    EXPECT_EQ(1, fresh->minWidth());
    EXPECT_EQ(1, fresh->minHeight());

    struct Case {
        const char* name;
        LayoutType layoutType;
        int32_t contentMinWidth, contentMinHeight;
    } cases[] = {
        // 10 + 2 + 5 + 2 + 10 high; the spacer is 1 wide.
        {"vertical spacer in a column adds its height", LayoutType::kColumn, 30, 29},
        // 30 + 2 + 30: the spacer measures 0 across and takes no spacing.
        {"vertical spacer in a row adds no width", LayoutType::kRow, 62, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pooled<Box> box(Box::take());
        if (c.layoutType == LayoutType::kRow)
            box->setHorizontal();
        // Both spacings are set, so the same 2 applies whichever way the box runs.
        box->setHSpacing(2);
        box->setVSpacing(2);
        Spacer* spacer = Spacer::take();
        // Orientation comes before the fixed height because each orientation call exchanges the
        // fixed width and height; the 5 set afterwards is the spacer's length.
        spacer->setVerticalOrientation();
        spacer->setFixedHeight(5);
        box->addChild(TestControl::make(30, 10, 30, 10));
        box->addChild(spacer);
        box->addChild(TestControl::make(30, 10, 30, 10));
        box->doLayout();
        EXPECT_EQ(c.contentMinWidth, box->contentSizes().minWidth);
        EXPECT_EQ(c.contentMinHeight, box->contentSizes().minHeight);
    }
}

TEST(LayoutSpacer, OrientationCallsExchangeTheAxesEveryTime)
{
    Pooled<Spacer> spacer(Spacer::take());
    spacer->setFixedHeight(9);
    // This call moves the 9 to the width and brings 1 into the height, which shows that a new
    // spacer is fixed at 1 on both axes. The second call exchanges them back, so each call swaps
    // the axes rather than setting a direction.
    spacer->setVerticalOrientation();
    EXPECT_EQ(9, spacer->fixedWidth());
    EXPECT_EQ(1, spacer->fixedHeight());
    spacer->setVerticalOrientation();
    EXPECT_EQ(1, spacer->fixedWidth());
    EXPECT_EQ(9, spacer->fixedHeight());
    // Setting a width percentage clears the fixed width.
    spacer->setWidthPercent(100);
    EXPECT_EQ(s::gui::kUnset, spacer->fixedWidth());
}

TEST(LayoutColumn, SharesHeightAndMeasuresNestedFlowAtTheColumnWidth)
{
    struct Case {
        int32_t width;
        int32_t flowHeight;
    } cases[] = {{100, 20}, {200, 10}};  // three 40-wide children: two lines, then one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Pooled<Box> column(Box::take());
        column->setSize(c.width, 300);
        Box* flow = Box::take();
        flow->setFlow();
        // The 100 percent makes the flow exactly as wide as the column, which decides how many
        // 40-wide children share a line.
        flow->setWidthPercent(100);
        for (int i = 0; i < 3; ++i)
            flow->addChild(TestControl::make(40, 10, 40, 10));
        column->addChild(flow);
        column->doLayout();
        EXPECT_EQ(c.width, flow->width());
        EXPECT_EQ(c.flowHeight, flow->height());
        // The first pass measured the flow before it had ever laid out; the
        // next one knows its minimum at this width.
        column->doLayout();
        EXPECT_EQ(c.flowHeight, column->contentSizes().minHeight);
    }
}

TEST(LayoutColumn, ProportionalHeightsWithRemainderAndBottomAlignment)
{
    Pooled<Box> column(Box::take());
    column->setSize(50, 45);
    column->setVSpacing(5);
    TestControl* a = TestControl::make(10, 10, 10, 40);
    TestControl* b = TestControl::make(10, 10, 10, 20);
    column->addChild(a);
    column->addChild(b);
    column->doLayout();
    // sumMin 25, sumPref 65, 20 to share over 40 wanted: a +15, b +5.
    EXPECT_EQ(25, a->height());
    // The column's inner 45 less the spacing of 5 leaves 40 to share, and b starts below a's 25
    // plus the spacing, at 30.
    EXPECT_EQ(15, b->height());
    EXPECT_EQ(30, b->y());

    // With room for both preferences, the heights stop at 40 and 20; bottom alignment puts the 35
    // left over above a.
    column->setSize(50, 100);
    column->alignBottom();
    column->alignRight();
    column->doLayout();
    EXPECT_EQ(40, a->height());
    EXPECT_EQ(35, a->y());  // 100 - 65 left for alignment
    EXPECT_EQ(40, a->x());  // 50 - 10
}

TEST(LayoutFlow, WrapsWithSpacingOnlyBetweenCountingChildren)
{
    Pooled<Window> window(makeWindow(116, 239));  // client area 100 x 200
    Box* flow = Box::take();
    flow->setFlow();
    // The flow fills the client area, 100 wide.
    flow->fillParent();
    flow->setHSpacing(5);
    flow->setVSpacing(3);
    flow->alignCenter();
    TestControl* a = TestControl::make(40, 10, 40, 10);
    TestControl* hidden = TestControl::make(10, 10, 10, 10);
    TestControl* b = TestControl::make(40, 10, 40, 10);
    TestControl* c = TestControl::make(40, 12, 40, 12);
    flow->addChild(a);
    flow->addChild(hidden);
    flow->addChild(b);
    flow->addChild(c);
    window->addChild(flow);
    hidden->setVisible(false);
    window->relayout();
    // Line 1: a, hidden (no spacing of its own), one spacing, b: 95 of 100,
    // centred by 5 / 2.
    EXPECT_EQ(2, a->x());
    EXPECT_EQ(42, hidden->x());
    EXPECT_EQ(57, b->x());
    // Line 2: c alone, 60 free, 3 below line 1.
    EXPECT_EQ(30, c->x());
    EXPECT_EQ(13, c->y());
    // Minimum height is the two lines plus the line spacing, 10 + 3 + 12 = 25; minimum width is
    // the widest single child, 40.
    EXPECT_EQ(25, flow->contentSizes().minHeight);
    EXPECT_EQ(40, flow->contentSizes().minWidth);
}

TEST(LayoutPile, OnlyTheShownPageCountsAndTakesRoom)
{
    // Client area 200 x 200. Hiding second before relayout leaves only first's 80 x 30 in the
    // pile's minimum and parks second at kHiddenX, kHiddenY; swapping pages back gives 120 x 50
    // with second at x 0.
    Pooled<Window> window(makeWindow(216, 239));
    Box* pile = Box::take();
    pile->setPile();
    Box* first = Box::take();
    first->addChild(TestControl::make(80, 30, 80, 30));
    Box* second = Box::take();
    second->addChild(TestControl::make(120, 50, 120, 50));
    pile->addChild(first);
    pile->addChild(second);
    window->addChild(pile);

    second->setVisible(false);
    pile->relayout();
    EXPECT_EQ(80, pile->contentSizes().minWidth);
    EXPECT_EQ(30, pile->contentSizes().minHeight);
    EXPECT_EQ(s::gui::kHiddenX, second->x());
    EXPECT_EQ(s::gui::kHiddenY, second->y());

    first->setVisible(false);
    second->setVisible(true, s::gui::WithChildren::kYes);
    pile->relayout();
    EXPECT_EQ(120, pile->contentSizes().minWidth);
    EXPECT_EQ(50, pile->contentSizes().minHeight);
    EXPECT_EQ(0, second->x());
}

TEST(LayoutRowColumn, HiddenChildKeepsItsRoom)
{
    Pooled<Window> window(makeWindow(316, 139));
    Box* row = Box::take();
    row->setHorizontal();
    row->fillParent();
    TestControl* a = TestControl::make(40, 10, 40, 10);
    TestControl* b = TestControl::make(40, 10, 40, 10);
    row->addChild(a);
    row->addChild(b);
    window->addChild(row);
    // a is hidden before relayout but keeps its 40 of width, so b still starts at 40; this row has
    // no spacing set.
    a->setVisible(false);
    row->relayout();
    EXPECT_EQ(40, a->width());
    EXPECT_EQ(40, b->x());
}

// Runs the box's pass again from inside itself, as a child's size change can.
class ReentrantManager : public s::gui::ILayoutManager {
public:
    const char16_t* className() const override { return u"ReentrantManager"; }
    s::base::IObject* newInstance() const override { return nullptr; }
    // Requests a pass on every call. If a request made inside a pass ran at once, this would
    // recurse without end, so the single run expected by the test shows that the request is
    // deferred.
    void layout(IContainer& container) override
    {
        ++runs;
        container.doLayout();
    }
    int runs = 0;
};

class Counter : public s::gui::events::IEventListener {
public:
    // Records the type of every event it receives, so a test counts passes by the number of
    // kBoxLaidOut entries.
    void onEvent(s::base::IObject*, int32_t type) override { types.push_back(type); }
    std::vector<int32_t> types;
};

TEST(LayoutPass, ARequestFromInsideThePassRunsNoPassInsideIt)
{
    Pooled<Box> box(Box::take());
    ReentrantManager manager;
    Counter laidOut;
    box->setLayoutManager(&manager);
    // The listener is registered before the pass, so the one entry expected comes from the single
    // pass.
    box->addListener(s::gui::events::kBoxLaidOut, &laidOut);
    box->addChild(TestControl::make(10, 10, 10, 10));
    box->doLayout();
    // The manager's request is kept for the next pass instead of nesting one.
    EXPECT_EQ(1, manager.runs);
    EXPECT_EQ(1u, laidOut.types.size());
    EXPECT_FALSE(box->isLayoutPassUnderWay());
    EXPECT_TRUE(box->isLayoutDirty());
    // A custom manager leaves the content sizes at 0.
    EXPECT_EQ(0, box->contentSizes().minWidth);
}

TEST(LayoutPass, EachNativeWindowMovesOncePerPass)
{
    Pooled<Window> window(makeWindow(316, 239));
    Box* row = Box::take();
    row->setHorizontal();
    row->fillParent();
    Box* inner = Box::take();
    TestControl* deep = TestControl::make(30, 10, 30, 10);
    inner->addChild(deep);
    TestControl* side = TestControl::make(30, 10, 60, 10);
    row->addChild(inner);
    row->addChild(side);
    window->addChild(row);
    window->layoutIfNeeded();
    // Counts are cleared after the first pass, so only the relayout's calls are counted: side and
    // the inner box get one native call each, and deep gets at most one.
    side->fake()->clearCounts();
    deep->fake()->clearCounts();
    static_cast<FakeView*>(inner->nativeView())->clearCounts();

    row->relayout();
    EXPECT_EQ(1, side->fake()->nativeCalls());
    EXPECT_EQ(1, side->fake()->boundsCalls);
    EXPECT_EQ(1, static_cast<FakeView*>(inner->nativeView())->nativeCalls());
    EXPECT_LE(deep->fake()->nativeCalls(), 1);
    // side gets its preferred 60 because the 300-wide client has room for it.
    EXPECT_EQ(30, side->fake()->x);  // after the inner box
    EXPECT_EQ(60, side->fake()->width);
    // side is not left frozen after the pass.
    EXPECT_FALSE(side->isFrozen());
}

TEST(LayoutPass, FrozenComponentOnlyRecords)
{
    Pooled<Window> window(makeWindow(316, 239));
    TestControl* control = TestControl::make(10, 10, 10, 10);
    window->addChild(control);
    control->fake()->clearCounts();
    // While the control is frozen, setPosition and setSize only record the bounds, with no native
    // call and the bounds left pending. unfreeze sends them in one bounds call that carries both
    // the position and the size.
    control->freeze();
    control->setPosition(5, 6);
    control->setSize(7, 8);
    EXPECT_EQ(0, control->fake()->nativeCalls());
    EXPECT_TRUE(control->isBoundsPending());
    control->unfreeze();
    EXPECT_EQ(1, control->fake()->boundsCalls);
    EXPECT_EQ(5, control->fake()->x);
    EXPECT_EQ(8, control->fake()->height);
    EXPECT_FALSE(control->isBoundsPending());
}

TEST(LayoutBox, MarginsOffsetChildrenAndFollowLaterChanges)
{
    Pooled<Window> window(makeWindow(316, 239));
    Box* box = Box::take();
    box->setMarginsLeftRight(8);
    TestControl* control = TestControl::make(10, 10, 10, 10);
    box->addChild(control);
    window->addChild(box);
    // Margin changes reach the child without any layout call: its offset and native x become 8,
    // and return to 0 when the margins are removed.
    EXPECT_EQ(8, control->offsetX());
    EXPECT_EQ(8, control->fake()->x);
    // Margins taken away again must not leave the child displaced.
    box->setMarginsLeftRight(0);
    EXPECT_EQ(0, control->offsetX());
    EXPECT_EQ(0, control->fake()->x);
}

TEST(LayoutBox, MakeBoxAppliesOnlyGivenValues)
{
    struct Case {
        Align hAlign, vAlign;
        Align expectedH, expectedV;
    } cases[] = {
        // Numbers outside the enumeration still land on the nearer edge.
        {static_cast<Align>(-1), Align::kStart, Align::kStart, Align::kStart},
        {Align::kMiddle, Align::kMiddle, Align::kMiddle, Align::kMiddle},
        {static_cast<Align>(5), Align::kEnd, Align::kEnd, Align::kEnd},
    };
    for (const Case& c : cases) {
        Pooled<Box> box(Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .hAlign = c.hAlign, .vAlign = c.vAlign, .hSpacing = 10, .marginLeftRight = 8}));
        EXPECT_EQ(c.expectedH, box->hAlign());
        EXPECT_EQ(c.expectedV, box->vAlign());
        EXPECT_EQ(100, box->widthPercent());
        EXPECT_EQ(s::gui::kUnset, box->heightPercent());
        EXPECT_EQ(10, box->hSpacing());
        EXPECT_EQ(8, box->marginRight());
        EXPECT_EQ(0, box->marginTop());
        EXPECT_EQ(LayoutType::kRow, box->layoutType());
    }
}

TEST(LayoutPass, ASizeChangeDeepInTheTreeIsMeasuredAndPlacedInOnePass)
{
    // window > column (fills it) > row > column > row > [text, tail]: every
    // box below the first sizes itself from its content.
    Pooled<Window> window(makeWindow(316, 239));
    Box* outer = Box::take();
    outer->fillParent();
    Box* row = Box::makeBox({.layoutType = LayoutType::kRow});
    Box* column = Box::makeBox({.layoutType = LayoutType::kColumn});
    Box* inner = Box::makeBox({.layoutType = LayoutType::kRow, .marginLeftRight = 3});
    TestControl* text = TestControl::make(40, 10, 40, 10);
    TestControl* tail = TestControl::make(20, 10, 20, 10);
    inner->addChild(text);
    inner->addChild(tail);
    column->addChild(inner);
    row->addChild(column);
    outer->addChild(row);
    window->addChild(outer);
    window->layoutIfNeeded();
    EXPECT_FALSE(window->isLayoutDirty());
    // Before the change the row is 3 + 40 + 20 + 3 = 66 wide.
    EXPECT_EQ(66, row->width());

    // Listeners are added after the first pass, so they count only the pass that follows the text
    // growing.
    Counter passes[4];
    Box* boxes[4] = {outer, row, column, inner};
    for (int i = 0; i < 4; ++i)
        boxes[i]->addListener(s::gui::events::kBoxLaidOut, &passes[i]);

    // A longer text: only recorded and marked up to the window.
    text->setNaturalMinSize(100, 10);
    text->setNaturalPreferredSize(100, 10);
    EXPECT_EQ(66, row->width());
    EXPECT_TRUE(inner->isLayoutDirty());
    EXPECT_TRUE(window->isLayoutDirty());

    window->layoutIfNeeded();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(1u, passes[i].types.size());  // each box arranged once
        EXPECT_FALSE(boxes[i]->isLayoutDirty());
    }
    // Every level knows the new need at once: 3 + 100 + 20 + 3.
    EXPECT_EQ(126, inner->width());
    EXPECT_EQ(126, column->width());
    EXPECT_EQ(126, row->width());
    EXPECT_EQ(100, text->width());
    // tail's x is measured inside inner's margins, so it starts right after text's 100.
    EXPECT_EQ(100, tail->x());

    // Nothing changed since: no pass at all.
    window->layoutIfNeeded();
    EXPECT_EQ(1u, passes[0].types.size());
}

TEST(LayoutGroupBox, TitleSetsInsetsAndOnlyGrows)
{
    Pooled<Window> window(makeWindow(316, 239));
    GroupBox* group = GroupBox::take();
    Box* content = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100});
    content->addChild(TestControl::make(30, 10, 30, 10));
    group->addChild(content);
    window->addChild(group);
    group->setTitle(u"Drop Box");  // 56 x 13
    // 8 characters at 7 pixels each.
    EXPECT_EQ(56, group->titleWidth());
    window->layoutIfNeeded();
    EXPECT_EQ(14, group->marginTop());
    EXPECT_EQ(4, content->offsetX());
    EXPECT_EQ(14, content->offsetY());
    EXPECT_EQ(80, group->minWidth());  // title + 24 beats 4 + 30 + 4
    EXPECT_EQ(28, group->minHeight()); // 14 + 10 + 4
    // "Box" would measure 3 x 7 = 21, yet the title width stays 56.
    group->setTitle(u"Box");
    EXPECT_EQ(56, group->titleWidth());
}

TEST(LayoutWindow, MinimumSizeAddsTheFrame)
{
    Pooled<Window> window(makeWindow(316, 239));
    EXPECT_EQ(0, window->minWidth());  // no children: no need
    window->addChild(TestControl::make(100, 20, 100, 20));
    window->addChild(TestControl::make(60, 30, 60, 30));
    // The children are stacked: 100 + 16 of frame wide, and 20 + 30 + 39 of frame = 89 high.
    EXPECT_EQ(116, window->minWidth());
    EXPECT_EQ(89, window->minHeight());
    // The floor is taken as the whole minimum, 200, with no frame added to it.
    window->setMinimumSize(200, 150);
    EXPECT_EQ(200, window->minWidth());
}

TEST(LayoutMainWindow, MainAreaSwitchesBetweenColumnAndRow)
{
    Pooled<Window> window(makeWindow(250, 250));
    Box* mainArea = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .hSpacing = 10, .vSpacing = 7, .marginLeftRight = 8});
    Box* leftColumn = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .hAlign = Align::kEnd});
    Box* rightColumn = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .vAlign = Align::kMiddle, .vSpacing = 4});
    leftColumn->addChild(TestControl::make(60, 20, 100, 20));
    rightColumn->addChild(TestControl::make(80, 24, 120, 24));
    mainArea->addChild(leftColumn);
    mainArea->addChild(rightColumn);
    window->addChild(mainArea);
    window->layoutIfNeeded();

    // Compact: one above the other, both as wide as the area inside its margins.
    EXPECT_EQ(234 - 16, leftColumn->width());
    EXPECT_EQ(234 - 16, rightColumn->width());
    EXPECT_GT(rightColumn->y(), leftColumn->y());

    // Advanced: side by side; the left column keeps its floor of 125.
    mainArea->setHorizontal();
    leftColumn->setWidthPercent(s::gui::kUnset);
    leftColumn->setMinimumWidth(125);
    leftColumn->alignCenter();
    rightColumn->setHeightPercent(100);
    // Resizing the window alone triggers the pass; no explicit layout call follows.
    window->setSize(450, 300);
    // Inner 434 - 16 = 418: sumMin 125 + 10 + 80, the right column wants 418.
    EXPECT_EQ(125, leftColumn->width());
    EXPECT_EQ(135, rightColumn->x());
    EXPECT_EQ(418 - 135, rightColumn->width());

    mainArea->setVertical();
    leftColumn->setWidthPercent(100);
    leftColumn->setMinimumWidth(s::gui::kUnset);
    window->setSize(250, 250);
    // Back to one above the other: the left column takes the full 218 again and the right starts
    // at x 0.
    EXPECT_EQ(218, leftColumn->width());
    EXPECT_EQ(0, rightColumn->x());
}

TEST(LayoutTree, RemovingChildrenReleasesThemAndTheirWindows)
{
    Pooled<Window> window(makeWindow(316, 239));
    Box* box = Box::take();
    Box* nested = Box::take();
    nested->addChild(TestControl::make(10, 10, 10, 10));
    box->addChild(nested);
    window->addChild(box);
    // kWholeSubtree takes the nested box out together with its control.
    box->removeChild(nested, s::gui::Recursion::kWholeSubtree);
    EXPECT_EQ(0, box->childCount());
    // Removing what is not there only lays out again.
    TestControl* stranger = TestControl::make(1, 1, 1, 1);
    // stranger was never added, so the box still has no hold on it after the call, and the test
    // releases it itself.
    box->removeChild(stranger, s::gui::Recursion::kNone);
    stranger->release();
    box->addChild(TestControl::make(10, 10, 10, 10));
    box->removeAllChildren(s::gui::Recursion::kWholeSubtree);
    EXPECT_EQ(0, box->childCount());
}

}  // namespace
