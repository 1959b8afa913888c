#pragma once
#include <cstdint>
#include <string_view>

namespace s::gui::dialogs::dragndrop {

// What a run reports as it goes: that it started, which entry it is
// converting, that it ended. The texts are the sender's and stay valid only
// while the call that hands the status over lasts.
struct RunStatus {
    enum class Kind : uint8_t { kStarted, kUpdate, kEnded };

    Kind kind = Kind::kStarted;
    // kUpdate: how many entries the list has, which one is being converted,
    // and that entry's file name.
    int32_t entries = 0;
    int32_t index = 0;
    std::u16string_view fileName;
    // kEnded: how many outputs could not be written, and the folder of the
    // first of them.
    int32_t unwritten = 0;
    std::u16string_view unwrittenFolder;

    static RunStatus started() { return RunStatus{}; }
    static RunStatus update(int32_t entries, int32_t index, std::u16string_view fileName)
    {
        RunStatus status;
        status.kind = Kind::kUpdate;
        status.entries = entries;
        status.index = index;
        status.fileName = fileName;
        return status;
    }
    static RunStatus ended(int32_t unwritten = 0, std::u16string_view unwrittenFolder = {})
    {
        RunStatus status;
        status.kind = Kind::kEnded;
        status.unwritten = unwritten;
        status.unwrittenFolder = unwrittenFolder;
        return status;
    }
};

}  // namespace s::gui::dialogs::dragndrop
