// The Win32 adapter under the portable toolkit, with real windows on a user-interface
// thread of their own (headless under Wine's null driver): the native children sit where
// the portable layout put them, user changes come back to the controls' listeners, drops
// arrive whole, status events are handled synchronously on the window's thread, and a
// close ends the host.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <any>
#include <utility>
#include <vector>

#include "gui/IWindowHost.h"
#include "gui/events/EventTypes.h"
#include "gui/events/IEventListener.h"
#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "gui/win/StatusBar.h"
#include "gui/win/Window.h"
#include "gui/win/native/Drawers.h"
#include "gui/win/native/DroppedFiles.h"
#include "gui/win/native/GuiFont.h"
#include "gui/win/native/NativeView.h"
#include "gui/win/native/TopWindowView.h"

#include "DibPicture.h"

namespace {

using s::gui::IComponent;
using s::gui::LayoutType;
using s::gui::win::Box;
using s::gui::win::Button;
using s::gui::win::CheckBox;
using s::gui::win::ComboBox;
using s::gui::win::Label;
using s::gui::win::NumberField;
using s::gui::win::Slider;
using s::gui::win::Window;
using s::gui::win::native::NativeView;
using s::gui::win::native::TopWindowView;
using windows_test::DibPicture;
namespace events = s::gui::events;

// Every event a source reported, with the thread it arrived on.
class Recorder : public events::IEventListener {
public:
    // One record per delivery: the source pointer, the event type, and the id of the thread that
    // ran the listener, so a test can check both what arrived and where it was handled.
    struct Event {
        s::base::IObject* source;
        int32_t type;
        DWORD thread;
    };
    // The event is appended before the hook runs, so a hook or a check that follows sees the
    // current delivery already counted. Each call adds exactly one record, which is what the
    // tests' size checks count.
    void onEvent(s::base::IObject* source, int32_t type) override
    {
        m_events.push_back({source, type, GetCurrentThreadId()});
        if (m_onEvent)
            m_onEvent();
    }
    const std::vector<Event>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    // The action runs inside onEvent, on whichever thread delivers the event. The tests use it to
    // read the source's state during delivery, such as the dropped files, the event name and
    // payload, or a close to cancel.
    void setOnEvent(std::function<void()> action) { m_onEvent = std::move(action); }

private:
    std::vector<Event> m_events;
    std::function<void()> m_onEvent;
};

// A null component, a component with no native view, or a view that is not a NativeView all give a
// null handle. Callers assert on that before using it.
HWND handleOf(const IComponent* component)
{
    const auto* view = component ? dynamic_cast<const NativeView*>(component->nativeView()) : nullptr;
    return view ? view->handle() : nullptr;
}

// At most 255 characters plus the terminator are read, so a longer text comes back cut short. The
// buffer starts zeroed, so a failed read gives an empty string.
std::wstring windowText(HWND window)
{
    wchar_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

// A DROPFILES block as the shell makes it: wide paths, each ended by a zero, and a
// final zero (two zeros for an empty list). The receiver owns it after WM_DROPFILES
// (DragFinish frees it).
HGLOBAL makeDrop(const std::vector<std::wstring>& paths)
{
    // This counts the wide characters after the header: each path plus its terminating zero, plus
    // one final zero. An empty list needs two zeros. For example, {L"C:\\a.png"} gives 8 + 1 + 1 =
    // 10 characters.
    size_t characters = paths.empty() ? 2 : 1;
    for (const std::wstring& path : paths)
        characters += path.size() + 1;
    // GMEM_ZEROINIT puts every terminator in place in advance, so the loop below copies only the
    // characters and steps over the zero after each path.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the block to the list, which sits directly after the
    // header. The point and non-client fields stay zero.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* cursor = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
    for (const std::wstring& path : paths) {
        std::memcpy(cursor, path.c_str(), path.size() * sizeof(wchar_t));
        // Stepping one past the path's length leaves the zeroed character behind it as that path's
        // terminator.
        cursor += path.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

// This builds a path of exactly `length` characters ending in ".png". For 300, it appends
// "folderN\" segments until the size reaches 300, cuts the result to 296, and adds the 4-character
// extension. The cut may split a folder name; only the length matters. length must be at least 4,
// because 4 is subtracted from a size_t.
std::wstring longPath(size_t length)
{
    std::wstring path = L"C:\\";
    for (int folder = 0; path.size() < length; ++folder)
        path += L"folder" + std::to_wstring(folder) + L"\\";
    path.resize(length - 4);
    return path + L".png";
}

// A window on its own thread with a column of the common controls over a box that
// takes the rest of the height and accepts drops.
class NativeToolkitTest : public ::testing::Test {
protected:
    // start is handed build() as the step that fills the window. m_hwnd is read only after start
    // returns, so the top-level native window must exist by then. A failed assertion here ends
    // SetUp only, and TearDown still copes with the null members.
    void SetUp() override
    {
        m_host = s::gui::makeWindowHost();
        ASSERT_NE(m_host, nullptr);
        m_window = Window::take();
        s::gui::WindowOptions options;
        options.title = u"Native toolkit test";
        options.width = 320;
        options.height = 360;
        ASSERT_TRUE(m_host->start(*m_window, options, [this] { build(); }));
        // This assumes the native window of a started Window is a TopWindowView.
        m_hwnd = static_cast<TopWindowView*>(m_window->nativeWindow())->handle();
        ASSERT_NE(m_hwnd, nullptr);
    }

    // WM_CLOSE is posted rather than sent, so the test thread does not block on the window thread.
    // waitClosed then waits for the host to end. The IsWindow check skips the post when a test has
    // already closed or destroyed the window.
    void TearDown() override
    {
        if (m_hwnd && IsWindow(m_hwnd))
            PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
        if (m_host)
            m_host->waitClosed();
        // The native windows are gone; the tree goes back to its pools on this thread.
        if (m_window)
            m_window->release();
    }

    // Children are added in the order they stack down the column. The drop box goes last, with 100
    // percent height, so it takes the height the controls leave. Visibility is set only after the
    // whole tree is attached.
    void build()
    {
        // These margins give 6 pixels on each side and 4 between children. The first test expects
        // the label to start 6 pixels into the client area.
        m_column = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .vSpacing = 4, .marginLeftRight = 6, .marginTopBottom = 6});
        m_label = Label::take();
        // Clickable is what makes the label report kLabelClicked and claim the mouse in hit tests.
        // The easy-drag test turns it off to see the difference.
        m_label->setClickable(true);
        m_label->setText(u"Strength:");
        m_checkBox = CheckBox::take();
        m_checkBox->setText(u"Keep on Top");
        m_combo = ComboBox::take();
        m_combo->addItem({0, u"Sharpen", nullptr});
        m_combo->addItem({0, u"Blur", nullptr});
        m_combo->setWidthPercent(100);
        m_slider = Slider::take();
        m_slider->setRange(0, 100);
        m_slider->setWidthPercent(100);
        m_field = NumberField::take();
        m_button = Button::take();
        m_button->setText(u"Advanced Options >>");
        m_dropBox = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100});
        for (IComponent* child : std::vector<IComponent*>{m_label, m_checkBox, m_combo, m_slider, m_field, m_button,
                                                          m_dropBox})
            m_column->addChild(child);
        m_window->addChild(m_column);
        m_window->setVisible(true, Window::Activation::kActivate);
    }

    // The tests read what a task wrote right after this returns. They therefore depend on the host
    // finishing the task on the window thread before it returns.
    void onWindowThread(const std::function<void()>& task) { m_host->runOnWindowThread(task); }

    // The component's rectangle in the window's client area, by the portable record.
    static RECT portableRect(const IComponent& component)
    {
        // The component's own position and offset are added first. Then each ancestor's are added,
        // stopping before the root, because the root is the window whose client area is the
        // origin. For example, a child at (6, 6) inside a box at (0, 0) directly under the window
        // starts at (6, 6).
        int32_t x = component.x() + component.offsetX();
        int32_t y = component.y() + component.offsetY();
        for (const IComponent* parent = component.parent(); parent && parent->parent(); parent = parent->parent()) {
            x += parent->x() + parent->offsetX();
            y += parent->y() + parent->offsetY();
        }
        return RECT{x, y, x + component.width(), y + component.height()};
    }

    // GetWindowRect gives screen coordinates. Mapping both corners as two POINTs turns them into
    // the top-level window's client coordinates, the same frame portableRect uses.
    RECT nativeRect(const IComponent& component) const
    {
        RECT rect{};
        GetWindowRect(handleOf(&component), &rect);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    std::unique_ptr<s::gui::IWindowHost> m_host;
    Window* m_window = nullptr;
    HWND m_hwnd = nullptr;
    Box* m_column = nullptr;
    Label* m_label = nullptr;
    CheckBox* m_checkBox = nullptr;
    ComboBox* m_combo = nullptr;
    Slider* m_slider = nullptr;
    NumberField* m_field = nullptr;
    Button* m_button = nullptr;
    Box* m_dropBox = nullptr;
};

TEST_F(NativeToolkitTest, NativeChildrenSitWhereTheLayoutPutThem)
{
    // Every check runs on the window thread, where both the portable tree and the native children
    // are changed.
    onWindowThread([&] {
        const std::vector<const IComponent*> components{m_column, m_label,  m_checkBox, m_combo,
                                                        m_slider, m_field, m_button,   m_dropBox};
        for (const IComponent* component : components) {
            // A fatal assertion inside the lambda returns only from the lambda, so the remaining
            // components go unchecked.
            ASSERT_NE(handleOf(component), nullptr);
            const RECT expected = portableRect(*component);
            const RECT actual = nativeRect(*component);
            SCOPED_TRACE(testing::Message() << "component at y " << expected.top);
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.right, expected.right);
            // A drop-down list's window is its closed field, whose height the system
            // takes from the font.
            if (component != m_combo) {
                EXPECT_EQ(actual.bottom, expected.bottom);
            }
            EXPECT_TRUE(IsWindowVisible(handleOf(component)));
        }
        // The column's margins place it; the drop box takes what the controls leave.
        EXPECT_EQ(portableRect(*m_label).left, 6);
        // A positive height shows the controls and spacing left some of the 360-pixel-high window
        // over for the drop box.
        EXPECT_GT(m_dropBox->height(), 0);
        EXPECT_GT(m_label->width(), 0);
        EXPECT_GT(m_label->height(), 0);
    });
}

TEST_F(NativeToolkitTest, LayoutFollowsTheWindowSize)
{
    // The height is sampled on the window thread before the resize, as the baseline for the growth
    // checked below.
    int32_t heightBefore = 0;
    onWindowThread([&] { heightBefore = m_dropBox->height(); });
    RECT outer{};
    GetWindowRect(m_hwnd, &outer);
    // From another thread, as the user's drag would come: the window thread lays out.
    SetWindowPos(m_hwnd, nullptr, 0, 0, outer.right - outer.left + 40, outer.bottom - outer.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos on another thread's window waits until that thread has handled the move. So
    // this task runs after the resulting layout.
    onWindowThread([&] {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        EXPECT_EQ(m_window->innerWidth(), client.right);
        EXPECT_EQ(m_window->innerHeight(), client.bottom);
        // Only the drop box absorbs extra height, so the whole 50 added pixels should show up
        // there. The 40 added to the width is not checked on it.
        EXPECT_EQ(m_dropBox->height(), heightBefore + 50);
        const RECT actual = nativeRect(*m_dropBox);
        EXPECT_EQ(actual.bottom - actual.top, m_dropBox->height());
        GetWindowRect(m_hwnd, &outer);
        // The frame is the outer size minus the client size. For example, an outer width of 336
        // around a client width of 320 would give 16.
        EXPECT_EQ(m_window->nativeWindow()->frameWidth(), (outer.right - outer.left) - client.right);
        EXPECT_EQ(m_window->nativeWindow()->frameHeight(), (outer.bottom - outer.top) - client.bottom);
    });
}

TEST_F(NativeToolkitTest, TextIsSetAndMeasuredInTheViewsFont)
{
    onWindowThread([&] {
        m_label->setText(u"Please drop image file(s) here!");
        EXPECT_EQ(windowText(handleOf(m_label)), L"Please drop image file(s) here!");
        s::gui::INativeView* view = m_label->nativeView();
        // Measurement goes through the label's native view, whose font sets these extents.
        const s::gui::TextExtent line = view->measureText(u"Ready");
        const s::gui::TextExtent longer = view->measureText(u"Ready, and more");
        const s::gui::TextExtent empty = view->measureText(u"");
        EXPECT_GT(line.width, 0);
        EXPECT_GT(longer.width, line.width);
        EXPECT_EQ(empty.width, 0);
        EXPECT_GT(empty.height, 0) << "an empty text keeps the line height";
        EXPECT_EQ(empty.height, line.height);
        // The title goes through the same view interface.
        m_window->nativeWindow()->setText(u"Pellory v1");
        EXPECT_EQ(windowText(m_hwnd), L"Pellory v1");
    });
}

// Listeners are added on the window thread. Every user action below also runs there.
TEST_F(NativeToolkitTest, UserChangesReachTheListenersWithSourceAndType)
{
    Recorder recorder;
    onWindowThread([&] {
        m_label->addListener(events::kLabelClicked, &recorder);
        m_checkBox->addListener(events::kCheckBoxClicked, &recorder);
        m_combo->addListener(events::kComboSelectionChanged, &recorder);
        m_slider->addListener(events::kSliderMoved, &recorder);
        m_field->addListener(events::kNumberFieldChanged, &recorder);
        m_button->addListener(events::kButtonClicked, &recorder);
    });

    // Each action is what the system does when the user acts; the parent of a control
    // is the box that holds it, which must pass the notification on.
    auto notifyParent = [](HWND control, UINT message, WORD code) {
        // The control id goes in the low word and the code in the high word, the layout WM_COMMAND
        // uses. The control's handle goes in lParam, as a child's notification to its parent
        // carries it.
        SendMessageW(GetParent(control), message, MAKEWPARAM(GetDlgCtrlID(control), code),
                     reinterpret_cast<LPARAM>(control));
    };
    // act receives the control's handle and runs on the window thread. check runs there
    // afterwards, to read the portable control's new state.
    struct Case {
        const char* name;
        s::base::IObject* source;
        int32_t type;
        std::function<void(HWND)> act;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"check box", m_checkBox, events::kCheckBoxClicked, [](HWND h) { SendMessageW(h, BM_CLICK, 0, 0); },
         [&] { EXPECT_TRUE(m_checkBox->isChecked()); }},
        {"combo box", m_combo, events::kComboSelectionChanged,
         [&](HWND h) {
             // CB_SETCURSEL changes the selection without notifying the parent, so the
             // selection-change notification is sent by hand.
             SendMessageW(h, CB_SETCURSEL, 1, 0);
             notifyParent(h, WM_COMMAND, CBN_SELCHANGE);
         },
         [&] { EXPECT_EQ(m_combo->selectedIndex(), 1); }},
        {"slider", m_slider, events::kSliderMoved,
         [&](HWND h) {
             // TBM_SETPOS moves the thumb and redraws it without notifying the parent, so the
             // scroll message is sent by hand.
             SendMessageW(h, TBM_SETPOS, TRUE, 40);
             notifyParent(h, WM_HSCROLL, TB_THUMBPOSITION);
         },
         [&] { EXPECT_EQ(m_slider->value(), 40); }},
        {"number field", m_field, events::kNumberFieldChanged,
         [](HWND h) { SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"42")); },
         [&] { EXPECT_EQ(m_field->text(), u"42"); }},
        // A press and a release over it (the press alone does not click).
        {"clickable label", m_label, events::kLabelClicked,
         [](HWND h) {
             // Both the press and the release are at (1, 1) in the label's client area, so the
             // release lands on the label that was pressed.
             SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
             SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
         },
         [] {}},
        {"button", m_button, events::kButtonClicked, [](HWND h) { SendMessageW(h, BM_CLICK, 0, 0); }, [] {}},
    };
    // Each case must produce exactly one event. The recorder is cleared first so the cases stay
    // independent.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        recorder.clear();
        // The case stores the source as an IObject, so it is cast back to a component to find its
        // window.
        HWND control = handleOf(dynamic_cast<IComponent*>(each.source));
        ASSERT_NE(control, nullptr);
        // The messages are sent from the window thread to its own controls, so the listener has
        // run by the time act returns.
        onWindowThread([&] { each.act(control); });
        ASSERT_EQ(recorder.events().size(), 1u);
        EXPECT_EQ(recorder.events()[0].source, each.source);
        EXPECT_EQ(recorder.events()[0].type, each.type);
        // The event must have been handled on the window's own thread, not on the test thread.
        EXPECT_EQ(recorder.events()[0].thread, GetWindowThreadProcessId(m_hwnd, nullptr));
        onWindowThread(each.check);
    }
}

TEST_F(NativeToolkitTest, RepeatsAndChangesFromCodeAreNotTheUsersChanges)
{
    Recorder recorder;
    onWindowThread([&] {
        // Both values are set before any listener is attached, so this setup is never recorded. It
        // also leaves item 0 shown and the slider at 30, the states that the repeated
        // notifications below find unchanged.
        m_combo->select(0, ComboBox::Notify::kQuietly);
        m_slider->setValue(30);
        m_combo->addListener(events::kComboSelectionChanged, &recorder);
        m_slider->addListener(events::kSliderMoved, &recorder);
        m_field->addListener(events::kNumberFieldChanged, &recorder);

        // Text set by the program reaches the window without an EN_CHANGE report.
        m_field->setText(u"7");
        EXPECT_EQ(windowText(handleOf(m_field)), L"7");
        // The end of a drag repeats the position it already reported.
        HWND slider = handleOf(m_slider);
        // For WM_HSCROLL, the scroll code goes in the low word; the slider's handle goes in
        // lParam.
        SendMessageW(GetParent(slider), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
        // Picking the item already shown changes nothing.
        HWND combo = handleOf(m_combo);
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    });
    // This is read after the task returned, so every message above has already been handled.
    EXPECT_TRUE(recorder.events().empty());
}

TEST_F(NativeToolkitTest, ControlColoursAnswerTheParentsColourRequest)
{
    onWindowThread([&] {
        m_dropBox->setBackgroundColour(s::gui::drawer::colour::kWhite);
        // Only the text colour is given; the other two are left unset.
        m_label->setColours(s::gui::drawer::colour::rgb(255, 0, 0), std::nullopt, std::nullopt);
        HDC dc = GetDC(m_hwnd);
        HWND label = handleOf(m_label);
        // The parent answers the colour request by returning a brush and setting the text and
        // background colours on the DC it was handed.
        const LRESULT brush = SendMessageW(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(label));
        EXPECT_NE(brush, 0);
        EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
        // A label without a background of its own shows its box's.
        EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
        // The drop box reports the white given to it above, separate from what the label inherits.
        EXPECT_EQ(NativeView::backgroundOf(handleOf(m_dropBox)), RGB(255, 255, 255));
        // Every GetDC is paired with a ReleaseDC on the same window.
        ReleaseDC(m_hwnd, dc);
    });
}

TEST_F(NativeToolkitTest, DroppedPathsArriveWholeThroughTheBox)
{
    Recorder recorder;
    std::vector<std::u16string> received;
    // The list is read while the event is being delivered, on the window thread. received is only
    // read after the send below returns.
    recorder.setOnEvent([&] {
        for (int32_t i = 0; i < m_dropBox->droppedFiles().count(); ++i)
            received.emplace_back(m_dropBox->droppedFiles().at(i).view());
    });
    onWindowThread([&] { m_dropBox->addListener(events::kBoxFilesDropped, &recorder); });

    // 300 characters is past the classic 260-character path limit, so a fixed-size buffer would
    // cut this path.
    const std::wstring deep = longPath(300);
    ASSERT_EQ(deep.size(), 300u);
    // Characters outside ASCII check that wide text passes through unchanged.
    const std::vector<std::wstring> paths{deep, L"C:\\images\\b\u00e9\u6f22.jpg", L"C:\\x.gif"};
    // SendMessageW waits until the window thread has handled the drop. The block is not freed
    // here, because the receiver owns it after WM_DROPFILES.
    SendMessageW(handleOf(m_dropBox), WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop(paths)), 0);

    ASSERT_EQ(recorder.events().size(), 1u);
    EXPECT_EQ(recorder.events()[0].source, static_cast<s::base::IObject*>(m_dropBox));
    EXPECT_EQ(recorder.events()[0].type, events::kBoxFilesDropped);
    ASSERT_EQ(received.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(received[i], std::u16string(reinterpret_cast<const char16_t*>(paths[i].c_str())));
}

// No window is involved here: each block is parsed directly, and it is freed with GlobalFree
// because there is no DragFinish.
TEST(DroppedFilesTest, ReadsEveryPathWholeAndSkipsEmptyEntries)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> paths;
        std::vector<std::wstring> expected;
    };
    // 32000 characters is far beyond the classic limit, to check that no length cap cuts the path.
    const std::wstring longest = longPath(32000);
    const std::vector<Case> cases{
        {"no files", {}, {}},
        {"one short path", {L"C:\\a.png"}, {L"C:\\a.png"}},
        {"past the classic limit", {longPath(261), longPath(262)}, {longPath(261), longPath(262)}},
        {"the longest path", {longest}, {longest}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        HGLOBAL drop = makeDrop(each.paths);
        // A drop handle is the global memory block itself, so the HGLOBAL is cast to HDROP.
        const std::vector<std::u16string> read = s::gui::win::native::readDroppedFiles(static_cast<HDROP>(drop));
        ASSERT_EQ(read.size(), each.expected.size());
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], std::u16string(reinterpret_cast<const char16_t*>(each.expected[i].c_str())));
        GlobalFree(drop);
    }
    // A null handle gives an empty list.
    EXPECT_TRUE(s::gui::win::native::readDroppedFiles(nullptr).empty());
}

TEST_F(NativeToolkitTest, StatusEventsAreHandledSynchronouslyOnTheWindowThread)
{
    Recorder recorder;
    std::u16string name;
    std::u16string text;
    recorder.setOnEvent([&] {
        name = m_window->eventName();
        // The pointer form of any_cast yields null when the payload is not a const u16string
        // pointer, and text then stays empty.
        if (const auto* sent = std::any_cast<const std::u16string*>(&m_window->eventPayload()))
            text = **sent;
    });
    onWindowThread([&] { m_window->addListener(events::kWindowUserEvent, &recorder); });

    size_t seenWhenSendReturned = 0;
    // The send comes from a thread that is neither the test thread nor the window thread, as a
    // background job's would.
    std::thread worker([&] {
        // The values live on the worker's stack only while the send lasts.
        std::u16string fileName = u"C:\\images\\photo.png";
        // The payload points into this thread's stack. That pointer is usable only because the
        // send returns after the window has handled it. as_const makes the type const
        // std::u16string*, matching the any_cast above.
        m_window->sendEvent(u"ProcessStatusUpdate", &std::as_const(fileName));
        // The count is read on the worker right after the send, to prove the handling had already
        // happened by then.
        seenWhenSendReturned = recorder.events().size();
    });
    worker.join();

    EXPECT_EQ(seenWhenSendReturned, 1u) << "the send returns only after the window handled it";
    ASSERT_EQ(recorder.events().size(), 1u);
    EXPECT_EQ(recorder.events()[0].type, events::kWindowUserEvent);
    EXPECT_EQ(recorder.events()[0].thread, GetWindowThreadProcessId(m_hwnd, nullptr));
    EXPECT_EQ(name, u"ProcessStatusUpdate");
    EXPECT_EQ(text, u"C:\\images\\photo.png");
}

TEST_F(NativeToolkitTest, CloseCanBeCancelledAndOtherwiseEndsTheHost)
{
    Recorder recorder;
    // The first close is cancelled by the listener; the second one, after this is cleared, goes
    // through.
    bool cancel = true;
    recorder.setOnEvent([&] {
        if (cancel)
            m_window->cancelClose();
    });
    onWindowThread([&] { m_window->addListener(events::kWindowClosing, &recorder); });

    // SendMessageW returns only after WM_CLOSE and the closing listener have run, so the count can
    // be checked at once.
    SendMessageW(m_hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(recorder.events().size(), 1u);
    EXPECT_TRUE(IsWindow(m_hwnd)) << "a listener kept the window open";

    cancel = false;
    // The second close is posted, and waitClosed blocks until the host has ended.
    PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
    m_host->waitClosed();
    EXPECT_EQ(recorder.events().size(), 2u);
    EXPECT_FALSE(IsWindow(m_hwnd));
    // The views outlive their windows harmlessly: every call is a no-op now.
    m_label->setText(u"after the close");
    m_window->sendEvent(u"ProcessStatusEnd", std::any());
    EXPECT_EQ(m_window->nativeWindow()->frameWidth(), 0);
}

TEST_F(NativeToolkitTest, WakeMessageRestoresTheWindowAndCallsTheHook)
{
    // The hook runs on the window thread while the test thread reads the count, hence the atomic.
    std::atomic<int> woken{0};
    onWindowThread([&] {
        // The hook is installed and the window minimized on the window thread, so the wake message
        // finds both in place.
        static_cast<TopWindowView*>(m_window->nativeWindow())->setWakeHandler([&] { ++woken; });
        ShowWindow(m_hwnd, SW_MINIMIZE);
        EXPECT_TRUE(m_window->nativeWindow()->isMinimized());
    });
    DWORD_PTR answer = 0;
    // The timeout turns a hung window thread into a failed assertion instead of a hung test. A
    // nonzero result means the message was handled.
    ASSERT_NE(SendMessageTimeoutW(m_hwnd, TopWindowView::kWakeMessage, 0, 0, SMTO_ABORTIFHUNG, 3000, &answer), 0);
    EXPECT_EQ(woken.load(), 1);
    onWindowThread([&] {
        EXPECT_FALSE(m_window->nativeWindow()->isMinimized());
        EXPECT_EQ(m_window->sizeState(), Window::SizeState::kRestored);
    });
}

TEST_F(NativeToolkitTest, MinimumSizeAndSizingFollowThePortableWindow)
{
    onWindowThread([&] {
        m_window->setMinimumSize(200, 300);
        MINMAXINFO limits{};
        // The struct starts zeroed and goes straight to the window procedure, which must raise the
        // minimum tracking size to at least the portable minimum.
        SendMessageW(m_hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_GE(limits.ptMinTrackSize.x, 200);
        EXPECT_GE(limits.ptMinTrackSize.y, 300);

        // Dragging the top edge below the minimum height moves the top edge back.
        RECT dragged{100, 250, 400, 400};
        SendMessageW(m_hwnd, WM_SIZING, WMSZ_TOP, reinterpret_cast<LPARAM>(&dragged));
        EXPECT_EQ(dragged.bottom - dragged.top, 300);
        EXPECT_EQ(dragged.bottom, 400);
    });
}

TEST_F(NativeToolkitTest, MouseButtonsOnTheBodyReachTheWindow)
{
    Recorder recorder;
    onWindowThread([&] {
        m_window->addListener(events::kWindowRightButtonDown, &recorder);
        m_window->addListener(events::kWindowMiddleButtonDown, &recorder);
    });
    // The boxes cover the client area; a press on one is a press on the window.
    HWND box = handleOf(m_dropBox);
    // The press goes to the drop box, at (5, 5) in its client area. The box passes it on so the
    // window's listener sees it.
    SendMessageW(box, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    SendMessageW(box, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(recorder.events().size(), 2u);
    EXPECT_EQ(recorder.events()[0].type, events::kWindowRightButtonDown);
    EXPECT_EQ(recorder.events()[1].type, events::kWindowMiddleButtonDown);
    // The reported source is the window, not the box that received the press.
    EXPECT_EQ(recorder.events()[0].source, static_cast<s::base::IObject*>(m_window));
}

TEST_F(NativeToolkitTest, EasyDragMakesTheBodyTheCaptionAndKeepsItsClicks)
{
    Recorder recorder;
    onWindowThread([&] { m_window->addListener(events::kWindowMiddleButtonDown, &recorder); });
    RECT box{};
    GetWindowRect(handleOf(m_dropBox), &box);
    // WM_NCHITTEST takes screen coordinates, hence the box's window rectangle and a point 5 pixels
    // inside it.
    const LPARAM onBox = MAKELPARAM(box.left + 5, box.top + 5);
    HWND label = handleOf(m_label);

    struct Case {
        bool easyDrag;
        LRESULT topLevelHit;
        LRESULT boxHit;
    };
    // Without easy drag, both windows report client area. With it, the box reports transparent so
    // the hit passes to its parent, and the top-level window reports its caption.
    for (const Case& each : {Case{false, HTCLIENT, HTCLIENT}, Case{true, HTCAPTION, HTTRANSPARENT}}) {
        SCOPED_TRACE(each.easyDrag ? "easy drag" : "no easy drag");
        onWindowThread([&] { m_window->nativeWindow()->setEasyDrag(each.easyDrag); });
        EXPECT_EQ(SendMessageW(m_hwnd, WM_NCHITTEST, 0, onBox), each.topLevelHit);
        EXPECT_EQ(SendMessageW(handleOf(m_dropBox), WM_NCHITTEST, 0, onBox), each.boxHit);
    }
    // A middle press on the body arrives as a caption press and still counts.
    SendMessageW(m_hwnd, WM_NCMBUTTONDOWN, HTCAPTION, onBox);
    EXPECT_EQ(recorder.events().size(), 1u);

    // A plain label lets the mouse through; a clickable one takes it.
    RECT labelRect{};
    GetWindowRect(label, &labelRect);
    const LPARAM onLabel = MAKELPARAM(labelRect.left + 1, labelRect.top + 1);
    // The label is still clickable from build, so it must not pass the mouse through.
    EXPECT_NE(SendMessageW(label, WM_NCHITTEST, 0, onLabel), HTTRANSPARENT);
    onWindowThread([&] { m_label->setClickable(false); });
    EXPECT_EQ(SendMessageW(label, WM_NCHITTEST, 0, onLabel), HTTRANSPARENT);
}

TEST_F(NativeToolkitTest, AViewLetGoFromAnotherThreadHasItsWindowDestroyedByItsOwnThread)
{
    HWND label = handleOf(m_label);
    ASSERT_TRUE(IsWindow(label));
    // DestroyWindow refuses another thread's window; the view asks the window's thread.
    m_label->detachNative();
    EXPECT_FALSE(IsWindow(label));
    EXPECT_EQ(m_label->nativeView(), nullptr);
}

TEST_F(NativeToolkitTest, EachWindowOfOursFindsItsViewAndNoOtherWindowDoes)
{
    // Subclassed system controls and the toolkit's own classes alike.
    for (const IComponent* component : std::vector<const IComponent*>{m_label, m_checkBox, m_combo, m_slider,
                                                                      m_field, m_button, m_dropBox, m_column}) {
        HWND handle = handleOf(component);
        ASSERT_TRUE(IsWindow(handle));
        // Each native window maps back to the very view the component holds.
        EXPECT_EQ(NativeView::fromHandle(handle), component->nativeView());
    }
    // A window created on the test thread with no view behind it. It is destroyed on the same
    // thread that made it.
    HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(NativeView::fromHandle(foreign), nullptr);
    DestroyWindow(foreign);
    EXPECT_EQ(NativeView::fromHandle(nullptr), nullptr);

    // Let go, its handle finds nothing.
    HWND label = handleOf(m_label);
    // Once the view is detached, its old handle must no longer lead to a view.
    m_label->detachNative();
    EXPECT_EQ(NativeView::fromHandle(label), nullptr);
}

TEST_F(NativeToolkitTest, TopmostFollowsTheWindowSetting)
{
    for (bool topmost : {true, false}) {
        onWindowThread([&] { m_window->setTopmost(topmost); });
        // The native topmost state is the WS_EX_TOPMOST bit in the window's extended style.
        EXPECT_EQ((GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, topmost);
    }
}

TEST_F(NativeToolkitTest, StatusBarKeepsItsGripAboveItsSections)
{
    onWindowThread([&] {
        auto* bar = s::gui::win::StatusBar::take();
        bar->setFixedHeight(23);
        bar->setWidthPercent(100);
        Box* section = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .heightPercent = 100, .marginLeftRight = 2});
        bar->addChild(section);
        m_window->addChild(bar);

        HWND barWindow = handleOf(bar);
        ASSERT_NE(barWindow, nullptr);
        // GW_CHILD returns the topmost child, so the grip must rank above the section added after
        // it.
        HWND grip = GetWindow(barWindow, GW_CHILD);  // the top of the children's z-order
        ASSERT_NE(grip, nullptr);
        EXPECT_NE(grip, handleOf(section));
        RECT barClient{};
        GetClientRect(barWindow, &barClient);
        RECT gripRect{};
        GetWindowRect(grip, &gripRect);
        MapWindowPoints(nullptr, barWindow, reinterpret_cast<POINT*>(&gripRect), 2);
        // The grip is a square of the drawers' grip size, sitting in the bar's bottom-right
        // corner.
        const int size = s::gui::win::native::drawers::kGripSize;
        EXPECT_EQ(gripRect.right, barClient.right);
        EXPECT_EQ(gripRect.bottom, barClient.bottom);
        EXPECT_EQ(gripRect.right - gripRect.left, size);
        EXPECT_EQ(gripRect.bottom - gripRect.top, size);
    });
}

TEST(DrawersTest, PaintTheirPixelsAndLeaveTheRest)
{
    namespace drawers = s::gui::win::native::drawers;
    // The canvas is filled with this colour, so pixels a drawer leaves alone can be told from
    // painted ones.
    const COLORREF untouched = RGB(1, 2, 3);
    struct Pixel {
        int x;
        int y;
        COLORREF colour;
    };
    struct Case {
        const char* name;
        std::function<void(HDC)> paint;
        std::vector<Pixel> expected;
    };
    const COLORREF line = RGB(145, 155, 156);
    const std::vector<Case> cases{
        {"plain border", [&](HDC dc) { drawers::paintPlainBorder(dc, 20, 10, line); },
         {{0, 0, line}, {19, 0, line}, {19, 9, line}, {0, 9, line}, {1, 1, untouched}, {10, 5, untouched}}},
        {"under the menu", [](HDC dc) { drawers::paintUnderWindowMenu(dc, 20); },
         {{0, 0, RGB(172, 168, 153)}, {19, 0, RGB(172, 168, 153)}, {5, 1, RGB(255, 255, 255)}, {5, 2, untouched}}},
        {"resize grip", [](HDC dc) { drawers::paintResizeGrip(dc, 20, 20); },
         // The shade goes over the white, which shows below and right of each square.
         {{18, 18, RGB(255, 255, 255)}, {17, 17, RGB(184, 181, 161)}, {16, 16, RGB(184, 181, 161)},
          {10, 18, RGB(255, 255, 255)}, {18, 10, RGB(255, 255, 255)}, {0, 0, untouched}, {19, 19, untouched},
          {15, 18, untouched}}},
        {"group box frame", [](HDC dc) {
             // The title is empty. The expected pixels below show the gap left in the top line and
             // the rounded corners.
             const RECT bounds{0, 0, 60, 40};
             drawers::paintGroupBox(dc, bounds, u"", s::gui::win::native::guiFont(), 20, 10, drawers::kGroupBoxLine,
                                    drawers::kGroupBoxTitle);
         },
         // The top line leaves the title's gap; corners are rounded off.
         {{2, 0, drawers::kGroupBoxLine}, {6, 0, drawers::kGroupBoxLine}, {7, 0, untouched},
          {31, 0, drawers::kGroupBoxLine}, {0, 0, untouched}, {0, 2, drawers::kGroupBoxLine},
          {59, 37, drawers::kGroupBoxLine}, {1, 1, drawers::kGroupBoxLine}, {2, 39, drawers::kGroupBoxLine}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case paints onto a fresh 60 by 40 canvas, so no case sees another's pixels.
        DibPicture canvas(60, 40, untouched);
        each.paint(canvas.dc());
        for (const Pixel& pixel : each.expected)
            EXPECT_EQ(canvas.at(pixel.x, pixel.y), pixel.colour) << "at " << pixel.x << ", " << pixel.y;
    }
}

}  // namespace
