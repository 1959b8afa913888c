#pragma once
#include <cstdint>

#include "image/EncodeSettingOf.h"
#include "image/bmp/BmpFormat.h"

namespace s::image::bmp {

// How a picture is written as a BMP: its bit depth, whether alpha is kept
// (32 bits only) or flattened onto the background colour, and optionally bit
// fields (16 or 32 bits) with the channel masks to write.
class EncodeSetting : public s::image::EncodeSettingOf<EncodeSetting> {
public:
    EncodeSetting() { reset(); }

    const char16_t* className() const override { return u"s_image_bmp_EncodeSetting"; }
    void reset() override;

    // A new BMP codec object holding the image with its filters applied.
    s::image::IEncodedImage* toEncoded(const s::image::win::BufferedImage& image) override;

    bool keepTransparency() const { return m_keepTransparency; }
    void setKeepTransparency(bool keep) { m_keepTransparency = keep; }
    int32_t bitDepth() const { return m_bitDepth; }
    void setBitDepth(int32_t bitDepth) { m_bitDepth = bitDepth; }
    // All masks 0 (the default): no bit fields. An alpha mask keeps alpha.
    const ColorMasks& masks() const { return m_masks; }
    void setMasks(const ColorMasks& masks) { m_masks = masks; }

private:
    bool m_keepTransparency = true;
    int32_t m_bitDepth = 24;
    ColorMasks m_masks;
};

}  // namespace s::image::bmp
