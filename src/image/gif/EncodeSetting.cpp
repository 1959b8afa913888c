/*
 * Makes a new Gif from one picture or from a set through encodedBy<Gif>, passing the bit depth,
 * the transparency flag and the background colour. A set that is not animated with several
 * pictures goes to the base class instead.
 */
#include "image/gif/EncodeSetting.h"

#include "image/gif/win/Gif.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "thread/Pooled.h"

namespace s::image::gif {

using s::image::gif::win::Gif;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::Pooled;

void EncodeSetting::reset()
{
    m_keepTransparency = true;
    m_withInterlace = true;
    resetBackground();
    m_bitDepth = kDefaultBitDepth;
}

s::image::IEncodedImage* EncodeSetting::toEncoded(const BufferedImage& image)
{
    const BufferedImage* source = filteredSource(image);
    if (!source)
        return nullptr;
    // Only still pictures pass an alpha cut; the animation call below takes none.
    return encodedBy<Gif>([&](Gif& gif) { return gif.encodeImage(*source, m_bitDepth, m_keepTransparency, m_bgRed, m_bgGreen, m_bgBlue, Gif::kAlphaCut); });
}

s::image::IEncodedImage* EncodeSetting::toEncodedSet(BufferedImageSet& set)
{
    if (!(set.count() > 1 && set.isAnimated()))
        return IEncodeSetting::toEncodedSet(set);
    // Pictures without filters are read where they are; only filters need
    // the filtered copies.
    bool anyFilters = false;
    // The scan stops at the first picture that has filters.
    for (int32_t i = 0; i < set.count() && !anyFilters; ++i)
        anyFilters = set.item(i)->hasFilters();
    Pooled<BufferedImageSet> filtered(anyFilters ? set.filtered() : nullptr);
    // A filtered copy that could not be made ends the encode with no result.
    if (anyFilters && !filtered)
        return nullptr;
    const BufferedImageSet& frames = anyFilters ? *filtered : set;
    return encodedBy<Gif>([&](Gif& gif) { return gif.encodeAnimation(frames, m_bitDepth, m_keepTransparency, m_bgRed, m_bgGreen, m_bgBlue); });
}

}  // namespace s::image::gif
