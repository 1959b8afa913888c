#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace s::gui::layout {

// Fits a text into a width by cutting out its middle: the start and the end
// stay, three dots stand for what is left out. A file name keeps both the
// folder it starts with and its own name at the end, which is what tells
// one file from another. The caller measures in the font the text is drawn
// with.
class MiddleEllipsis {
public:
    using MeasureWidth = std::function<int32_t(std::u16string_view)>;
    // Plain dots: every font the controls may use has them.
    static constexpr std::u16string_view kDots = u"...";

    // The text itself when it fits; else the longest start-dots-end that
    // fits (the start one character longer than the end when the kept count
    // is odd); the dots alone when not even one character fits with them.
    static std::u16string shorten(std::u16string_view text, int32_t room, const MeasureWidth& measure);

private:
    // `kept` characters of the text around the dots, never splitting a
    // surrogate pair.
    static std::u16string keepEnds(std::u16string_view text, size_t kept);
};

}  // namespace s::gui::layout
