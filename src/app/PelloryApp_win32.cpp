/*
 * Windows parts of start-up: registering the common controls, waking an already running copy, and
 * running the main dialog. The dialog is compiled in only when its header is present; otherwise
 * runMainDialog does nothing.
 */
#include <windows.h>
#include <commctrl.h>

#include "app/PelloryApp.h"
#include "app/win/AppBase.h"
#include "app/win/AppWindow.h"
#include "app/win/RunningCopy.h"
#include "lang/Localizer.h"

#if __has_include("dialogs/pellory/Dialog.h")
#include <memory>

#include "dialogs/pellory/Dialog.h"
#include "gui/IWindowHost.h"
#include "thread/Pooled.h"
#define PELLORY_HAS_MAIN_DIALOG 1
#endif

void CPelloryApp::initialiseCommonControls()
{
    // Every class of control; the manifest asks for version 6 of them.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    // 0xFF sets the low eight ICC_ class flags at once.
    controls.dwICC = 0xFF;
    InitCommonControlsEx(&controls);
}

bool CPelloryApp::wakeRunningCopy(s::app::win::AppBase& context)
{
    s::lang::Localizer* localizer = context.localizer();
    // Without a localizer no wake is attempted, and start-up goes on.
    return localizer && s::app::win::RunningCopy::wakeRunningCopy(*localizer, context.textBase());
}

void CPelloryApp::runMainDialog(s::app::win::AppWindow& appWindow)
{
#ifdef PELLORY_HAS_MAIN_DIALOG
    using s::image::gui::dialogs::pellory::Dialog;
    std::unique_ptr<s::gui::IWindowHost> host = s::gui::makeWindowHost();
    // Without a window host the function returns and no dialog is shown.
    if (!host)
        return;
    // Released (its worker stopped) before the window object and the context.
    s::thread::Pooled<Dialog> dialog(Dialog::take());
    dialog->setUp(&appWindow);
    s::app::win::AppBase* context = appWindow.context();
    // The captured pointer stays valid because the dialog is released at the end of this function,
    // while the context's holder in initInstance still lives.
    dialog->setAboutSettingsMaker([context] { return s::app::win::AppWindow::takeAboutWindow(context); });
    dialog->buildAndRun(*host);
#else
    (void)appWindow;
#endif
}
