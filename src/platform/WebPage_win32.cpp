#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "platform/WebPage.h"

namespace s::platform {

bool openWebPageWithSystem(const char16_t* address)
{
    // The shell may hand the address to a COM handler: COM runs on the
    // calling thread for the call (the only user of COM in the program, so
    // no thread starts it before it is needed).
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(address), nullptr,
                                           nullptr, SW_SHOWNORMAL);
    if (SUCCEEDED(com))
        CoUninitialize();
    // Values above 32 mean success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace s::platform
