// The packages as a user meets them, in a Wine prefix of their own (tests/install/run.sh
// makes a fresh one and passes the packages in the environment):
//   PELLORY_SETUP     the installer, Pellory-<version>-setup.exe
//   PELLORY_PORTABLE  the folder the zip package was unpacked into
// The cases run in order over one installation: a fresh silent install, the first start,
// an install over it, both programs refusing while Pellory runs, the uninstall, and the
// portable programs.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PelloryProcess.h"
#include "RegistryRead.h"
#include "ProductVersion.h"
#include "WindowSearch.h"
#include "lang/Localizer.h"
#include "thread/Pooled.h"

namespace {

// --- What the installer promises, in the pack's own words ---

std::wstring wide(const char16_t* text) { return std::wstring(text, text + std::char_traits<char16_t>::length(text)); }

struct Product {
    std::wstring name;     // text 500000
    std::wstring version;  // text 500010
    std::wstring page;     // text 500003, opened by the first start after an installation
};

const Product& product()
{
    static const Product loaded = [] {
        Product p;
        s::thread::Pooled<s::lang::Localizer> pack(s::lang::Localizer::loadLocalizer());
        if (pack) {
            pack->selectLanguage(u"English");
            p.name = wide(pack->text(500000));
            p.version = wide(pack->text(500010));
            p.page = wide(pack->text(500003));
        }
        return p;
    }();
    return loaded;
}

const wchar_t* const kProgramFiles[] = {L"Pellory.exe", L"pellory-batch.exe", L"README.txt",
                                        L"licences\\libjpeg-turbo.txt", L"licences\\libpng.txt",
                                        L"licences\\zlib.txt", L"licences\\mingw-w64-runtime.txt"};

std::wstring productKey() { return L"Software\\Vosk\\" + product().name; }
std::wstring viewKey() { return productKey() + L"\\SaveData\\MainWindow\\View"; }
std::wstring uninstallKey() { return L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product().name; }

std::wstring shellFolder(int id)
{
    wchar_t path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, id, nullptr, 0, path)) ? path : L"<none>";
}
std::wstring installFolder() { return shellFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\" + product().name; }
std::wstring startMenuLink() { return shellFolder(CSIDL_PROGRAMS) + L"\\" + product().name + L".lnk"; }
std::wstring desktopLink() { return shellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\" + product().name + L".lnk"; }
std::wstring uninstaller() { return installFolder() + L"\\Uninstall " + product().name + L".exe"; }

std::wstring environment(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

// --- Files and the registry ---

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string bytesOf(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

FILETIME lastWrite(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

std::wstring readText(HKEY root, const std::wstring& path, const wchar_t* name)
{
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return L"<none>";
    return buffer;
}
std::wstring readText(const std::wstring& path, const wchar_t* name)
{
    return readText(HKEY_CURRENT_USER, path, name);
}

// The DWORD, or -1 when the value is missing or of another type.
long long readDword(const std::wstring& path, const wchar_t* name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return -1;
    return value;
}

bool writeText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text)
{
    return RegSetKeyValueW(root, path.c_str(), name, REG_SZ, text.c_str(),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// --- Processes ---

using windows_test::keyExists;
using windows_test::TestProcess;
using windows_test::waitFor;

// Installers and programs under a fresh Wine prefix take their time.
constexpr int kWaitMs = 20000;
constexpr DWORD kProgramEndMs = 60000;

// The visible top-level window of the process titled with the product name, or null.
HWND productWindowOf(DWORD processId)
{
    for (HWND window : windows_test::topWindowsOf(processId)) {
        if (IsWindowVisible(window) && windows_test::textOf(window).rfind(product().name + L" v", 0) == 0)
            return window;
    }
    return nullptr;
}

// The program's main window once it is shown; null when it does not come or the program ended.
HWND waitForWindow(const TestProcess& process)
{
    HWND found = nullptr;
    waitFor(
        [&] { return (found = productWindowOf(process.id())) != nullptr || process.waitForExit(0) != STILL_ACTIVE; },
        kWaitMs);
    return found;
}

// Runs a program to its end: its exit code, or STILL_ACTIVE.
DWORD run(const std::wstring& program, const std::wstring& arguments)
{
    TestProcess process;
    if (!process.start(program, arguments))
        return 0xDEAD;
    return process.waitForExit(kProgramEndMs);
}

// The uninstaller hands the work to a copy of itself in the temporary folder and ends at
// once; this waits for that copy too.
DWORD runUninstaller(const std::wstring& arguments)
{
    TestProcess process;
    if (!process.start(uninstaller(), arguments))
        return 0xDEAD;
    const DWORD code = process.waitForExit(kProgramEndMs);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != process.id())
            continue;
        if (HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            WaitForSingleObject(child, 60000);
            CloseHandle(child);
        }
    }
    CloseHandle(snapshot);
    return code;
}

DWORD install(const std::wstring& arguments = L"/S") { return run(environment(L"PELLORY_SETUP"), arguments); }

// What a console program writes, with the line ends it wrote.
std::string outputOf(const std::wstring& program, const std::wstring& arguments)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return "<no pipe>";
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    TestProcess process;
    const bool started = process.start(program, arguments, writeEnd);
    CloseHandle(writeEnd);
    std::string text = started ? "" : "<not started>";
    char buffer[512];
    DWORD count = 0;
    while (started && ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) && count > 0)
        text.append(buffer, count);
    CloseHandle(readEnd);
    process.waitForExit(kProgramEndMs);
    return text;
}

// Every file below a folder, as paths relative to it.
std::set<std::wstring> filesBelow(const std::wstring& folder, const std::wstring& prefix = L"")
{
    std::set<std::wstring> files;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const std::wstring& inner : filesBelow(folder + L"\\" + name, prefix + name + L"\\"))
                files.insert(inner);
        } else {
            files.insert(prefix + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

std::set<std::wstring> expectedFiles() { return {std::begin(kProgramFiles), std::end(kProgramFiles)}; }

class Packages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(product().name.empty()) << "the language pack did not load";
        if (!exists(environment(L"PELLORY_SETUP")) || !exists(environment(L"PELLORY_PORTABLE")))
            GTEST_SKIP() << "PELLORY_SETUP and PELLORY_PORTABLE name no packages: run tests/install/run.sh";
    }
    // The installation the later cases start from.
    static void ensureInstalled() { ASSERT_TRUE(exists(uninstaller()) || install() == 0); }
};

TEST_F(Packages, ASilentInstallPutsTheProgramsShortcutUninstallEntryAndSilentFlagInPlace)
{
    ASSERT_FALSE(exists(installFolder())) << "the prefix is not fresh";
    ASSERT_FALSE(keyExists(uninstallKey())) << "the prefix is not fresh";
    RegDeleteTreeW(HKEY_CURRENT_USER, productKey().c_str());

    ASSERT_EQ(install(), 0u);

    // The very files of the zip package, and nothing else but the uninstaller.
    std::set<std::wstring> wanted = expectedFiles();
    wanted.insert(L"Uninstall " + product().name + L".exe");
    EXPECT_EQ(filesBelow(installFolder()), wanted);
    for (const wchar_t* name : kProgramFiles) {
        SCOPED_TRACE(testing::Message() << "file " << std::string(name, name + wcslen(name)));
        const std::string installed = bytesOf(installFolder() + L"\\" + name);
        EXPECT_TRUE(!installed.empty() && installed == bytesOf(environment(L"PELLORY_PORTABLE") + L"\\" + name))
            << "the installed file differs from the zip's";
    }
    EXPECT_TRUE(exists(startMenuLink()));
    EXPECT_FALSE(exists(desktopLink())) << "the desktop shortcut is chosen, not given";

    const std::wstring key = uninstallKey();
    EXPECT_EQ(readText(key, L"DisplayName"), product().name);
    EXPECT_EQ(readText(key, L"DisplayVersion"), product().version);
    EXPECT_EQ(readText(key, L"Publisher"), L"Vosk");
    EXPECT_EQ(readText(key, L"DisplayIcon"), installFolder() + L"\\Pellory.exe,0");
    EXPECT_EQ(readText(key, L"InstallLocation"), installFolder());
    EXPECT_EQ(readText(key, L"UninstallString"), L"\"" + uninstaller() + L"\"");
    EXPECT_EQ(readText(key, L"QuietUninstallString"), L"\"" + uninstaller() + L"\" /S");
    const long long size = readDword(key, L"EstimatedSize");  // in KiB
    EXPECT_GT(size, 1000);
    EXPECT_LT(size, 100000);

    EXPECT_EQ(readDword(productKey(), L"Silent"), 1);
}

TEST_F(Packages, TheFirstStartShowsTheWindowOpensTheProductPageOnceAndClearsSilent)
{
    ensureInstalled();
    // The shell's web browser is a command that notes each page it is asked to open.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring log = std::wstring(temp) + L"opened-pages.txt";
    DeleteFileW(log.c_str());
    const std::wstring browser = L"C:\\windows\\system32\\cmd.exe /c echo %1>>\"" + log + L"\"";
    ASSERT_TRUE(writeText(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", nullptr, browser));
    ASSERT_TRUE(writeText(HKEY_CLASSES_ROOT, L"https\\shell\\open\\command", nullptr, browser));
    ASSERT_EQ(readDword(productKey(), L"Silent"), 1);

    TestProcess pellory;
    ASSERT_TRUE(pellory.start(installFolder() + L"\\Pellory.exe", L""));
    const HWND window = waitForWindow(pellory);
    ASSERT_NE(window, nullptr) << "no window titled \"" << std::string(product().name.begin(), product().name.end())
                               << " v...\"";
    EXPECT_EQ(readDword(productKey(), L"Silent"), 0);
    EXPECT_TRUE(waitFor(
        [&] {
            return bytesOf(log).find(std::string(product().page.begin(), product().page.end())) != std::string::npos;
        },
        kWaitMs))
        << "opened: " << bytesOf(log);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(pellory.waitForExit(kProgramEndMs), 0u);

    // Only once: the next start opens nothing.
    TestProcess again;
    ASSERT_TRUE(again.start(installFolder() + L"\\Pellory.exe", L""));
    const HWND second = waitForWindow(again);
    ASSERT_NE(second, nullptr);
    PostMessageW(second, WM_CLOSE, 0, 0);
    EXPECT_EQ(again.waitForExit(kProgramEndMs), 0u);
    std::string opened = bytesOf(log);
    EXPECT_EQ(opened.find("http"), opened.rfind("http")) << "opened: " << opened;
}

TEST_F(Packages, AnInstallOverAnOlderOneReplacesTheProgramsKeepsTheSettingsAndMayAddTheDesktopShortcut)
{
    ensureInstalled();
    ASSERT_TRUE(writeText(HKEY_CURRENT_USER, viewKey(), L"ConvertTo", L"Blur"));
    const std::wstring language = readText(productKey() + L"\\SaveData\\Language", L"");
    // An older version in place: another program and another version in the list entry.
    const std::wstring batch = installFolder() + L"\\pellory-batch.exe";
    std::ofstream(batch.c_str(), std::ios::binary | std::ios::trunc) << "an older pellory-batch";
    ASSERT_EQ(bytesOf(batch), "an older pellory-batch");
    ASSERT_TRUE(writeText(HKEY_CURRENT_USER, uninstallKey(), L"DisplayVersion", L"1.9"));

    ASSERT_EQ(install(L"/S /DESKTOP"), 0u);

    EXPECT_TRUE(bytesOf(batch) == bytesOf(environment(L"PELLORY_PORTABLE") + L"\\pellory-batch.exe"))
        << "pellory-batch.exe was not replaced";
    EXPECT_EQ(readText(uninstallKey(), L"DisplayVersion"), product().version);
    EXPECT_EQ(readText(viewKey(), L"ConvertTo"), L"Blur");
    EXPECT_EQ(readText(productKey() + L"\\SaveData\\Language", L""), language);
    EXPECT_EQ(readDword(productKey(), L"Silent"), 1);
    EXPECT_TRUE(exists(installFolder() + L"\\Pellory.exe"));
    EXPECT_TRUE(exists(startMenuLink()));
    EXPECT_TRUE(exists(desktopLink()));
}

TEST_F(Packages, WhilePelloryRunsNeitherTheInstallerNorTheUninstallerChangesAnything)
{
    ensureInstalled();
    const std::wstring program = installFolder() + L"\\Pellory.exe";
    const FILETIME before = lastWrite(program);
    TestProcess pellory;
    ASSERT_TRUE(pellory.start(program, L"test"));  // a parameter keeps the web page shut
    const HWND window = waitForWindow(pellory);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(install(), 2u);
    // _?= keeps the uninstaller in its folder, so its own exit code comes back.
    EXPECT_EQ(run(uninstaller(), L"/S _?=" + installFolder()), 2u);

    const FILETIME after = lastWrite(program);
    EXPECT_EQ(CompareFileTime(&before, &after), 0) << "Pellory.exe was replaced while it ran";
    std::set<std::wstring> wanted = expectedFiles();
    wanted.insert(L"Uninstall " + product().name + L".exe");
    EXPECT_EQ(filesBelow(installFolder()), wanted);
    EXPECT_TRUE(keyExists(uninstallKey()));
    EXPECT_TRUE(exists(startMenuLink()));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(pellory.waitForExit(kProgramEndMs), 0u);
}

TEST_F(Packages, TheUninstallerRemovesEverythingButTheSettings)
{
    ensureInstalled();
    ASSERT_TRUE(writeText(HKEY_CURRENT_USER, viewKey(), L"ConvertTo", L"Blur"));

    EXPECT_EQ(runUninstaller(L"/S"), 0u);

    EXPECT_FALSE(exists(installFolder()));
    EXPECT_FALSE(exists(startMenuLink()));
    EXPECT_FALSE(exists(desktopLink()));
    EXPECT_FALSE(keyExists(uninstallKey()));
    EXPECT_EQ(readText(viewKey(), L"ConvertTo"), L"Blur");

    // A later installation finds them.
    ASSERT_EQ(install(), 0u);
    EXPECT_EQ(readText(viewKey(), L"ConvertTo"), L"Blur");
    EXPECT_EQ(runUninstaller(L"/S"), 0u);
    EXPECT_FALSE(exists(installFolder()));
}

TEST_F(Packages, TheZipsProgramsRunFromTheFolderTheyWereUnpackedInto)
{
    const std::wstring folder = environment(L"PELLORY_PORTABLE");
    // Linked statically: no library travels beside the programs.
    EXPECT_EQ(filesBelow(folder), expectedFiles());

    const std::string version = outputOf(folder + L"\\pellory-batch.exe", L"--version");
    EXPECT_EQ(version, std::string("pellory-batch (") + PELLORY_PRODUCT_NAME + ") " + PELLORY_FILE_VERSION + "\r\n");

    TestProcess pellory;
    ASSERT_TRUE(pellory.start(folder + L"\\Pellory.exe", L"test"));
    const HWND window = waitForWindow(pellory);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(pellory.waitForExit(kProgramEndMs), 0u);
}

}  // namespace
