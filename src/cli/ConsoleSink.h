#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "dialogs/pellory/IStatusSink.h"

namespace s::cli {

// Prints a run's events: a line per file, or one live bar on a terminal, on
// out; one line per file that got no output on err, naming the file and the
// reason. Workers converting at once share it: every event is printed whole.
class ConsoleSink : public s::image::gui::dialogs::pellory::IStatusSink {
public:
    // named[i] tells whether list entry i was named on the command line:
    // what is passed over among those is reported, what a folder held that
    // is no image is not.
    ConsoleSink(std::FILE* out, std::FILE* err, bool liveBar, std::vector<bool> named);

    void sendStatus(const s::image::gui::dialogs::pellory::RunStatus& status) override;
    void fileFailed(int32_t index, const char16_t* path, const s::image::Failure& why) override;
    void filePassedOver(int32_t index, const char16_t* path, const s::image::Failure& why) override;

    // Named paths that were missing or no image: they count as failures.
    int32_t namedPassedOver() const { return m_namedPassedOver; }

private:
    void showUpdate(int32_t entries, const std::string& file);
    void report(const char16_t* path, const s::image::Failure& why);

    std::mutex m_lock;
    std::FILE* m_out;
    std::FILE* m_err;
    bool m_liveBar;
    bool m_barShown = false;
    int32_t m_updates = 0;  // updates shown so far: with several workers the indexes come in any order
    int32_t m_namedPassedOver = 0;
    std::vector<bool> m_named;
};

}  // namespace s::cli
