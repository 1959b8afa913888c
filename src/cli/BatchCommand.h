#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/pellory/Operation.h"

namespace s::cli {

// The command line of pellory-batch: the headless face of the very run a
// drop on the window starts.
class BatchCommand {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailures = 1;  // a file failed or a named path is missing
    static constexpr int kExitUsage = 2;
    static constexpr int32_t kMaxJobs = 64;

    // One path of the run, and whether it was named on the command line
    // (not found inside a named folder).
    struct Entry {
        std::u16string path;
        bool named;
    };

    // Parses the arguments (without the program name). False for a usage
    // error, with the reason in error().
    bool parse(const std::vector<std::u16string>& arguments);
    bool wantsHelp() const { return m_help; }
    bool wantsVersion() const { return m_version; }
    int32_t signedStrength() const { return m_mode == s::image::gui::dialogs::pellory::Operation::Blur ? -m_strength : m_strength; }
    const std::string& error() const { return m_error; }
    // Paths in run order: folders given are replaced by their entries,
    // sorted by name.
    std::vector<std::u16string> expandedPaths() const;
    std::vector<Entry> expandedEntries() const;
    // Workers converting at once: -j N, else one per core.
    int32_t jobs() const;

    // Runs the conversion and prints progress to out, a line per file that
    // failed to err; answers the exit status.
    int run(std::FILE* out, std::FILE* err, bool liveBar) const;

    static const char* usage();

private:
    std::optional<s::image::gui::dialogs::pellory::Operation> m_mode;  // empty until --sharpen or --blur
    int32_t m_strength = 0;
    int32_t m_jobs = 0;  // 0: one per core
    bool m_help = false;
    bool m_version = false;
    std::vector<std::u16string> m_paths;
    std::string m_error;
};

}  // namespace s::cli
