/*
 * Turns the codec's Fault codes into user-facing Failure values, each a kind plus a short
 * description. failure() reports the fault left by the last decode or encode; failureOf is static,
 * so it maps any Fault without a codec object.
 */
#include "image/jpg/win/Jpeg.h"

namespace s::image::jpg::win {

using Kind = s::image::Failure::Kind;

s::image::Failure Jpeg::failure() const { return failureOf(m_fault); }

s::image::Failure Jpeg::failureOf(Fault fault)
{
    switch (fault) {
    case Fault::kNone: return {};
    case Fault::kLibrary: return {Kind::kCorrupt, "JPEG"};
    case Fault::kTooLarge: return {Kind::kTooLarge, "JPEG picture"};
    case Fault::kComponents: return {Kind::kUnsupported, "JPEG with 2 or more than 4 colour components"};
    // A file past kMaxScans is reported as corrupt, not too large.
    case Fault::kTooManyScans: return {Kind::kCorrupt, "JPEG with too many progressive scans"};
    case Fault::kOutOfMemory: return {Kind::kOutOfMemory};
    case Fault::kNothingToWrite: return {Kind::kCorrupt, "no picture to write"};
    case Fault::kWriteFailed: return {Kind::kWriteFailed};
    case Fault::kTwelveBit: return {Kind::kUnsupported, "12-bit JPEG"};
    case Fault::kLossless: return {Kind::kUnsupported, "lossless JPEG"};
    case Fault::kHierarchical: return {Kind::kUnsupported, "hierarchical JPEG"};
    case Fault::kArithmetic: return {Kind::kUnsupported, "arithmetic-coded JPEG"};
    case Fault::kTooMuchMetadata: return {Kind::kTooLarge, "JPEG metadata"};
    }
    // Reached only by a value outside the listed enumerators; it is reported like kLibrary.
    return {Kind::kCorrupt, "JPEG"};
}

}  // namespace s::image::jpg::win
