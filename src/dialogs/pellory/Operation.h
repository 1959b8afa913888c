#pragma once
#include <cstdint>

namespace s::image::gui::dialogs::pellory {

// What a run does to each picture. The numbers are those the setting has
// always held, so a stored or fuzzed value keeps its meaning.
enum class Operation : int32_t {
    Sharpen = 1,
    Blur = 2,
};

}  // namespace s::image::gui::dialogs::pellory
