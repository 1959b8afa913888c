#pragma once
// What the fuzz targets refuse before they decode: inputs that claim more
// than the fuzzing limits, each checked the way the product bounds that
// format (picture sizes from the headers, PNG chunk lengths, the composed
// canvas of an animation times its frames). The product accepts far larger
// pictures; their memory and time would only stop the fuzzer from going
// deep, and the product's own limits are tested by the hostile-file tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "image/IEncodedImage.h"
#include "image/ImageFiles.h"
#include "image/gif/win/Gif.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "platform/PixelStore.h"

namespace fuzzing {

// 64 K pixels (256 x 256): every code path of the codecs is reached with
// pictures this small, and the pixel loops, instrumented for coverage, cost
// per pixel: larger pictures only slow the fuzzer. An animation counts all its
// frames.
constexpr uint64_t kMaxFuzzPixels = uint64_t(1) << 16;
// The most pixels the GIF target re-encodes. The encoder's work per pixel
// (colour reduction, the changes between frames, LZW) was most of a run on
// animations near the decoding limit, yet every size threshold it has is
// passed well below this: the index cache and nearest-colour tables reach
// their largest by 4096 pixels, and the LZW table fills within as many
// codes. Larger sets are still decoded, composed and filtered, and the
// whole-pipeline target re-encodes them up to kMaxFuzzPixels.
constexpr uint64_t kMaxGifReencodePixels = uint64_t(1) << 14;
// The PNG codec's limit on one chunk kept in memory.
constexpr uint32_t kMaxChunkBytes = 8000000;

inline uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
inline uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// Any frame header (FF C0 to FF CF, less DHT, JPG and DAC) above the limit.
inline bool jpegClaimsTooMuch(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 9 <= size; ++i) {
        if (data[i] != 0xFF || (data[i + 1] & 0xF0) != 0xC0)
            continue;
        const uint8_t code = data[i + 1];
        if (code == 0xC4 || code == 0xC8 || code == 0xCC)
            continue;
        const uint64_t height = uint64_t(data[i + 5]) << 8 | data[i + 6];
        const uint64_t width = uint64_t(data[i + 7]) << 8 | data[i + 8];
        if (width * height > kMaxFuzzPixels)
            return true;
    }
    return false;
}

// A PNG stream starting at data: its header's size and every chunk length
// up to where the bytes end.
inline bool pngStreamClaimsTooMuch(const uint8_t* data, size_t size)
{
    if (size >= 24 && uint64_t(be32(data + 16)) * be32(data + 20) > kMaxFuzzPixels)
        return true;
    for (size_t at = 8; at + 8 <= size;) {
        const uint32_t length = be32(data + at);
        if (length > kMaxChunkBytes)
            return true;
        at += 12 + size_t(length);
    }
    return false;
}

inline bool pngClaimsTooMuch(const uint8_t* data, size_t size) { return pngStreamClaimsTooMuch(data, size); }

// The logical screen, and the canvas every byte that could start an image
// descriptor would make of it (frames placed past the screen's edge widen
// the composed picture).
inline bool gifClaimsTooMuch(const uint8_t* data, size_t size)
{
    if (size < 10)
        return false;
    const uint64_t screenWidth = le16(data + 6);
    const uint64_t screenHeight = le16(data + 8);
    if (screenWidth * screenHeight > kMaxFuzzPixels)
        return true;
    for (size_t i = 13; i + 9 <= size; ++i) {
        if (data[i] != 0x2C)
            continue;
        const uint64_t right = uint64_t(le16(data + i + 1)) + le16(data + i + 5);
        const uint64_t bottom = uint64_t(le16(data + i + 3)) + le16(data + i + 7);
        if (std::max(right, screenWidth) * std::max(bottom, screenHeight) > kMaxFuzzPixels)
            return true;
    }
    return false;
}

// Entries carry their own sizes: a BMP info header (40 bytes and up) or a
// PNG IHDR may claim any size, so every place that could start one is
// checked. The re-encode rebuilds each entry as a square of its larger
// side, possibly at several depths, so the limit is a quarter on the square.
inline bool icoSideTooLarge(int64_t width, int64_t height)
{
    const int64_t side = std::max(width < 0 ? -width : width, height < 0 ? -height : height);
    return side > 65536 || side * side > int64_t(kMaxFuzzPixels) / 4;
}

inline bool icoClaimsTooMuch(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 12 <= size; ++i) {
        const uint32_t headerSize = le32(data + i);
        if (headerSize >= 40 && headerSize <= 124 && icoSideTooLarge(int32_t(le32(data + i + 4)), int32_t(le32(data + i + 8))))
            return true;
        if (data[i] == 'I' && data[i + 1] == 'H' && data[i + 2] == 'D' && data[i + 3] == 'R' && icoSideTooLarge(be32(data + i + 4), be32(data + i + 8)))
            return true;
        // A PNG entry's chunks, bounded as the PNG codec bounds them.
        if (data[i] == 0x89 && data[i + 1] == 'P' && data[i + 2] == 'N' && data[i + 3] == 'G' && pngStreamClaimsTooMuch(data + i, size - i))
            return true;
    }
    return false;
}

// The size in the info header (or the 12-byte OS/2 core header).
inline bool bmpClaimsTooMuch(const uint8_t* data, size_t size)
{
    if (size < 26)
        return false;
    const uint32_t headerSize = le32(data + 14);
    int64_t width, height;
    if (headerSize == 12) {
        width = le16(data + 18);
        height = le16(data + 20);
    } else {
        width = int32_t(le32(data + 18));
        height = int32_t(le32(data + 22));
    }
    width = width < 0 ? -width : width;
    height = height < 0 ? -height : height;
    return uint64_t(width) * uint64_t(height) > kMaxFuzzPixels;
}

inline bool claimsTooMuch(const char16_t* format, const uint8_t* data, size_t size)
{
    if (format == s::image::kFormatJpg) return jpegClaimsTooMuch(data, size);
    if (format == s::image::kFormatPng) return pngClaimsTooMuch(data, size);
    if (format == s::image::kFormatGif) return gifClaimsTooMuch(data, size);
    if (format == s::image::kFormatIco) return icoClaimsTooMuch(data, size);
    if (format == s::image::kFormatBmp) return bmpClaimsTooMuch(data, size);
    return true;
}

// The pixels of every picture of a set, and what composing it would make:
// each frame becomes a canvas as large as the screen and every frame's
// reach, so an animation costs its frames times that canvas.
inline uint64_t pixelsOf(const s::image::win::BufferedImageSet& set)
{
    uint64_t pixels = 0;
    for (int32_t i = 0; i < set.count(); ++i)
        pixels += uint64_t(set.item(i)->pixelCount());
    return pixels;
}

inline uint64_t composedPixelsOf(const s::image::win::BufferedImageSet& set)
{
    int64_t width = std::max(set.screenWidth(), 0);
    int64_t height = std::max(set.screenHeight(), 0);
    for (int32_t i = 0; i < set.count(); ++i) {
        const auto area = set.frameAreaAt(i);
        width = std::max<int64_t>(width, int64_t(std::max(area.left, 0)) + set.item(i)->width());
        height = std::max<int64_t>(height, int64_t(std::max(area.top, 0)) + set.item(i)->height());
    }
    return uint64_t(set.count()) * uint64_t(width) * uint64_t(height);
}

// The pixels a decoded GIF's pictures take, counted as Gif::toImageSet
// makes them: frames of different sizes each centred on a canvas of the
// largest width and the largest height, or, when all those canvases would
// pass the image model's cap, each frame at its own size. Each descriptor
// may be within the limit while the canvas is not: one frame wide and one
// tall give every frame a canvas of both.
inline uint64_t gifPicturePixels(const s::image::gif::win::Gif& gif)
{
    uint64_t own = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    for (int32_t i = 0; i < gif.imageCount(); ++i) {
        const auto* frame = gif.frameAt(i);
        own += uint64_t(frame->width()) * uint64_t(frame->height());
        width = std::max<uint64_t>(width, uint64_t(frame->width()));
        height = std::max<uint64_t>(height, uint64_t(frame->height()));
    }
    const uint64_t centred = uint64_t(gif.imageCount()) * width * height;
    return centred <= s::platform::PixelStore::kMaxPixels ? centred : own;
}

// Whether the pictures of a decoded file stay within the limit, checked
// before they are made. Only GIF makes pictures larger than its frames; a
// set too large is refused by setFits anyway once it has been made.
inline bool picturesFit(const s::image::IEncodedImage& codec)
{
    const auto* gif = dynamic_cast<const s::image::gif::win::Gif*>(&codec);
    return !gif || gifPicturePixels(*gif) <= kMaxFuzzPixels;
}

// Whether the set, composed when it is an animation, stays within the limit.
inline bool setFits(const s::image::win::BufferedImageSet& set)
{
    return pixelsOf(set) <= kMaxFuzzPixels && (!set.isAnimated() || composedPixelsOf(set) <= kMaxFuzzPixels);
}

}  // namespace fuzzing
