/*
 * Turns the pellory-batch arguments into a conversion run. parse fills the mode, strength, job
 * count and paths, and run does nothing unless a mode was set. run expands folders into entries
 * and loads them into a ConversionTask's file list under its lock. It then attaches a ConsoleSink
 * and runs the task on this thread or through ParallelRun. Finally it folds the sink's count of
 * named paths that were passed over into the failure total and the exit status.
 */
#include "cli/BatchCommand.h"

#include <algorithm>
#include <thread>

#include "cli/ConsoleSink.h"
#include "cli/ParallelRun.h"
#include "dialogs/pellory/ConversionTask.h"
#include "file/win/PathWin.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "str/strbuffer/StrBuffer.h"
#include "thread/ObjLocker.h"
#include "thread/Pooled.h"

namespace s::cli {

using s::file::win::PathWin;
using s::image::gui::dialogs::pellory::ConversionTask;
using s::image::gui::dialogs::pellory::Operation;
using s::thread::Pooled;

namespace {

std::string utf8(const std::u16string& text) { return s::platform::toUtf8(text.data(), text.size()); }

// A decimal number from 0 to limit, without sign or spaces.
bool parseNumber(const std::u16string& text, int32_t limit, int32_t* value)
{
    // More than three digits are refused before the loop, so n stays at most 999 and cannot
    // overflow. "007" passes as 7, but "0100" is refused even though it means 100.
    if (text.empty() || text.size() > 3)
        return false;
    int32_t n = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c - u'0');
    }
    if (n > limit)
        return false;
    *value = n;
    return true;
}

bool parseStrength(const std::u16string& text, int32_t* value) { return parseNumber(text, 100, value); }

}  // namespace

const char* BatchCommand::usage()
{
    return "Usage: pellory-batch (--sharpen N | --blur N) [-j N] PATH...\n"
           "Sharpens or blurs image files (BMP, JPEG, PNG, GIF, ICO) exactly as a drop on\n"
           "the Pellory window does. Each output is written beside its source in the\n"
           "source's own format, named e.g. \"Cat (SH +50%).JPG\"; no file is overwritten.\n"
           "  --sharpen N   sharpen with strength N (0..100)\n"
           "  --blur N      blur with strength N (0..100)\n"
           "  -j N, --jobs N  convert N files at once (1..64; default: one per core);\n"
           "                the output names are the same as with -j 1\n"
           "  --help        show this text\n"
           "  --version     show the program's version\n"
           "A folder stands for the files directly inside it, in name order; what it\n"
           "holds that is no image file is passed over.\n"
           "Every file that gets no output is named on stderr with the reason: a path\n"
           "that does not exist, not an image, a kind that is not supported, truncated\n"
           "or corrupt, too large, an output folder that takes no files, or an output\n"
           "that could not be written (disk full, read-only, permission).\n"
           "Exit status: 0 when every file was converted, 1 when a file failed or a\n"
           "named path is missing or no image, 2 for a usage error.\n";
}

bool BatchCommand::parse(const std::vector<std::u16string>& arguments)
{
    // Options and paths may come in any order. --help or --version ends the parse at once, so
    // nothing after it is checked, and no mode is then required.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string& a = arguments[i];
        if (a == u"--help" || a == u"-h") {
            m_help = true;
            return true;
        }
        if (a == u"--version") {
            m_version = true;
            return true;
        }
        if (a == u"--sharpen" || a == u"--blur") {
            // A second --sharpen or --blur, of either kind, is a usage error.
            if (m_mode) {
                m_error = "give one of --sharpen and --blur, once";
                return false;
            }
            m_mode = a == u"--sharpen" ? Operation::Sharpen : Operation::Blur;
            if (i + 1 >= arguments.size() || !parseStrength(arguments[i + 1], &m_strength)) {
                // "--blur abc" gives: --blur needs a strength from 0 to 100, not "abc". A missing
                // value leaves off the quoted part.
                m_error = utf8(a) + " needs a strength from 0 to 100" + (i + 1 < arguments.size() ? ", not \"" + utf8(arguments[i + 1]) + "\"" : "");
                return false;
            }
            // Steps past the value just consumed.
            ++i;
            continue;
        }
        if (a == u"-j" || a == u"--jobs") {
            // parseNumber admits 0..64, and the m_jobs < 1 test refuses 0. So "-j 0" is an error,
            // not a request for one worker per core.
            if (i + 1 >= arguments.size() || !parseNumber(arguments[i + 1], kMaxJobs, &m_jobs) || m_jobs < 1) {
                m_error = utf8(a) + " needs a number of workers from 1 to " + std::to_string(kMaxJobs);
                return false;
            }
            ++i;
            continue;
        }
        // Only words starting with two dashes count as unknown options. A single-dash word such as
        // "-x", or a lone "-", is kept as a path.
        if (a.size() > 1 && a[0] == u'-' && a[1] == u'-') {
            m_error = "unknown option " + utf8(a);
            return false;
        }
        m_paths.push_back(a);
    }
    // Checked after the loop, so the mode may follow the paths.
    if (!m_mode) {
        m_error = "give --sharpen N or --blur N";
        return false;
    }
    if (m_paths.empty()) {
        m_error = "give at least one file or folder";
        return false;
    }
    return true;
}

std::vector<BatchCommand::Entry> BatchCommand::expandedEntries() const
{
    std::vector<Entry> entries;
    for (const std::u16string& given : m_paths) {
        // Each given path is made absolute. Anything that is not a directory, a missing file
        // included, becomes one entry marked named, so its failure is reported.
        Pooled<PathWin> path(PathWin::fromText(s::platform::absolutePath(given)));
        if (!path->isDirectory()) {
            entries.push_back({path->text(), true});
            continue;
        }
        // The names are sorted by char16_t value, so "B.png" comes before "a.png". Each becomes
        // one entry not marked named, and a subfolder among them is not expanded here.
        std::vector<std::u16string> names = s::platform::folderEntries(path->osPath().c_str());
        std::sort(names.begin(), names.end());
        for (const std::u16string& name : names) {
            Pooled<PathWin> entry(path->child(name));
            entries.push_back({entry->text(), false});
        }
    }
    return entries;
}

std::vector<std::u16string> BatchCommand::expandedPaths() const
{
    std::vector<std::u16string> paths;
    for (Entry& entry : expandedEntries())
        paths.push_back(std::move(entry.path));
    return paths;
}

int32_t BatchCommand::jobs() const
{
    // An explicit -j always wins over the core count.
    if (m_jobs > 0)
        return m_jobs;
    // hardware_concurrency answers 0 when the count is unknown, which gives 1 worker. The count is
    // capped at kMaxJobs, so 128 cores give 64 workers.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int32_t>(std::min<unsigned>(cores, kMaxJobs));
}

int BatchCommand::run(std::FILE* out, std::FILE* err, bool liveBar) const
{
    // A command whose parse failed has no operation to run; its paths are
    // not to be touched.
    if (!m_mode)
        return kExitUsage;
    const std::vector<Entry> entries = expandedEntries();
    // Non-directories always yield an entry, so the list is empty only when every given path was
    // an empty folder.
    if (entries.empty()) {
        std::fprintf(out, "nothing to do: the folder is empty\n");
        return kExitOk;
    }
    // Each output folder is checked by the run for its own files: one that
    // takes no files fails those, and the run goes on.
    ConversionTask task;
    // named[i] matches file-list index i; the sink looks entries up by that index.
    std::vector<bool> named;
    {
        // The list is filled under the task's own list lock.
        s::thread::Lock lock(task.listLock());
        for (const Entry& entry : entries) {
            task.fileList().add(entry.path);
            named.push_back(entry.named);
        }
    }
    // The sink lives on the stack until after the run, and it is attached before the task starts.
    ConsoleSink sink(out, err, liveBar, std::move(named));
    task.setStatusSink(&sink);
    task.setting().set(*m_mode, m_strength);
    const int32_t workers = jobs();
    // One worker runs the task on this thread; more go through ParallelRun.
    if (workers > 1)
        ParallelRun::run(task, sink, workers);
    else
        task.run();
    // A named path that was missing or no image counts as failed.
    const int32_t failed = task.filesFailed() + sink.namedPassedOver();
    // With 2 failed conversions, 1 missing named path and 5 passed over in all, this prints 3
    // failed and 4 passed over.
    const int32_t passedOver = task.filesPassedOver() - sink.namedPassedOver();
    std::fprintf(out, "%d written, %d failed, %d passed over\n", task.filesWritten(), failed, passedOver);
    // Any failure, named missing paths included, gives exit status 1.
    return failed > 0 ? kExitFailures : kExitOk;
}

}  // namespace s::cli
