// The product's registry key: where the program keeps its settings, read and
// written as the tests check them, and set aside for a test so that each
// start is a first start.
#pragma once

#include <windows.h>

#include <string>

namespace windows_test {

// kStoreKey and kViewKey are built from kProductKey, so all three paths move together; each file
// that includes this header gets its own copies, initialised in the order written, so kProductKey
// is ready before the two built from it.
const std::wstring kProductKey = L"Software\\Vosk\\Vosk Pellory";
const std::wstring kStoreKey = kProductKey + L"\\SaveData";
const std::wstring kViewKey = kStoreKey + L"\\MainWindow\\View";

// Moves the key away for the test's lifetime and puts it back afterwards.
class ProductKeyAside {
public:
    // Opening the product key for reading checks whether it exists at all. When it is absent
    // nothing is copied, m_saved stays false, and the destructor only deletes whatever the test
    // created.
    ProductKeyAside()
    {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kProductKey.c_str(), 0, KEY_READ, &m_original) != ERROR_SUCCESS)
            return;
        HKEY backup = nullptr;
        // Clears any backup left by a run that never reached its destructor, so the copy below
        // starts in an empty key rather than merging into old settings.
        RegDeleteTreeW(HKEY_CURRENT_USER, kBackupKey);
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kBackupKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &backup, nullptr) ==
            ERROR_SUCCESS) {
            m_saved = RegCopyTreeW(m_original, nullptr, backup) == ERROR_SUCCESS;
            RegCloseKey(backup);
        }
        // The original handle is needed only as the source of the copy. The product key is deleted
        // only once that copy succeeded, so a failed copy leaves the user's settings in place.
        RegCloseKey(m_original);
        m_original = nullptr;
        if (m_saved)
            removeProductKey();
    }
    // The key the test left behind is always deleted. The backup is copied back and then deleted
    // only when the constructor saved one.
    ~ProductKeyAside()
    {
        removeProductKey();
        if (!m_saved)
            return;
        HKEY backup = nullptr;
        HKEY product = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kBackupKey, 0, KEY_READ, &backup) == ERROR_SUCCESS &&
            RegCreateKeyExW(HKEY_CURRENT_USER, kProductKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &product,
                            nullptr) == ERROR_SUCCESS)
            RegCopyTreeW(backup, nullptr, product);
        if (product)
            RegCloseKey(product);
        if (backup)
            RegCloseKey(backup);
        RegDeleteTreeW(HKEY_CURRENT_USER, kBackupKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, kBackupKey);
    }
    ProductKeyAside(const ProductKeyAside&) = delete;
    ProductKeyAside& operator=(const ProductKeyAside&) = delete;

private:
    static constexpr const wchar_t* kBackupKey = L"Software\\Vosk\\Vosk Pellory (set aside by a test)";
    // Both calls ignore their result, so removing a key that does not exist is no error.
    // RegDeleteTreeW takes everything below the key, and RegDeleteKeyW is then called for the key
    // itself.
    static void removeProductKey()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, kProductKey.c_str());
    }
    HKEY m_original = nullptr;
    bool m_saved = false;
};

inline bool readDword(const std::wstring& key, const wchar_t* name, DWORD& value)
{
    // The size is given in bytes and updated by the call. RRF_RT_REG_DWORD makes a value of any
    // other type fail instead of being read, and then value is left as the caller had it.
    DWORD size = sizeof value;
    return RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
           ERROR_SUCCESS;
}

inline std::wstring readText(const std::wstring& key, const wchar_t* name)
{
    wchar_t buffer[512] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return L"<none>";
    return buffer;
}

// A text value below HKEY_CURRENT_USER, the key made as needed: ERROR_SUCCESS once it is stored.
inline LONG writeText(const std::wstring& key, const wchar_t* name, const std::wstring& text)
{
    HKEY handle = nullptr;
    LONG result =
        RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    // The byte count includes the terminating null: L"ab" is stored as (2 + 1) * 2 = 6 bytes.
    result = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return result;
}

}  // namespace windows_test
