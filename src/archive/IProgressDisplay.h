#pragma once
#include <cstdint>
#include <string_view>

namespace s::archive {

// Where a long job's progress is shown: a bar with a range and a position,
// and a status text. The user interface implements it, so the job's side
// never reaches for controls.
class IProgressDisplay {
public:
    virtual ~IProgressDisplay() = default;
    virtual void setRange(int32_t range) = 0;
    virtual void setPosition(int32_t position) = 0;
    // Replaces the status text at once.
    virtual void setText(std::u16string_view text) = 0;
};

}  // namespace s::archive
