/*
 * The shared base of the drag-and-drop dialogs: it owns a worker thread that processes dropped
 * files and holds the pointers of the window tree, menus, drop box, progress display and status
 * bar. setUp binds it to a settings object, its store and localizer, and sets the worker's
 * priority. onEvent passes window, control and menu events to their handlers, and dropped files
 * start a run. resetDialog cancels and waits for the worker, clears the file list under the list
 * lock, releases the About window and its settings before the main window, and then clears every
 * pointer. The file list and m_busy are shared with the worker and guarded by listLock().
 */
#include "gui/dialogs/dragndrop/Dialog.h"

#include "gui/IWindowHost.h"
#include "gui/IWindowSettings.h"
#include "gui/dialogs/About3.h"
#include "gui/events/EventTypes.h"
#include "gui/win/Controls.h"
#include "gui/win/GroupBox.h"
#include "gui/win/MenuEx.h"
#include "gui/win/Window.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "platform/WebPage.h"
#include "str/strarray/StrArray.h"
#include "thread/ObjLocker.h"
#include "thread/Pooled.h"
#include "thread/win/Thread.h"

namespace s::gui::dialogs::dragndrop {

namespace events = s::gui::events;

Dialog::Dialog() : m_workerThread(std::make_unique<s::thread::win::Thread>())
{
    // A starting priority until setUp applies workerPriority().
    m_workerThread->setPriority(-1);
}

// The concrete dialog has reset already, so the worker is idle.
Dialog::~Dialog() = default;

void Dialog::resetDialog()
{
    // The run stops after its current file; its status events find the
    // window closed, so the flags are cleared here.
    setCancelRequested(true);
    // The cancel flag stays set until the worker is idle, so the current run sees it; clearing it
    // afterwards lets the next run start.
    m_workerThread->waitIdle();
    setCancelRequested(false);
    {
        // Under the same lock isBusy() reads m_busy with.
        s::thread::Lock lock(listLock());
        fileList().clear();
        m_busy = 0;
    }
    if (m_followedLocalizer)
        m_followedLocalizer->removeListener(&m_languageFollower);
    m_followedLocalizer = nullptr;
    // The About window first: it is modal to the main window and may be open.
    s::thread::releaseToPool(m_about);
    m_about = nullptr;
    s::thread::releaseToPool(m_aboutSettings);
    m_aboutSettings = nullptr;
    if (m_window)
        m_window->release();  // its tree goes back to the pools with it
    m_window = nullptr;
    m_menuBar = nullptr;
    m_viewMenu = m_languageMenu = m_aboutMenu = nullptr;
    m_mainArea = m_leftColumn = m_rightColumn = nullptr;
    m_spacerAboveKeepOnTop = m_spacerBelowKeepOnTop = nullptr;
    m_keepOnTopBox = nullptr;
    m_dropBox = nullptr;
    m_dropBoxContent = m_dropBoxTopGap = nullptr;
    m_dropHint = m_dropFormats = nullptr;
    m_modeCombo = nullptr;
    m_optionsPanel = nullptr;
    m_viewToggleButton = nullptr;
    m_statusBar = nullptr;
    m_statusLabel = m_statusLabel2 = m_makerLabel = nullptr;
    m_makerSection = m_progressRow = nullptr;
    m_progressBar = nullptr;
    m_progressReporter.reset();
    m_progressDisplay.attach(nullptr, nullptr);
    m_appWindow = nullptr;
    m_store = nullptr;
    m_localizer = nullptr;
    // Back to the defaults: compact view and right-click transform on.
    m_compactView = true;
    m_rightClickTransform = true;
    m_runStart = 0;
    m_lastIndex = 0;
    m_messageShower = nullptr;
}

void Dialog::setUp(s::gui::IWindowSettings* appWindow)
{
    m_appWindow = appWindow;
    m_store = appWindow ? appWindow->store() : nullptr;
    m_localizer = appWindow ? appWindow->localizer() : nullptr;
    // The concrete dialog's priority, now that it is bound.
    m_workerThread->setPriority(workerPriority());
}

std::u16string Dialog::keyPath(std::u16string_view sub) const
{
    // With windowName "Drop" and sub "Mode" the path is "Drop\Mode"; with no settings object it is
    // "\Mode".
    std::u16string path = m_appWindow ? m_appWindow->windowName() : std::u16string();
    path += u'\\';
    path.append(sub.data(), sub.size());
    return path;
}

const char16_t* Dialog::text(int32_t textId) const
{
    // An empty literal when there is no localizer, so callers always get a string.
    return m_localizer ? m_localizer->text(textId) : u"";
}

bool Dialog::isBusy()
{
    s::thread::Lock lock(listLock());
    return m_busy != 0;
}

void Dialog::onEvent(s::base::IObject* source, int32_t type)
{
    // onValueChanged takes its events first; anything after the window has gone is ignored.
    if (onValueChanged(source) || !m_window)
        return;
    if (source == m_window && type == events::kWindowClosing)
        onWindowClosing();
    else if (source == m_keepOnTopBox)
        onKeepOnTopChanged();
    else if (source == m_window && type == events::kWindowRightButtonDown) {
        // Only when the right-click setting is on and the dialog offers the other view.
        if (m_rightClickTransform && offersViewToggle())
            toggleView();
    } else if (source == m_makerLabel)
        s::platform::openWebPage(text(kTextMakerPage));
    else if (source == m_viewToggleButton) {
        if (offersViewToggle())
            toggleView();
    } else if (source == m_modeCombo)
        onModeChanged();
    else if (source == m_dropBox && type == events::kBoxFilesDropped) {
        // No paths, no run.
        if (const s::str::strarray::StrArray* paths = m_dropBox->droppedFiles())
            startRun(*paths);
    } else if (source == m_window && type == events::kWindowUserEvent)
        onStatus();
    else if (source == m_menuBar && type == events::kMenuCommand)
        onMenuCommand(m_menuBar->lastCommand());
}

void Dialog::onWindowClosing()
{
    // The window hides itself next, which stores its placement.
    storeWindowSize();
    // Stops the run after its current file.
    requestCancel();
}

void Dialog::onKeepOnTopChanged()
{
    // The View menu's tick stays as it is: the two are set apart.
    m_window->setTopmost(m_keepOnTopBox->isChecked());
}

}  // namespace s::gui::dialogs::dragndrop
