#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "dialogs/pellory/IStatusSink.h"
#include "dialogs/pellory/Setting.h"
#include "image/Failure.h"
#include "str/strarray/StrArray.h"
#include "thread/ITask.h"
#include "thread/ObjLocker.h"

namespace s::file::win {
class PathWin;
}

namespace s::image::gui::dialogs::pellory {

// The batch run behind a drop: walks the dropped paths, and for each image
// file decodes it, filters every picture, re-encodes it in its own format and
// writes it beside the source under a new name. The main window and the
// command-line tool run this very code; they differ only in their sink.
class ConversionTask : public s::thread::ITask {
public:
    // What became of one list entry.
    enum class Outcome { PassedOver, Written, Failed, Cancelled };

    ConversionTask();
    ~ConversionTask() override;

    void run() override;

    // Converts entry index of the list and counts its outcome, without the
    // start and end events. Several threads may convert different entries
    // at once when the sink takes events from several threads; entries
    // that want the same output name must then go one after the other, in
    // list order, for the names to come out as in one run (see
    // outputNameKey).
    Outcome convertEntry(int32_t index);
    // Clears the totals; run does it itself.
    void startCounting();
    // Entries with equal keys want the same output name (or one's counter
    // name); entries with different keys never do.
    static std::u16string outputNameKey(std::u16string_view path);

    // The owner fills the list under the lock before a run and empties it
    // afterwards; the run only reads it.
    s::thread::ObjLocker& listLock() { return m_listLock; }
    s::str::strarray::StrArray& fileList() { return *m_fileList; }
    Setting& setting() { return m_setting; }
    void setStatusSink(IStatusSink* sink) { m_sink = sink; }
    IStatusSink* statusSink() const { return m_sink; }
    void requestCancel() { m_cancelRequested.store(1, std::memory_order_relaxed); }
    void clearCancel() { m_cancelRequested.store(0, std::memory_order_relaxed); }
    bool isCancelRequested() const { return m_cancelRequested.load(std::memory_order_relaxed) != 0; }

    // Totals of the last run.
    int32_t filesWritten() const { return m_filesWritten.load(); }
    int32_t filesFailed() const { return m_filesFailed.load(); }
    int32_t filesPassedOver() const { return m_filesPassedOver.load(); }

    // The extensions a dropped file may have, compared ignoring case.
    static bool hasImageExtension(std::u16string_view extension);

protected:
    Outcome processFile(s::file::win::PathWin& source, int32_t index);

private:
    void send(const RunStatus& status);
    int32_t listCount();
    void count(Outcome outcome);
    Outcome passOver(s::file::win::PathWin& source, int32_t index, const s::image::Failure& why);
    Outcome fail(s::file::win::PathWin& source, int32_t index, const s::image::Failure& why);
    // Whether outputs can go into the source's folder; asked once per folder and run.
    bool folderTakesOutputs(s::file::win::PathWin& source);

    s::str::strarray::StrArray* m_fileList;  // owned
    s::thread::ObjLocker m_listLock;
    std::atomic<uint8_t> m_cancelRequested{0};
    Setting m_setting;
    IStatusSink* m_sink = nullptr;  // not owned
    std::atomic<int32_t> m_filesWritten{0};
    std::atomic<int32_t> m_filesFailed{0};
    std::atomic<int32_t> m_filesPassedOver{0};
    std::mutex m_foldersLock;
    std::map<std::u16string, bool> m_folders;  // folder text -> takes outputs, this run
};

}  // namespace s::image::gui::dialogs::pellory
