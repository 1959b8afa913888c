// The main window's settings object against an in-memory registry and a
// fixed screen: its settings table, the placement rules, binding, saving,
// and the start-up decisions that need no system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppContextFixture.h"
#include "FakeNativeViews.h"
#include "app/PelloryApp.h"
#include "app/win/AppBase.h"
#include "app/win/AppWindow.h"
#include "app/win/Placement.h"
#include "app/win/RunningCopy.h"
#include "gui/INativeWindow.h"
#include "gui/drawer/ISkin.h"
#include "gui/drawer/Skinner.h"
#include "gui/IWindowHost.h"
#include "gui/win/Window.h"
#include "lang/LangResource.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "platform/ScreenGeometry.h"
#include "platform/SystemVersion.h"
#include "thread/Pooled.h"

using fake_views::FakeNativeWindow;
using s::app::win::AppBase;
using s::app::win::AppWindow;
using s::app::win::Placement;
using s::app::win::RunningCopy;
using s::gui::win::Window;
using s::platform::ScreenRect;
using s::thread::Pooled;

namespace {

// The key below which the main window's view settings live; keyPath(u"View") must give exactly
// this.
const std::u16string kView = u"MainWindow\\View";

// Fixture for the main window's settings: it builds the settings object on demand against the
// fixture's context and, for placement tests, a real Window wired to a fake native side that
// records what it is asked to do.
class AppWindowSettings : public settings_test::AppContextFixture {
protected:
    // Creates and initialises the settings object only on the first call, so every call in one
    // test returns the same object. The size of 250 by 250 and the close action given here are
    // what the getters fall back to when nothing is stored.
    AppWindow& mainWindow()
    {
        if (!m_appWindow) {
            m_appWindow.hold(AppWindow::take());
            m_appWindow->initialise(m_context.get(), AppWindow::kMainWindowName, 250, 250, AppWindow::kClose);
        }
        return *m_appWindow;
    }
    // A shown window at that rectangle in that state, with a recording native side.
    Window& shownWindow(ScreenRect bounds, Window::SizeState state = Window::SizeState::kRestored)
    {
        // hold replaces any window from an earlier call, and with it that window's native side, so
        // m_native always points at the latest window's fake.
        m_window.hold(Window::take());
        m_native = new FakeNativeWindow(*m_window);
        m_window->attachNative(m_native);
        m_window->setBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        // The size state is reported as if the system sent it after the resize; this is how
        // maximized and minimized windows are made here.
        m_window->onNativeSize(bounds.width, bounds.height, state);
        m_window->setVisible(true);
        // Moves made during set-up are cleared, so tests that count moves see only those the code
        // under test asked for.
        m_native->moves.clear();
        return *m_window;
    }
    // Needs shownWindow to have run first; until then m_native is null.
    FakeNativeWindow& native() { return *m_native; }

    FakeNativeWindow* m_native = nullptr;  // owned by m_window
};

// With an empty store every getter returns its default: no position, the size passed to
// initialise, keep-on-top and easy drag on, not maximized, and a middle click that closes.
TEST_F(AppWindowSettings, AFirstStartReadsTheDefaults)
{
    AppWindow& window = mainWindow();
    EXPECT_EQ(window.windowName(), u"MainWindow");
    EXPECT_EQ(window.keyPath(u"View"), kView);
    EXPECT_EQ(window.textBase(), 500000);
    EXPECT_FALSE(window.hasPosition());
    EXPECT_EQ(window.x(), 0);
    EXPECT_EQ(window.width(), 250);
    EXPECT_EQ(window.height(), 250);
    EXPECT_TRUE(window.keepOnTop());
    EXPECT_TRUE(window.easyDrag());
    EXPECT_FALSE(window.maximized());
    EXPECT_EQ(std::u16string(window.middleClickAction()), u"Close");
    EXPECT_TRUE(window.middleClickCloses());
    EXPECT_FALSE(window.middleClickIconizes());
    EXPECT_EQ(window.title(), u"Vosk Pellory v1.10");
}

// Initialising writes the name and version as values of the window's own key, beside View rather
// than below it.
TEST_F(AppWindowSettings, InitialisingWritesTheIdentificationBelowTheWindowsKey)
{
    mainWindow();
    EXPECT_EQ(std::u16string(store().getString(u"MainWindow\\SoftwareID", u"", u"")), u"Vosk Pellory");
    EXPECT_EQ(std::u16string(store().getString(u"MainWindow\\Version", u"", u"")), u"1.10");
}

TEST_F(AppWindowSettings, SettersStoreBelowTheViewKey)
{
    AppWindow& window = mainWindow();
    // Each setter writes to the store at once. The fallbacks passed to getInt32 and getBool below
    // differ from the stored values, so a value that was not written would fail the check.
    window.setBounds(-5, 12, 300, 280);
    window.setKeepOnTop(false);
    window.setEasyDrag(false);
    window.setMaximized(true);
    EXPECT_TRUE(window.hasPosition());
    EXPECT_EQ(store().getInt32(kView, u"X", 1), -5);
    EXPECT_EQ(store().getInt32(kView, u"Y", 1), 12);
    EXPECT_EQ(store().getInt32(kView, u"Width", 1), 300);
    EXPECT_EQ(store().getInt32(kView, u"Height", 1), 280);
    EXPECT_FALSE(store().getBool(kView, u"KeepOnTop", true));
    EXPECT_FALSE(store().getBool(kView, u"EasyDrag", true));
    EXPECT_TRUE(store().getBool(kView, u"Maximized", false));

    // forgetBounds removes X, Y, Width and Height; width() then falls back to the initialise
    // default of 250.
    window.forgetBounds();
    EXPECT_FALSE(window.hasPosition());
    EXPECT_FALSE(window.hasWidth());
    EXPECT_EQ(window.width(), 250);
    // Only the four placement values go.
    EXPECT_FALSE(window.keepOnTop());
}

TEST_F(AppWindowSettings, APositionCountsOnlyWithBothCoordinates)
{
    AppWindow& window = mainWindow();
    // hasPosition needs both X and Y stored, so a half-written position counts as none.
    window.setX(100);
    EXPECT_TRUE(window.hasX());
    EXPECT_FALSE(window.hasPosition());
    window.setY(100);
    EXPECT_TRUE(window.hasPosition());
}

TEST_F(AppWindowSettings, TheMiddleClickActionIsReadIgnoringCase)
{
    struct Case {
        const char16_t* stored;
        const char16_t* action;
    };
    // Only the exact words Close and Iconize are recognised, in any case. Empty text, unknown
    // words and near-misses such as a trailing space or an extra letter all read as DoNothing.
    const Case cases[] = {
        {u"Close", u"Close"},       {u"close", u"Close"},         {u"CLOSE", u"Close"},
        {u"Iconize", u"Iconize"},   {u"iconIZE", u"Iconize"},     {u"DoNothing", u"DoNothing"},
        {u"", u"DoNothing"},        {u"Minimize", u"DoNothing"},  {u"Close ", u"DoNothing"},
        {u"Iconized", u"DoNothing"},
    };
    AppWindow& window = mainWindow();
    for (const Case& c : cases) {
        // SCOPED_TRACE takes narrow text, so the UTF-16 value is copied unit by unit into a
        // std::string, which holds for these ASCII values.
        SCOPED_TRACE(std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored)));
        // The raw value is written straight into the store between reads, and the getter sees each
        // new value, so it rereads the store every time.
        store().setString(kView, u"OnMClick", c.stored);
        EXPECT_EQ(std::u16string(window.middleClickAction()), c.action);
        EXPECT_EQ(window.middleClickCloses(), std::u16string(c.action) == u"Close");
        EXPECT_EQ(window.middleClickIconizes(), std::u16string(c.action) == u"Iconize");
    }
}

TEST_F(AppWindowSettings, ChangingTheMiddleClickActionStoresOneOfTheThreeWords)
{
    AppWindow& window = mainWindow();
    window.setMiddleClickAction(u"Close");  // the current action: nothing to store
    // Setting the action that is already in effect, here the default, leaves the store untouched.
    EXPECT_FALSE(store().valueExists(kView, u"OnMClick"));
    window.setMiddleClickAction(u"iconize");
    EXPECT_EQ(std::u16string(store().getString(kView, u"OnMClick", u"")), u"Iconize");
    // An unknown word is stored as DoNothing, and a known one in its normal spelling, as iconize
    // shows, so the store only ever receives one of three spellings.
    window.setMiddleClickAction(u"Explode");
    EXPECT_EQ(std::u16string(store().getString(kView, u"OnMClick", u"")), u"DoNothing");
}

TEST_F(AppWindowSettings, ASizeIsUsableFromTenPixelsUpToTheVirtualScreen)
{
    struct Case {
        int32_t width;
        int32_t height;
        bool widthUsable;
        bool heightUsable;
    };
    // Usable means from 10 up to the fixture's virtual screen of 1024 by 768, both ends included:
    // 9 and 1025 fail, and 2000 fails only for the height, since the two sizes are judged
    // separately.
    const Case cases[] = {{10, 10, true, true},      {9, 9, false, false},       {1024, 768, true, true},
                          {1025, 769, false, false}, {-300, 0, false, false},    {400, 2000, true, false}};
    AppWindow& window = mainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        window.setSize(c.width, c.height);
        EXPECT_EQ(window.widthUsable(), c.widthUsable);
        EXPECT_EQ(window.heightUsable(), c.heightUsable);
    }
}

TEST_F(AppWindowSettings, AWindowWithASkinHostKeepsItsOwnSkin)
{
    struct Case {
        const char16_t* stored;  // null: nothing stored
        const char16_t* selected;
    };
    const Case cases[] = {
        {nullptr, u"Classic LG"},
        {u"black ii", u"Black II"},  // a name matches ignoring case
        {u"Classic Blue", u"Classic LG"},  // no scheme has it: the default
    };
    for (const Case& c : cases) {
        // Each round clears the AboutWindow key and builds a fresh window and skin host, so a
        // value from one case cannot carry over into the next.
        store().deleteKey(u"AboutWindow");
        if (c.stored)
            store().setString(u"AboutWindow\\Skin", u"", c.stored);
        Pooled<AppWindow> about(AppWindow::take());
        about->initialise(m_context.get(), u"AboutWindow", 340, 285, AppWindow::kClose);
        s::gui::drawer::Skinner* skinner = s::gui::drawer::Skinner::take();
        skinner->setFamilyName(u"ThinWindow");
        skinner->fillFamily();
        // setSkinHost reads the window's own stored Skin value and picks the scheme of that name
        // ignoring case. It falls back to the name passed here when nothing is stored or no scheme
        // has the stored name.
        about->setSkinHost(skinner, u"Classic LG");
        ASSERT_TRUE(about->hasSkinHost());
        ASSERT_NE(skinner->currentSkin(), nullptr);
        EXPECT_EQ(skinner->currentSkin()->name(), c.selected);
    }
    // The main window has no host: it reads the application's saved skin.
    EXPECT_FALSE(mainWindow().hasSkinHost());
    // Without a host, skin() reads the application's Skin value at the root of the store.
    store().setString(u"Skin", u"", u"Basic");
    EXPECT_EQ(mainWindow().skin(), u"Basic");
}

// --- Placement arithmetic ----------------------------------------------------------------------

TEST(AppWindowPlacement, OnScreenMeansTenPixelsInsideOnEachAxis)
{
    const ScreenRect screen{0, 0, 1024, 768};
    struct Case {
        const char* name;
        ScreenRect window;
        bool onScreen;
    };
    // At least ten pixels of the window must lie on the screen on each axis. With a 1024-wide
    // screen, a left edge of 1014 leaves 10 pixels and passes, while 1015 fails; a window 250 wide
    // at -240 ends at 10 and passes. A width or height of 10 or less fails even when the window is
    // fully inside. The last two cases put left plus width past the 32-bit range and must come out
    // false rather than wrap round into the screen.
    const Case cases[] = {
        {"inside", {100, 100, 250, 250}, true},
        {"left edge at the last allowed column", {1014, 100, 250, 250}, true},
        {"left edge one further", {1015, 100, 250, 250}, false},
        {"right edge ten pixels in", {-240, 100, 250, 250}, true},
        {"right edge nine pixels in", {-241, 100, 250, 250}, false},
        {"top edge at the last allowed row", {100, 758, 250, 250}, true},
        {"top edge one further", {100, 759, 250, 250}, false},
        {"bottom edge ten pixels in", {100, -240, 250, 250}, true},
        {"bottom edge nine pixels in", {100, -241, 250, 250}, false},
        {"ten pixels wide", {100, 100, 10, 250}, false},
        {"eleven pixels wide", {100, 100, 11, 250}, true},
        {"ten pixels high", {100, 100, 250, 10}, false},
        {"negative size", {100, 100, -250, 250}, false},
        {"far away, sums past 32 bits", {2147483000, 2147483000, 2147483000, 2147483000}, false},
        {"far before, sums past 32 bits", {-2147483647, -2147483647, 2000, 2000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Placement::isOnScreen(c.window, screen), c.onScreen);
    }
}

TEST(AppWindowPlacement, OnScreenFollowsAVirtualScreenLeftOfThePrimary)
{
    // A second monitor on the left: the virtual screen starts at -1280.
    const ScreenRect screen{-1280, 0, 2304, 1024};
    // A left edge of -1000 is well inside a screen that starts at -1280. At -1521 the window ends
    // at -1271, only 9 pixels onto the screen, so it fails.
    EXPECT_TRUE(Placement::isOnScreen({-1000, 50, 250, 250}, screen));
    EXPECT_FALSE(Placement::isOnScreen({-1521, 50, 250, 250}, screen));
    // The same place with that monitor gone.
    EXPECT_FALSE(Placement::isOnScreen({-1000, 50, 250, 250}, {0, 0, 1024, 768}));
}

TEST(AppWindowPlacement, CentringUsesTheWorkAreaAndNeverStartsBeforeIt)
{
    struct Case {
        const char* name;
        ScreenRect work;
        ScreenRect window;
        int32_t left;
        int32_t top;
    };
    // Each origin is the work area's origin plus half the spare room, rounded down: (1024 - 250) /
    // 2 = 387 and (728 - 250) / 2 = 239. A window 251 wide leaves 773, giving 386. With the work
    // area at 60,30 and 964 by 738 the result is 60 + 357 = 417 and 30 + 244 = 274. On the left
    // monitor it is -1280 + 515 = -765. A window larger than the work area starts at the work
    // area's origin, and the size never changes.
    const Case cases[] = {
        {"plain", {0, 0, 1024, 728}, {5, 5, 250, 250}, 387, 239},
        {"odd room rounds towards the origin", {0, 0, 1024, 728}, {0, 0, 251, 251}, 386, 238},
        {"task bar on the left and top", {60, 30, 964, 738}, {0, 0, 250, 250}, 417, 274},
        {"larger than the work area", {60, 30, 964, 738}, {0, 0, 2000, 1000}, 60, 30},
        {"work area on a monitor left of the primary", {-1280, 0, 1280, 984}, {0, 0, 250, 250}, -765, 367},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect centred = Placement::centredOnWorkArea(c.window, c.work);
        EXPECT_EQ(centred.left, c.left);
        EXPECT_EQ(centred.top, c.top);
        EXPECT_EQ(centred.width, c.window.width);
        EXPECT_EQ(centred.height, c.window.height);
    }
}

TEST(AppWindowPlacement, KeepingInsideShiftsBackOverEveryEdge)
{
    const ScreenRect screen{0, 0, 1024, 768};
    struct Case {
        const char* name;
        ScreenRect window;
        int32_t left;
        int32_t top;
    };
    // A right or bottom edge past the screen pulls the window back to end on that edge: 1024 - 250
    // = 774 and 768 - 250 = 518. An edge before the left or top moves the window to 0. When the
    // window is wider than the screen, the left edge wins and it starts at 0.
    const Case cases[] = {
        {"inside stays", {100, 100, 250, 250}, 100, 100},
        {"right edge on the screen's edge", {774, 518, 250, 250}, 774, 518},
        {"past the right and bottom", {900, 700, 250, 250}, 774, 518},
        {"before the left and top", {-30, -5, 250, 250}, 0, 0},
        {"wider than the screen starts at its left", {-50, 10, 1200, 250}, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect inside = Placement::insideVirtualScreen(c.window, screen);
        EXPECT_EQ(inside.left, c.left);
        EXPECT_EQ(inside.top, c.top);
    }
}

// --- Binding and saving ----------------------------------------------------------------------

TEST_F(AppWindowSettings, AFirstStartOpensAtTheDefaultSizeCentredAndOnTop)
{
    // With nothing stored, the options ask the system to centre the window at the default size,
    // topmost because keepOnTop defaults to true.
    s::gui::WindowOptions options;
    mainWindow().bindOptions(options);
    EXPECT_EQ(options.title, u"Vosk Pellory v1.10");
    EXPECT_TRUE(options.centre);
    EXPECT_EQ(options.width, 250);
    EXPECT_EQ(options.height, 250);
    EXPECT_TRUE(options.topmost);
    EXPECT_FALSE(options.maximized);
}

TEST_F(AppWindowSettings, AStoredPlacementOnScreenIsTakenAsItIs)
{
    mainWindow().setBounds(600, 400, 320, 290);
    mainWindow().setMaximized(true);
    mainWindow().setKeepOnTop(false);
    s::gui::WindowOptions options;
    mainWindow().bindOptions(options);
    // A stored position that passes the on-screen test goes into x and y unchanged, and centre
    // stays off.
    EXPECT_FALSE(options.centre);
    EXPECT_EQ(options.x, 600);
    EXPECT_EQ(options.y, 400);
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 290);
    EXPECT_TRUE(options.maximized);
    EXPECT_FALSE(options.topmost);
}

TEST_F(AppWindowSettings, APlacementOnADetachedMonitorIsCentredOnTheWorkArea)
{
    // Saved on a monitor right of this one, which is gone now.
    mainWindow().setBounds(1500, 200, 300, 300);
    s::gui::WindowOptions options;
    mainWindow().bindOptions(options);
    // An x of 1500 fails the on-screen test against the 1024-wide screen. bindOptions then centres
    // on the 1024 by 728 work area itself and hands over concrete coordinates instead of setting
    // centre: (1024 - 300) / 2 = 362 and (728 - 300) / 2 = 214.
    EXPECT_FALSE(options.centre);
    EXPECT_EQ(options.x, (1024 - 300) / 2);
    EXPECT_EQ(options.y, (728 - 300) / 2);
    EXPECT_EQ(options.width, 300);
}

TEST_F(AppWindowSettings, AnUnusableStoredSizeGivesTheDefault)
{
    // A width of 5 and a height of 100000 both fall outside the usable range, so each falls back
    // to 250 while the stored position is still used.
    mainWindow().setBounds(100, 100, 5, 100000);
    s::gui::WindowOptions options;
    mainWindow().bindOptions(options);
    EXPECT_EQ(options.width, 250);
    EXPECT_EQ(options.height, 250);
    EXPECT_EQ(options.x, 100);
}

TEST_F(AppWindowSettings, BindingHandsTheWindowItsBehaviour)
{
    store().setString(kView, u"OnMClick", u"iconize");
    store().setBool(kView, u"EasyDrag", false);
    Window& window = shownWindow({10, 10, 250, 250});
    // bindWindow gives the window the stored middle-click action, easy drag and keep-on-top, and
    // the window forwards each of them once to the native side.
    mainWindow().bindWindow(window);
    EXPECT_EQ(window.middleClickAction(), Window::MiddleClickAction::kIconize);
    EXPECT_EQ(native().easyDragRequests, std::vector<bool>{false});
    EXPECT_EQ(native().topmostRequests, std::vector<bool>{true});

    // The binding also works the other way: changing topmost on the window writes the keepOnTop
    // setting.
    window.setTopmost(false);
    EXPECT_EQ(native().topmostRequests, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mainWindow().keepOnTop());
}

TEST_F(AppWindowSettings, SavingStoresTheRectangleOfAShownRestoredWindow)
{
    mainWindow().setMaximized(true);
    Window& window = shownWindow({120, 80, 260, 270});
    // For a visible, restored window the whole rectangle is stored and the maximized flag is
    // cleared, even though it was set before.
    mainWindow().savePlacement(window);
    EXPECT_EQ(mainWindow().x(), 120);
    EXPECT_EQ(mainWindow().y(), 80);
    EXPECT_EQ(mainWindow().width(), 260);
    EXPECT_EQ(mainWindow().height(), 270);
    EXPECT_FALSE(mainWindow().maximized());
}

TEST_F(AppWindowSettings, SavingAMaximizedWindowKeepsTheRestoredRectangle)
{
    mainWindow().setBounds(120, 80, 260, 270);
    Window& window = shownWindow({-8, -8, 1040, 744}, Window::SizeState::kMaximized);
    // For a maximized window only the flag is stored. The rectangle saved earlier stays, so a
    // later start restores the old place and size rather than the maximized bounds.
    mainWindow().savePlacement(window);
    EXPECT_TRUE(mainWindow().maximized());
    EXPECT_EQ(mainWindow().x(), 120);
    EXPECT_EQ(mainWindow().width(), 260);
}

TEST_F(AppWindowSettings, SavingSkipsMinimizedAndHiddenWindows)
{
    Window& minimized = shownWindow({-32000, -32000, 160, 28}, Window::SizeState::kMinimized);
    // A minimized window's rectangle is not a placement to restore, so nothing at all is written.
    mainWindow().savePlacement(minimized);
    EXPECT_FALSE(mainWindow().hasPosition());
    EXPECT_FALSE(mainWindow().hasWidth());

    Window& hidden = shownWindow({120, 80, 260, 270});
    hidden.setVisible(false);
    // A hidden window stores nothing either.
    mainWindow().savePlacement(hidden);
    EXPECT_FALSE(mainWindow().hasPosition());
}

TEST_F(AppWindowSettings, CentringAndKeepingInsideMoveOnlyWhenNeeded)
{
    Window& window = shownWindow({900, 700, 250, 250});
    // The window at 900,700 is pulled in to 774,518 with a single native move; the second call
    // finds it already inside and makes none.
    mainWindow().keepInsideVirtualScreen(window);
    EXPECT_EQ(window.x(), 774);
    EXPECT_EQ(window.y(), 518);
    ASSERT_EQ(native().moves.size(), 1u);
    mainWindow().keepInsideVirtualScreen(window);
    EXPECT_EQ(native().moves.size(), 1u);

    EXPECT_TRUE(mainWindow().isOnScreen(window));
    // centreOnWorkArea moves the window to the same 387,239 that centredOnWorkArea gives for a 250
    // by 250 window.
    mainWindow().centreOnWorkArea(window);
    EXPECT_EQ(window.x(), 387);
    EXPECT_EQ(window.y(), 239);

    Window& maximized = shownWindow({-8, -8, 1100, 800}, Window::SizeState::kMaximized);
    // A maximized window is left where the system put it, even though it reaches past the screen.
    mainWindow().keepInsideVirtualScreen(maximized);
    EXPECT_TRUE(native().moves.empty());
}

TEST_F(AppWindowSettings, WithoutAStoreEveryGetterGivesItsDefault)
{
    // With the store detached, setters have nothing to write to and every getter returns its
    // default.
    m_context->adoptStore(nullptr);
    AppWindow& window = mainWindow();
    window.setBounds(1, 2, 3, 4);
    EXPECT_FALSE(window.hasPosition());
    EXPECT_EQ(window.width(), 250);
    EXPECT_TRUE(window.keepOnTop());
    EXPECT_EQ(std::u16string(window.middleClickAction()), u"Close");
}

// --- Start-up decisions ------------------------------------------------------------------------

TEST(PelloryStartUp, OnlyXpServer2003AndVistaOnwardAreSupported)
{
    struct Case {
        s::platform::SystemVersion version;
        bool supported;
    };
    // Support depends on major, minor and the NT flag together: NT 5.1, 5.2, 6.x and 10.0 are
    // accepted, NT 5.0, 5.3 and 4.0 are not, and no version without the NT flag is accepted.
    const Case cases[] = {
        {{5, 0, true}, false},  {{5, 1, true}, true},  {{5, 2, true}, true},  {{5, 3, true}, false},
        {{6, 0, true}, true},   {{6, 1, true}, true},  {{10, 0, true}, true}, {{4, 0, true}, false},
        {{4, 10, false}, false}, {{4, 90, false}, false}, {{6, 0, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version.major << "." << c.version.minor << (c.version.isNt ? " NT" : " 9x"));
        EXPECT_EQ(CPelloryApp::isSupportedSystem(c.version), c.supported);
    }
}

TEST(PelloryStartUp, TheRunningCopyIsAnotherProcessOfTheSameFileIgnoringCase)
{
    const std::u16string self = u"C:\\Program Files\\Pellory\\Pellory.exe";
    // pickProcess compares each full path with self ignoring case, skips the entry carrying the
    // caller's own id, and returns the first id that remains, or 0 when none matches.
    const std::vector<RunningCopy::Process> snapshot = {
        {4, u"C:\\Windows\\explorer.exe"},
        {7, u"C:\\program files\\pellory\\PELLORY.EXE"},  // this start itself
        {9, u"D:\\Copy\\Pellory.exe"},                     // another copy of the file: another program
        {12, u"C:\\PROGRAM FILES\\Pellory\\pellory.exe"},
        {15, u"C:\\Program Files\\Pellory\\Pellory.exe"},
    };
    // With own id 7, both 12 and 15 match, and 12 comes first in the snapshot. With own id 12, the
    // entry with id 7 is returned instead.
    EXPECT_EQ(RunningCopy::pickProcess(snapshot, self, 7), 12u);
    EXPECT_EQ(RunningCopy::pickProcess(snapshot, self, 12), 7u);
    // The other two entries differ in path, so only the caller's own id 7 would match, and the
    // answer is 0.
    EXPECT_EQ(RunningCopy::pickProcess({snapshot[0], snapshot[1], snapshot[2]}, self, 7), 0u);
    // A path the system would not tell matches nothing, not everything.
    EXPECT_EQ(RunningCopy::pickProcess({{3, u""}, {5, u""}}, u"", 1), 0u);
}

TEST(PelloryStartUp, TheRunningMarkIsOneNamePerFileIgnoringCase)
{
    // markName must map paths that differ only in case to one name, and different paths, even one
    // a letter shorter, to different names.
    const std::u16string mark = RunningCopy::markName(u"C:\\Program Files\\Pellory\\Pellory.exe");
    // The paths pickProcess takes for the same file share the mark: a copy
    // the mark missed would never be looked for.
    EXPECT_EQ(RunningCopy::markName(u"C:\\PROGRAM FILES\\Pellory\\pellory.exe"), mark);
    EXPECT_NE(RunningCopy::markName(u"D:\\Copy\\Pellory.exe"), mark);
    EXPECT_NE(RunningCopy::markName(u"C:\\Program Files\\Pellory\\Pellory.ex"), mark);
    // A kernel object's name: the session's namespace, then no separator.
    const std::u16string_view prefix = u"Local\\";
    ASSERT_EQ(mark.compare(0, prefix.size(), prefix), 0);
    EXPECT_EQ(mark.find_first_of(u"\\/", prefix.size()), std::u16string::npos);
}

TEST(PelloryStartUp, TheFileNameOfAPathIsWhatFollowsItsLastSeparator)
{
    struct Case {
        std::u16string_view path;
        std::u16string_view fileName;
    };
    // Both separators count, even mixed in one path. A path without a separator is its own file
    // name, and a path ending in a separator gives an empty name.
    const Case cases[] = {
        {u"C:\\Program Files\\Pellory\\Pellory.exe", u"Pellory.exe"},
        {u"Z:/work/b-windows/Pellory.exe", u"Pellory.exe"},
        {u"C:\\Mixed/Folders\\pellory.EXE", u"pellory.EXE"},
        {u"Pellory.exe", u"Pellory.exe"},
        {u"C:\\Folder\\", u""},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(RunningCopy::fileNameOf(c.path)), std::u16string(c.fileName));
}

TEST(PelloryStartUp, TitlesAreMatchedByTheirBeginningIgnoringCase)
{
    // The prefix must start at the beginning and fit inside the text: a text shorter than the
    // prefix fails, and so does one that holds it further on.
    EXPECT_TRUE(RunningCopy::startsWithIgnoreCase(u"Vosk Pellory v1.10", u"vosk pellory"));
    EXPECT_TRUE(RunningCopy::startsWithIgnoreCase(u"Vosk Pellory", u"Vosk Pellory"));
    EXPECT_FALSE(RunningCopy::startsWithIgnoreCase(u"Vosk", u"Vosk Pellory"));
    EXPECT_FALSE(RunningCopy::startsWithIgnoreCase(u"About Vosk Pellory", u"Vosk Pellory"));
}

TEST(PelloryStartUp, TheContextLetsGoOfEverythingWhenReleased)
{
    Pooled<AppBase> context(AppBase::take());
    // A single argument is enough for hasParameters to report true.
    context->setCommandLine({u"-silent"});
    EXPECT_TRUE(context->hasParameters());
    const std::string_view pack = s::lang::LangResource::compiledInBytes();
    // The language pack built into the program is handed to Localizer as UTF-8 bytes, and the
    // context takes ownership of the result.
    context->adoptLocalizer(s::lang::Localizer::fromUtf8(reinterpret_cast<const uint8_t*>(pack.data()), pack.size()));
    context->localizer()->selectLanguage(u"English");
    // With a language selected, productText at kVersionOffset gives the version text.
    EXPECT_EQ(context->productText(AppBase::kVersionOffset), u"1.10");
    AppBase* same = context.get();
    context.clear();
    // The pool hands the same object out again, reset.
    Pooled<AppBase> again(AppBase::take());
    // The pool need not hand back the same object, so the reset is checked only when it does:
    // command line, localizer and settings store must all be gone.
    if (again.get() == same) {
        EXPECT_FALSE(again->hasParameters());
        EXPECT_EQ(again->localizer(), nullptr);
        EXPECT_EQ(again->settingsStore(), nullptr);
    }
}

}  // namespace
