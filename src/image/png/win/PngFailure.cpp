/*
 * Turns the codec's last recorded Fault into the image model's Failure, a kind plus, for several
 * faults, a short message. kNone yields a default-constructed Failure.
 */
#include "image/png/win/Png.h"

namespace s::image::png::win {

using Kind = s::image::Failure::Kind;

s::image::Failure Png::failure() const
{
    switch (m_fault) {
    case Fault::kNone: return {};
    case Fault::kLibrary: return {Kind::kCorrupt, "PNG"};
    case Fault::kEndOfStream: return {Kind::kCorrupt, "PNG cut short"};
    case Fault::kTooLarge: return {Kind::kTooLarge, "PNG picture"};
    case Fault::kChunkTooLarge: return {Kind::kTooLarge, "a PNG chunk claims more than 8 MB"};
    case Fault::kOutOfMemory: return {Kind::kOutOfMemory};
    case Fault::kNothingToWrite: return {Kind::kCorrupt, "no picture to write"};
    case Fault::kWriteFailed: return {Kind::kWriteFailed};
    }
    // Reached only when m_fault holds a value outside the listed enumerators.
    return {Kind::kCorrupt, "PNG"};
}

}  // namespace s::image::png::win
