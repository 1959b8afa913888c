/*
 * Shortens a text by a binary search on how many code units survive around the dots, relying on
 * widths never shrinking as more units are kept.
 */
#include "gui/layout/MiddleEllipsis.h"

namespace s::gui::layout {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string MiddleEllipsis::shorten(std::u16string_view text, int32_t room, const MeasureWidth& measure)
{
    if (measure(text) <= room)
        return std::u16string(text);
    // The widths grow with the kept count: search for the largest that fits.
    size_t fits = 0;
    size_t tooMany = text.size();
    // fits starts at 0 without being measured, and tooMany always measures too wide. For a text of
    // 10 units, the search tries 5, then 2 or 7, and stops when the two are adjacent.
    while (tooMany - fits > 1) {
        const size_t kept = fits + (tooMany - fits) / 2;
        if (measure(keepEnds(text, kept)) <= room)
            fits = kept;
        else
            tooMany = kept;
    }
    return keepEnds(text, fits);
}

std::u16string MiddleEllipsis::keepEnds(std::u16string_view text, size_t kept)
{
    // Kept 5 splits as 3 units at the start and 2 at the end. A pair cut at either edge is dropped
    // whole, so the result may hold one unit fewer.
    size_t headEnd = (kept + 1) / 2;
    size_t tailStart = text.size() - kept / 2;
    if (headEnd > 0 && isHighSurrogate(text[headEnd - 1]))
        --headEnd;
    if (tailStart < text.size() && isLowSurrogate(text[tailStart]))
        ++tailStart;
    std::u16string shortened(text.substr(0, headEnd));
    shortened += kDots;
    shortened += text.substr(tailStart);
    return shortened;
}

}  // namespace s::gui::layout
