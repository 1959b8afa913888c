/*
 * Runs the command-line batch converter end to end on copies of test images in temporary folders
 * and checks what it reports and writes. runBatch parses the arguments, runs the command with
 * stdout and stderr sent into temporary files through Capture, and returns the exit status with
 * both texts. linesNaming and contentsOf then pick out the lines about one file and the bytes left
 * on disk. The tests cover option parsing, one failure reason per file, folders passed over, a
 * read-only output folder, how ParallelRun groups entries, workers writing what one worker writes,
 * and the reason given when an output cannot be created.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "cli/BatchCommand.h"
#include "cli/ParallelRun.h"
#include "dialogs/pellory/ConversionTask.h"
#include "dialogs/pellory/ImageConversion.h"
#include "dialogs/pellory/Setting.h"
#include "file/win/PathWin.h"
#include "image/Failure.h"
#include "thread/Pooled.h"
#include "platform/FileSystem.h"

using s::cli::BatchCommand;

namespace {

// PELLORY_TESTDATA_DIR comes from the build. Every source image is read below it and copied into a
// test folder, so nothing is written beside the originals.
const std::filesystem::path kData = std::filesystem::path(PELLORY_TESTDATA_DIR);

// Captures what a run prints on one stream.
class Capture {
public:
    // tmpfile gives an unnamed file that the system removes when it is closed in the destructor.
    Capture() : m_file(std::tmpfile()) {}
    ~Capture()
    {
        if (m_file)
            std::fclose(m_file);
    }
    std::FILE* file() const { return m_file; }
    std::string text() const
    {
        std::string all;
        // The run writes through this same FILE, so buffered output is flushed first and the
        // position is rewound from the end to the start before reading.
        std::fflush(m_file);
        std::rewind(m_file);
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            all.append(buffer, got);
        return all;
    }

private:
    std::FILE* m_file;
};

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

RunResult runBatch(const std::vector<std::u16string>& arguments)
{
    BatchCommand command;
    // A parse failure is reported with the command's error text, but the run still goes ahead.
    EXPECT_TRUE(command.parse(arguments)) << command.error();
    Capture out, err;
    const int status = command.run(out.file(), err.file(), false);
    return {status, out.text(), err.text()};
}

// Names are turned into UTF-8 so they can be searched for in the captured output, which is
// compared byte by byte.
std::string utf8(const std::u16string& text) { return s::platform::toUtf8(text.data(), text.size()); }

// The lines of text that name a file, one per file.
std::vector<std::string> linesNaming(const std::string& text, const std::string& name)
{
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(name) != std::string::npos)
            found.push_back(line);
        start = end + 1;
    }
    return found;
}

// Name -> bytes of every file in a folder.
std::map<std::u16string, std::string> contentsOf(const TestFolder& folder)
{
    // A map keeps the names sorted, so two folders compare equal whatever order their files were
    // written in.
    std::map<std::u16string, std::string> all;
    for (const std::u16string& name : folder.names())
        all[name] = readAll(folder.path() / name);
    return all;
}

}  // namespace

TEST(BatchCommand, OptionsAndUsageErrors)
{
    struct Case {
        std::vector<std::u16string> arguments;
        bool parses;
        int32_t jobs;  // when it parses and says
    };
    // A job count must be a number from 1 to 64, so 0 and 65 are rejected, as are a missing value
    // and a word. A sharpen of 101 is out of range too.
    const Case cases[] = {
        {{u"--sharpen", u"50", u"-j", u"3", u"x"}, true, 3},
        {{u"--blur", u"0", u"--jobs", u"1", u"x"}, true, 1},
        {{u"--sharpen", u"50", u"-j", u"0", u"x"}, false, 0},
        {{u"--sharpen", u"50", u"-j", u"65", u"x"}, false, 0},
        {{u"--sharpen", u"50", u"-j"}, false, 0},
        {{u"--sharpen", u"50", u"-j", u"two", u"x"}, false, 0},
        {{u"--sharpen", u"101", u"x"}, false, 0},
    };
    for (const Case& c : cases) {
        BatchCommand command;
        EXPECT_EQ(c.parses, command.parse(c.arguments)) << utf8(c.arguments.back());
        if (c.parses) {
            EXPECT_EQ(c.jobs, command.jobs());
        }
    }
    BatchCommand byCores;
    ASSERT_TRUE(byCores.parse({u"--sharpen", u"5", u"x"}));
    // Without -j the command picks the count itself, which must be at least 1.
    EXPECT_GE(byCores.jobs(), 1);
    const std::string usage = BatchCommand::usage();
    // The usage text must document both non-zero exit codes.
    EXPECT_NE(std::string::npos, usage.find("1 when a file failed"));
    EXPECT_NE(std::string::npos, usage.find("2 for a usage error"));
}

// Every file that gets no output is named on stderr, once, with a reason a
// user can act on; the others are converted and the run exits with 1.
TEST(BatchCommand, NamesEveryFailedFileWithItsReason)
{
    TestFolder folder;
    folder.copyIn(kData / "bmp" / "pal8os2.bmp", u"good.bmp");
    folder.copyIn(kData / "jpeg" / "unsupported" / "suite-extended-12bit-gray.jpg", u"twelve.jpg");
    folder.copyIn(kData / "jpeg" / "unsupported" / "suite-lossless-rgb.jpg", u"lossless.jpg");
    folder.copyIn(kData / "bmp" / "unsupported" / "pal1huffmsb.bmp", u"huffman.bmp");
    folder.copyIn(kData / "bmp" / "unsupported" / "rgb24png.bmp", u"inner.bmp");
    // "BM", reserved zero, then a header that claims a picture the file does not hold.
    std::string broken = "BM" + std::string(12, '\0') + std::string(200, '\x7f');
    folder.write(u"broken.bmp", broken);
    folder.write(u"text.png", std::string(300, 'x'));
    folder.write(u"notes.txt", "not an image");
    struct Case {
        std::u16string name;
        const char* reason;
    };
    const Case cases[] = {
        {u"twelve.jpg", "not supported: 12-bit JPEG"},
        {u"lossless.jpg", "not supported: lossless JPEG"},
        {u"huffman.bmp", "not supported: Huffman-compressed BMP"},
        {u"inner.bmp", "not supported: BMP holding a PNG"},
        {u"broken.bmp", "truncated or corrupt"},
        {u"text.png", "not an image"},
        {u"notes.txt", "not an image"},
        {u"missing.jpg", "no such file or folder"},
    };
    // good.bmp comes first and converts. The eight names after it all fail, among them
    // missing.jpg, which was never created.
    std::vector<std::u16string> arguments = {u"--sharpen", u"50", u"-j", u"1", folder.file(u"good.bmp")};
    for (const Case& c : cases)
        arguments.push_back(folder.file(c.name));
    const RunResult result = runBatch(arguments);
    EXPECT_EQ(BatchCommand::kExitFailures, result.status);
    for (const Case& c : cases) {
        const std::vector<std::string> lines = linesNaming(result.err, utf8(c.name));
        ASSERT_EQ(1u, lines.size()) << utf8(c.name) << " in:\n" << result.err;
        // Each failed file must appear on exactly one stderr line, as its full path, a colon and
        // the reason.
        EXPECT_NE(std::string::npos, lines[0].find(utf8(folder.file(c.name)) + ": " + c.reason)) << lines[0];
    }
    EXPECT_TRUE(linesNaming(result.err, "good.bmp").empty()) << result.err;
    // One written, the eight cases failed, and nothing passed over, since every file was named
    // directly.
    EXPECT_NE(std::string::npos, result.out.find("1 written, 8 failed, 0 passed over")) << result.out;
    // The output keeps the source's name and adds the setting's label before the extension.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "good (SH +50%).bmp"));
}

// What a named folder holds that is no image file is passed over quietly;
// a clean run exits with 0.
TEST(BatchCommand, AFolderOfImagesAndOtherFilesExitsZero)
{
    TestFolder folder;
    folder.copyIn(kData / "bmp" / "pal8os2.bmp", u"a.bmp");
    folder.write(u"notes.txt", "not an image");
    std::filesystem::create_directory(folder.path() / "sub");
    // Naming the folder converts a.bmp; notes.txt and the folder sub are the two entries passed
    // over, and nothing reaches stderr.
    const RunResult result = runBatch({u"--blur", u"30", folder.text()});
    EXPECT_EQ(BatchCommand::kExitOk, result.status) << result.err;
    EXPECT_EQ("", result.err);
    EXPECT_NE(std::string::npos, result.out.find("1 written, 0 failed, 2 passed over")) << result.out;
}

// A folder that takes no new files fails its own files with the folder
// message, and the files of the other folders are still converted, also
// when the read-only folder's file comes first.
TEST(BatchCommand, AReadOnlyFolderFailsOnlyItsOwnFiles)
{
    TestFolder locked, open;
    locked.copyIn(kData / "bmp" / "pal8os2.bmp", u"first.bmp");
    open.copyIn(kData / "bmp" / "pal8os2.bmp", u"second.bmp");
    std::filesystem::permissions(locked.path(), std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // Removing write permission does not stop a privileged user, so the test is skipped when the
    // folder is still writable.
    if (s::platform::accessTest(locked.text().c_str(), s::platform::AccessMode::ReadWrite))
        GTEST_SKIP() << "this user may write into a read-only folder (root), so it cannot be tested here";
    // One job and then two, so the outcome must not depend on whether the locked folder's file is
    // handled alone or beside the other.
    for (const char16_t* jobs : {u"1", u"2"}) {
        const RunResult result = runBatch({u"--sharpen", u"50", u"-j", jobs, locked.file(u"first.bmp"), open.file(u"second.bmp")});
        EXPECT_EQ(BatchCommand::kExitFailures, result.status);
        const std::vector<std::string> lines = linesNaming(result.err, "first.bmp");
        ASSERT_EQ(1u, lines.size()) << result.err;
        EXPECT_NE(std::string::npos, lines[0].find("the output folder is inaccessible or write-protected"));
        // The locked folder still holds only its source, with no partial output left behind.
        EXPECT_EQ(std::vector<std::u16string>{u"first.bmp"}, locked.names());
        EXPECT_TRUE(std::filesystem::exists(open.path() / "second (SH +50%).bmp"));
        // The output is removed after each round, so the next round writes the same name again
        // rather than a numbered one.
        std::filesystem::remove(open.path() / "second (SH +50%).bmp");
    }
}

// Entries that want one output name go one after the other in list order;
// the others stand alone.
TEST(ParallelRun, ChainsGroupEntriesThatWantOneName)
{
    s::image::gui::dialogs::pellory::ConversionTask task;
    for (const char16_t* path : {u"/p/a.png", u"/p/b.png", u"/p/a.png", u"/q/a.png", u"/p/A.PNG", u"/p/a.jpg"})
        task.fileList().add(path);
    // Entries 0, 2 and 4 share folder and name, ignoring case, so they form one chain in list
    // order. /q/a.png lies in another folder and /p/a.jpg has another extension, so each stands
    // alone, as b.png does.
    const std::vector<std::vector<int32_t>> expected = {{0, 2, 4}, {1}, {3}, {5}};
    EXPECT_EQ(expected, s::cli::ParallelRun::chains(task));
}

// Several workers write the very files one worker writes, under the same
// names, also when one source is given three times.
TEST(ParallelRun, WritesWhatOneWorkerWrites)
{
    TestFolder one, many;
    const std::filesystem::path sources[] = {kData / "bmp" / "pal8os2.bmp", kData / "bmp" / "pal4rle.bmp", kData / "bmp" / "V4_R5_G6_B5.bmp",
                                             kData / "gif" / "mixed-disposal.gif", kData / "bmp" / "pal8rletrns.bmp"};
    std::vector<std::u16string> names;
    for (const auto& source : sources) {
        names.push_back(source.filename().u16string());
        one.copyIn(source, names.back());
        many.copyIn(source, names.back());
    }
    auto argumentsFor = [&](const TestFolder& folder, const char16_t* jobs) {
        // Naming the folder brings all five sources, and the first source is named twice more, so
        // it is converted three times: 5 + 2 = 7 outputs.
        std::vector<std::u16string> arguments = {u"--sharpen", u"40", u"-j", jobs, folder.text(), folder.file(names[0]), folder.file(names[0])};
        return arguments;
    };
    const RunResult single = runBatch(argumentsFor(one, u"1"));
    const RunResult parallel = runBatch(argumentsFor(many, u"4"));
    EXPECT_EQ(BatchCommand::kExitOk, single.status) << single.err;
    EXPECT_EQ(BatchCommand::kExitOk, parallel.status) << parallel.err;
    // Equal names and bytes in both folders show that the four workers pick numbered names such as
    // (2) the same way a single worker does.
    EXPECT_EQ(contentsOf(one), contentsOf(many));
    // Each folder ends with its five sources and seven outputs: 5 * 2 + 2 = 12.
    EXPECT_EQ(names.size() * 2 + 2, many.names().size());
    EXPECT_TRUE(std::filesystem::exists(many.path() / "pal8os2 (SH +40%) (2).bmp"));
    EXPECT_NE(std::string::npos, parallel.out.find("7 written, 0 failed, 0 passed over")) << parallel.out;
    // Stdout carries one update line for each file written.
    EXPECT_EQ(7u, linesNaming(parallel.out, "update ").size());
}

// When the output cannot be created, the reason is the system's, in the
// user's terms.
TEST(BatchCommand, AnOutputThatCannotBeCreatedSaysWhy)
{
    TestFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    if (s::platform::accessTest(folder.text().c_str(), s::platform::AccessMode::ReadWrite))
        GTEST_SKIP() << "this user may write into a read-only folder (root), so it cannot be tested here";
    s::image::gui::dialogs::pellory::Setting setting;
    s::thread::Pooled<s::file::win::PathWin> dir(s::file::win::PathWin::fromText(folder.text()));
    s::image::Failure why;
    // The encoder always succeeds, so the failure can only come from creating the output file in
    // the read-only folder.
    const auto encoder = [](s::io::IOutputStream&) { return true; };
    EXPECT_FALSE(s::image::gui::dialogs::pellory::ImageConversion::writeOutput(*dir, u"x", setting, u".bmp", encoder, &why));
    // The system's permission error is given in the user's terms after a fixed prefix.
    EXPECT_EQ("could not write the output: permission denied", why.text());
}
