/*
 * Prints a conversion run's events to a console. Every public handler takes m_lock, so lines from
 * workers running at once never interleave. The named list decides which passed-over files are
 * reported on err and counted in namedPassedOver.
 */
#include "cli/ConsoleSink.h"

#include "platform/FileSystem.h"

namespace s::cli {

namespace pellory = s::image::gui::dialogs::pellory;

namespace {

// A null text gives an empty string; otherwise the length is found at the terminating zero.
std::string utf8(const char16_t* text)
{
    if (!text)
        return std::string();
    size_t length = 0;
    while (text[length])
        ++length;
    return s::platform::toUtf8(text, length);
}

std::string utf8(std::u16string_view text)
{
    return s::platform::toUtf8(text.data(), text.size());
}

}  // namespace

ConsoleSink::ConsoleSink(std::FILE* out, std::FILE* err, bool liveBar, std::vector<bool> named)
    : m_out(out), m_err(err), m_liveBar(liveBar), m_named(std::move(named))
{
}

void ConsoleSink::sendStatus(const pellory::RunStatus& status)
{
    using Kind = pellory::RunStatus::Kind;
    std::lock_guard<std::mutex> lock(m_lock);
    switch (status.kind) {
    case Kind::kStarted:
        // Started resets the counter, so the bar counts this run from zero.
        m_updates = 0;
        std::fprintf(m_out, "start\n");
        break;
    case Kind::kUpdate:
        // The bar counts updates rather than status.index, because workers finish files out of
        // order.
        ++m_updates;
        // Without the live bar, each update prints a 1-based line: index 0 of 5 prints "update 1/5
        // name".
        if (m_liveBar)
            showUpdate(status.entries, utf8(status.fileName));
        else
            std::fprintf(m_out, "update %d/%d %s\n", status.index + 1, status.entries, utf8(status.fileName).c_str());
        break;
    case Kind::kEnded:
        // Ends the bar's line so "end" starts a fresh one.
        if (m_barShown)
            std::fprintf(m_out, "\n");
        std::fprintf(m_out, "end\n");
        break;
    }
    // Flushing after each event shows progress at once, even when out is a pipe.
    std::fflush(m_out);
}

void ConsoleSink::showUpdate(int32_t entries, const std::string& file)
{
    constexpr int kWidth = 30;
    const int done = m_updates < entries ? m_updates : entries;
    // With 3 of 8 done, 3*30/8 gives 11 '#' and 19 '.'. Zero entries draw a full bar.
    const int filled = entries > 0 ? done * kWidth / entries : kWidth;
    // "\r" returns to the line start, and the ANSI erase "\x1b[K" clears whatever a longer earlier
    // file name left.
    std::fprintf(m_out, "\r[%s%s] %d/%d %s\x1b[K", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, entries, file.c_str());
    m_barShown = true;
}

void ConsoleSink::report(const char16_t* path, const s::image::Failure& why)
{
    // When both streams are the standard ones, the bar line is cleared first so the error line
    // does not land behind the bar.
    if (m_barShown && m_out == stdout && m_err == stderr)
        std::fprintf(m_out, "\r\x1b[K");  // the bar line is drawn again by the next update
    // Out is flushed before writing to err, keeping the order of the two streams.
    std::fflush(m_out);
    std::fprintf(m_err, "pellory-batch: %s: %s\n", utf8(path).c_str(), why.text().c_str());
    std::fflush(m_err);
}

void ConsoleSink::fileFailed(int32_t, const char16_t* path, const s::image::Failure& why)
{
    std::lock_guard<std::mutex> lock(m_lock);
    report(path, why);
}

void ConsoleSink::filePassedOver(int32_t index, const char16_t* path, const s::image::Failure& why)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // An index outside the list, or an entry found inside a folder, is neither counted nor
    // printed.
    if (index < 0 || static_cast<size_t>(index) >= m_named.size() || !m_named[static_cast<size_t>(index)])
        return;
    ++m_namedPassedOver;
    report(path, why);
}

}  // namespace s::cli
