/*
 * Translates a BMP reader or writer Fault into the Failure shown to the user, naming the
 * compression or bit count it does not support and classing broken, oversized or empty pictures on
 * their own.
 */
#include "image/bmp/BmpFailure.h"

namespace s::image::bmp {

using Kind = s::image::Failure::Kind;

s::image::Failure failureOf(Fault fault)
{
    switch (fault) {
    case Fault::kNone:
    // A truncated picture still loads with zeroed missing rows, so it counts as no failure, like
    // kNone.
    case Fault::kTruncatedPixels: return {};
    case Fault::kTruncatedHeader: return {Kind::kCorrupt, "BMP headers cut short"};
    case Fault::kTooLarge: return {Kind::kTooLarge, "BMP picture"};
    case Fault::kOutOfMemory: return {Kind::kOutOfMemory};
    case Fault::kHuffmanCompression: return {Kind::kUnsupported, "Huffman-compressed BMP"};
    case Fault::kRle24Compression: return {Kind::kUnsupported, "24-bit run-length BMP"};
    case Fault::kJpegCompression: return {Kind::kUnsupported, "BMP holding a JPEG"};
    case Fault::kPngCompression: return {Kind::kUnsupported, "BMP holding a PNG"};
    case Fault::kUnsupportedCompression: return {Kind::kUnsupported, "BMP compression"};
    case Fault::kBadBitCount: return {Kind::kUnsupported, "BMP bit count"};
    case Fault::kEmptyPicture: return {Kind::kCorrupt, "empty BMP picture"};
    // Any fault without its own case, such as a bad signature, masks or pixel offset, is reported
    // as a corrupt BMP.
    default: return {Kind::kCorrupt, "BMP"};
    }
}

}  // namespace s::image::bmp
