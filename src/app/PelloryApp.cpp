/*
 * Starts the application: common controls, then the context and the main window object, then the
 * system check, the post-install page, handing off to a running copy, and last the main dialog.
 * initInstance returns false on every path, including after the dialog has run.
 */
#include "app/PelloryApp.h"

#include "app/AppSettings.h"
#include "app/win/AppBase.h"
#include "app/win/AppWindow.h"
#include "platform/SystemVersion.h"
#include "platform/UserMessage.h"
#include "thread/Pooled.h"

using s::app::win::AppBase;
using s::app::win::AppWindow;
using s::thread::Pooled;

bool CPelloryApp::initInstance()
{
    initialiseCommonControls();
    // Declared in this order, the holders let go of the window object
    // before the context on every way out.
    Pooled<AppBase> context(AppBase::take());
    context->initialise();
    Pooled<AppWindow> appWindow(AppWindow::take());
    appWindow->initialise(context.get(), AppWindow::kMainWindowName, kMainWindowWidth, kMainWindowHeight,
                          AppWindow::kClose);

    // The check runs after the context is initialised, because the message's title comes from
    // productText through its localizer.
    if (!isSupportedSystem(s::platform::systemVersion())) {
        s::platform::showInformation(context->productText(0), kUnsupportedSystemText);
        return false;
    }
    openPostInstallPage(*context);
    if (wakeRunningCopy(*context))
        return false;
    runMainDialog(*appWindow);
    return false;
}

bool CPelloryApp::isSupportedSystem(const s::platform::SystemVersion& version)
{
    if (!version.isNt)
        return false;
    // Of version 5 only 5.1 and 5.2 pass, so 5.0 is refused; any NT version from 6 up passes, and
    // a system that is not NT never does.
    if (version.major == 5)
        return version.minor == 1 || version.minor == 2;
    return version.major >= 6;
}

bool CPelloryApp::openPostInstallPage(AppBase& context)
{
    // Without a localizer there is no product page text, so no page is opened.
    if (!context.localizer())
        return false;
    return s::app::AppSettings::openPostInstallPage(context.hasParameters(), *context.localizer());
}
