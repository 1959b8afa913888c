// The behaviours of a bound top-level window: showing and hiding with the
// placement checks and the working-set trim, activation, iconizing into the
// notification area and back, the wake-up by a second start, and the end of
// the session. The native side only records what it is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppContextFixture.h"
#include "FakeNativeViews.h"
#include "TestFolder.h"
#include "app/win/AppWindow.h"
#include "gui/INativeWindow.h"
#include "gui/events/EventTypes.h"
#include "gui/events/IEventListener.h"
#include "gui/win/Window.h"
#include "map/IMappedData.h"
#include "platform/WorkingSet.h"
#include "xml/MappedData.h"

using fake_views::FakeNativeWindow;
using s::app::win::AppWindow;
using s::gui::win::Window;

namespace {

const std::u16string kView = u"MainWindow\\View";

class WindowBehaviour : public settings_test::AppContextFixture {
protected:
    // The main window, bound and shown with activation as a first start shows it.
    Window& shownMainWindow()
    {
        // Each call takes a fresh app window and window, so a loop can build one per case; the app
        // window is initialised at 250 x 250 before the window is bound to it.
        m_appWindow.hold(AppWindow::take());
        m_appWindow->initialise(m_context.get(), AppWindow::kMainWindowName, 250, 250, AppWindow::kClose);
        m_window.hold(Window::take());
        m_native = new FakeNativeWindow(*m_window);
        // What a close request starts is the window's own business, tested elsewhere.
        m_native->closesOnRequest = false;
        // The fake is attached before the bounds are set and the window is shown, since both reach
        // the native side and are recorded there.
        m_window->attachNative(m_native);
        m_window->setBounds(0, 0, 250, 250);
        // The window is bound before it is shown, so the first show already sees the settings
        // under kView, such as a KeepOnTop written beforehand.
        m_appWindow->bindWindow(*m_window);
        m_window->setVisible(true, Window::Activation::kActivate);
        // The record starts empty, so every expectation on calls() sees only what the test itself
        // causes.
        m_native->calls.clear();
        return *m_window;
    }
    std::vector<std::string>& calls() { return m_native->calls; }

    FakeNativeWindow* m_native = nullptr;  // owned by m_window
};

using Calls = std::vector<std::string>;

TEST_F(WindowBehaviour, AFirstShowCentresAndActivatesThenHidingStoresThePlacement)
{
    // The trim counter is process-wide, so the test compares against its value before the window
    // exists rather than against zero.
    const uint32_t trims = s::platform::workingSetTrims();
    Window& window = shownMainWindow();
    EXPECT_TRUE(window.isVisible());
    // Centred on the 1024 x 728 work area; brought forward through the
    // always-on-top band it is in anyway.
    EXPECT_EQ(window.x(), 387);
    // Worked out: (1024 - 250) / 2 = 387 across and (728 - 250) / 2 = 239 down, the window being
    // 250 x 250.
    EXPECT_EQ(window.y(), 239);
    EXPECT_TRUE(window.isTopmost());
    EXPECT_TRUE(window.isActive());
    // The show trimmed the working set once; the hide below trims it a second time.
    EXPECT_EQ(s::platform::workingSetTrims(), trims + 1);

    window.setVisible(true, Window::Activation::kActivate);  // shown already: nothing
    // A repeated show with activation makes no native call at all.
    EXPECT_TRUE(calls().empty());

    window.setVisible(false);
    // Hiding makes one native call and writes the placement under kView.
    EXPECT_EQ(calls(), Calls{"hide"});
    EXPECT_EQ(store().getInt32(kView, u"X", -1), 387);
    EXPECT_EQ(store().getInt32(kView, u"Width", -1), 250);
    EXPECT_EQ(s::platform::workingSetTrims(), trims + 2);
}

TEST_F(WindowBehaviour, AWindowLeftOffEveryScreenIsCentredWhenShownAgain)
{
    Window& window = shownMainWindow();
    window.setVisible(false);
    // Its monitor went away while it was hidden.
    window.setPosition(5000, 40);
    // x = 5000 lies beyond the 1024-wide work area, so showing again drops the position and
    // centres as on a first show, giving 387, 239 again.
    window.setVisible(true);
    EXPECT_EQ(window.x(), 387);
    EXPECT_EQ(window.y(), 239);
}

TEST_F(WindowBehaviour, ActivatingAWindowOutsideTheTopBandLeavesItThere)
{
    // Written before the window is built, so the first show already takes it.
    store().setBool(kView, u"KeepOnTop", false);
    Window& window = shownMainWindow();
    window.activate();
    // Activation goes through the topmost band to reach the foreground, then leaves the band
    // because KeepOnTop is off.
    EXPECT_EQ(calls(), (Calls{"topmost", "foreground", "not topmost"}));
    EXPECT_FALSE(window.isTopmost());
    // Activating does not rewrite the stored setting.
    EXPECT_FALSE(store().getBool(kView, u"KeepOnTop", true));
}

TEST_F(WindowBehaviour, IconizingHidesIntoTheNotificationAreaAndALeftClickBringsItBack)
{
    Window& window = shownMainWindow();
    // The title set here becomes the notification icon's tip once iconized.
    window.setTitle(u"Vosk Pellory v1.0");
    window.iconize();
    // Iconizing minimizes, adds the icon, then hides, in that order.
    EXPECT_EQ(calls(), (Calls{"minimize", "add icon", "hide"}));
    EXPECT_TRUE(window.isIconized());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_native->tip, u"Vosk Pellory v1.0");
    // A minimized window saves no placement.
    EXPECT_FALSE(store().valueExists(kView, u"X"));
    // Changing the title while iconized updates the tip at once.
    window.setTitle(u"Vosk Pellory v1.0 (Magyar)");
    EXPECT_EQ(m_native->tip, u"Vosk Pellory v1.0 (Magyar)");
    window.iconize();  // iconized already
    // A second iconize adds no call, so the count stays at three.
    EXPECT_EQ(calls().size(), 3u);

    calls().clear();
    // A right click on the icon changes nothing.
    window.onNotificationIcon(Window::IconMouse::kRightClick, 1000);
    EXPECT_TRUE(calls().empty());
    // A left click restores the window, takes the icon away and ends with the restore call.
    window.onNotificationIcon(Window::IconMouse::kLeftClick, 1000);
    EXPECT_FALSE(window.isIconized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.notificationIconShown());
    EXPECT_EQ(calls().back(), "restore");
    EXPECT_NE(std::find(calls().begin(), calls().end(), "remove icon"), calls().end());
    EXPECT_EQ(window.sizeState(), Window::SizeState::kRestored);
}

TEST_F(WindowBehaviour, WithoutANotificationAreaIconizingLeavesTheWindowMinimized)
{
    Window& window = shownMainWindow();
    // Set after the show, so only the iconize meets the missing area: the icon is still asked for,
    // but the hide is skipped and the window stays visible and minimized.
    m_native->hasNotificationArea = false;
    window.iconize();
    EXPECT_EQ(calls(), (Calls{"minimize", "add icon"}));
    EXPECT_FALSE(window.isIconized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.sizeState(), Window::SizeState::kMinimized);
    // The second start still brings it back.
    window.onWake();
    EXPECT_EQ(window.sizeState(), Window::SizeState::kRestored);
}

TEST_F(WindowBehaviour, ALeftClickOnTheIconOfAShownWindow)
{
    // Each case sets how the window stands when its icon is clicked, the deactivation happening at
    // 10000 ms.
    struct Case {
        const char* what;
        bool active;
        uint32_t msSinceDeactivation;
        bool iconizes;
    };
    // 149 ms after deactivation the click still counts as its cause and iconizes; at 150 ms the
    // window is taken as shown but inactive, and the click activates it instead.
    const Case cases[] = {
        {"active window", true, 0, true},
        {"deactivated by the click itself", false, 149, true},
        {"deactivated long before", false, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window& window = shownMainWindow();
        window.iconize();
        // Brings the window back from the icon, so each case starts from a shown window.
        window.onNotificationIcon(Window::IconMouse::kLeftClick, 0);  // shown again
        window.onDeactivated(10000);
        if (c.active)
            window.onActivated();
        calls().clear();
        window.onNotificationIcon(Window::IconMouse::kLeftClick, 10000 + c.msSinceDeactivation);
        EXPECT_EQ(window.isIconized(), c.iconizes);
        if (!c.iconizes) {
            // With KeepOnTop at its default the activation ends in the topmost band, so no "not
            // topmost" follows.
            EXPECT_EQ(calls(), (Calls{"topmost", "foreground"}));
        }
    }
}

TEST_F(WindowBehaviour, ASecondStartRestoresAnIconizedWindowAndActivatesIt)
{
    store().setBool(kView, u"KeepOnTop", false);
    Window& window = shownMainWindow();
    window.iconize();
    calls().clear();
    // The wake restores the window from the notification area and then activates it.
    window.onWake();
    EXPECT_FALSE(window.isIconized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(calls().back(), "not topmost");  // activated last
    EXPECT_TRUE(window.isActive());
}

TEST_F(WindowBehaviour, TheMiddleClickCarriesOutTheStoredAction)
{
    struct Case {
        const char16_t* stored;
        Calls expected;
    };
    // The stored action is matched regardless of case ("CLOSE" closes), and an unknown name does
    // nothing.
    const Case cases[] = {
        {u"iconize", {"minimize", "add icon", "hide"}},
        {u"CLOSE", {"close"}},
        {u"Explode", {}},
    };
    for (const Case& c : cases) {
        // Written before each window is built, since building reads it.
        store().setString(kView, u"OnMClick", c.stored);
        Window& window = shownMainWindow();
        window.onMiddleButtonDown();
        EXPECT_EQ(calls(), c.expected);
    }
}

class CloseCounter : public s::gui::events::IEventListener {
public:
    // Adds one only for closing events; any other type adds zero.
    void onEvent(s::base::IObject*, int32_t type) override { closes += type == s::gui::events::kWindowClosing; }
    int closes = 0;
};

TEST_F(WindowBehaviour, ClosingHidesRemovesTheIconAndTheEndOfTheSessionSavesTheStore)
{
    TestFolder folder;
    // A file-backed store in a temporary folder, so the save at the end of the session shows as a
    // file on disk.
    m_context->adoptStore(s::xml::MappedData::openFile(folder.file(u"settings.xml")));
    Window& window = shownMainWindow();
    CloseCounter counter;
    window.addListener(s::gui::events::kWindowClosing, &counter);
    // Iconized, so the end of the session has an icon to remove.
    window.iconize();
    calls().clear();

    // This one call closes the window, fires the closing event, removes the icon and saves the
    // store.
    window.onEndSession();
    EXPECT_EQ(counter.closes, 1);
    EXPECT_TRUE(window.isClosed());
    EXPECT_NE(std::find(calls().begin(), calls().end(), "remove icon"), calls().end());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "settings.xml"));
    // A close request after the end changes nothing more.
    EXPECT_TRUE(window.onCloseRequested());
    EXPECT_EQ(counter.closes, 1);
}

}  // namespace
