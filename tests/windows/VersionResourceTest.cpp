// The version resources of both programs, read back as Explorer reads them:
// the numbers and the product name must be the language pack's own, the
// texts the title bar and the About window show.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/Localizer.h"
#include "thread/Pooled.h"

namespace {

// Returns the folder of the running test program, where both programs are expected to be.
// GetModuleFileNameW with a null module names the current process's file, and the result is cut
// before the last slash or backslash.
std::wstring programFolder()
{
    wchar_t path[MAX_PATH * 4];
    // The path is built from the returned count rather than from a terminator search, and the
    // buffer allows paths four times MAX_PATH long.
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(sizeof path / sizeof path[0]));
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// Copies the char16_t units one by one into a wstring, which on Windows holds the same 16-bit
// units.
std::wstring wide(const char16_t* text) { return std::wstring(text, text + std::char_traits<char16_t>::length(text)); }

// The pack's version text, 1.10, as the four numbers of a version resource.
std::vector<WORD> fourNumbers(const std::wstring& text)
{
    std::vector<WORD> numbers;
    size_t start = 0;
    // Splits on dots and keeps at most four parts. When no dot is left, find returns npos, so the
    // substring runs to the end and the loop breaks. stoul throws on an empty or non-numeric part.
    while (start <= text.size() && numbers.size() < 4) {
        const size_t dot = text.find(L'.', start);
        numbers.push_back(static_cast<WORD>(std::stoul(text.substr(start, dot - start))));
        if (dot == std::wstring::npos)
            break;
        start = dot + 1;
    }
    // Missing parts become zero, so "1.10" gives {1, 10, 0, 0}.
    numbers.resize(4, 0);
    return numbers;
}

class VersionBlock {
public:
    explicit VersionBlock(const std::wstring& path)
    {
        DWORD ignored = 0;
        // A size of zero means no version resource could be read. m_bytes then stays empty, and
        // found() reports false.
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        if (size == 0)
            return;
        m_bytes.resize(size);
        // A failed read also empties the buffer, so found() stays the single test that every query
        // checks first.
        if (!GetFileVersionInfoW(path.c_str(), 0, size, m_bytes.data()))
            m_bytes.clear();
    }
    bool found() const { return !m_bytes.empty(); }
    const VS_FIXEDFILEINFO* fixed() const
    {
        void* data = nullptr;
        UINT size = 0;
        // The root query "\\" yields the fixed block. The size check rejects a block too short to
        // be read as VS_FIXEDFILEINFO.
        if (!found() || !VerQueryValueW(m_bytes.data(), L"\\", &data, &size) || size < sizeof(VS_FIXEDFILEINFO))
            return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(data);
    }
    // A text of the US English, UTF-16 table, or "<none>".
    std::wstring text(const wchar_t* name) const
    {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        void* data = nullptr;
        UINT size = 0;
        if (!found() || !VerQueryValueW(m_bytes.data(), query.c_str(), &data, &size) || size == 0)
            return L"<none>";
        // With VerQueryValueW the size counts characters, and it includes the terminator. Trailing
        // nulls are removed so the text compares equal to plain strings.
        std::wstring value(static_cast<const wchar_t*>(data), size);
        while (!value.empty() && value.back() == L'\0')
            value.pop_back();
        return value;
    }

private:
    std::vector<BYTE> m_bytes;
};

TEST(VersionResource, BothProgramsCarryThePacksVersionAndProductName)
{
    s::thread::Pooled<s::lang::Localizer> pack(s::lang::Localizer::loadLocalizer());
    ASSERT_TRUE(pack);
    // The result is ignored, because either way English is current afterwards.
    pack->selectLanguage(u"English");  // false when it is already the current one
    const std::wstring product = wide(pack->text(500000));
    const std::vector<WORD> numbers = fourNumbers(wide(pack->text(500010)));
    const std::wstring dotted = std::to_wstring(numbers[0]) + L"." + std::to_wstring(numbers[1]) + L"." +
                                std::to_wstring(numbers[2]) + L"." + std::to_wstring(numbers[3]);
    ASSERT_EQ(dotted, L"1.10.0.0");

    for (const wchar_t* name : {L"Pellory.exe", L"pellory-batch.exe"}) {
        // Each failure names the program. The narrowing copy of the name suits these ASCII names.
        SCOPED_TRACE(testing::Message() << "program " << std::string(name, name + wcslen(name)));
        const VersionBlock block(programFolder() + L"\\" + name);
        ASSERT_TRUE(block.found()) << "no version resource";
        const VS_FIXEDFILEINFO* fixed = block.fixed();
        ASSERT_NE(fixed, nullptr);
        // The fixed block must carry this signature before its fields can be trusted.
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // The high word of the MS half holds the first number and the low word the second. The LS
        // half holds the third and fourth numbers.
        EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), numbers[0]);
        EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), numbers[1]);
        EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), numbers[2]);
        EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), numbers[3]);
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

        EXPECT_EQ(block.text(L"FileVersion"), dotted);
        EXPECT_EQ(block.text(L"ProductVersion"), dotted);
        EXPECT_EQ(block.text(L"ProductName"), product);
        EXPECT_EQ(block.text(L"OriginalFilename"), std::wstring(name));
        EXPECT_EQ(block.text(L"CompanyName"), std::wstring(L"Vosk"));
        // An rfind at position 0 checks only that the text starts with this prefix.
        EXPECT_EQ(block.text(L"LegalCopyright").rfind(L"Copyright (C) ", 0), 0u);
        EXPECT_NE(block.text(L"FileDescription"), L"<none>");
    }
}

}  // namespace
