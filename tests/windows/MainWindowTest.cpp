// The main window end to end, headless under Wine's null driver. Where the behaviour
// belongs to the process (a start, a second start, a drop from the shell, a close) the
// real Pellory.exe runs as a process of its own and is driven from here as the shell or
// the user would; where a test must watch the dialog at work, the dialog runs in this
// process on a real window thread. Every test runs with the product's registry key set
// aside, so each start is a first start, and puts the key back afterwards.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../unit/TestFolder.h"
#include "DialogWindowTest.h"
#include "PelloryProcess.h"
#include "ProductKey.h"
#include "ShellDrop.h"
#include "WindowSearch.h"
#include "app/win/AppBase.h"
#include "app/win/AppWindow.h"
#include "dialogs/pellory/ConversionTask.h"
#include "dialogs/pellory/Dialog.h"
#include "dialogs/pellory/OutputNaming.h"
#include "gui/IWindowHost.h"
#include "gui/events/EventTypes.h"
#include "gui/events/IEventListener.h"
#include "gui/win/Controls.h"
#include "gui/win/Window.h"
#include "gui/win/native/NativeView.h"
#include "image/bmp/win/Bitmap.h"
#include "image/ico/win/Icon.h"
#include "image/ico/win/IconImage.h"
#include "image/jpg/win/Jpeg.h"
#include "image/png/win/Png.h"
#include "image/win/BufferedImage.h"
#include "lang/Localizer.h"
#include "thread/Pooled.h"

namespace {

using s::app::win::AppBase;
using s::app::win::AppWindow;
using s::image::gui::dialogs::pellory::ConversionTask;
using s::image::gui::dialogs::pellory::Dialog;
using s::image::gui::dialogs::pellory::Operation;
using s::image::gui::dialogs::pellory::RunStatus;
using s::thread::Pooled;
using windows_test::acceptingPoints;
using windows_test::centreOf;
using windows_test::childOfClass;
using windows_test::childWith;
using windows_test::DialogWindowTest;
using windows_test::dropInto;
using windows_test::dropTarget;
using windows_test::gridOver;
using windows_test::iconized;
using windows_test::kProductKey;
using windows_test::kStoreKey;
using windows_test::kViewKey;
using windows_test::localDrop;
using windows_test::MainWindowOf;
using windows_test::PelloryProcess;
using windows_test::ProductKeyAside;
using windows_test::readDword;
using windows_test::readText;
using windows_test::shellDropTargetAt;
using windows_test::shownNormally;
using windows_test::textOf;
using windows_test::topWindowsOf;
using windows_test::visibleWindowTitled;
using windows_test::waitFor;
using windows_test::writeText;
namespace events = s::gui::events;
namespace fs = std::filesystem;

// A fresh store opens both strengths at this value.
constexpr int32_t kDefaultStrength = 80;

std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// --- Windows of any process ---

SIZE outerSize(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// How much of a child's width shows through all its parents.
int visibleWidth(HWND child)
{
    if (!IsWindowVisible(child))
        return 0;
    RECT shown{};
    GetWindowRect(child, &shown);
    for (HWND parent = GetParent(child); parent; parent = GetParent(parent)) {
        RECT area{};
        GetWindowRect(parent, &area);
        if (!IntersectRect(&shown, &shown, &area))
            return 0;
    }
    return shown.right - shown.left;
}

// --- Pictures of every format ---

Pooled<s::image::win::BufferedImage> makePicture(int32_t width, int32_t height)
{
    Pooled<s::image::win::BufferedImage> picture(s::image::win::BufferedImage::createImage(width, height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            picture->row(y)[x] =
                0xFF000000u | static_cast<uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 11) & 0xFF) << 8 | ((x * y) & 0xFF));
    }
    return picture;
}

void writeBmp(const fs::path& file, int32_t width = 37, int32_t height = 23)
{
    Pooled<s::image::win::BufferedImage> picture = makePicture(width, height);
    Pooled<s::image::bmp::win::Bitmap> bitmap(s::image::bmp::win::Bitmap::take());
    ASSERT_TRUE(bitmap->encodeImage(*picture, 24, true, 255, 255, 255));
    ASSERT_TRUE(bitmap->save(file.u16string()));
}

// One source of each format the window takes: two fixtures and three pictures
// written by the codecs.
void fillWithEveryFormat(const TestFolder& folder)
{
    const fs::path data(PELLORY_TESTDATA_DIR);
    folder.copyIn(data / "bmp" / "pal4rle.bmp", u"palette.bmp");
    folder.copyIn(data / "gif" / "mixed-disposal.gif", u"frames.gif");
    Pooled<s::image::win::BufferedImage> picture = makePicture(37, 23);
    Pooled<s::image::png::win::Png> png(s::image::png::win::Png::take());
    ASSERT_TRUE(png->encodeImage(*picture, false, true, 255, 255, 255));
    ASSERT_TRUE(png->save(folder.file(u"colours.png")));
    Pooled<s::image::jpg::win::Jpeg> jpeg(s::image::jpg::win::Jpeg::take());
    ASSERT_TRUE(jpeg->encodeImage(*picture, 90, 255, 255, 255));
    ASSERT_TRUE(jpeg->save(folder.file(u"photo.jpg")));
    Pooled<s::image::win::BufferedImage> square = makePicture(32, 32);
    Pooled<s::image::ico::win::IconImage> entry(s::image::ico::win::IconImage::take());
    ASSERT_TRUE(entry->encodeImage(*square, 32, true, 255, 255, 255));
    Pooled<s::image::ico::win::Icon> icon(s::image::ico::win::Icon::take());
    ASSERT_TRUE(icon->addEntry(entry.take()));
    ASSERT_TRUE(icon->save(folder.file(u"symbol.ico")));
}

std::vector<std::wstring> pathsIn(const TestFolder& folder)
{
    std::vector<std::wstring> paths;
    for (const std::u16string& name : folder.names())
        paths.push_back(wide(folder.file(name)));
    return paths;
}

// What the conversion task itself writes for these sources.
void convertWithTheTask(const std::vector<std::wstring>& paths, Operation mode, int32_t strength)
{
    ConversionTask task;
    task.setting().set(mode, strength);
    for (const std::wstring& path : paths)
        task.fileList().add(std::u16string(path.begin(), path.end()));
    task.run();
}

std::map<std::u16string, std::string> contentsOf(const TestFolder& folder)
{
    std::map<std::u16string, std::string> all;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.is_regular_file())
            all[entry.path().filename().u16string()] = readAll(entry.path());
    }
    return all;
}

class MainWindowProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GetFileAttributesW(PelloryProcess::path().c_str()), INVALID_FILE_ATTRIBUTES)
            << "Pellory.exe is built beside this program";
    }
    // Started, with its window shown and the controls a test reads found
    // (none of them when the window did not show).
    static MainWindowOf startShown(PelloryProcess& pellory) { return MainWindowOf(pellory.startAndWait()); }

    ProductKeyAside m_keyAside;
};

TEST_F(MainWindowProcess, AFirstStartOpensTheCompactViewReadyWithSharpenAndTheCloseStoresThePlace)
{
    PelloryProcess pellory;
    const MainWindowOf main = startShown(pellory);
    ASSERT_TRUE(main.complete());
    const HWND top = main.window;
    const SIZE size = outerSize(top);
    EXPECT_EQ(size.cx, 250);
    EXPECT_EQ(size.cy, 250);
    EXPECT_EQ(textOf(main.combo), L"Sharpen");
    EXPECT_EQ(textOf(main.status), L"Ready");
    EXPECT_GT(visibleWidth(main.maker), 0);
    EXPECT_EQ(textOf(top).rfind(L"Vosk Pellory v", 0), 0u) << "title " << textOf(top).c_str();

    // Moved by someone else than the window itself: the close stores where it is.
    ASSERT_TRUE(SetWindowPos(top, nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_EQ(pellory.closeAndWait(top), 0u);

    DWORD x = 0, y = 0, compact = 0;
    EXPECT_TRUE(readDword(kViewKey, L"X", x));
    EXPECT_TRUE(readDword(kViewKey, L"Y", y));
    EXPECT_EQ(x, 37u);
    EXPECT_EQ(y, 41u);
    ASSERT_TRUE(readDword(kViewKey, L"CompactView", compact));
    EXPECT_EQ(compact, 1u);
    EXPECT_EQ(readText(kViewKey, L"ConvertTo"), L"Sharpen");
    EXPECT_EQ(readText(kStoreKey + L"\\SoftwareID", L""), L"Vosk Pellory");
    EXPECT_EQ(readText(kStoreKey + L"\\MainWindow\\SoftwareID", L""), L"Vosk Pellory");
    const std::wstring version = readText(kStoreKey + L"\\Version", L"");
    EXPECT_NE(version, L"<none>");
    EXPECT_EQ(readText(kStoreKey + L"\\MainWindow\\Version", L""), version);
    EXPECT_EQ(readText(kStoreKey + L"\\Language", L""), L"English");

    // The next start opens where the last one closed.
    PelloryProcess again;
    const HWND reopened = again.startAndWait();
    ASSERT_NE(reopened, nullptr);
    RECT place{};
    GetWindowRect(reopened, &place);
    EXPECT_EQ(place.left, 37);
    EXPECT_EQ(place.top, 41);
    EXPECT_EQ(again.closeAndWait(reopened), 0u);
}

TEST_F(MainWindowProcess, ADropOfEveryFormatFromTheShellWritesWhatTheTaskWrites)
{
    TestFolder dropped, reference;
    fillWithEveryFormat(dropped);
    fillWithEveryFormat(reference);
    convertWithTheTask(pathsIn(reference), Operation::Sharpen, kDefaultStrength);
    const std::map<std::u16string, std::string> expected = contentsOf(reference);
    ASSERT_EQ(expected.size(), 10u) << ::testing::PrintToString(reference.names());

    PelloryProcess pellory;
    const MainWindowOf main = startShown(pellory);
    ASSERT_TRUE(main.complete());
    const HWND top = main.window;
    ASSERT_TRUE(dropInto(pellory.handle(), main.drop, pathsIn(dropped)));

    // Every output there and the run over: the status line is back at "Ready" only then.
    EXPECT_TRUE(waitFor([&] {
        return contentsOf(dropped).size() == expected.size() && textOf(main.status) == L"Ready";
    }));
    EXPECT_EQ(contentsOf(dropped), expected);
    EXPECT_GT(visibleWidth(main.maker), 0);
    EXPECT_EQ(pellory.closeAndWait(top), 0u);
}

TEST_F(MainWindowProcess, ClosingDuringARunEndsAfterTheCurrentFileWithNoPartialOutput)
{
    // Pictures big enough that one file takes a noticeable time to filter.
    constexpr int kFiles = 6;
    TestFolder dropped, reference;
    for (int i = 0; i < kFiles; ++i)
        writeBmp(dropped.path() / ("big" + std::to_string(i) + ".bmp"), 1400, 1400);
    writeBmp(reference.path() / "big0.bmp", 1400, 1400);
    convertWithTheTask(pathsIn(reference), Operation::Sharpen, kDefaultStrength);
    const std::string complete = readAll(reference.path() / "big0 (SH +80%).bmp");
    ASSERT_FALSE(complete.empty());

    PelloryProcess pellory;
    const MainWindowOf main = startShown(pellory);
    ASSERT_TRUE(main.complete());
    const HWND top = main.window;
    ASSERT_TRUE(dropInto(pellory.handle(), main.drop, pathsIn(dropped)));
    // The status line names the first file while it is being converted.
    ASSERT_TRUE(waitFor([&] { return textOf(main.status) == L"big0.bmp"; }));
    ASSERT_EQ(pellory.closeAndWait(top, 20000), 0u);

    int outputs = 0;
    for (const auto& [name, bytes] : contentsOf(dropped)) {
        if (name.find(u"(SH +80%)") == std::u16string::npos)
            continue;
        ++outputs;
        EXPECT_EQ(bytes.size(), complete.size()) << "a partial output";
        EXPECT_TRUE(bytes == complete);
    }
    EXPECT_GE(outputs, 1);
    EXPECT_LT(outputs, kFiles);
}

// The system's message box (dialog class "#32770") that a process shows, or null.
HWND messageBoxOf(DWORD processId)
{
    return windows_test::anyVisibleWindowOf(processId, L"#32770");
}

TEST_F(MainWindowProcess, TheOutputFolderMessageBelongsToTheWindowWhichRefusesDropsUntilItIsAcknowledged)
{
    PelloryProcess pellory;
    const MainWindowOf main = startShown(pellory);
    ASSERT_TRUE(main.complete());
    const HWND top = main.window;
    const POINT onDropBox = centreOf(main.drop);
    ASSERT_EQ(shellDropTargetAt(top, onDropBox), main.drop);

    TestFolder folder;
    writeBmp(folder.path() / "a.bmp");
    ASSERT_TRUE(dropInto(pellory.handle(), main.drop, {wide(folder.file(u"no")) + L"\\such\\a.bmp"}));
    HWND box = nullptr;
    ASSERT_TRUE(waitFor([&] { return (box = messageBoxOf(pellory.id())) != nullptr; }));
    EXPECT_EQ(GetWindow(box, GW_OWNER), top);
    EXPECT_FALSE(IsWindowEnabled(top));
    // Meanwhile a drop anywhere on the window is refused, not taken and ignored.
    EXPECT_EQ(acceptingPoints(top, gridOver(top, 8, 11)), 0);

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(box) && IsWindowEnabled(top); }, 5000));
    ASSERT_EQ(shellDropTargetAt(top, onDropBox), main.drop);
    ASSERT_TRUE(dropInto(pellory.handle(), main.drop, {wide(folder.file(u"a.bmp"))}));
    EXPECT_TRUE(waitFor([&] { return contentsOf(folder).size() == 2u; }, 10000));
    EXPECT_EQ(pellory.closeAndWait(top), 0u);
}

TEST_F(MainWindowProcess, ViewSwitchingKeepsEachViewsSize)
{
    PelloryProcess pellory;
    const MainWindowOf main = startShown(pellory);
    ASSERT_TRUE(main.complete());
    const HWND top = main.window;

    auto sizeIs = [&](LONG width, LONG height) {
        return waitFor([&] {
            const SIZE size = outerSize(top);
            return IsWindowVisible(top) && size.cx == width && size.cy == height;
        }, 5000);
    };
    main.clickViewToggle();
    EXPECT_TRUE(sizeIs(450, 300)) << outerSize(top).cx << " x " << outerSize(top).cy;
    EXPECT_EQ(textOf(main.viewToggle), L"<< Minimize");
    ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    main.clickViewToggle();
    EXPECT_TRUE(sizeIs(250, 250)) << outerSize(top).cx << " x " << outerSize(top).cy;
    EXPECT_EQ(textOf(main.viewToggle), L"Advanced Options >>");
    ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, 270, 280, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    main.clickViewToggle();
    EXPECT_TRUE(sizeIs(500, 400));
    main.clickViewToggle();
    EXPECT_TRUE(sizeIs(270, 280));
    main.clickViewToggle();  // closed in the advanced view
    EXPECT_TRUE(sizeIs(500, 400));
    ASSERT_EQ(pellory.closeAndWait(top), 0u);

    DWORD compact = 1, largeWidth = 0, smallHeight = 0;
    EXPECT_TRUE(readDword(kViewKey, L"CompactView", compact));
    EXPECT_EQ(compact, 0u);
    EXPECT_TRUE(readDword(kViewKey, L"LargeWidth", largeWidth));
    EXPECT_EQ(largeWidth, 500u);
    EXPECT_TRUE(readDword(kViewKey, L"SmallHeight", smallHeight));
    EXPECT_EQ(smallHeight, 280u);

    // The next start opens the advanced view at its size.
    PelloryProcess again;
    const HWND reopened = again.startAndWait();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(outerSize(reopened).cx, 500);
    EXPECT_EQ(outerSize(reopened).cy, 400);
    EXPECT_NE(childWith(reopened, L"Button", L"<< Minimize"), nullptr);
    EXPECT_EQ(again.closeAndWait(reopened), 0u);
}

TEST_F(MainWindowProcess, ASecondStartWakesTheFirstAndOpensNoWindow)
{
    PelloryProcess first;
    const HWND top = first.startAndWait();
    ASSERT_NE(top, nullptr);
    ShowWindow(top, SW_MINIMIZE);
    ASSERT_TRUE(waitFor([&] { return IsIconic(top) != FALSE; }));

    PelloryProcess second;
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.waitForExit(15000), 0u);
    EXPECT_TRUE(waitFor([&] { return !IsIconic(top) && IsWindowVisible(top); }, 5000));
    EXPECT_EQ(topWindowsOf(first.id()).size(), 1u);
    EXPECT_TRUE(topWindowsOf(second.id()).empty());
    EXPECT_EQ(first.waitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(first.closeAndWait(top), 0u);
}

// --- Behaviours set through the View menu, the About window ---

constexpr UINT kNotificationIconMessage = WM_USER + 2;
const std::wstring kAboutViewKey = kStoreKey + L"\\AboutWindow\\View";

// What the pop-up sends when an item is chosen (the menu bar's owner gets it).
void choose(HWND top, int command)
{
    PostMessageW(childOfClass(top, L"s_gui_win_native_MenuBar"), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

bool isTopmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool isChecked(HWND checkBox)
{
    DWORD_PTR state = 0;
    SendMessageTimeoutW(checkBox, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return state == BST_CHECKED;
}

void click(HWND button)
{
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

TEST_F(MainWindowProcess, KeepOnTopFromTheMenuAndFromTheCheckBoxAreKeptApart)
{
    PelloryProcess pellory;
    const HWND top = pellory.startAndWait();
    ASSERT_NE(top, nullptr);
    const HWND box = childWith(top, L"Button", L"Keep on Top");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(isTopmost(top));

    // The box alone: the menu item stays ticked...
    click(box);
    EXPECT_TRUE(waitFor([&] { return !isTopmost(top); }, 5000));
    EXPECT_FALSE(isChecked(box));
    // ...so choosing it clears the tick: still not on top.
    choose(top, 100);
    Sleep(300);
    EXPECT_FALSE(isTopmost(top));
    EXPECT_FALSE(isChecked(box));
    // Chosen again: on top, and the box follows.
    choose(top, 100);
    EXPECT_TRUE(waitFor([&] { return isTopmost(top); }, 5000));
    EXPECT_TRUE(waitFor([&] { return isChecked(box); }, 5000));
    choose(top, 100);
    EXPECT_TRUE(waitFor([&] { return !isTopmost(top) && !isChecked(box); }, 5000));
    ASSERT_EQ(pellory.closeAndWait(top), 0u);
    DWORD onTop = 1;
    EXPECT_TRUE(readDword(kViewKey, L"KeepOnTop", onTop));
    EXPECT_EQ(onTop, 0u);

    // The next start is not on top.
    PelloryProcess again;
    const HWND reopened = again.startAndWait();
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(isTopmost(reopened));
    EXPECT_EQ(again.closeAndWait(reopened), 0u);
}

TEST_F(MainWindowProcess, CloseByWheelClickToggledTwiceAndRightClickTransformOff)
{
    PelloryProcess pellory;
    const MainWindowOf main = startShown(pellory);
    ASSERT_TRUE(main.complete());
    const HWND top = main.window;

    // Right-Click Transform off: a right click changes nothing, the button still switches.
    choose(top, 110);
    EXPECT_TRUE(waitFor([&] {
        DWORD value = 1;
        return readDword(kViewKey, L"RightClickTransform", value) && value == 0;
    }, 5000));
    PostMessageW(top, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
    Sleep(300);
    EXPECT_EQ(outerSize(top).cx, 250);
    main.clickViewToggle();
    EXPECT_TRUE(waitFor([&] { return outerSize(top).cx == 450; }, 5000));

    // First choice: the middle click does nothing.
    choose(top, 125);
    EXPECT_TRUE(waitFor([&] { return readText(kViewKey, L"OnMClick") == L"DoNothing"; }, 5000));
    PostMessageW(top, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 40));
    Sleep(300);
    EXPECT_EQ(pellory.waitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(IsWindowVisible(top));
    // Second choice: it closes the window again, from the title bar too.
    choose(top, 125);
    EXPECT_TRUE(waitFor([&] { return readText(kViewKey, L"OnMClick") == L"Close"; }, 5000));
    PostMessageW(top, WM_NCMBUTTONDOWN, HTCAPTION, 0);
    EXPECT_EQ(pellory.waitForExit(10000), 0u);
}

TEST_F(MainWindowProcess, MagyarFromTheLanguageMenuSwitchesTheWindowAndOpensTheNextStart)
{
    Pooled<s::lang::Localizer> pack(s::lang::Localizer::loadLocalizer());
    ASSERT_TRUE(pack);
    const int32_t hungarian = pack->indexOf(pack->findLanguage(u"Hungarian"));
    ASSERT_GE(hungarian, 0);
    ASSERT_TRUE(pack->selectLanguage(u"Hungarian"));
    const std::wstring title = wide(std::u16string(pack->text(500000)) + u" v" + pack->text(500010));
    const std::wstring keepOnTop = wide(pack->text(1000000));
    ASSERT_NE(keepOnTop, L"Keep on Top");

    PelloryProcess pellory;
    const HWND top = pellory.startAndWait();
    ASSERT_NE(top, nullptr);
    choose(top, hungarian + 2);
    EXPECT_TRUE(waitFor([&] { return childWith(top, L"Button", keepOnTop) != nullptr; }, 5000));
    EXPECT_EQ(textOf(top), title);
    EXPECT_EQ(readText(kStoreKey + L"\\Language", L""), L"Hungarian");
    ASSERT_EQ(pellory.closeAndWait(top), 0u);

    PelloryProcess again;
    const HWND reopened = again.startAndWait();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(textOf(reopened), title);
    EXPECT_NE(childWith(reopened, L"Button", keepOnTop), nullptr);
    EXPECT_EQ(again.closeAndWait(reopened), 0u);
}

TEST_F(MainWindowProcess, IconizedByTheMiddleClickAndBackByTheIconOrASecondStart)
{
    ASSERT_EQ(writeText(kViewKey, L"OnMClick", L"Iconize"), ERROR_SUCCESS);

    PelloryProcess pellory;
    const HWND top = pellory.startAndWait();
    ASSERT_NE(top, nullptr);
    PostMessageW(top, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 40));
    ASSERT_TRUE(waitFor([&] { return iconized(top); }, 5000));
    EXPECT_EQ(pellory.waitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
    if (!IsWindowVisible(top)) {
        // In the notification area: a left click on the icon brings it back.
        PostMessageW(top, kNotificationIconMessage, 1, WM_LBUTTONDOWN);
        EXPECT_TRUE(waitFor([&] { return shownNormally(top); }, 5000));
    } else {
        // No notification area here: the window waits minimized on the task bar.
        std::printf("no notification area: the window stayed minimized\n");
        ShowWindow(top, SW_RESTORE);
        EXPECT_TRUE(waitFor([&] { return shownNormally(top); }, 5000));
    }

    PostMessageW(top, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 40));
    ASSERT_TRUE(waitFor([&] { return iconized(top); }, 5000));
    PelloryProcess second;
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.waitForExit(15000), 0u);
    EXPECT_TRUE(waitFor([&] { return shownNormally(top); }, 5000));

    // Windows ending the session closes the window and keeps its settings.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(top, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    EXPECT_EQ(pellory.waitForExit(10000), 0u);
    DWORD width = 0;
    EXPECT_TRUE(readDword(kViewKey, L"Width", width));
    EXPECT_EQ(width, 250u);
}

TEST_F(MainWindowProcess, TheAboutWindowIsModalKeepsItsPlaceAndIsAlwaysSizedToItsContents)
{
    PelloryProcess pellory;
    const MainWindowOf main = startShown(pellory);
    ASSERT_TRUE(main.complete());
    const HWND top = main.window;
    auto openAbout = [&] {
        choose(top, 10000);
        HWND about = nullptr;
        waitFor([&] { return (about = visibleWindowTitled(pellory.id(), L"Version Information")) != nullptr; });
        return about;
    };
    auto closedAgain = [&](HWND about) {
        return waitFor([&] { return !IsWindow(about) && IsWindowEnabled(top); }, 5000);
    };

    HWND about = openAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(waitFor([&] { return !IsWindowEnabled(top); }, 5000));
    // Owned by the main window, so that window cannot be raised over it.
    EXPECT_EQ(GetWindow(about, GW_OWNER), top);
    // A drop anywhere on the main window is refused, not taken and ignored.
    EXPECT_EQ(acceptingPoints(top, gridOver(top, 8, 11)), 0);
    const SIZE needed = outerSize(about);
    EXPECT_GT(needed.cx, 300);
    EXPECT_GT(needed.cy, 200);
    EXPECT_FALSE(GetWindowLongPtrW(about, GWL_STYLE) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_NE(childWith(about, L"Static", L"Vosk Pellory"), nullptr);

    // Meanwhile the main window takes neither clicks nor drops.
    TestFolder folder;
    writeBmp(folder.path() / "a.bmp");
    ASSERT_TRUE(dropInto(pellory.handle(), main.drop, {wide(folder.file(u"a.bmp"))}));
    Sleep(1000);
    EXPECT_EQ(contentsOf(folder).size(), 1u);
    EXPECT_FALSE(IsWindowEnabled(top));  // the system gives it no mouse input

    // Moved, then closed by the small cross.
    ASSERT_TRUE(SetWindowPos(about, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    const HWND cross = childWith(about, L"Button", L"#X");
    ASSERT_NE(cross, nullptr);
    click(cross);
    ASSERT_TRUE(closedAgain(about));
    DWORD x = 0, y = 0;
    EXPECT_TRUE(readDword(kAboutViewKey, L"X", x));
    EXPECT_TRUE(readDword(kAboutViewKey, L"Y", y));
    EXPECT_EQ(x, 100u);
    EXPECT_EQ(y, 120u);

    // Whatever size is stored, it opens where it was left at the size its contents need.
    const DWORD silly = 999;
    RegSetKeyValueW(HKEY_CURRENT_USER, kAboutViewKey.c_str(), L"Width", REG_DWORD, &silly, sizeof silly);
    RegSetKeyValueW(HKEY_CURRENT_USER, kAboutViewKey.c_str(), L"Height", REG_DWORD, &silly, sizeof silly);
    about = openAbout();
    ASSERT_NE(about, nullptr);
    RECT placed{};
    GetWindowRect(about, &placed);
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.top, 120);
    EXPECT_EQ(outerSize(about).cx, needed.cx);
    EXPECT_EQ(outerSize(about).cy, needed.cy);
    // A middle click closes it, as the Close button does.
    PostMessageW(about, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10));
    ASSERT_TRUE(closedAgain(about));
    about = openAbout();
    ASSERT_NE(about, nullptr);
    const HWND closeButton = childWith(about, L"Button", L"Close");
    ASSERT_NE(closeButton, nullptr);
    click(closeButton);
    ASSERT_TRUE(closedAgain(about));

    // The main window works again.
    ASSERT_EQ(shellDropTargetAt(top, centreOf(main.drop)), main.drop);
    ASSERT_TRUE(dropInto(pellory.handle(), main.drop, {wide(folder.file(u"a.bmp"))}));
    EXPECT_TRUE(waitFor([&] { return contentsOf(folder).size() == 2u; }, 10000));
    EXPECT_EQ(pellory.closeAndWait(top), 0u);
}

// --- The main dialog in this process, on a real window thread ---

// Watches the status events after the dialog: at the first file it drops
// more files on the box (a drop during the run) and notes whether the
// maker's name has made way for the progress bar.
class RunWatcher : public events::IEventListener {
public:
    RunWatcher(Dialog& dialog, HWND dropBox, std::vector<std::wstring> lateDrop)
        : m_dialog(dialog), m_dropBox(dropBox), m_lateDrop(std::move(lateDrop))
    {
    }
    void onEvent(s::base::IObject*, int32_t) override
    {
        // A run's events are its start, an update per file, and its end.
        if (++m_events != kFirstUpdate)
            return;
        makerWidthDuringTheRun = visibleWidth(handleOf(m_dialog.testAccess().makerLabel()));
        progressWidthDuringTheRun = visibleWidth(handleOf(m_dialog.testAccess().progressBar()));
        if (!m_lateDrop.empty())
            SendMessageW(m_dropBox, WM_DROPFILES, reinterpret_cast<WPARAM>(localDrop(m_lateDrop)), 0);
    }
    static HWND handleOf(const s::gui::IComponent* component);

    int makerWidthDuringTheRun = -1;
    int progressWidthDuringTheRun = -1;

private:
    Dialog& m_dialog;
    HWND m_dropBox;
    std::vector<std::wstring> m_lateDrop;
    static constexpr int kFirstUpdate = 2;
    int m_events = 0;
};

class MainDialogWindow : public DialogWindowTest {
protected:
    void SetUp() override
    {
        m_context.hold(AppBase::take());
        m_context->initialise();
        ASSERT_NO_FATAL_FAILURE(startDialog([this](std::u16string_view, std::u16string_view text) {
            std::lock_guard<std::mutex> lock(m_messagesLock);
            m_messages.emplace_back(text);
        }));
        m_drop = dropTarget(m_top);
        ASSERT_NE(m_drop, nullptr);
    }

    void drop(const std::vector<std::wstring>& paths)
    {
        SendMessageW(m_drop, WM_DROPFILES, reinterpret_cast<WPARAM>(localDrop(paths)), 0);
    }
    bool busy()
    {
        return onWindowThread<bool>([&] { return m_dialog->isBusy(); });
    }
    std::vector<std::u16string> messages()
    {
        std::lock_guard<std::mutex> lock(m_messagesLock);
        return m_messages;
    }

    ProductKeyAside m_keyAside;
    HWND m_drop = nullptr;
    std::mutex m_messagesLock;
    std::vector<std::u16string> m_messages;
};

HWND RunWatcher::handleOf(const s::gui::IComponent* component)
{
    const auto* view =
        component ? dynamic_cast<const s::gui::win::native::NativeView*>(component->nativeView()) : nullptr;
    return view ? view->handle() : nullptr;
}

TEST_F(MainDialogWindow, TheMakersNameMakesWayDuringARunAndADropMeanwhileChangesNothing)
{
    TestFolder folder;
    writeBmp(folder.path() / "a.bmp", 300, 300);
    writeBmp(folder.path() / "b.bmp", 300, 300);
    writeBmp(folder.path() / "late.bmp");
    RunWatcher watcher(*m_dialog, m_drop, {wide(folder.file(u"late.bmp"))});
    m_host.runOnWindowThread([&] { m_dialog->testAccess().window()->addListener(events::kWindowUserEvent, &watcher); });
    // Not heard after this test, whichever way it ends.
    struct StopWatching {
        s::gui::IWindowHost& host;
        s::gui::win::Window& window;
        RunWatcher& watcher;
        ~StopWatching()
        {
            host.runOnWindowThread([&] { window.removeListener(events::kWindowUserEvent, &watcher); });
        }
    } stopWatching{m_host, *m_dialog->testAccess().window(), watcher};
    const HWND maker = RunWatcher::handleOf(m_dialog->testAccess().makerLabel());
    EXPECT_GT(visibleWidth(maker), 0);

    drop({wide(folder.file(u"a.bmp")), wide(folder.file(u"b.bmp"))});
    ASSERT_TRUE(waitFor([&] { return !busy(); }));
    EXPECT_EQ(watcher.makerWidthDuringTheRun, 0);
    EXPECT_GT(watcher.progressWidthDuringTheRun, 0);
    EXPECT_GT(visibleWidth(maker), 0);
    EXPECT_EQ(visibleWidth(RunWatcher::handleOf(m_dialog->testAccess().progressBar())), 0);
    EXPECT_EQ(folder.names(), (std::vector<std::u16string>{u"a (SH +80%).bmp", u"a.bmp", u"b (SH +80%).bmp",
                                                           u"b.bmp", u"late.bmp"}));
    EXPECT_TRUE(messages().empty());
}

// A folder on read-only media passes an access test under Windows; the check
// must still find that nothing can be written there and say so, instead of
// letting every output fail and ending with "Done!". The folder is a
// read-only mount made by tests/tools/read-only-mount-test.sh, which runs
// this case with the mount's path in PELLORY_READ_ONLY_FOLDER.
TEST_F(MainDialogWindow, AFolderOnReadOnlyMediaShowsTheMessage)
{
    const char* mounted = std::getenv("PELLORY_READ_ONLY_FOLDER");
    if (mounted == nullptr || *mounted == 0)
        GTEST_SKIP() << "no read-only mount given (tests/tools/read-only-mount-test.sh runs this case)";
    const std::u16string folder(mounted, mounted + std::strlen(mounted));
    drop({wide(folder + u"\\a.bmp")});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], std::u16string(s::image::gui::dialogs::pellory::kOutputFolderMessage) + u"\r\n\"" +
                                 folder + u"\"");
    EXPECT_FALSE(busy());
}

// The folder check looks at the first file only: a later file on read-only
// media fails on its own, and the run must not end with a plain "Done!".
TEST_F(MainDialogWindow, ARunWithAFileOnReadOnlyMediaEndsSayingHowManyAndWhere)
{
    const char* mounted = std::getenv("PELLORY_READ_ONLY_FOLDER");
    if (mounted == nullptr || *mounted == 0)
        GTEST_SKIP() << "no read-only mount given (tests/tools/read-only-mount-test.sh runs this case)";
    const std::u16string readOnly(mounted, mounted + std::strlen(mounted));
    TestFolder folder;
    writeBmp(folder.path() / "a.bmp");
    const HWND status = RunWatcher::handleOf(m_dialog->testAccess().statusLabel());
    drop({wide(folder.file(u"a.bmp")), wide(readOnly + u"\\a.bmp")});
    ASSERT_TRUE(waitFor([&] { return !busy(); }));
    EXPECT_TRUE(messages().empty());
    // Wide enough for the whole message (a narrower window shortens it).
    ASSERT_TRUE(SetWindowPos(m_top, nullptr, 0, 0, 1000, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(textOf(status), L"Done! Files that could not be written: 1 (" + wide(readOnly) + L")");
    EXPECT_EQ(folder.names(), (std::vector<std::u16string>{u"a (SH +80%).bmp", u"a.bmp"}));

    // A run whose outputs are all written ends as before.
    drop({wide(folder.file(u"a.bmp"))});
    ASSERT_TRUE(waitFor([&] { return !busy(); }));
    EXPECT_EQ(textOf(status), L"Ready");
}

// The status line shows a long file name whole whenever the window is wide
// enough, else with its middle cut out to what the label's own font fits.
TEST_F(MainDialogWindow, TheStatusLineShortensALongFileNameInTheMiddleOnlyWhenItMustFit)
{
    const HWND status = RunWatcher::handleOf(m_dialog->testAccess().statusLabel());
    const std::u16string name = u"a holiday picture with a rather long name, taken on the beach at dusk.png";
    m_dialog->sendStatus(RunStatus::started());
    m_dialog->sendStatus(RunStatus::update(3, 0, name));
    struct Case {
        int width;
        bool whole;
    } cases[] = {{1000, true}, {250, false}, {1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The size message is handled, and the window laid out, before this returns.
        ASSERT_TRUE(SetWindowPos(m_top, nullptr, 0, 0, c.width, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        const std::wstring shown = textOf(status);
        if (c.whole) {
            EXPECT_EQ(shown, wide(name));
            continue;
        }
        ASSERT_NE(shown.find(L"..."), std::wstring::npos) << shown.c_str();
        EXPECT_EQ(shown.rfind(L"a holiday", 0), 0u) << shown.c_str();
        EXPECT_EQ(shown.substr(shown.size() - 8), L"dusk.png");
        // Drawn in the label's font, the shortened text fits the label.
        RECT client{};
        ASSERT_TRUE(GetClientRect(status, &client));
        const HDC dc = GetDC(status);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(status, dc);
        EXPECT_LE(extent.cx, client.right);
    }
    m_dialog->sendStatus(RunStatus::ended());
    EXPECT_EQ(textOf(status), L"Ready");
}

TEST_F(MainDialogWindow, AnUnusableOutputFolderShowsTheMessageAndQueuesNothing)
{
    TestFolder folder;
    writeBmp(folder.path() / "b.bmp");
    const std::u16string nowhere = folder.file(u"no") + u"\\such";
    drop({wide(nowhere + u"\\a.bmp"), wide(folder.file(u"b.bmp"))});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], std::u16string(s::image::gui::dialogs::pellory::kOutputFolderMessage) + u"\r\n\"" +
                                 nowhere + u"\"");
    EXPECT_FALSE(busy());

    // The next usable drop converts only its own file.
    writeBmp(folder.path() / "c.bmp");
    drop({wide(folder.file(u"c.bmp"))});
    ASSERT_TRUE(waitFor([&] { return !busy(); }));
    EXPECT_EQ(folder.names(), (std::vector<std::u16string>{u"b.bmp", u"c (SH +80%).bmp", u"c.bmp"}));
    EXPECT_EQ(messages().size(), 1u);
}

}  // namespace
