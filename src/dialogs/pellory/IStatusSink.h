#pragma once
#include <cstdint>

#include "gui/dialogs/dragndrop/RunStatus.h"
#include "image/Failure.h"

namespace s::image::gui::dialogs::pellory {

using RunStatus = s::gui::dialogs::dragndrop::RunStatus;

// Where a conversion run reports its progress. The call is synchronous: the
// run goes on only after the sink has handled the status (the window handles
// it on its own thread; the console prints it).
class IStatusSink {
public:
    virtual ~IStatusSink() = default;
    virtual void sendStatus(const RunStatus& status) = 0;

    // An entry that got no output, with the reason, told once it is
    // handled. Failed: an image file that could not be converted. Passed
    // over: what the run does not take for an image (a folder, another
    // extension, content no codec knows, a missing path). The window does
    // not show them; the command line names them.
    virtual void fileFailed(int32_t index, const char16_t* path, const s::image::Failure& why) { (void)index, (void)path, (void)why; }
    virtual void filePassedOver(int32_t index, const char16_t* path, const s::image::Failure& why) { (void)index, (void)path, (void)why; }
};

}  // namespace s::image::gui::dialogs::pellory
