// The registry store and the post-install flag against the real registry of
// the test's Wine prefix. Every test works below a key of its own under
// HKEY_CURRENT_USER\Software\Vosk\Vosk Pellory\SaveData and deletes it (and
// any parent it had to create) when it ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryRead.h"
#include "app/AppSettings.h"
#include "lang/LangResource.h"
#include "lang/Localizer.h"
#include "platform/WebPage.h"
#include "reg/MappedData.h"
#include "reg/win/RegDir.h"
#include "thread/Pooled.h"

using s::map::IMappedData;
using s::reg::RootKey;
using s::reg::ValueType;
using s::reg::win::RegDir;
using s::thread::Pooled;
using windows_test::keyExists;
using windows_test::RawValue;
using windows_test::readRaw;

namespace {

// The last test checks that the application's own registry store opens at this same path.
const std::wstring kStoreKey = L"Software\\Vosk\\Vosk Pellory\\SaveData";

// Each wchar_t unit is copied one for one into a char16_t. On Windows both are 16-bit UTF-16
// units, so the text stays the same.
std::u16string u16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// A key that cannot be opened counts as not empty. A parent is deleted only when it can be queried
// and holds no subkeys and no values, so a parent still holding another key or value stays.
bool keyIsEmpty(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD subkeys = 0;
    DWORD values = 0;
    const bool queried = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return queried && subkeys == 0 && values == 0;
}

// Every address handed to the page opener is collected here instead of being opened in a browser.
// The post-install test clears it before use.
std::vector<std::u16string> g_openedPages;
bool recordPage(const char16_t* address)
{
    g_openedPages.emplace_back(address);
    return true;
}

class RegistryStore : public ::testing::Test {
protected:
    // Each missing parent is inserted at the front, so m_madeParents ends up innermost first. With
    // none of them present, the order is SaveData, Vosk Pellory, Vosk, and TearDown deletes
    // children before their parents.
    void SetUp() override
    {
        // The parents this test creates are removed again; ones that were there stay.
        for (const std::wstring& parent : {std::wstring(L"Software\\Vosk"), std::wstring(L"Software\\Vosk\\Vosk Pellory"), kStoreKey}) {
            if (!keyExists(parent))
                m_madeParents.insert(m_madeParents.begin(), parent);
        }
        // The process id, the tick count and a per-process counter make the name, for example
        // test-1234-567890-1. Tests within a run get different keys, and so do successive runs.
        m_key = kStoreKey + L"\\test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) +
                L"-" + std::to_wstring(++s_counter);
        // The store is rooted at the test's own key, so every path a test passes is relative to
        // it. The first test checks that nothing is created before a write.
        m_store.hold(s::reg::MappedData::withRoot(RegDir::make(RootKey::CurrentUser, u16(m_key))));
    }
    void TearDown() override
    {
        // The store is let go first, before its key is removed from under it.
        m_store.clear();
        Pooled<RegDir> mine(RegDir::make(RootKey::CurrentUser, u16(m_key)));
        // The key is removed through a separate RegDir on the same path. The raw check below
        // confirms that it is gone.
        mine->remove(true);
        EXPECT_FALSE(keyExists(m_key));
        for (const std::wstring& parent : m_madeParents) {
            // Only parents this test created and that are now empty are deleted, innermost first.
            // Deleting a child first lets the parent above it become empty in turn.
            if (keyIsEmpty(parent))
                RegDeleteKeyW(HKEY_CURRENT_USER, parent.c_str());
        }
    }
    IMappedData& store() { return *m_store; }
    const std::wstring& key() const { return m_key; }

private:
    // An inline static shared by all tests in this process. It is incremented in each SetUp.
    static inline int s_counter = 0;
    std::wstring m_key;
    std::vector<std::wstring> m_madeParents;
    Pooled<IMappedData> m_store;
};

}  // namespace

TEST_F(RegistryStore, ReadingCreatesNothingWritingCreatesKeysAndADword)
{
    // A read of a missing value returns the given default and must not create the key as a side
    // effect.
    EXPECT_EQ(store().getInt32(u"MainWindow\\View", u"Width", 250), 250);
    EXPECT_FALSE(keyExists(key()));
    ASSERT_TRUE(store().setInt32(u"MainWindow\\View", u"Width", 300));
    EXPECT_TRUE(keyExists(key() + L"\\MainWindow"));
    const RawValue width = readRaw(key() + L"\\MainWindow\\View", L"Width");
    ASSERT_TRUE(width.found);
    EXPECT_EQ(width.type, static_cast<DWORD>(REG_DWORD));
    // 300 is 0x012C, stored little-endian as 2C 01 00 00.
    EXPECT_EQ(width.data, (std::vector<BYTE>{0x2C, 0x01, 0, 0}));
    EXPECT_EQ(store().getInt32(u"MainWindow\\View", u"Width", 250), 300);
}

TEST_F(RegistryStore, SizesDecideWhatAReadAccepts)
{
    // -2 written as 64 bits lands as an 8-byte REG_BINARY. A 32-bit read refuses it and returns
    // its default of -1, while the 64-bit read gives -2 back.
    ASSERT_TRUE(store().setInt64(u"", u"big", -2));
    const RawValue big = readRaw(key(), L"big");
    EXPECT_EQ(big.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(big.data.size(), 8u);
    EXPECT_EQ(store().getInt32(u"", u"big", -1), -1);
    EXPECT_EQ(store().getInt64(u"", u"big", 0), -2);

    // Values written by others: a QWORD reads as 64 bits, a binary of four bytes as 32.
    HKEY handle = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key().c_str(), 0, KEY_SET_VALUE, &handle), ERROR_SUCCESS);
    // These values are set straight through the API, with the type and bytes chosen here, to show
    // how the store reads data it did not write itself.
    const ULONGLONG qword = 0x0102030405060708ull;
    RegSetValueExW(handle, L"qword", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&qword), 8);
    const BYTE four[] = {7, 0, 0, 0};
    RegSetValueExW(handle, L"four", 0, REG_BINARY, four, 4);
    RegCloseKey(handle);
    EXPECT_EQ(store().getUInt64(u"", u"qword", 0), 0x0102030405060708ull);
    // A 32-bit read of the 8-byte QWORD gives the default 9. The 4-byte binary holding 7 reads as
    // the number 7 and as true.
    EXPECT_EQ(store().getUInt32(u"", u"qword", 9), 9u);
    EXPECT_EQ(store().getUInt32(u"", u"four", 0), 7u);
    EXPECT_TRUE(store().getBool(u"", u"four", false));

    // Text with non-ASCII characters is stored as REG_SZ and read back unchanged. Reading the
    // binary value as text gives the default instead.
    ASSERT_TRUE(store().setString(u"", u"text", u"Gr\u00FC\u00DFe"));
    EXPECT_EQ(readRaw(key(), L"text").type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::u16string(store().getString(u"", u"text", u"")), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(std::u16string(store().getString(u"", u"four", u"none")), u"none");
}

TEST_F(RegistryStore, ExpandableDefaultValue)
{
    // An empty value name addresses the key's default value, which readRaw reaches with a null
    // name. RRF_NOEXPAND there keeps the stored text as it is.
    ASSERT_TRUE(store().setExpandString(u"Paths", u"", u"%SystemRoot%\\pellory"));
    const RawValue stored = readRaw(key() + L"\\Paths", nullptr);
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_EXPAND_SZ));
    wchar_t expected[MAX_PATH];
    ExpandEnvironmentStringsW(L"%SystemRoot%\\pellory", expected, MAX_PATH);

    bool expandable = false;
    // The last argument chooses expansion. With false the stored text comes back and expandable is
    // set; with true, %SystemRoot% is replaced as ExpandEnvironmentStringsW replaces it.
    EXPECT_EQ(std::u16string(store().getString(u"Paths", u"", u"", &expandable, false)), u"%SystemRoot%\\pellory");
    EXPECT_TRUE(expandable);
    EXPECT_EQ(std::u16string(store().getString(u"Paths", u"", u"", &expandable, true)), u16(expected));
    // ExpandEnvironmentStringsW leaves an unknown variable as written. This check makes sure
    // expansion changed something, so the two reads above really differ.
    EXPECT_NE(u16(expected), u"%SystemRoot%\\pellory");
}

TEST_F(RegistryStore, DeleteKeyTakesTheSubtreeAndTheCacheForgetsIt)
{
    // Deleting A must take B and C below it. The later read of A\B then gives the default 0, not
    // the 2 written before, and a new write creates the keys again.
    ASSERT_TRUE(store().setInt32(u"A\\B\\C", u"v", 1));
    ASSERT_TRUE(store().setInt32(u"A\\B", u"v", 2));
    EXPECT_TRUE(store().deleteKey(u"A"));
    EXPECT_FALSE(keyExists(key() + L"\\A"));
    EXPECT_EQ(store().getInt32(u"A\\B", u"v", 0), 0);
    EXPECT_TRUE(store().setInt32(u"A\\B", u"v", 3));
    EXPECT_EQ(readRaw(key() + L"\\A\\B", L"v").data, (std::vector<BYTE>{3, 0, 0, 0}));
    // An empty path means the store's root itself. Deleting it is refused, and the test's key
    // stays.
    EXPECT_FALSE(store().deleteKey(u""));
    EXPECT_TRUE(keyExists(key()));
}

TEST_F(RegistryStore, KeysByRootName)
{
    // The root is chosen from its name, and the path given alongside it is kept, as the create
    // call below shows for the current user.
    Pooled<RegDir> dir(RegDir::take());
    dir->setRootNamed(u"HKEY_LOCAL_MACHINE", u"Software");
    EXPECT_EQ(dir->root(), RootKey::LocalMachine);
    dir->setRootNamed(u"HKEY_CURRENT_USER", u16(key()));
    EXPECT_EQ(dir->root(), RootKey::CurrentUser);
    EXPECT_TRUE(dir->create());
    EXPECT_TRUE(keyExists(key()));
    // The short name HKCU still selects the current user, but the path then becomes InvalidKey
    // rather than the one given.
    dir->setRootNamed(u"HKCU", u"Software");
    EXPECT_EQ(dir->root(), RootKey::CurrentUser);
    EXPECT_EQ(dir->subPath(), u"InvalidKey");
    // The parent of the test's key reports the store key as its path.
    Pooled<s::reg::IRegDir> up(RegDir::make(RootKey::CurrentUser, u16(key()))->parent());
    EXPECT_EQ(up->subPath(), u16(kStoreKey));
}

TEST_F(RegistryStore, PostInstallPageUnderTheRealProductKey)
{
    // The page opener is swapped for recordPage, so no browser starts. The previous opener is put
    // back before the store check below.
    const auto previous = s::platform::setWebPageOpener(&recordPage);
    g_openedPages.clear();
    const std::string_view pack = s::lang::LangResource::packBytes();
    Pooled<s::lang::Localizer> localizer(
        s::lang::Localizer::fromUtf8(reinterpret_cast<const uint8_t*>(pack.data()), pack.size()));
    Pooled<RegDir> product(RegDir::make(RootKey::CurrentUser, u16(key())));
    ASSERT_TRUE(product->create());
    const DWORD one = 1;
    // Silent is set to 1 as a DWORD under the test's key, which is handed to openPostInstallPage
    // as the product key.
    RegSetKeyValueW(HKEY_CURRENT_USER, key().c_str(), L"Silent", REG_DWORD, &one, 4);

    // With true as the second argument nothing opens and Silent stays 1. With false, the page
    // opens once and Silent drops to 0, so the next call opens nothing and exactly one page is
    // recorded.
    EXPECT_FALSE(s::app::AppSettings::openPostInstallPage(*product, true, *localizer));
    EXPECT_EQ(readRaw(key(), L"Silent").data, (std::vector<BYTE>{1, 0, 0, 0}));
    EXPECT_TRUE(s::app::AppSettings::openPostInstallPage(*product, false, *localizer));
    EXPECT_EQ(readRaw(key(), L"Silent").data, (std::vector<BYTE>{0, 0, 0, 0}));
    EXPECT_FALSE(s::app::AppSettings::openPostInstallPage(*product, false, *localizer));
    ASSERT_EQ(g_openedPages.size(), 1u);
    EXPECT_EQ(g_openedPages[0].rfind(u"https://", 0), 0u);
    s::platform::setWebPageOpener(previous);

    // The application's own store sits where the product says.
    Pooled<IMappedData> appStore(s::app::AppSettings::openRegistryStore(*localizer));
    // The cast confirms the store is the registry-backed kind before its root key is read.
    auto* registry = dynamic_cast<s::reg::MappedData*>(appStore.get());
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->rootKey()->subPath(), u16(kStoreKey));
}
