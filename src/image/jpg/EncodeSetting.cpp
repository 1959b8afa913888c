/*
 * Resets the JPEG quality and background, and makes a new JPEG codec holding the filtered picture.
 */
#include "image/jpg/EncodeSetting.h"

#include "image/jpg/win/Jpeg.h"
#include "image/win/BufferedImage.h"

namespace s::image::jpg {

using s::image::win::BufferedImage;

void EncodeSetting::reset()
{
    m_quality = 75;
    resetBackground();
}

s::image::IEncodedImage* EncodeSetting::toEncoded(const BufferedImage& image)
{
    const BufferedImage* source = filteredSource(image);
    // No filtered source: nothing is encoded, and null is returned.
    if (!source)
        return nullptr;
    // The background colour is used only where the picture has alpha.
    return encodedBy<win::Jpeg>([&](win::Jpeg& jpeg) { return jpeg.encodeImage(*source, m_quality, m_bgRed, m_bgGreen, m_bgBlue); });
}

}  // namespace s::image::jpg
