/*
 * Holds the PNG writing options and turns a picture into a PNG codec object, using the filtered
 * copy of the picture.
 */
#include "image/png/EncodeSetting.h"

#include "image/png/win/Png.h"
#include "image/win/BufferedImage.h"

namespace s::image::png {

using s::image::win::BufferedImage;

void EncodeSetting::reset()
{
    m_keepTransparency = true;
    m_withInterlace = true;
    resetBackground();
}

s::image::IEncodedImage* EncodeSetting::toEncoded(const BufferedImage& image)
{
    const BufferedImage* source = filteredSource(image);
    // When there is no filtered picture, no codec object is made.
    if (!source)
        return nullptr;
    return encodedBy<win::Png>([&](win::Png& png) { return png.encodeImage(*source, m_withInterlace, m_keepTransparency, m_bgRed, m_bgGreen, m_bgBlue); });
}

}  // namespace s::image::png
