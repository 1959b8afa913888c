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
using windows_test::kStoreKey;
using windows_test::MainWindowOf;
using windows_test::PelloryProcess;
using windows_test::ProductKeyAside;
using windows_test::readDword;
using windows_test::textOf;
using windows_test::waitFor;
namespace fs = std::filesystem;


HWND handleOf(const s::gui::IComponent* component)
{
    const auto* view =
        component ? dynamic_cast<const s::gui::win::native::NativeView*>(component->nativeView()) : nullptr;
    return view ? view->handle() : nullptr;
}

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
    EXPECT_EQ(m_dialog->testAccess().makerLabel()->hoverColour(), 0x0000EEu);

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

}  // namespace
