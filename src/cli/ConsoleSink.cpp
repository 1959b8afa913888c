#include "cli/ConsoleSink.h"

#include <cstring>

#include "platform/FileSystem.h"

namespace s::cli {

namespace pellory = s::image::gui::dialogs::pellory;

namespace {

std::string utf8(const char16_t* text)
{
    if (!text)
        return std::string();
    size_t length = 0;
    while (text[length])
        ++length;
    return s::platform::toUtf8(text, length);
}

}  // namespace

ConsoleSink::ConsoleSink(std::FILE* out, std::FILE* err, bool liveBar, std::vector<bool> named)
    : m_out(out), m_err(err), m_liveBar(liveBar), m_named(std::move(named))
{
}

void ConsoleSink::sendEvent(const char* name, int32_t first, int32_t second, const char16_t* text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (std::strcmp(name, pellory::kProcessStatusStart) == 0) {
        m_updates = 0;
        std::fprintf(m_out, "start\n");
    } else if (std::strcmp(name, pellory::kProcessStatusUpdate) == 0) {
        ++m_updates;
        if (m_liveBar)
            showUpdate(first, utf8(text));
        else
            std::fprintf(m_out, "update %d/%d %s\n", second + 1, first, utf8(text).c_str());
    } else if (std::strcmp(name, pellory::kProcessStatusEnd) == 0) {
        if (m_barShown)
            std::fprintf(m_out, "\n");
        std::fprintf(m_out, "end\n");
    }
    std::fflush(m_out);
}

void ConsoleSink::showUpdate(int32_t entries, const std::string& file)
{
    constexpr int kWidth = 30;
    const int done = m_updates < entries ? m_updates : entries;
    const int filled = entries > 0 ? done * kWidth / entries : kWidth;
    std::fprintf(m_out, "\r[%s%s] %d/%d %s\x1b[K", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, entries, file.c_str());
    m_barShown = true;
}

void ConsoleSink::report(const char16_t* path, const s::image::Failure& why)
{
    if (m_barShown && m_out == stdout && m_err == stderr)
        std::fprintf(m_out, "\r\x1b[K");  // the bar line is drawn again by the next update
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
    if (index < 0 || static_cast<size_t>(index) >= m_named.size() || !m_named[static_cast<size_t>(index)])
        return;
    ++m_namedPassedOver;
    report(path, why);
}

}  // namespace s::cli
