/*
 * Sets the BMP defaults (24 bits, transparency kept, no bit fields) and turns a filtered picture
 * into a new Bitmap codec. If any channel mask is set, the bit-field encoder is used.
 */
#include "image/bmp/EncodeSetting.h"

#include "image/bmp/win/Bitmap.h"
#include "image/win/BufferedImage.h"

namespace s::image::bmp {

using s::image::win::BufferedImage;

void EncodeSetting::reset()
{
    m_keepTransparency = true;
    resetBackground();
    m_bitDepth = 24;
    m_masks = ColorMasks();
}

s::image::IEncodedImage* EncodeSetting::toEncoded(const BufferedImage& image)
{
    const BufferedImage* source = filteredSource(image);
    if (!source)
        return nullptr;
    // Any nonzero mask, the alpha mask alone included, selects encodeFields; all four zero gives a
    // plain encodeImage.
    const bool withFields = (m_masks.m_red | m_masks.m_green | m_masks.m_blue | m_masks.m_alpha) != 0;
    return encodedBy<win::Bitmap>([&](win::Bitmap& bitmap) {
        return withFields ? bitmap.encodeFields(*source, m_bitDepth, m_masks, m_keepTransparency, channel(m_bgRed), channel(m_bgGreen), channel(m_bgBlue))
                          : bitmap.encodeImage(*source, m_bitDepth, m_keepTransparency, channel(m_bgRed), channel(m_bgGreen), channel(m_bgBlue));
    });
}

}  // namespace s::image::bmp
