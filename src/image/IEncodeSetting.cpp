#include "image/IEncodeSetting.h"

#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"

namespace s::image {

using s::image::win::BufferedImage;

IEncodedImage* IEncodeSetting::toEncodedSet(s::image::win::BufferedImageSet& set)
{
    const BufferedImage* primary = set.primary();
    return primary ? toEncoded(*primary) : nullptr;
}

const BufferedImage* IEncodeSetting::filteredSource(const BufferedImage& image)
{
    // Filtering fills the image's own cache of the filtered picture; the
    // picture itself does not change, hence the cast.
    return const_cast<BufferedImage&>(image).encodeSource();
}

}  // namespace s::image
