/*
 * Wraps an auto-reset Win32 event, created unsignalled. signal releases one waiter, or the next
 * wait, and wait blocks with no timeout until then.
 */
#include "platform/WakeEvent.h"

#include <windows.h>

#include "platform/HandleHolder_win32.h"

namespace s::platform {

struct WakeEvent::Native {
    OwnedHandle event;
};

WakeEvent::WakeEvent() : m_native(new Native{OwnedHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr))}) {}

WakeEvent::~WakeEvent() { delete m_native; }

void WakeEvent::signal() { SetEvent(m_native->event.get()); }
void WakeEvent::wait() { WaitForSingleObject(m_native->event.get(), INFINITE); }

}  // namespace s::platform
