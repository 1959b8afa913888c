/*
 * Sends information messages to the shower installed by setInformationShower or, while none is, to
 * the system's own display. The installed pointer is atomic, so any thread can swap it while
 * another shows a message.
 */
#include "platform/UserMessage.h"

#include <atomic>

namespace s::platform {

namespace {

std::atomic<InformationShower> g_shower{nullptr};

}  // namespace

void showInformation(std::u16string_view title, std::u16string_view text)
{
    showInformationOver(nullptr, title, text);
}

void showInformationOver(void* ownerWindow, std::u16string_view title, std::u16string_view text)
{
    const InformationShower shower = g_shower.load();
    if (shower)
        shower(title, text);
    else
        showInformationWithSystem(title, text, ownerWindow);
}

InformationShower setInformationShower(InformationShower shower) { return g_shower.exchange(shower); }

}  // namespace s::platform
