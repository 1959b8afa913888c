// Every input that ever broke a fuzz target or a hostile-file test is kept
// in tests/data/<format>/malformed/, and each line of that folder's
// expected.txt says what converting it must give:
//   name<TAB>expectation[<TAB># where it came from]
// converts: an output is written (what the file held is kept);
// fails: no output, and a named reason, whatever it is;
// corrupt, unsupported, too-large, not-an-image, out-of-memory: no output,
// and that reason. Every file of the folder must have its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "dialogs/pellory/ConversionTask.h"
#include "dialogs/pellory/IStatusSink.h"
#include "image/Failure.h"

using s::image::Failure;
using s::image::gui::dialogs::pellory::ConversionTask;

namespace {

const std::filesystem::path kData = std::filesystem::path(PELLORY_TESTDATA_DIR);

struct Expectation {
    std::filesystem::path file;
    std::string expected;
};

// The reasons a run gives for files without output.
class ReasonSink : public s::image::gui::dialogs::pellory::IStatusSink {
public:
    void sendStatus(const s::image::gui::dialogs::pellory::RunStatus&) override {}
    void fileFailed(int32_t, const char16_t*, const Failure& why) override { reasons.push_back(why); }
    void filePassedOver(int32_t, const char16_t*, const Failure& why) override { reasons.push_back(why); }
    std::vector<Failure> reasons;
};

const char* expectationOf(Failure::Kind kind)
{
    switch (kind) {
    case Failure::Kind::kCorrupt: return "corrupt";
    case Failure::Kind::kUnsupported: return "unsupported";
    case Failure::Kind::kTooLarge: return "too-large";
    case Failure::Kind::kNotAnImage: return "not-an-image";
    case Failure::Kind::kOutOfMemory: return "out-of-memory";
    default: return "other";
    }
}

std::vector<Expectation> readTables(std::vector<std::string>* problems)
{
    std::vector<Expectation> all;
    for (const auto& formatDir : std::filesystem::directory_iterator(kData)) {
        const std::filesystem::path folder = formatDir.path() / "malformed";
        if (!std::filesystem::is_directory(folder))
            continue;
        std::map<std::string, bool> listed;
        std::ifstream table(folder / "expected.txt");
        if (!table)
            problems->push_back(folder.string() + ": no expected.txt");
        for (std::string line; std::getline(table, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string name, expected;
            std::getline(fields, name, '\t');
            std::getline(fields, expected, '\t');
            listed[name] = true;
            all.push_back({folder / name, expected});
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != "expected.txt" && name != "README.md" && !listed.count(name))
                problems->push_back((folder / name).string() + ": no line in expected.txt");
        }
    }
    return all;
}

}  // namespace

TEST(MalformedFiles, EachFailsAsExpected)
{
    std::vector<std::string> problems;
    const std::vector<Expectation> table = readTables(&problems);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
    ASSERT_FALSE(table.empty());
    for (const Expectation& c : table) {
        SCOPED_TRACE(c.file.string());
        ASSERT_TRUE(std::filesystem::exists(c.file));
        TestFolder folder;
        const std::u16string name = c.file.filename().u16string();
        folder.copyIn(c.file, name);
        ConversionTask task;
        ReasonSink sink;
        task.setStatusSink(&sink);
        task.fileList().add(folder.file(name));
        task.run();
        const bool written = task.filesWritten() == 1;
        EXPECT_EQ(written ? 2u : 1u, folder.names().size()) << "an output without a success, or the reverse";
        if (c.expected == "converts") {
            EXPECT_TRUE(written) << (sink.reasons.empty() ? "" : sink.reasons[0].text());
            continue;
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(1u, sink.reasons.size()) << "one named reason";
        EXPECT_TRUE(sink.reasons[0].isFailure());
        if (c.expected != "fails") {
            EXPECT_EQ(c.expected, expectationOf(sink.reasons[0].kind())) << sink.reasons[0].text();
        }
    }
}
