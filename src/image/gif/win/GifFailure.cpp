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
    case Fault::kOutOfMemory: return {Kind::kOutOfMemory};
    case Fault::kNothingToWrite:
    case Fault::kBadPicture: return {Kind::kCorrupt, "no picture to write"};
    case Fault::kWriteFailed: return {Kind::kWriteFailed};
    default: return {};
    }
}

}  // namespace s::image::gif::win
