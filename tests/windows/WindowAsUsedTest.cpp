// The main window tried from outside, as a person uses it: the mouse over the
// status bar, a choice of operation and strength followed by a drop, a change
// of language. Everything is done with the messages the system would send to
// the real windows, and read back from those windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../unit/TestFolder.h"
#include "DialogWindowTest.h"
#include "DibPicture.h"
#include "PelloryProcess.h"
#include "ProductKey.h"
#include "ShellDrop.h"
#include "WindowSearch.h"
#include "app/win/AppBase.h"
#include "dialogs/pellory/ConversionTask.h"
#include "dialogs/pellory/Dialog.h"
#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "gui/win/GroupBox.h"
#include "gui/win/MenuEx.h"
#include "gui/win/PopupMenu.h"
#include "gui/win/native/NativeView.h"
#include "lang/LangPack.h"
#include "lang/Localizer.h"
#include "platform/WebPage.h"
#include "thread/Pooled.h"
#include "xml/MappedData.h"

namespace {

using s::app::win::AppBase;
using s::image::gui::dialogs::pellory::ConversionTask;
using s::image::gui::dialogs::pellory::Dialog;
using s::image::gui::dialogs::pellory::Operation;
using s::thread::Pooled;
using windows_test::childOfClass;
using windows_test::classOf;
using windows_test::descendantsOf;
using windows_test::DialogWindowTest;
using windows_test::DibPicture;
using windows_test::dropInto;
using windows_test::handleOf;
using windows_test::kStoreKey;
using windows_test::MainWindowOf;
using windows_test::MenuBarDialogTest;
using windows_test::openPopup;
using windows_test::PelloryProcess;
using windows_test::ProductKeyAside;
using windows_test::readDword;
using windows_test::textOf;
using windows_test::waitFor;
using windows_test::wide;
namespace fs = std::filesystem;

SIZE clientSize(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

// --- The status bar under the mouse ---

// The pages the dialog asked the shell to open, instead of a browser.
std::mutex g_pagesLock;
std::vector<std::u16string> g_pages;

bool recordPage(const char16_t* address)
{
    std::lock_guard<std::mutex> lock(g_pagesLock);
    g_pages.emplace_back(address);
    return true;
}

class StatusBarUnderTheMouse : public DialogWindowTest {
protected:
    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> lock(g_pagesLock);
            g_pages.clear();
        }
        m_previousOpener = s::platform::setWebPageOpener(&recordPage);
        m_context.hold(AppBase::take());
        m_context->initialise();
        ASSERT_NO_FATAL_FAILURE(startDialog([](std::u16string_view, std::u16string_view) {}));
        m_maker = handleOf(m_dialog->testAccess().makerLabel());
        ASSERT_NE(m_maker, nullptr);
    }
    void TearDown() override
    {
        DialogWindowTest::TearDown();
        s::platform::setWebPageOpener(m_previousOpener);
    }

    static std::vector<std::u16string> pages()
    {
        std::lock_guard<std::mutex> lock(g_pagesLock);
        return g_pages;
    }
    // Pixels of the maker's name drawn in a blue tone, as the label paints
    // itself now.
    int bluePixels() const
    {
        const SIZE size = clientSize(m_maker);
        DibPicture picture(size.cx, size.cy, RGB(255, 255, 255));
        SendMessageW(m_maker, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc()), PRF_CLIENT | PRF_ERASEBKGND);
        int blue = 0;
        for (int32_t y = 0; y < size.cy; ++y) {
            for (int32_t x = 0; x < size.cx; ++x) {
                const COLORREF pixel = picture.at(x, y);
                blue += GetBValue(pixel) > GetRValue(pixel) + 80 && GetBValue(pixel) > GetGValue(pixel) + 80;
            }
        }
        return blue;
    }
    LPARAM inside() const
    {
        const SIZE size = clientSize(m_maker);
        return MAKELPARAM(size.cx / 2, size.cy / 2);
    }
    LPARAM outside() const
    {
        const SIZE size = clientSize(m_maker);
        return MAKELPARAM(size.cx + 30, size.cy / 2);
    }
    // The pointer on the label, as the system moves it there.
    void pointAtTheName() const
    {
        POINT centre{clientSize(m_maker).cx / 2, clientSize(m_maker).cy / 2};
        ClientToScreen(m_maker, &centre);
        SetCursorPos(centre.x, centre.y);
        SendMessageW(m_maker, WM_MOUSEMOVE, 0, inside());
    }

    ProductKeyAside m_keyAside;
    s::platform::WebPageOpener m_previousOpener = nullptr;
    HWND m_maker = nullptr;
};

TEST_F(StatusBarUnderTheMouse, TheMakersNameTurnsBlueUnderTheMouseAndBackWhenItLeaves)
{
    ASSERT_GT(clientSize(m_maker).cx, 0);
    EXPECT_EQ(bluePixels(), 0);
    pointAtTheName();
    EXPECT_GT(bluePixels(), 0);
    // Blue is (0, 0, 238) exactly where the strokes are solid.
    EXPECT_EQ(m_dialog->testAccess().makerLabel()->hoverColour(), s::gui::drawer::colour::rgb(0, 0, 238));

    SetCursorPos(0, 0);
    SendMessageW(m_maker, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(bluePixels(), 0);
    EXPECT_TRUE(pages().empty());
}

TEST_F(StatusBarUnderTheMouse, TheMakersPageOpensOnAPressAndAReleaseOverTheName)
{
    pointAtTheName();
    // A press alone opens nothing.
    SendMessageW(m_maker, WM_LBUTTONDOWN, MK_LBUTTON, inside());
    EXPECT_TRUE(pages().empty());
    // Dragged off before the release: still nothing.
    SendMessageW(m_maker, WM_MOUSEMOVE, MK_LBUTTON, outside());
    EXPECT_EQ(bluePixels(), 0) << "off the name, a release would not click";
    SendMessageW(m_maker, WM_LBUTTONUP, 0, outside());
    EXPECT_TRUE(pages().empty());

    // Pressed and released over it: the page, once.
    pointAtTheName();
    SendMessageW(m_maker, WM_LBUTTONDOWN, MK_LBUTTON, inside());
    SendMessageW(m_maker, WM_LBUTTONUP, 0, inside());
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0], std::u16string(m_context->localizer()->text(101000)));
}

TEST_F(StatusBarUnderTheMouse, TheStatusTextsAndTheMakersNameUseTheEightPointSmallFont)
{
    const HWND status = handleOf(m_dialog->testAccess().statusLabel());
    ASSERT_NE(status, nullptr);
    // The status section holds the two status texts.
    std::vector<HWND> labels = windows_test::descendantsOf(GetParent(status));
    ASSERT_EQ(labels.size(), 2u);
    labels.push_back(m_maker);

    HDC screen = GetDC(nullptr);
    const LONG eightPoints = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    for (HWND label : labels) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << "the system font is not the small font";
        LOGFONTW face{};
        ASSERT_EQ(GetObjectW(font, sizeof face, &face), static_cast<int>(sizeof face));
        EXPECT_EQ(face.lfHeight, eightPoints) << windows_test::textOf(label).c_str();
        EXPECT_EQ(face.lfWeight, FW_NORMAL);
        EXPECT_FALSE(face.lfUnderline);
    }
}

// --- A choice of operation and strength, then a drop, in Pellory.exe ---

const std::wstring kSharpenKey = kStoreKey + L"\\MainWindow\\ConvertTo\\Sharpen";
const std::wstring kBlurKey = kStoreKey + L"\\MainWindow\\ConvertTo\\Blur";

// The controls of a class that show on the screen: visible, with room, and
// not cut away by a collapsed box around them.
std::vector<HWND> shownOfClass(HWND top, const wchar_t* className)
{
    std::vector<HWND> shown;
    for (HWND child : descendantsOf(top)) {
        if (_wcsicmp(classOf(child).c_str(), className) != 0 || !IsWindowVisible(child))
            continue;
        RECT area{};
        GetWindowRect(child, &area);
        for (HWND parent = GetParent(child); parent && !IsRectEmpty(&area); parent = GetParent(parent)) {
            RECT around{};
            GetWindowRect(parent, &around);
            IntersectRect(&area, &area, &around);
        }
        if (!IsRectEmpty(&area))
            shown.push_back(child);
    }
    return shown;
}

LRESULT sendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &answer);
    return static_cast<LRESULT>(answer);
}

// Chosen in the list as the user chooses: the selection, then the
// notification the combo box sends its parent.
void chooseInCombo(HWND combo, int item)
{
    sendTo(combo, CB_SETCURSEL, static_cast<WPARAM>(item));
    sendTo(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
           reinterpret_cast<LPARAM>(combo));
}

// Typed over the field's whole text, key by key.
void typeInto(HWND field, const std::wstring& text)
{
    sendTo(field, EM_SETSEL, 0, -1);
    for (wchar_t c : text)
        sendTo(field, WM_CHAR, c, 1);
}

std::map<std::u16string, std::string> contentsOf(const TestFolder& folder)
{
    std::map<std::u16string, std::string> all;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        all[entry.path().filename().u16string()] = readAll(entry.path());
    return all;
}

class StrengthThroughTheWindow : public ::testing::Test {
protected:
    ProductKeyAside m_keyAside;
};

TEST_F(StrengthThroughTheWindow, BlurWithASliderMoveAndATypedStrengthConvertsStoresAndOpensAgain)
{
    // Sharpen's strength from an earlier day, which the Blur choice must leave alone.
    HKEY sharpen = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSharpenKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sharpen,
                              nullptr),
              ERROR_SUCCESS);
    const DWORD earlier = 33;
    RegSetValueExW(sharpen, L"Strength", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&earlier), sizeof earlier);
    RegCloseKey(sharpen);

    PelloryProcess pellory;
    const MainWindowOf main(pellory.startAndWait());
    ASSERT_TRUE(main.complete());
    main.clickViewToggle();  // the strength panel shows in the advanced view
    ASSERT_TRUE(waitFor([&] { return shownOfClass(main.window, TRACKBAR_CLASSW).size() == 1; }));
    const HWND sharpenField = shownOfClass(main.window, L"Edit").at(0);
    EXPECT_EQ(textOf(sharpenField), L"33");

    chooseInCombo(main.combo, 1);
    EXPECT_EQ(textOf(main.combo), L"Blur");
    ASSERT_TRUE(waitFor([&] {
        const std::vector<HWND> fields = shownOfClass(main.window, L"Edit");
        return fields.size() == 1 && fields[0] != sharpenField;
    }));
    const HWND slider = shownOfClass(main.window, TRACKBAR_CLASSW).at(0);
    const HWND field = shownOfClass(main.window, L"Edit").at(0);
    EXPECT_EQ(textOf(field), L"80");

    // Two steps left with the keyboard: the field follows the slider.
    sendTo(slider, WM_KEYDOWN, VK_LEFT);
    sendTo(slider, WM_KEYDOWN, VK_LEFT);
    const int moved = static_cast<int>(sendTo(slider, TBM_GETPOS));
    EXPECT_LT(moved, 80);
    EXPECT_EQ(textOf(field), std::to_wstring(moved));
    // A typed strength: the slider follows the field.
    typeInto(field, L"45");
    EXPECT_EQ(textOf(field), L"45");
    EXPECT_EQ(sendTo(slider, TBM_GETPOS), 45);

    TestFolder dropped, reference;
    const fs::path source = fs::path(PELLORY_TESTDATA_DIR) / "bmp" / "pal4rle.bmp";
    dropped.copyIn(source, u"a.bmp");
    reference.copyIn(source, u"a.bmp");
    ConversionTask task;
    task.setting().set(Operation::Blur, 45);
    task.fileList().add(reference.file(u"a.bmp"));
    task.run();
    ASSERT_EQ(reference.names(), (std::vector<std::u16string>{u"a (BL +45%).bmp", u"a.bmp"}));

    ASSERT_TRUE(dropInto(pellory.handle(), main.drop, {wide(dropped.file(u"a.bmp"))}));
    // The output under its final name and the run over (the line showed the file name meanwhile).
    EXPECT_TRUE(waitFor([&] { return fs::exists(dropped.path() / u"a (BL +45%).bmp") && textOf(main.status) == L"Ready"; }));
    EXPECT_EQ(dropped.names(), reference.names());
    EXPECT_TRUE(contentsOf(dropped) == contentsOf(reference)) << "the window's output differs from the task's";
    DWORD blur = 0, sharpenNow = 0;
    EXPECT_TRUE(readDword(kBlurKey, L"Strength", blur));
    EXPECT_EQ(blur, 45u);
    EXPECT_TRUE(readDword(kSharpenKey, L"Strength", sharpenNow));
    EXPECT_EQ(sharpenNow, 33u);
    ASSERT_EQ(pellory.closeAndWait(main.window), 0u);

    // The next start shows the Blur page at the strength typed.
    PelloryProcess again;
    const HWND reopened = again.startAndWait();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(textOf(childOfClass(reopened, L"ComboBox")), L"Blur");
    ASSERT_TRUE(waitFor([&] { return shownOfClass(reopened, L"Edit").size() == 1; }));
    EXPECT_EQ(textOf(shownOfClass(reopened, L"Edit").at(0)), L"45");
    EXPECT_EQ(sendTo(shownOfClass(reopened, TRACKBAR_CLASSW).at(0), TBM_GETPOS), 45);
    EXPECT_EQ(again.closeAndWait(reopened), 0u);
}

// --- Magyar from the menu, read back from every window ---

class LanguageThroughTheWindow : public MenuBarDialogTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuBarDialogTest::SetUp());
        // The pack itself, apart from the window's, says what Hungarian reads.
        m_pack.hold(s::lang::Localizer::loadLocalizer());
        ASSERT_TRUE(m_pack && m_pack->selectLanguage(u"Hungarian"));
    }

    std::wstring hungarian(int32_t textId) const { return wide(m_pack->text(textId)); }

    // The lines of an entry's pop-up as the system shows them: opened by a
    // press on the entry, read, closed with Escape.
    std::vector<std::wstring> popupLines(int32_t entry)
    {
        const s::gui::win::MenuEx::Rect r =
            onWindowThread<s::gui::win::MenuEx::Rect>([&] { return m_dialog->testAccess().menuBar()->entryRect(entry); });
        SetCursorPos(0, 0);
        PostMessageW(m_bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.x + r.width / 2, r.y + r.height / 2));
        HWND popup = nullptr;
        if (!waitFor([&] { return (popup = openPopup()) != nullptr; }))
            return {};
        std::vector<std::wstring> lines;
        const auto menu = reinterpret_cast<HMENU>(sendTo(popup, MN_GETHMENU));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t line[256] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), line, 256, MF_BYPOSITION);
            lines.push_back(line);
        }
        PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        waitFor([] { return openPopup() == nullptr; });
        // A press just after a pop-up closed would not open the next one.
        Sleep(static_cast<DWORD>(s::gui::win::MenuEx::kReopenGuardMs) + 100);
        return lines;
    }

    Pooled<s::lang::Localizer> m_pack;
};

TEST_F(LanguageThroughTheWindow, AfterMagyarFromTheMenuEveryVisibleTextReadsHungarian)
{
    const int32_t magyar = m_pack->indexOf(m_pack->findLanguage(u"Hungarian"));
    ASSERT_GE(magyar, 0);
    // What the Language pop-up sends when the user picks Magyar.
    PostMessageW(m_bar, WM_COMMAND, MAKEWPARAM(Dialog::kCommandFirstLanguage + magyar, 0), 0);
    const HWND keepOnTop = handleOf(m_dialog->testAccess().keepOnTopBox());
    ASSERT_TRUE(waitFor([&] { return textOf(keepOnTop) == hungarian(1000000); }));
    ASSERT_NE(hungarian(1000000), L"Keep on Top");

    EXPECT_EQ(textOf(m_top), hungarian(500000) + L" v" + hungarian(500010));
    // The drop box: its title, hint and formats.
    const HWND dropBox = handleOf(m_dialog->testAccess().dropBox());
    EXPECT_EQ(textOf(dropBox), hungarian(1001000));
    EXPECT_NE(windows_test::childWith(dropBox, L"Static", hungarian(1002000)), nullptr);
    EXPECT_NE(windows_test::childWith(dropBox, L"Static", hungarian(1003000)), nullptr);
    // "Convert to:" beside the combo box, and the combo box's two items.
    const HWND combo = handleOf(m_dialog->testAccess().modeCombo());
    EXPECT_NE(windows_test::childWith(GetParent(combo), L"Static", hungarian(1004000)), nullptr);
    ASSERT_EQ(sendTo(combo, CB_GETCOUNT), 2);
    for (int item = 0; item < 2; ++item) {
        wchar_t text[256] = {};
        sendTo(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::wstring(text), hungarian(item == 0 ? Dialog::kTextSharpen : Dialog::kTextBlur));
    }
    // The strength groups of both pages, the view toggle and the status line.
    int strengthGroups = 0;
    for (HWND child : descendantsOf(handleOf(m_dialog->testAccess().optionsPanel())))
        strengthGroups += classOf(child) == L"s_gui_win_native_Container" && textOf(child) == hungarian(1105000);
    EXPECT_EQ(strengthGroups, 2);
    EXPECT_EQ(textOf(handleOf(m_dialog->testAccess().viewToggleButton())), hungarian(1005000));
    EXPECT_EQ(textOf(handleOf(m_dialog->testAccess().statusLabel())), hungarian(609450));

    // The menu bar's entries, and the lines of each pop-up as the system shows them.
    const std::vector<std::u16string> entries = onWindowThread<std::vector<std::u16string>>([&] {
        const s::gui::win::MenuEx& bar = *m_dialog->testAccess().menuBar();
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < bar.entryCount(); ++i)
            texts.push_back(bar.entryText(i));
        return texts;
    });
    EXPECT_EQ(entries, (std::vector<std::u16string>{m_pack->text(609000), m_pack->text(700000), m_pack->text(701000)}));
    EXPECT_EQ(popupLines(0), (std::vector<std::wstring>{hungarian(609100), hungarian(609200), hungarian(609300),
                                                         hungarian(609350)}));
    std::vector<std::wstring> languageLines{hungarian(700001), L""};
    for (int32_t i = 0; i < m_pack->languageCount(); ++i)
        languageLines.push_back(wide(m_pack->languageAt(i)->trueName().view()));
    EXPECT_EQ(popupLines(1), languageLines);
    EXPECT_EQ(popupLines(2), (std::vector<std::wstring>{hungarian(701100), L"", hungarian(701200), hungarian(701300),
                                                         L"", hungarian(107000)}));
}

// --- Drops over the whole window, delivered as the shell delivers them ---

class DropsOverTheWindow : public ::testing::Test {
protected:
    ProductKeyAside m_keyAside;
};

// Points a grid leaves out: the drop box's frame and title, just inside its edges.
std::vector<POINT> alongTheEdgesOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    const LONG middleX = (r.left + r.right) / 2;
    const LONG middleY = (r.top + r.bottom) / 2;
    return {{r.left, r.top},         {r.left + 12, r.top + 3}, {middleX, r.top},         {r.right - 1, r.top},
            {r.left, middleY},       {r.right - 1, middleY},   {r.left, r.bottom - 1},   {middleX, r.bottom - 1},
            {r.right - 1, r.bottom - 1}};
}

TEST_F(DropsOverTheWindow, EveryPointOfTheDropBoxConvertsAndEveryOtherPointRefuses)
{
    TestFolder folder;
    const fs::path source = fs::path(PELLORY_TESTDATA_DIR) / "bmp" / "pal4rle.bmp";
    PelloryProcess pellory;
    const MainWindowOf main(pellory.startAndWait());
    ASSERT_TRUE(main.complete());
    int drops = 0;
    for (const bool compact : {true, false}) {
        if (!compact) {
            main.clickViewToggle();
            ASSERT_TRUE(waitFor([&] { return textOf(main.viewToggle) == L"<< Minimize"; }));
        }
        std::vector<POINT> points = windows_test::gridOver(main.window, 8, 11);
        const std::vector<POINT> edges = alongTheEdgesOf(main.drop);
        points.insert(points.end(), edges.begin(), edges.end());
        int accepting = 0;
        for (const POINT& point : points) {
            const HWND deepest = windows_test::deepestWindowAt(main.window, point);
            const bool onDropBox = deepest == main.drop || IsChild(main.drop, deepest);
            const HWND target = windows_test::shellDropTargetAt(main.window, point);
            if (!onDropBox) {
                EXPECT_EQ(target, nullptr) << "taken at " << point.x << ", " << point.y << " over a "
                                           << classOf(deepest).c_str();
                continue;
            }
            ASSERT_EQ(target, main.drop) << "refused at " << point.x << ", " << point.y;
            ++accepting;
            // Acted on: one file per drop, converted before the next drop.
            const std::u16string name = u"p" + std::u16string(1, static_cast<char16_t>(u'a' + drops % 26)) +
                                        std::u16string(1, static_cast<char16_t>(u'a' + drops / 26));
            folder.copyIn(source, name + u".bmp");
            ++drops;
            ASSERT_TRUE(dropInto(pellory.handle(), target, {wide(folder.file(name + u".bmp"))}));
            const fs::path output = folder.path() / (name + u" (SH +80%).bmp");
            ASSERT_TRUE(waitFor([&] { return fs::exists(output) && textOf(main.status) == L"Ready"; }))
                << "no output for a drop at " << point.x << ", " << point.y;
        }
        EXPECT_GE(accepting, static_cast<int>(edges.size())) << (compact ? "compact view" : "advanced view");
    }
    EXPECT_EQ(folder.names().size(), static_cast<size_t>(2 * drops));
    EXPECT_EQ(pellory.closeAndWait(main.window), 0u);
}

}  // namespace
