#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace s::image::jpg {

// What a JPEG file says about its picture besides the pixels, kept so that a
// re-encode shows the same as its source: the application and comment
// segments before the first scan (Exif with its orientation, XMP, ICC profile
// chunks, Photoshop resources, comments), in file order and byte for byte,
// and the JFIF pixel density.
//
// Not kept: APP0 (the encoder writes its own JFIF segment, with the density
// below) and APP14 (Adobe's colour transform flag describes the source's
// coding; copied onto a YCbCr output it would tell readers to take it for
// RGB). An ICC profile that does not describe RGB (CMYK, grey) is not kept
// either: every output is RGB, and such a profile would misdescribe it.
class Metadata {
public:
    // Caps what a file may make us hold: a segment holds at most 64 KiB,
    // but a file may have any number of them.
    static constexpr size_t kMaxBytes = size_t{8} << 20;
    static constexpr size_t kSegmentOverhead = 64;

    struct Segment {
        uint8_t marker;  // 0xE1..0xEF, 0xFE
        std::vector<uint8_t> bytes;  // the payload after the length field
    };

    void clear();

    // Room for one more segment of length payload bytes, to be filled by
    // the caller; null when that would take the total past kMaxBytes.
    uint8_t* addSegment(uint8_t marker, size_t length);
    void setDensity(uint8_t unit, uint16_t x, uint16_t y);

    const std::vector<Segment>& segments() const { return m_segments; }
    // What the segments count against kMaxBytes.
    size_t totalBytes() const { return m_totalBytes; }
    bool hasDensity() const { return m_hasDensity; }
    uint8_t densityUnit() const { return m_densityUnit; }
    uint16_t xDensity() const { return m_xDensity; }
    uint16_t yDensity() const { return m_yDensity; }

    // Whether the encoder writes this segment: all of them, except the chunks
    // of an ICC profile that does not describe RGB.
    bool writes(const Segment& segment) const;
    // Whether the output starts with a JFIF segment: when the source had one,
    // or had no Exif segment (which then stays the first, as in its source).
    bool writesJfif() const;

    static bool isIccChunk(const Segment& segment);
    static bool isExif(const Segment& segment);

private:
    bool profileDescribesRgb() const;

    std::vector<Segment> m_segments;
    size_t m_totalBytes = 0;
    bool m_hasDensity = false;
    uint8_t m_densityUnit = 0;
    uint16_t m_xDensity = 1;
    uint16_t m_yDensity = 1;
};

}  // namespace s::image::jpg
