/*
 * Recognises an image file's format from its first 100 bytes by fixed signatures, and turns that
 * into either a loaded codec object or a reason why none could be made. detectFormat reads the
 * file's head and passes it to detectFormatOfBytes, which answers with one of the kFormat arrays,
 * so a result can be compared by address. loadImageFile asks makeCodec for a codec of that key and
 * sets picture-on-demand before load. recognitionFailure repeats the same checks in the same order
 * to name the cause when loadImageFile gave null.
 */
#include "image/ImageFiles.h"

#include "file/win/FileInputStream.h"
#include "file/win/PathWin.h"
#include "image/CodecRegistry.h"
#include "image/IEncodedImage.h"
#include "io/ByteReader.h"
#include "thread/Pooled.h"

namespace s::image {

using s::file::win::FileInputStream;
using s::file::win::PathWin;
using s::thread::Pooled;

const char16_t kFormatBmp[] = u"bmp";
const char16_t kFormatJpg[] = u"jpg";
const char16_t kFormatGif[] = u"gif";
const char16_t kFormatPng[] = u"png";
const char16_t kFormatIco[] = u"ico";
const char16_t kFormatTiff[] = u"tiff";

namespace {

// The caller must supply at least as many bytes at head as the list holds; every caller here
// passes the 100-byte head, and the longest list has 8 bytes.
bool startsWith(const uint8_t* head, std::initializer_list<uint8_t> bytes)
{
    size_t i = 0;
    for (uint8_t b : bytes) {
        if (head[i++] != b)
            return false;
    }
    return true;
}

bool isJpegMarkerByte(uint8_t b)
{
    return (b >= 0xC0 && b <= 0xEF) || b == 0xF0 || b == 0xFD || b == 0xFE || b == 0x01;
}

// Only the entries that begin inside the 100 bytes read are examined.
bool passesIconDirectoryTest(const uint8_t* head, uint64_t fileSize)
{
    s::io::ByteReader r(head, kDetectionBytes);
    r.seek(4);
    const uint32_t count = r.u16le();
    // The entry count is the 16-bit value at byte 4; a file no longer than the 6-byte header plus
    // 16 bytes per entry cannot hold the directory, e.g. a count of 2 needs more than 38 bytes.
    if (count < 1 || fileSize <= 6 + 16 * static_cast<uint64_t>(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t o = 6 + 16 * i;
        // Entry i spans bytes o to o+15, so from i = 5 (o = 86) it would run past the 100 bytes
        // read; entries 0 to 4 are checked and any further entries are accepted unseen.
        if (o >= 84)
            return true;
        if (head[o + 3] != 0)
            return false;
        r.seek(o + 6);
        const uint32_t bitCount = r.u16le();
        const uint32_t dataSize = r.u32le();
        const int32_t dataOffset = r.s32le();
        if (bitCount > 32)
            return false;
        // The data must begin after this entry's own record; because dataOffset is signed, a
        // negative offset also fails here.
        if (dataOffset < static_cast<int32_t>(o + 16))
            return false;
        if (fileSize < static_cast<uint64_t>(dataOffset) + dataSize)
            return false;
    }
    return true;
}

}  // namespace

const char16_t* detectFormatOfBytes(const uint8_t* b, uint64_t fileSize)
{
    if (startsWith(b, {0xFF, 0xD8, 0xFF}))
        return isJpegMarkerByte(b[3]) ? kFormatJpg : nullptr;
    if (startsWith(b, {'G', 'I', 'F', '8', '7', 'a'}) || startsWith(b, {'G', 'I', 'F', '8', '9', 'a'}))
        return kFormatGif;
    if (startsWith(b, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}))
        return kFormatPng;
    // Besides "BM", the four bytes at 6 to 9 must all be zero.
    if (startsWith(b, {'B', 'M'}) && b[6] == 0 && b[7] == 0 && b[8] == 0 && b[9] == 0)
        return kFormatBmp;
    if (startsWith(b, {0x4D, 0x4D, 0x2A}) || startsWith(b, {0x49, 0x49, 0x2A}))
        return kFormatTiff;
    // Four bytes are too common to trust alone, so an icon must also pass the directory test
    // against the file size.
    if (startsWith(b, {0x00, 0x00, 0x01, 0x00}) && passesIconDirectoryTest(b, fileSize))
        return kFormatIco;
    return nullptr;
}

bool detectFormat(std::u16string_view pathText, const char16_t** formatOut)
{
    *formatOut = nullptr;
    Pooled<PathWin> path(PathWin::fromText(pathText));
    if (!path->exists() || path->isDirectory())
        return false;
    const uint64_t size = path->fileSize();
    // Detection needs more than kDetectionBytes, so a file of exactly 100 bytes is refused as
    // well.
    if (size <= kDetectionBytes)
        return false;
    Pooled<FileInputStream> stream(path->openInput());
    // Each call has its own buffer, so detections on several threads need no lock.
    uint8_t head[kDetectionBytes] = {};
    uint32_t got = 0;
    // A failed or short read also gives false, with formatOut left null.
    if (!stream->read(head, sizeof head, &got) || got != sizeof head)
        return false;
    *formatOut = detectFormatOfBytes(head, size);
    return *formatOut != nullptr;
}

IEncodedImage* loadImageFile(PathWin& path)
{
    const bool picturesOnDemand = false;
    return loadImageFile(path, picturesOnDemand);
}

IEncodedImage* loadImageFile(PathWin& path, bool picturesOnDemand)
{
    const char16_t* format = nullptr;
    if (!detectFormat(path.text(), &format))
        return nullptr;
    IEncodedImage* codec = makeCodec(format);
    if (!codec)
        return nullptr;
    codec->setPicturesOnDemand(picturesOnDemand);
    // A codec whose decode failed is still handed out with what it holds.
    codec->load(path);
    return codec;
}

Failure recognitionFailure(PathWin& path)
{
    using Kind = Failure::Kind;
    if (!path.exists())
        return {Kind::kMissing};
    if (path.isDirectory())
        return {Kind::kNotAnImage, "a folder"};
    if (path.fileSize() <= kDetectionBytes)
        return {Kind::kNotAnImage, "too short to be an image"};
    const char16_t* format = nullptr;
    detectFormat(path.text(), &format);
    // TIFF is named on its own; any other format detected at this point is reported as having no
    // codec.
    if (format == kFormatTiff)
        return {Kind::kUnsupported, "TIFF"};
    if (format)
        return {Kind::kUnsupported, "no codec for this kind"};
    // Content that matches no signature, or whose head could not be read, counts as not an image.
    return {Kind::kNotAnImage};
}

}  // namespace s::image
