/*
 * Tests how events reach listeners: ListenerList order and listeners added or removed meanwhile,
 * and window events for closing, middle clicks, restoring, user payloads and minimum-size sizing.
 * Also covers box events for dropped files, wheel, clicks, layout and moves. Recorder logs each
 * (source, type) pair it hears and can run an action on one chosen type, which lets a test act
 * from inside a notification. FakeNativeWindow stands in for the native side and counts the close
 * and minimize requests it receives.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeNativeViews.h"
#include "gui/INativeWindow.h"
#include "gui/events/EventTypes.h"
#include "gui/events/IEventListener.h"
#include "gui/events/ListenerList.h"
#include "gui/win/Box.h"
#include "gui/win/GroupBox.h"
#include "gui/win/Window.h"
#include "thread/Pooled.h"

using fake_views::FakeNativeWindow;
using s::gui::win::Box;
using s::gui::win::GroupBox;
using s::gui::win::Window;
using s::thread::Pooled;
namespace events = s::gui::events;

namespace {

// Remembers every event in order; may run an action on a chosen type.
class Recorder : public events::IEventListener {
public:
    // Records the event before running any action, so the order in heard follows dispatch even
    // when the action causes more events.
    void onEvent(s::base::IObject* source, int32_t type) override
    {
        heard.emplace_back(source, type);
        if (type == actOn && action)
            action();
    }
    std::vector<std::pair<s::base::IObject*, int32_t>> heard;
    // -1 by default so no action runs until a test picks a type.
    int32_t actOn = -1;
    std::function<void()> action;
};

TEST(GuiEventList, NotifiesInOrderAndReachesListenersAddedMeanwhile)
{
    events::ListenerList list;
    Recorder first, second, late;
    first.actOn = 7;
    // Adding a listener from inside notify checks that the list may grow during a notification.
    first.action = [&] { list.add(&late); };
    list.add(&first);
    list.add(&second);
    // A null listener must not be called by notify, or the notify call below would crash.
    list.add(nullptr);  // ignored
    list.notify(nullptr, 7);
    ASSERT_EQ(1u, first.heard.size());
    ASSERT_EQ(1u, second.heard.size());
    EXPECT_EQ(1u, late.heard.size());  // the length is read again after each call
    list.remove(&second);
    list.notify(nullptr, 8);
    // second was removed, so its count stays at the 1 from the first notify.
    EXPECT_EQ(1u, second.heard.size());
}

TEST(GuiEventWindow, CloseListenerMayKeepTheWindowOpen)
{
    Pooled<Window> window(Window::take());
    Recorder keeper;
    keeper.actOn = events::kWindowClosing;
    // Calling cancelClose while the closing event is dispatched makes onCloseRequested return
    // false.
    keeper.action = [&] { window->cancelClose(); };
    window->addListener(events::kWindowClosing, &keeper);
    EXPECT_FALSE(window->onCloseRequested());
    // Without the action the same request goes through, and the listener still hears the event,
    // giving 2 entries in all.
    keeper.action = nullptr;
    EXPECT_TRUE(window->onCloseRequested());
    EXPECT_EQ(2u, keeper.heard.size());
    // The source reported to listeners is the window itself.
    EXPECT_EQ(window.get(), keeper.heard[0].first);
}

TEST(GuiEventWindow, MiddleClickNotifiesThenRunsItsAction)
{
    struct Case {
        Window::MiddleClickAction action;
        int closes, iconizes;
    } cases[] = {
        {Window::MiddleClickAction::kDoNothing, 0, 0},
        {Window::MiddleClickAction::kClose, 1, 0},
        {Window::MiddleClickAction::kIconize, 0, 1},
    };
    for (const Case& c : cases) {
        Pooled<Window> window(Window::take());
        // The fake is created per case and kept through the native pointer to read its counters
        // after the click.
        auto* native = new FakeNativeWindow(*window);
        window->attachNative(native);
        Recorder middle;
        window->addListener(events::kWindowMiddleButtonDown, &middle);
        window->setMiddleClickAction(c.action);
        // The listener hears the click in every case, including kDoNothing, before the chosen
        // action reaches the fake.
        window->onMiddleButtonDown();
        EXPECT_EQ(1u, middle.heard.size());
        EXPECT_EQ(c.closes, native->closeRequests);
        EXPECT_EQ(c.iconizes, native->minimizes);  // the first step of iconizing
    }
}

TEST(GuiEventWindow, RestoreRaisesRestoredThenSized)
{
    Pooled<Window> window(Window::take());
    Recorder all;
    window->addListener(events::kWindowRestored, &all);
    window->addListener(events::kWindowSized, &all);
    // A first restored size, then a minimize, puts the window in the minimized state so the next
    // restored size counts as a restore.
    window->onNativeSize(250, 250, Window::SizeState::kRestored);
    window->onNativeSize(0, 0, Window::SizeState::kMinimized);
    // Events from the setup calls are dropped so only the restore under test is counted.
    all.heard.clear();
    window->onNativeSize(250, 250, Window::SizeState::kRestored);
    ASSERT_EQ(2u, all.heard.size());
    EXPECT_EQ(events::kWindowRestored, all.heard[0].second);
    EXPECT_EQ(events::kWindowSized, all.heard[1].second);
    // A plain resize is no restore.
    all.heard.clear();
    // Same state but a new width: only Sized is raised, showing Restored depends on leaving the
    // minimized state.
    window->onNativeSize(300, 250, Window::SizeState::kRestored);
    ASSERT_EQ(1u, all.heard.size());
    EXPECT_EQ(events::kWindowSized, all.heard[0].second);
}

// The payload is the sender's: the window shows it to its listeners and
// keeps nothing of it once they are done.
TEST(GuiEventWindow, UserEventShowsItsPayloadToTheListenersOnlyWhileTheyRun)
{
    Pooled<Window> window(Window::take());
    std::u16string seenName;
    const std::u16string* seenText = nullptr;
    Recorder status;
    status.actOn = events::kWindowUserEvent;
    // The action runs during dispatch, the only time eventName and eventPayload hold the sent
    // values.
    status.action = [&] {
        seenName = window->eventName();
        // The payload carries a pointer to const u16string, so any_cast on the any's address gives
        // a pointer to that pointer or null on a type mismatch.
        if (const auto* text = std::any_cast<const std::u16string*>(&window->eventPayload()))
            seenText = *text;
    };
    window->addListener(events::kWindowUserEvent, &status);
    const std::u16string fileName = u"b.png";
    window->sendEvent(u"ProcessStatusStart", &fileName);  // no native window: nothing
    EXPECT_TRUE(status.heard.empty());
    // onUserEvent dispatches directly, without the native window that sendEvent needed.
    window->onUserEvent(u"ProcessStatusUpdate", std::any(&fileName));
    EXPECT_EQ(u"ProcessStatusUpdate", seenName);
    // The listener saw the sender's own object, not a copy.
    EXPECT_EQ(&fileName, seenText);
    // After dispatch both name and payload are cleared.
    EXPECT_TRUE(window->eventName().empty());
    EXPECT_FALSE(window->eventPayload().has_value());
}

TEST(GuiEventWindow, SizingKeepsTheMinimumHeightByMovingTheDraggedEdge)
{
    Pooled<Window> window(Window::take());
    // Minimum 100 x 120, while both rects below are only 50 high (top 100, bottom 150).
    window->setMinimumSize(100, 120);
    Window::Rect fromBottom{0, 100, 200, 150};
    // Dragging the bottom edge moves the bottom: 100 + 120 = 220, top unchanged.
    window->onSizing(Window::SizingEdge::kBottomRight, fromBottom);
    EXPECT_EQ(100, fromBottom.top);
    EXPECT_EQ(220, fromBottom.bottom);
    Window::Rect fromTop{0, 100, 200, 150};
    // Dragging the top edge moves the top instead: 150 - 120 = 30, bottom unchanged.
    window->onSizing(Window::SizingEdge::kTop, fromTop);
    EXPECT_EQ(30, fromTop.top);
    EXPECT_EQ(150, fromTop.bottom);
}

TEST(GuiEventBox, DropReachesGroupBoxListenersWithEveryPathWhole)
{
    Pooled<Window> window(Window::take());
    // A native window is attached before the boxes are added as children.
    window->attachNative(new FakeNativeWindow(*window));
    GroupBox* dropBox = GroupBox::take();
    Box* content = Box::take();
    dropBox->addChild(content);
    window->addChild(dropBox);
    Recorder dialog;
    dropBox->addListener(events::kBoxFilesDropped, &dialog);

    // 3 + 300 + 4 = 307 characters, so any truncation to a short path length would show up in the
    // check below.
    const std::u16string longPath = u"C:\\" + std::u16string(300, u'x') + u".png";
    // The drop lands on the inner content box, yet the listener sits on the group box that holds
    // it.
    content->onFilesDropped({u"C:\\a.jpg", longPath, u"C:\\c.gif"});
    ASSERT_EQ(1u, dialog.heard.size());
    // The listener hears the group box as source, not the content box that got the drop.
    EXPECT_EQ(dropBox, dialog.heard[0].first);
    const auto* paths = dropBox->droppedFiles();
    ASSERT_NE(nullptr, paths);
    ASSERT_EQ(3, paths->count());
    EXPECT_EQ(u"C:\\a.jpg", paths->at(0).str());
    EXPECT_EQ(longPath, paths->at(1).str());
    EXPECT_EQ(u"C:\\c.gif", paths->at(2).str());

    // The next drop replaces the list.
    content->onFilesDropped({u"C:\\d.bmp"});
    // paths was taken before this drop and now reads 1, so the same list object is refilled rather
    // than replaced by a new one.
    EXPECT_EQ(1, paths->count());
}

TEST(GuiEventBox, WheelAndClickAreHandledOnlyWhenSomeoneListens)
{
    Pooled<Box> box(Box::take());
    // With no listener, both handlers report the event as not handled.
    EXPECT_FALSE(box->onWheel(-3));
    EXPECT_FALSE(box->onLeftButtonDown());
    Recorder listener;
    box->addListener(events::kBoxWheel, &listener);
    box->addListener(events::kBoxLeftButtonDown, &listener);
    EXPECT_TRUE(box->onWheel(-3));
    // The wheel amount, sign included, stays readable from the box after the event.
    EXPECT_EQ(-3, box->wheelLines());
    EXPECT_TRUE(box->onLeftButtonDown());
    ASSERT_EQ(2u, listener.heard.size());
    EXPECT_EQ(events::kBoxWheel, listener.heard[0].second);
    EXPECT_EQ(events::kBoxLeftButtonDown, listener.heard[1].second);
}

TEST(GuiEventBox, LayoutAndMoveListenersHearTheirOwnTypes)
{
    Pooled<Box> box(Box::take());
    Recorder laidOut, moved;
    box->addListener(events::kBoxLaidOut, &laidOut);
    box->addListener(events::kBoxMoved, &moved);
    box->setPosition(3, 4);
    box->setSize(30, 40);
    box->relayout();
    // Two move events are heard across the position, size and relayout calls, while the laid-out
    // event is heard once.
    EXPECT_EQ(2u, moved.heard.size());
    ASSERT_EQ(1u, laidOut.heard.size());
    EXPECT_EQ(events::kBoxLaidOut, laidOut.heard[0].second);
}

}  // namespace
