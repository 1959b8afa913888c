/*
 * Turns the fault codes that an icon entry and a whole icon record into user-facing failures. An
 * entry's failure prefers the more specific one that the PNG codec or bitmap parser left behind.
 * An icon that skipped a broken entry reports that entry's failure.
 */
#include "image/bmp/BmpFailure.h"
#include "image/ico/win/Icon.h"
#include "image/ico/win/IconImage.h"

namespace s::image::ico::win {

using Kind = s::image::Failure::Kind;

namespace {

s::image::Failure entryFailure(IconImage::Fault fault, s::image::bmp::Fault bmpFault)
{
    using Fault = IconImage::Fault;
    // Truncated pixels map to no failure, because the rows that were read are kept.
    switch (fault) {
    case Fault::kNone:
    case Fault::kTruncatedPixels: return {};
    case Fault::kBadHeader: {
        const s::image::Failure bmp = s::image::bmp::failureOf(bmpFault);
        // Uses the bitmap parser's own failure when it recorded one, else a generic corrupt entry.
        return bmp.isFailure() ? bmp : s::image::Failure(Kind::kCorrupt, "icon entry");
    }
    case Fault::kCompressed: return {Kind::kUnsupported, "run-length icon entry"};
    case Fault::kTopDown: return {Kind::kUnsupported, "top-down icon entry"};
    case Fault::kTooLarge:
    case Fault::kTooLong: return {Kind::kTooLarge, "icon entry"};
    case Fault::kOutOfMemory: return {Kind::kOutOfMemory};
    case Fault::kPngFailed: return {Kind::kCorrupt, "PNG inside the icon"};
    case Fault::kWriteFailed: return {Kind::kWriteFailed};
    default: return {Kind::kCorrupt, "icon entry"};
    }
}

}  // namespace

s::image::Failure IconImage::failure() const
{
    // The PNG codec's failure is used only if it holds one; otherwise entryFailure gives the
    // generic PNG message.
    if (m_fault == Fault::kPngFailed && m_pngFailure.isFailure()) return m_pngFailure;
    return entryFailure(m_fault, m_bmpFault);
}

s::image::Failure Icon::failure() const
{
    switch (m_fault) {
    case Fault::kNone: return {};
    // What was read of the entry is kept; the reason matters when nothing was.
    case Fault::kTruncatedEntry: return {Kind::kCorrupt, "icon entry cut short"};
    case Fault::kDirectory: return {Kind::kCorrupt, "icon directory"};
    case Fault::kBrokenEntry: {
        // The first broken entry's own failure says why.
        return m_entryFailure.isFailure() ? m_entryFailure : s::image::Failure(Kind::kCorrupt, "icon entry");
    }
    case Fault::kNoEntries: return {Kind::kCorrupt, "icon without pictures"};
    case Fault::kTooLarge: return {Kind::kTooLarge, "icon pictures together"};
    case Fault::kWriteFailed: return {Kind::kWriteFailed};
    }
    // Reached only when m_fault holds a value that none of the cases above covers.
    return {Kind::kCorrupt, "icon"};
}

}  // namespace s::image::ico::win
