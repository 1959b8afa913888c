/*
 * Windows side of AppBase's platform parts: the command-line words after the program path, and the
 * application icon loaded from the executable's icon group at a requested pixel size and later
 * destroyed.
 */
#include <windows.h>
#include <shellapi.h>

#include "app/win/AppBase.h"

namespace s::app::win {

std::vector<std::u16string> AppBase::systemParameters()
{
    std::vector<std::u16string> parameters;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return parameters;
    // The first is the program itself.
    for (int i = 1; i < count; ++i)
        parameters.emplace_back(reinterpret_cast<const char16_t*>(arguments[i]));
    // CommandLineToArgvW returns one block that must go back through LocalFree, and only after
    // every word has been copied out.
    LocalFree(arguments);
    return parameters;
}

void* AppBase::loadIcon(int32_t size)
{
    return LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconGroupId), IMAGE_ICON, size, size,
                      LR_DEFAULTCOLOR);
}

void AppBase::destroyIcon(void* icon) { DestroyIcon(static_cast<HICON>(icon)); }

}  // namespace s::app::win
