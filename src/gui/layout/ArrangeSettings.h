#pragma once
#include <cstdint>

#include "gui/LayoutTypes.h"

namespace s::gui::layout {

// Alignment and spacing of one arrangement. Layout managers arrange with
// the defaults: top-left, no spacing.
struct ArrangeSettings {
    Align hAlign = Align::kStart;
    Align vAlign = Align::kStart;
    int32_t hSpacing = 0;
    int32_t vSpacing = 0;
};

}  // namespace s::gui::layout
