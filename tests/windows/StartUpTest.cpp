// The application's start-up against the real system of the test's Wine
// prefix: what the context writes to the registry, the post-install page,
// finding and waking a running copy (a second process of this very program),
// and the resources that the build compiles into Pellory.exe.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PelloryProcess.h"
#include "RegistryRead.h"
#include "app/PelloryApp.h"
#include "app/win/AppBase.h"
#include "app/win/RunningCopy.h"
#include "archive/ByteStream.h"
#include "image/jpg/win/Jpeg.h"
#include "lang/LangPack.h"
#include "lang/Localizer.h"
#include "platform/WebPage.h"
#include "thread/Pooled.h"

using s::app::win::AppBase;
using s::app::win::RunningCopy;
using s::thread::Pooled;
using windows_test::keyExists;
using windows_test::programFolder;
using windows_test::RawValue;
using windows_test::readRaw;

namespace {

// Found anywhere in the command line, this switch turns the test program into the child.
// ChildProcess passes it as the only argument.
const wchar_t kChildSwitch[] = L"--pellory-running-copy-child";
// The title begins with Vosk Pellory, the prefix the running-copy search looks for. The test also
// matches it in upper case.
const wchar_t kChildTitle[] = L"Vosk Pellory v1.10";
// The child's exit codes: kChildWoken when the wake-up message arrives, kChildTimedOut when its
// timer fires first, and 2 when its window could not be made.
constexpr DWORD kChildWoken = 3;
constexpr DWORD kChildTimedOut = 1;

// --- The second process: started with kChildSwitch it never reaches the
// tests; as a start of the program does, it leaves the running mark and
// shows a window titled as the main window is, and ends with kChildWoken
// when the wake-up message arrives. ---

LRESULT CALLBACK childProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The quit code becomes the wParam of the WM_QUIT that ends the message loop in runChild, and
    // from there the process exit code.
    if (message == RunningCopy::kWakeUpMessage) {
        PostQuitMessage(static_cast<int>(kChildWoken));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The mark comes before the window, so a search from the parent finds both the mark and the window
// once the window exists.
DWORD runChild()
{
    // Every start leaves the mark a later start looks for first.
    RunningCopy::markRunning(RunningCopy::ownExecutablePath());
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = childProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PelloryRunningCopyChild";
    RegisterClassW(&windowClass);
    // The window is a plain overlapped one with no owner, at a fixed small size. SW_SHOWNOACTIVATE
    // shows it without taking focus from anything else.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, kChildTitle, WS_OVERLAPPEDWINDOW, 10, 10, 250, 250,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return 2;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Never outlives a parent that failed to wake it.
    SetTimer(window, 1, 20000, nullptr);
    MSG message;
    // WM_TIMER comes through the queue and is caught before dispatch, ending the child with
    // kChildTimedOut. WM_QUIT makes GetMessageW return 0, and its wParam holds the code given to
    // PostQuitMessage.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER)
            return kChildTimedOut;
        DispatchMessageW(&message);
    }
    return static_cast<DWORD>(message.wParam);
}

// Runs before gtest's main, so the child never lists or runs tests.
const bool g_childChecked = [] {
    // This runs during static initialisation of this file, so ExitProcess ends the child before
    // gtest sees its arguments.
    if (wcsstr(GetCommandLineW(), kChildSwitch))
        ExitProcess(runChild());
    return true;
}();

// --- Registry values the tests change and put back ---

std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring readText(const std::wstring& path, const wchar_t* name)
{
    const RawValue value = readRaw(path, name);
    if (!value.found || (value.type != REG_SZ && value.type != REG_EXPAND_SZ))
        return L"<none>";
    std::wstring text(reinterpret_cast<const wchar_t*>(value.data.data()), value.data.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

bool writeDword(const std::wstring& path, const wchar_t* name, DWORD value)
{
    return RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}

// Remembers keys and values as they were and puts them back at the end of
// the test: keys that did not exist are removed with everything below them.
class RegistryGuard {
public:
    // A key is recorded only if it is missing now, and it is inserted at the front. When callers
    // go from outer to inner keys, m_madeKeys lists the innermost first, and children are deleted
    // before their parents.
    void keepKey(const std::wstring& path)
    {
        if (!keyExists(path))
            m_madeKeys.insert(m_madeKeys.begin(), path);
    }
    // The value's key is kept too, so a key the test creates just to hold the value is deleted
    // afterwards as well.
    void keepValue(const std::wstring& path, const wchar_t* name)
    {
        keepKey(path);
        m_values.push_back({path, name, readRaw(path, name)});
    }
    // Values are put back first, then the keys made by the test are deleted. A value restored into
    // a key the test created therefore disappears along with that key.
    ~RegistryGuard()
    {
        for (const Saved& saved : m_values) {
            if (saved.before.found) {
                // The original type and bytes are written back, so a DWORD, a string or a binary
                // value returns exactly as it was.
                RegSetKeyValueW(HKEY_CURRENT_USER, saved.path.c_str(), saved.name.c_str(), saved.before.type,
                                saved.before.data.data(), static_cast<DWORD>(saved.before.data.size()));
            } else {
                RegDeleteKeyValueW(HKEY_CURRENT_USER, saved.path.c_str(), saved.name.c_str());
            }
        }
        for (const std::wstring& path : m_madeKeys)
            deleteKey(path);
    }
    static void deleteKey(const std::wstring& path)
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
    }

private:
    struct Saved {
        std::wstring path;
        std::wstring name;
        RawValue before;
    };
    std::vector<std::wstring> m_madeKeys;  // innermost first
    std::vector<Saved> m_values;
};

const std::wstring kProductKey = L"Software\\Vosk\\Vosk Pellory";
const std::wstring kStoreKey = kProductKey + L"\\SaveData";

std::vector<std::u16string> g_openedPages;
bool recordPage(const char16_t* address)
{
    g_openedPages.emplace_back(address);
    return true;
}

class PageRecorder {
public:
    PageRecorder() : m_previous(s::platform::setWebPageOpener(&recordPage)) { g_openedPages.clear(); }
    ~PageRecorder() { s::platform::setWebPageOpener(m_previous); }

private:
    s::platform::WebPageOpener m_previous;
};

// The three values are default values (empty name) of their own keys. The guard records them, and
// the keys are then deleted so that initialise runs as on a first start.
TEST(StartUp, TheContextStoresIdentificationAndLanguage)
{
    RegistryGuard guard;
    guard.keepKey(L"Software\\Vosk");
    guard.keepKey(kProductKey);
    guard.keepKey(kStoreKey);
    for (const wchar_t* key : {L"\\SoftwareID", L"\\Version", L"\\Language"})
        guard.keepValue(kStoreKey + key, L"");
    // A first start: nothing stored yet.
    for (const wchar_t* key : {L"\\SoftwareID", L"\\Version", L"\\Language"})
        RegistryGuard::deleteKey(kStoreKey + key);

    Pooled<AppBase> context(AppBase::take());
    context->initialise();
    ASSERT_NE(context->localizer(), nullptr);
    ASSERT_NE(context->settingsStore(), nullptr);
    EXPECT_EQ(context->textBase(), 500000);
    EXPECT_FALSE(context->modulePath().empty());
    EXPECT_EQ(readText(kStoreKey + L"\\SoftwareID", L""), L"Vosk Pellory");
    EXPECT_EQ(readText(kStoreKey + L"\\Version", L""), L"1.10");
    const s::lang::LangPack* current = context->localizer()->currentLanguage();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(readText(kStoreKey + L"\\Language", L""), wide(current->engName().str()));
    // The test program carries no picture: the context does without one.
    EXPECT_EQ(context->picture(), nullptr);
    context.clear();
}

TEST(StartUp, TheSavedLanguageIsChosenAtTheNextStart)
{
    RegistryGuard guard;
    guard.keepKey(L"Software\\Vosk");
    guard.keepKey(kProductKey);
    guard.keepKey(kStoreKey);
    guard.keepValue(kStoreKey + L"\\Language", L"");
    // The saved language is written in lower case. The context matches it to the pack's German,
    // selects it, and stores it back with the pack's capital letter.
    const wchar_t german[] = L"german";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, (kStoreKey + L"\\Language").c_str(), nullptr, REG_SZ, german,
                              sizeof german),
              ERROR_SUCCESS);
    Pooled<AppBase> context(AppBase::take());
    context->initialise();
    EXPECT_EQ(context->localizer()->currentLanguage()->engName().str(), u"German");
    // Stored back in the pack's spelling.
    EXPECT_EQ(readText(kStoreKey + L"\\Language", L""), L"German");
}

TEST(StartUp, TheSilentFlagOpensTheProductPageOnceWithoutParameters)
{
    RegistryGuard guard;
    guard.keepKey(L"Software\\Vosk");
    guard.keepValue(kProductKey, L"Silent");
    PageRecorder recorder;
    Pooled<AppBase> context(AppBase::take());
    context->initialise();
    // An empty command line means no parameters, the case in which a set Silent flag opens the
    // page.
    context->setCommandLine({});
    ASSERT_TRUE(writeDword(kProductKey, L"Silent", 1));

    EXPECT_TRUE(CPelloryApp::openPostInstallPage(*context));
    ASSERT_EQ(g_openedPages.size(), 1u);
    EXPECT_EQ(g_openedPages[0], std::u16string(context->localizer()->text(500003)));
    const RawValue after = readRaw(kProductKey, L"Silent");
    ASSERT_TRUE(after.found);
    EXPECT_EQ(after.type, static_cast<DWORD>(REG_DWORD));
    // Silent is reset to a DWORD of 0, which is why the second call below opens nothing and the
    // count stays at one.
    EXPECT_EQ(after.data, (std::vector<BYTE>{0, 0, 0, 0}));

    // The next start opens nothing.
    EXPECT_FALSE(CPelloryApp::openPostInstallPage(*context));
    EXPECT_EQ(g_openedPages.size(), 1u);
}

TEST(StartUp, AnyParameterLeavesTheSilentFlagAlone)
{
    RegistryGuard guard;
    guard.keepKey(L"Software\\Vosk");
    guard.keepValue(kProductKey, L"Silent");
    PageRecorder recorder;
    Pooled<AppBase> context(AppBase::take());
    context->initialise();
    context->setCommandLine({u"anything"});
    // Seven is neither 0 nor 1, so byte-for-byte equality afterwards shows that a run with
    // parameters neither reads the flag as set nor rewrites it.
    ASSERT_TRUE(writeDword(kProductKey, L"Silent", 7));

    EXPECT_FALSE(CPelloryApp::openPostInstallPage(*context));
    EXPECT_TRUE(g_openedPages.empty());
    const RawValue after = readRaw(kProductKey, L"Silent");
    EXPECT_EQ(after.data, (std::vector<BYTE>{7, 0, 0, 0}));
}

TEST(StartUp, TheCommandLineHoldsTheParametersWithoutTheProgram)
{
    Pooled<AppBase> context(AppBase::take());
    context->initialise();
    int count = 0;
    // CommandLineToArgvW splits the line as the shell does. Entry 0 is the program and is skipped,
    // so expected holds only the parameters, and LocalFree releases the array it returned.
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    ASSERT_NE(arguments, nullptr);
    std::vector<std::u16string> expected;
    for (int i = 1; i < count; ++i)
        expected.emplace_back(reinterpret_cast<const char16_t*>(arguments[i]));
    LocalFree(arguments);
    EXPECT_EQ(context->commandLine(), expected);
    EXPECT_EQ(context->hasParameters(), !expected.empty());
}

// --- The running copy ---

// This very program again, started as the child that only shows a window.
class ChildProcess : public windows_test::TestProcess {
public:
    bool start()
    {
        // The size passed is counted in characters, not bytes.
        wchar_t path[MAX_PATH * 4];
        GetModuleFileNameW(nullptr, path, static_cast<DWORD>(sizeof path / sizeof path[0]));
        return TestProcess::start(path, kChildSwitch);
    }
};

// Polls until the child's window exists.
void* waitForChildWindow(DWORD processId)
{
    // Up to 500 tries, 20 ms apart, about ten seconds in all, before giving up with nullptr.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (void* window = RunningCopy::findWindow(processId, u"Vosk Pellory"))
            return window;
        Sleep(20);
    }
    return nullptr;
}

TEST(RunningCopyTest, FindsAndWakesAnotherProcessOfThisProgram)
{
    ChildProcess child;
    ASSERT_TRUE(child.start());
    ASSERT_NE(waitForChildWindow(child.id()), nullptr);

    // The snapshot lists processes by file name. Leaving out this process's own id, pickProcess
    // must choose the child.
    const std::u16string self = RunningCopy::ownExecutablePath();
    const std::vector<RunningCopy::Process> sameFile = RunningCopy::snapshot(RunningCopy::fileNameOf(self));
    EXPECT_EQ(RunningCopy::pickProcess(sameFile, self, RunningCopy::ownProcessId()), child.id());
    // The snapshot holds the processes of the file named, and only them.
    EXPECT_GE(sameFile.size(), 2u);
    for (const RunningCopy::Process& process : sameFile)
        EXPECT_TRUE(RunningCopy::equalsIgnoreCase(RunningCopy::fileNameOf(process.path), RunningCopy::fileNameOf(self)))
            << std::string(process.path.begin(), process.path.end());
    // The title is matched ignoring case; another prefix finds nothing.
    EXPECT_NE(RunningCopy::findWindow(child.id(), u"VOSK PELLORY V1"), nullptr);
    EXPECT_EQ(RunningCopy::findWindow(child.id(), u"Pellory"), nullptr);

    Pooled<s::lang::Localizer> localizer(s::lang::Localizer::loadLocalizer());
    // Waking sends the message to the copy it finds. The child then quits with kChildWoken, which
    // the 10-second wait returns.
    EXPECT_TRUE(RunningCopy::wakeRunningCopy(*localizer, AppBase::kTextBase));
    EXPECT_EQ(child.waitForExit(10000), kChildWoken);
}

TEST(RunningCopyTest, WithoutAnotherCopyTheStartGoesOn)
{
    // Nothing else runs this program now (the child of the test above has ended).
    const std::u16string self = RunningCopy::ownExecutablePath();
    // pickProcess returns 0 when no process other than this one runs the same file.
    EXPECT_EQ(RunningCopy::pickProcess(RunningCopy::snapshot(RunningCopy::fileNameOf(self)), self,
                                       RunningCopy::ownProcessId()),
              0u);
    Pooled<s::lang::Localizer> localizer(s::lang::Localizer::loadLocalizer());
    EXPECT_FALSE(RunningCopy::wakeRunningCopy(*localizer, AppBase::kTextBase));
}

// --- Pellory.exe's resources ---

class PelloryResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring path = programFolder() + L"\\Pellory.exe";
        // The module is loaded as a data file and image resource, so none of its code runs and
        // only its resources are read.
        m_module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(m_module, nullptr) << "Pellory.exe is built beside this program; error " << GetLastError();
    }
    void TearDown() override
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    // Any failure, whether in finding, loading or locking the resource, gives an empty view. The
    // view points into the loaded module and stays valid only until TearDown frees it.
    std::string_view resource(const wchar_t* id, const wchar_t* type)
    {
        HRSRC found = FindResourceW(m_module, id, type);
        HGLOBAL loaded = found ? LoadResource(m_module, found) : nullptr;
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes)
            return {};
        return std::string_view(static_cast<const char*>(bytes), SizeofResource(m_module, found));
    }

    HMODULE m_module = nullptr;
};

TEST_F(PelloryResources, TheIconGroupHasFourSizesAtThreeDepths)
{
    const std::string_view group = resource(MAKEINTRESOURCEW(128), RT_GROUP_ICON);
    // The header is 6 bytes: reserved, type and count, each 16 bits and little-endian. A type of 1
    // marks an icon group.
    ASSERT_GE(group.size(), 6u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(group.data());
    const uint16_t type = bytes[2] | bytes[3] << 8;
    const uint16_t count = bytes[4] | bytes[5] << 8;
    EXPECT_EQ(type, 1);
    ASSERT_EQ(count, 12);
    // Each record: width, height, colours, reserved, planes, bit count, size, icon id.
    constexpr size_t kRecord = 14;
    // Twelve records of 14 bytes each need 6 + 12 * 14 = 174 bytes.
    ASSERT_GE(group.size(), 6 + count * kRecord);
    std::set<std::pair<int, int>> shapes;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = bytes + 6 + i * kRecord;
        // Byte 0 is the width and byte 1 the height. The bit count is in bytes 6 and 7, and the
        // icon id in bytes 12 and 13; each id must name an existing RT_ICON resource.
        EXPECT_EQ(record[0], record[1]);
        const int bitCount = record[6] | record[7] << 8;
        shapes.insert({record[0], bitCount});
        const uint16_t iconId = record[12] | record[13] << 8;
        EXPECT_FALSE(resource(MAKEINTRESOURCEW(iconId), RT_ICON).empty()) << "icon " << iconId;
    }
    std::set<std::pair<int, int>> expected;
    // Four sizes times three depths give 12 shapes, matching the count. Equal sets therefore mean
    // each record has a distinct shape.
    for (int size : {16, 24, 32, 48}) {
        for (int depth : {4, 8, 32})
            expected.insert({size, depth});
    }
    EXPECT_EQ(shapes, expected);
}

TEST_F(PelloryResources, ThePictureDecodesAt700By230)
{
    const std::string_view jpeg = resource(MAKEINTRESOURCEW(131), L"IDR_JPG");
    ASSERT_FALSE(jpeg.empty());
    s::archive::ByteStream stream;
    uint32_t written = 0;
    // The bytes are copied into a stream, which is rewound so that decoding starts at the first
    // byte.
    ASSERT_TRUE(stream.write(jpeg.data(), static_cast<uint32_t>(jpeg.size()), &written));
    stream.rewind();
    Pooled<s::image::jpg::win::Jpeg> decoder(s::image::jpg::win::Jpeg::take());
    ASSERT_TRUE(decoder->decode(stream));
    EXPECT_EQ(decoder->width(), 700);
    EXPECT_EQ(decoder->height(), 230);
}

TEST_F(PelloryResources, TheManifestAsksForCommonControlsSix)
{
    const std::string_view manifest = resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_FALSE(manifest.empty());
    // A plain substring search in the manifest text; the XML is not parsed.
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string_view::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string_view::npos);
}

TEST_F(PelloryResources, TheLanguagePackIsThere)
{
    const std::string_view pack = resource(MAKEINTRESOURCEW(130), L"IDR_XML");
    EXPECT_NE(pack.find("<lang"), std::string_view::npos);
}

}  // namespace
