/*
 * Tests the application's start-up settings: the first start writing identification and the
 * language into a store, choosing between a saved and a system language, a file store that does
 * not save during start-up, registry key paths taken from the language pack, and a post-install
 * page opened once from a registry flag. Each test builds a Localizer from the compiled-in
 * language resource with a chosen system language, and pairs it with an in-memory XML store, a
 * fake registry store or a file store. The fixture clears the shared fake hive and the page log,
 * then swaps recordPage in as the web page opener; TearDown puts the previous opener back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SettingsFakeRegistry.h"
#include "TestFolder.h"
#include "app/AppSettings.h"
#include "lang/LangPack.h"
#include "lang/LangResource.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "platform/WebPage.h"
#include "reg/MappedData.h"
#include "thread/Pooled.h"
#include "xml/MappedData.h"

using s::lang::Localizer;
using s::app::AppSettings;
using s::map::IMappedData;
using s::reg::ValueType;
using s::thread::Pooled;
using settings_test::FakeHive;
using settings_test::FakeRegDir;

namespace {

// Every address that reaches the opener, shared by all tests, so it must be cleared before any
// count is checked.
std::vector<std::u16string> g_openedPages;

// Opener used by the tests: it records the address and reports success, so openWebPage returns
// true for whatever it lets through.
bool recordPage(const char16_t* address)
{
    g_openedPages.emplace_back(address);
    return true;
}

// The system language name is set after loading, so a test decides which language start-up falls
// back to when nothing is saved.
Pooled<Localizer> packWithSystemLanguage(std::u16string_view systemName)
{
    const std::string_view bytes = s::lang::LangResource::compiledInBytes();
    Pooled<Localizer> localizer(Localizer::fromUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    localizer->setSystemLanguage(systemName);
    return localizer;
}

// Tests compare the English name, which is also the spelling later written to the store.
std::u16string currentName(Localizer& localizer) { return localizer.currentLanguage()->engName().str(); }

class SettingsStartUp : public ::testing::Test {
protected:
    // The opener returned by setWebPageOpener is kept so TearDown can restore it after the test.
    void SetUp() override
    {
        FakeHive::instance().clear();
        g_openedPages.clear();
        m_previousOpener = s::platform::setWebPageOpener(&recordPage);
    }
    void TearDown() override { s::platform::setWebPageOpener(m_previousOpener); }

private:
    s::platform::WebPageOpener m_previousOpener = nullptr;
};

}  // namespace

// With an empty store and German as the system language, start-up selects German, writes the
// identification and language at the root and leaves autosave on; writeIdentification with a
// prefix writes the same values under that prefix, as MainWindow\Version shows.
TEST_F(SettingsStartUp, FirstStartStoresIdentificationAndTheSystemLanguage)
{
    auto localizer = packWithSystemLanguage(u"German");
    Pooled<IMappedData> store(s::xml::MappedData::inMemory());
    AppSettings::startUp(*store, *localizer);

    EXPECT_EQ(currentName(*localizer), u"German");
    EXPECT_EQ(std::u16string(store->getString(u"SoftwareID", u"", u"")), u"Vosk Pellory");
    EXPECT_EQ(std::u16string(store->getString(u"Version", u"", u"")), u"1.10");
    EXPECT_EQ(std::u16string(store->getString(u"Language", u"", u"")), u"German");
    EXPECT_TRUE(store->autoSave());

    AppSettings::writeIdentification(*store, *localizer, u"MainWindow\\");
    EXPECT_EQ(std::u16string(store->getString(u"MainWindow\\Version", u"", u"")), u"1.10");
}

// A saved name is matched ignoring case and wins over the system language, but an unknown saved
// name gives English, not the system language (Klingon with German gives English). With nothing
// saved, the system name picks a pack language where it can (Portuguese_portugal gives
// Portuguese_Brazilian), otherwise English. Either way the pack's spelling is stored, so "german"
// is written back as "German".
TEST_F(SettingsStartUp, TheSavedLanguageWinsAndIsStoredInThePacksSpelling)
{
    struct Case {
        std::u16string_view saved;   // empty: nothing stored
        std::u16string_view system;
        std::u16string_view chosen;  // also what is stored afterwards
    };
    const Case cases[] = {
        {u"german", u"English", u"German"},
        {u"GERMAN", u"Hungarian", u"German"},
        {u"Magyar", u"German", u"English"},  // a trueName is not a language name
        {u"Klingon", u"German", u"English"},
        {u"Hungarian", u"German", u"Hungarian"},
        {u"Chinese", u"English", u"Chinese_Simplified"},
        {u"", u"Portuguese_portugal", u"Portuguese_Brazilian"},
        {u"", u"Hebrew", u"English"},
        {u"", u"Unknown", u"English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved.begin(), c.saved.end()) + "/" + std::string(c.system.begin(), c.system.end()));
        auto localizer = packWithSystemLanguage(c.system);
        // The hive is cleared after the store is made, so each case starts with no values left
        // over from the case before.
        Pooled<IMappedData> store(s::reg::MappedData::withRoot(FakeRegDir::make(u"Software\\Vosk\\Vosk Pellory\\SaveData")));
        FakeHive::instance().clear();
        if (!c.saved.empty())
            AppSettings::setSavedLanguage(*store, c.saved);
        AppSettings::chooseLanguage(*store, *localizer);
        EXPECT_EQ(currentName(*localizer), c.chosen);
        // The value exists even in cases with nothing saved, so chooseLanguage writes it every
        // time.
        EXPECT_TRUE(store->valueExists(u"Language", u""));
        EXPECT_EQ(AppSettings::savedLanguage(*store, *localizer), c.chosen);
    }
}

// During startUp's batch of writes nothing reaches disk, even with autosave switched on
// beforehand; autosave is still on afterwards, so the next single write saves the whole document,
// including the identification written during start-up.
TEST_F(SettingsStartUp, TheBatchIsNotSavedWriteByWrite)
{
    TestFolder folder;
    auto localizer = packWithSystemLanguage(u"English");
    Pooled<IMappedData> store(AppSettings::openFileStore(folder.text()));
    store->setAutoSave(true);
    AppSettings::startUp(*store, *localizer);
    const std::filesystem::path file = folder.path() / "savedata" / "SaveData.xml";
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(store->autoSave());
    // From now on every write is saved.
    AppSettings::setSavedLanguage(*store, u"Hungarian");
    EXPECT_EQ(readAll(file), "<savedata><SoftwareID>Vosk&#160;Pellory</SoftwareID><Version>1.10</Version>"
                             "<Language>Hungarian</Language></savedata>");
}

// The store key is the product key with SaveData appended. A pack holding only one language entry
// and no such name still yields the same path, so the code has a default.
TEST_F(SettingsStartUp, StoreKeysComeFromTheRegistryName)
{
    auto localizer = packWithSystemLanguage(u"English");
    EXPECT_EQ(AppSettings::productKeyPath(*localizer), u"Software\\Vosk\\Vosk Pellory");
    EXPECT_EQ(AppSettings::storeKeyPath(*localizer), u"Software\\Vosk\\Vosk Pellory\\SaveData");
    // A pack without the name still gives a sound key.
    const std::string empty = "<lang><languages><entry tagName=\"eng\" engName=\"English\" trueName=\"English\"/>"
                              "</languages></lang>";
    Pooled<Localizer> bare(Localizer::fromUtf8(reinterpret_cast<const uint8_t*>(empty.data()), empty.size()));
    EXPECT_EQ(AppSettings::storeKeyPath(*bare), u"Software\\Vosk\\Vosk Pellory\\SaveData");
}

// Each case sets the raw "Silent" value under the product key and says whether command-line
// parameters were given, whether the page must open and which bytes must remain. Only a four-byte
// non-zero DWORD without parameters opens it; {0,0,0,0x80} counts as non-zero. Opening resets the
// value to four zero bytes; every other case leaves the bytes as they were, and a missing value
// stays missing.
TEST_F(SettingsStartUp, PostInstallPageOpensOnceForANonZeroDword)
{
    struct Case {
        const char* name;
        ValueType type;
        std::vector<uint8_t> data;  // empty with type None: no value at all
        bool hasParameters;
        bool opens;
        std::vector<uint8_t> after;
    };
    const Case cases[] = {
        {"one", ValueType::Dword, {1, 0, 0, 0}, false, true, {0, 0, 0, 0}},
        {"high byte", ValueType::Dword, {0, 0, 0, 0x80}, false, true, {0, 0, 0, 0}},
        {"zero", ValueType::Dword, {0, 0, 0, 0}, false, false, {0, 0, 0, 0}},
        {"missing", ValueType::None, {}, false, false, {}},
        {"text", ValueType::String, {'1', 0, 0, 0}, false, false, {'1', 0, 0, 0}},
        {"binary", ValueType::Binary, {1, 0, 0, 0}, false, false, {1, 0, 0, 0}},
        {"eight bytes", ValueType::Dword, {1, 0, 0, 0, 0, 0, 0, 0}, false, false, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"with parameters", ValueType::Dword, {5, 0, 0, 0}, true, false, {5, 0, 0, 0}},
    };
    auto localizer = packWithSystemLanguage(u"German");
    const std::u16string productKey = AppSettings::productKeyPath(*localizer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHive::instance().clear();
        g_openedPages.clear();
        // The key is made after clearing the hive, so values from earlier cases cannot leak into
        // this one.
        Pooled<FakeRegDir> key(FakeRegDir::make(productKey));
        key->create();
        if (c.type != ValueType::None)
            key->writeValue(u"Silent", c.type, c.data.data(), static_cast<uint32_t>(c.data.size()));

        EXPECT_EQ(AppSettings::openPostInstallPage(*key, c.hasParameters, *localizer), c.opens);
        EXPECT_EQ(g_openedPages.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            // The page opened is the localized product page text, not a fixed address.
            EXPECT_EQ(g_openedPages[0], localizer->text(AppSettings::kTextProductPage));
        }
        const auto* value = FakeHive::instance().value(productKey, u"Silent");
        // A missing value compares as an empty byte vector, matching the "missing" case.
        EXPECT_EQ(value ? value->data : std::vector<uint8_t>(), c.after);
        // The next start opens nothing.
        EXPECT_FALSE(AppSettings::openPostInstallPage(*key, c.hasParameters, *localizer));
        EXPECT_EQ(g_openedPages.size(), c.opens ? 1u : 0u);
    }
}

// When the flag cannot be reset to zero because writes fail, the page stays closed, so it will not
// open on every start.
TEST_F(SettingsStartUp, PostInstallPageStaysClosedWhenTheFlagCannotBeCleared)
{
    auto localizer = packWithSystemLanguage(u"English");
    Pooled<FakeRegDir> key(FakeRegDir::make(AppSettings::productKeyPath(*localizer)));
    key->create();
    const uint8_t one[] = {1, 0, 0, 0};
    key->writeValue(u"Silent", ValueType::Dword, one, 4);
    FakeHive::instance().failWrites = true;
    EXPECT_FALSE(AppSettings::openPostInstallPage(*key, false, *localizer));
    EXPECT_TRUE(g_openedPages.empty());
}

// Not a fixture test, so it installs and restores the opener itself. Only http and https
// addresses, with the scheme matched ignoring case, reach the opener; a local path, a file
// address, an empty string and null all return false without calling it, leaving two recorded
// pages.
TEST(SettingsWebPage, OnlyWebAddressesReachTheOpener)
{
    g_openedPages.clear();
    const auto previous = s::platform::setWebPageOpener(&recordPage);
    EXPECT_TRUE(s::platform::openWebPage(u"https://www.example.org/pellory/"));
    EXPECT_TRUE(s::platform::openWebPage(u"HTTP://example.org"));
    EXPECT_FALSE(s::platform::openWebPage(u"C:\\Windows\\notepad.exe"));
    EXPECT_FALSE(s::platform::openWebPage(u"file:///etc/passwd"));
    EXPECT_FALSE(s::platform::openWebPage(u""));
    EXPECT_FALSE(s::platform::openWebPage(nullptr));
    s::platform::setWebPageOpener(previous);
    EXPECT_EQ(g_openedPages.size(), 2u);
}
