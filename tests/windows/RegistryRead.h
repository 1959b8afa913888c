// Registry keys and values of the current user as a test reads them back,
// raw, apart from the code under test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace windows_test {

inline bool keyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

struct RawValue {
    bool found = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// A value as stored: its type and bytes, unexpanded.
inline RawValue readRaw(const std::wstring& path, const wchar_t* name)
{
    RawValue value;
    BYTE buffer[2048];
    DWORD size = sizeof buffer;
    value.found = RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, buffer,
                               &size) == ERROR_SUCCESS;
    if (value.found)
        value.data.assign(buffer, buffer + size);
    return value;
}

}  // namespace windows_test
