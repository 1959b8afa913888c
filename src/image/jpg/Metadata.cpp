#include "image/jpg/Metadata.h"

#include <cstring>
#include <new>

namespace s::image::jpg {

namespace {

constexpr uint8_t kApp1 = 0xE1;
constexpr uint8_t kApp2 = 0xE2;
constexpr char kIccSignature[] = "ICC_PROFILE";  // with its terminating zero: 12 bytes
constexpr size_t kIccChunkHeader = 14;           // signature, sequence number, chunk count
constexpr size_t kProfileColourSpace = 16;       // offset of the data colour space in a profile
constexpr char kExifSignature[] = "Exif\0";      // 6 bytes with the terminating zero

bool startsWith(const std::vector<uint8_t>& bytes, const char* signature, size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

}  // namespace

void Metadata::clear()
{
    m_segments.clear();
    m_totalBytes = 0;
    m_hasDensity = false;
    m_densityUnit = 0;
    m_xDensity = m_yDensity = 1;
}

uint8_t* Metadata::addSegment(uint8_t marker, size_t length)
{
    // Every segment is charged for its bookkeeping too, so that a file of
    // countless empty segments meets the cap as well.
    const size_t cost = length + kSegmentOverhead;
    if (cost > kMaxBytes - m_totalBytes)
        return nullptr;
    try {
        m_segments.push_back(Segment{marker, std::vector<uint8_t>(length)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    m_totalBytes += cost;
    // A zero-length segment still needs an address to be "room".
    static uint8_t nothing;
    return length ? m_segments.back().bytes.data() : &nothing;
}

void Metadata::setDensity(uint8_t unit, uint16_t x, uint16_t y)
{
    m_hasDensity = true;
    m_densityUnit = unit;
    m_xDensity = x;
    m_yDensity = y;
}

bool Metadata::isIccChunk(const Segment& segment)
{
    return segment.marker == kApp2 && startsWith(segment.bytes, kIccSignature, sizeof kIccSignature);
}

bool Metadata::isExif(const Segment& segment)
{
    return segment.marker == kApp1 && startsWith(segment.bytes, kExifSignature, 6);
}

bool Metadata::profileDescribesRgb() const
{
    // The header, with the colour space, is in the chunk numbered 1.
    for (const Segment& segment : m_segments) {
        if (!isIccChunk(segment) || segment.bytes.size() < kIccChunkHeader + kProfileColourSpace + 4)
            continue;
        if (segment.bytes[12] != 1)
            continue;
        return std::memcmp(&segment.bytes[kIccChunkHeader + kProfileColourSpace], "RGB ", 4) == 0;
    }
    return false;
}

bool Metadata::writes(const Segment& segment) const
{
    return !isIccChunk(segment) || profileDescribesRgb();
}

bool Metadata::writesJfif() const
{
    if (m_hasDensity)
        return true;
    for (const Segment& segment : m_segments) {
        if (isExif(segment))
            return false;
    }
    return true;
}

}  // namespace s::image::jpg
