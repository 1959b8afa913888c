/*
 * Converts a task's file list. run walks the list on one thread, while convertEntry handles one
 * index for callers with several threads. Both go through processFile, which passes over
 * non-images, asks once per folder whether outputs can go there, decodes and writes with
 * ImageConversion, and reports to the sink. Totals are atomics and the folder cache has its own
 * mutex, so entries converted at once can share one task. The list lock is held only while an
 * entry's path is read.
 */
#include "dialogs/pellory/ConversionTask.h"

#include "dialogs/pellory/ImageConversion.h"
#include "dialogs/pellory/OutputNaming.h"
#include "file/win/PathWin.h"
#include "str/strbuffer/StrBuffer.h"
#include "thread/Pooled.h"

namespace s::image::gui::dialogs::pellory {

using s::file::win::PathWin;
using s::str::strbuffer::StrBuffer;
using s::thread::Lock;
using s::thread::Pooled;

ConversionTask::ConversionTask() : m_fileList(s::str::strarray::StrArray::take()) {}

ConversionTask::~ConversionTask()
{
    m_fileList->release();
}

bool ConversionTask::hasImageExtension(std::u16string_view extension)
{
    // Compared ignoring case, so .JPG and .Png are taken too.
    static constexpr std::u16string_view kExtensions[] = {u".bmp", u".gif", u".jpg", u".jpeg", u".png", u".ico"};
    for (std::u16string_view known : kExtensions) {
        if (StrBuffer::equalsIgnoreCase(extension, known))
            return true;
    }
    return false;
}

void ConversionTask::send(const RunStatus& status)
{
    // Never called with the list lock held: the window's handler takes it.
    if (m_sink)
        m_sink->sendStatus(status);
}

int32_t ConversionTask::listCount()
{
    Lock lock(m_listLock);
    return m_fileList->count();
}

void ConversionTask::startCounting()
{
    // The folder cache is emptied too, so each run asks every folder afresh.
    m_filesWritten = m_filesFailed = m_filesPassedOver = 0;
    std::lock_guard<std::mutex> lock(m_foldersLock);
    m_folders.clear();
}

void ConversionTask::count(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Written: ++m_filesWritten; break;
    case Outcome::Failed: ++m_filesFailed; break;
    case Outcome::PassedOver: ++m_filesPassedOver; break;
    // A cancelled entry counts in no total.
    case Outcome::Cancelled: break;
    }
}

void ConversionTask::run()
{
    startCounting();
    send(RunStatus::started());
    m_listLock.enter();
    for (int32_t i = 0; i < m_fileList->count(); ++i) {
        if (isCancelRequested())
            break;
        Pooled<PathWin> source(PathWin::fromText(m_fileList->at(i).view()));
        // The lock is released around processFile, which takes it again itself through listCount
        // and through the sink's handler.
        m_listLock.leave();
        count(processFile(*source, i));
        source.clear();
        // Taken again so the loop's count is read under the lock on each pass.
        m_listLock.enter();
    }
    m_listLock.leave();
    send(RunStatus::ended());
}

ConversionTask::Outcome ConversionTask::convertEntry(int32_t index)
{
    Pooled<PathWin> source;
    {
        Lock lock(m_listLock);
        // An index out of range returns PassedOver without counting it or telling the sink.
        if (index < 0 || index >= m_fileList->count())
            return Outcome::PassedOver;
        source.hold(PathWin::fromText(m_fileList->at(index).view()));
    }
    // Cancellation is checked once the path is read; a cancelled entry is never processed.
    const Outcome outcome = isCancelRequested() ? Outcome::Cancelled : processFile(*source, index);
    count(outcome);
    return outcome;
}

std::u16string ConversionTask::outputNameKey(std::u16string_view path)
{
    Pooled<PathWin> source(PathWin::fromText(path));
    // The output name is the title, a suffix without a point, and the
    // extension, so two sources want one name only when their folder, title
    // and extension agree.
    std::u16string key = source->folderText() + source->title() + source->extension();
    // Folded, so that names a file system may take for one (on Windows, A.JPG
    // and a.jpg) share a key; a shared key costs only parallelism.
    for (char16_t& c : key) {
        // Only A to Z are folded, so A.JPG and a.jpg share a key, while letters outside ASCII keep
        // their case.
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return key;
}

ConversionTask::Outcome ConversionTask::passOver(PathWin& source, int32_t index, const s::image::Failure& why)
{
    if (m_sink)
        m_sink->filePassedOver(index, source.text().c_str(), why);
    return Outcome::PassedOver;
}

ConversionTask::Outcome ConversionTask::fail(PathWin& source, int32_t index, const s::image::Failure& why)
{
    if (m_sink)
        m_sink->fileFailed(index, source.text().c_str(), why);
    return Outcome::Failed;
}

bool ConversionTask::folderTakesOutputs(PathWin& source)
{
    const std::u16string folder = source.folderText();
    {
        // The answer is cached per folder text until startCounting clears it.
        std::lock_guard<std::mutex> lock(m_foldersLock);
        const auto known = m_folders.find(folder);
        if (known != m_folders.end())
            return known->second;
    }
    // The check runs outside the mutex, so two threads may both check one new folder; each then
    // stores its answer.
    const bool usable = checkOutputFolder(source.text(), nullptr);
    std::lock_guard<std::mutex> lock(m_foldersLock);
    m_folders[folder] = usable;
    return usable;
}

ConversionTask::Outcome ConversionTask::processFile(PathWin& source, int32_t index)
{
    using Kind = s::image::Failure::Kind;
    // Existence is checked first, so a missing path is reported as missing rather than as not an
    // image.
    if (!source.exists())
        return passOver(source, index, {Kind::kMissing});
    if (source.isDirectory())
        return passOver(source, index, {Kind::kNotAnImage, "a folder"});
    if (!hasImageExtension(source.extension()))
        return passOver(source, index, {Kind::kNotAnImage, "the name does not end in .bmp, .gif, .jpg, .jpeg, .png or .ico"});
    // A folder that takes no files fails its own files; the run goes on.
    if (!folderTakesOutputs(source))
        return fail(source, index, {Kind::kOutputFolder});
    ImageConversion conversion;
    // A file no codec takes is passed over, not failed.
    if (!conversion.load(source))
        return passOver(source, index, conversion.failure());
    // Cancelling after the decode leaves this file alone; the next pass ends the run.
    if (isCancelRequested())
        return Outcome::Cancelled;
    const std::u16string name = source.nameWithExtension();
    // The update goes out after the decode and before the write, with the list's current count.
    send(RunStatus::update(listCount(), index, name));
    Pooled<PathWin> folder(PathWin::fromText(source.folderText()));
    // The output goes into the source's own folder under its title and extension.
    if (conversion.writeFiltered(*folder, source.title(), m_setting, source.extension()))
        return Outcome::Written;
    return fail(source, index, conversion.failure());
}

}  // namespace s::image::gui::dialogs::pellory
