// The main dialog in the test's own process, as the program runs it: built and
// run by a start-up thread of its own on a real window host, the test going on
// once the window shows. The windowed tests that watch the dialog at work
// derive from this fixture and give it a context.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "WindowSearch.h"
#include "app/win/AppBase.h"
#include "app/win/AppWindow.h"
#include "dialogs/pellory/Dialog.h"
#include "gui/IComponent.h"
#include "gui/win/MenuEx.h"
#include "gui/win/native/NativeView.h"
#include "gui/win/native/WindowHost.h"
#include "lang/Localizer.h"
#include "thread/Pooled.h"
#include "xml/MappedData.h"

namespace windows_test {

inline std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// The window of a component the toolkit attached, or null.
inline HWND handleOf(const s::gui::IComponent* component)
{
    const auto* view =
        component ? dynamic_cast<const s::gui::win::native::NativeView*>(component->nativeView()) : nullptr;
    return view ? view->handle() : nullptr;
}

class DialogWindowTest : public ::testing::Test {
protected:
    using Dialog = s::image::gui::dialogs::pellory::Dialog;

    // Builds the dialog over m_context (set up by the caller) and waits until
    // its window shows; messages the dialog would show go to showMessage.
    void startDialog(Dialog::MessageShower showMessage)
    {
        ASSERT_TRUE(m_context) << "the test gives the dialog a context first";
        m_appWindow.hold(s::app::win::AppWindow::take());
        m_appWindow->initialise(m_context.get(), s::app::win::AppWindow::kMainWindowName, 250, 250,
                                s::app::win::AppWindow::kClose);
        m_dialog = Dialog::take();
        m_dialog->setUp(m_appWindow.get());
        m_dialog->setAboutSettingsMaker([this] { return s::app::win::AppWindow::takeAboutWindow(m_context.get()); });
        m_dialog->setMessageShower(std::move(showMessage));
        m_startUp = std::thread([this] { m_dialog->buildAndRun(m_host); });
        ASSERT_TRUE(waitFor([this] {
            m_top = m_host.windowHandle();
            return m_top && IsWindowVisible(m_top);
        })) << "the dialog's window did not show";
    }

    // Closed as the user closes it; the start-up thread ends with the window.
    void TearDown() override
    {
        if (m_top && IsWindow(m_top))
            PostMessageW(m_top, WM_CLOSE, 0, 0);
        if (m_startUp.joinable())
            m_startUp.join();
        if (m_dialog)
            m_dialog->release();
        m_dialog = nullptr;
        m_appWindow.clear();
        m_context.clear();
    }

    // Reads the dialog's state on its own thread.
    template <class T>
    T onWindowThread(const std::function<T()>& read)
    {
        T value{};
        m_host.runOnWindowThread([&] { value = read(); });
        return value;
    }

    s::thread::Pooled<s::app::win::AppBase> m_context;
    s::thread::Pooled<s::app::win::AppWindow> m_appWindow;
    s::gui::win::native::WindowHost m_host;
    Dialog* m_dialog = nullptr;
    std::thread m_startUp;
    HWND m_top = nullptr;
};

// The dialog in English over an in-memory store, and the window of its menu
// bar. A pop-up a test left open is closed first, so that the window can close.
class MenuBarDialogTest : public DialogWindowTest {
protected:
    void SetUp() override
    {
        m_context.hold(s::app::win::AppBase::take());
        m_context->adoptLocalizer(s::lang::Localizer::loadLocalizer());
        m_context->localizer()->selectLanguage(u"English");
        m_context->adoptStore(s::xml::MappedData::inMemory());
        ASSERT_NO_FATAL_FAILURE(startDialog([](std::u16string_view, std::u16string_view) {}));
        m_bar = handleOf(m_dialog->testAccess().menuBar());
        ASSERT_NE(m_bar, nullptr);
    }
    void TearDown() override
    {
        if (HWND popup = openPopup())
            PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        DialogWindowTest::TearDown();
    }

    HWND m_bar = nullptr;
};

}  // namespace windows_test
