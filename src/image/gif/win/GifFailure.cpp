#include "image/gif/win/Gif.h"

namespace s::image::gif::win {

using Kind = s::image::Failure::Kind;

// Notes on frames that were kept (a frame's data ended early, no trailer)
// are no failure: the file still converts.
s::image::Failure Gif::failure() const
{
    switch (m_fault) {
    case Fault::kTruncatedHeader: return {Kind::kCorrupt, "GIF header cut short"};
    case Fault::kNoFrames: return {Kind::kCorrupt, "GIF without a readable frame"};
    case Fault::kTooLarge: return {Kind::kTooLarge, "GIF picture"};
    // A conversion refuses the whole file for a frame it cannot read.
    case Fault::kEmptyFrame: return {Kind::kCorrupt, "GIF frame of no width or height"};
    case Fault::kBadCodeSize: return {Kind::kCorrupt, "GIF frame with a bad code size"};
    case Fault::kFrameBeyondData: return {Kind::kCorrupt, "GIF frame larger than its data"};
    case Fault::kOutOfMemory: return {Kind::kOutOfMemory};
    case Fault::kNothingToWrite:
    case Fault::kBadPicture: return {Kind::kCorrupt, "no picture to write"};
    case Fault::kWriteFailed: return {Kind::kWriteFailed};
    default: return {};
    }
}

}  // namespace s::image::gif::win
