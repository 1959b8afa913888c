#include "gui/dialogs/dragndrop/Dialog.h"

#include <any>
#include <chrono>

#include "archive/CallBack.h"
#include "gui/IWindowSettings.h"
#include "gui/LayoutTypes.h"
#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "gui/win/Window.h"
#include "lang/Localizer.h"
#include "lang/Placeholders.h"
#include "platform/UserMessage.h"
#include "str/strarray/StrArray.h"
#include "str/strbuffer/StrBuffer.h"
#include "thread/ObjLocker.h"
#include "thread/Pooled.h"
#include "thread/win/Thread.h"

// Runs: a drop starts the worker, and its status comes back to the window.

namespace s::gui::dialogs::dragndrop {

using s::gui::kUnset;
using s::gui::win::Window;

namespace {

int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The one place that names the status events: they cross to the window's
// thread as its user event (a window message), the status itself its payload.
std::u16string_view windowEventName(RunStatus::Kind kind)
{
    switch (kind) {
    case RunStatus::Kind::kStarted: return u"ProcessStatusStart";
    case RunStatus::Kind::kUpdate: return u"ProcessStatusUpdate";
    case RunStatus::Kind::kEnded: return u"ProcessStatusEnd";
    }
    return u"";
}

}  // namespace

void Dialog::startRun(const s::str::strarray::StrArray& paths)
{
    if (paths.isEmpty())
        return;
    std::u16string message;
    {
        s::thread::Lock lock(listLock());
        // Files dropped during a run are ignored, not queued.
        if (m_busy)
            return;
        if (!captureSetting())
            return;
        if (checkOutputFolder(paths.at(0).view(), &message)) {
            for (int32_t i = 0; i < paths.count(); ++i)
                fileList().add(paths.at(i).view());
            m_busy = 1;
            m_workerThread->start(this);
            return;
        }
    }
    // Shown without the lock: the message box runs a message loop of its own.
    showMessage(message);
}

void Dialog::showMessage(std::u16string_view message)
{
    const std::u16string title = m_appWindow ? m_appWindow->title() : std::u16string();
    if (m_messageShower)
        m_messageShower(title, message);
    else if (m_window)
        m_window->showMessage(title, message);
    else
        s::platform::showInformation(title, message);
}

void Dialog::requestCancel()
{
    setCancelRequested(true);
    m_progressReporter.setText(kCancelingText);
}

void Dialog::sendStatus(const RunStatus& status)
{
    Window* window = m_window;
    if (!window)
        return;
    // The status and its texts stay on this thread's stack: the send waits
    // until the window has shown it.
    window->sendEvent(windowEventName(status.kind), &status);
}

void Dialog::onStatus()
{
    if (const auto* status = std::any_cast<const RunStatus*>(&m_window->eventPayload()))
        showStatus(**status);
}

void Dialog::showStatus(const RunStatus& status)
{
    switch (status.kind) {
    case RunStatus::Kind::kStarted:
        onRunStarted();
        break;
    case RunStatus::Kind::kUpdate:
        onRunUpdate(status.entries, status.index, status.fileName);
        break;
    case RunStatus::Kind::kEnded:
        onRunEnded(status);
        break;
    }
}

void Dialog::onRunStarted()
{
    m_runStart = nowMs();
    showRunning(true);
    m_progressReporter.setRange(1000);
    m_progressReporter.setPosition(0);
}

void Dialog::onRunUpdate(int32_t entries, int32_t index, std::u16string_view fileName)
{
    if (isCancelRequested())
        return;  // "Canceling.." stays
    m_lastIndex = index;
    while (entries > kLargestProgressCount) {
        entries >>= 1;
        index >>= 1;
    }
    m_progressReporter.setRange(static_cast<int64_t>(entries) + 1);
    m_progressReporter.setPosition(static_cast<int64_t>(index) + 1);
    m_progressReporter.setText(fileName);
}

void Dialog::onRunEnded(const RunStatus& status)
{
    m_progressReporter.setRange(1);
    m_progressReporter.setPosition(1);
    m_statusLabel2->setText(u"");
    if (status.unwritten > 0) {
        // Stays until the next run: a plain "Ready" would pass a failure off as success.
        s::thread::Pooled<s::str::strbuffer::StrBuffer> count(s::str::strbuffer::StrBuffer::take());
        count->appendInt(status.unwritten);
        m_progressReporter.setText(
            s::lang::fillPlaceholders(text(kTextDoneWithUnwritten), {count->view(), status.unwrittenFolder}));
    } else {
        m_progressReporter.setText(text(kTextDone));
        m_statusLabel->setTextId(kTextReady, m_localizer);
    }
    showRunning(false);
    onRunFinished();
    m_runStart = 0;
    m_lastIndex = 0;
    {
        // The worker waits in its status call and holds no lock meanwhile.
        s::thread::Lock lock(listLock());
        fileList().clear();
        m_busy = 0;
    }
    setCancelRequested(false);
}

void Dialog::showRunning(bool running)
{
    m_makerSection->setFixedWidth(running ? 0 : kUnset);
    m_progressRow->setFixedWidth(running ? kUnset : 0);
    layOutWindow();
}

}  // namespace s::gui::dialogs::dragndrop
