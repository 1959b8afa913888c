#pragma once
// The body the single-codec fuzzers share: the input (less its last byte)
// is decoded through a stream that hands it out in pieces of a size the
// last byte chooses; with the last byte's top bit set the pictures are also
// composed (an animation), filtered in place and re-encoded in the same
// format (up to reencodeLimit pixels). What is decoded, and the pictures
// made of it, are bounded as FuzzBounds.h says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/unit/MemoryStreams.h"
#include "FuzzBounds.h"
#include "image/IEncodedImage.h"
#include "image/filters/sharpness/Sharpness.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "thread/Pooled.h"

namespace fuzzing {

template <class Codec>
int fuzzCodec(const uint8_t* data, size_t size, bool (*claimsTooMuch)(const uint8_t*, size_t), uint64_t reencodeLimit = kMaxFuzzPixels)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[--size];
    if (claimsTooMuch(data, size))
        return 0;
    MemoryInputStream in(std::string(reinterpret_cast<const char*>(data), size), 1 + (mode & 0x7F) * 64);
    s::thread::Pooled<Codec> codec(Codec::take());
    codec->decode(in);
    (void)codec->failure();
    if (!picturesFit(*codec))
        return 0;
    s::thread::Pooled<s::image::win::BufferedImageSet> set(codec->toImageSet(0));
    codec->releasePixels();
    if (!(mode & 0x80) || !set || set->count() == 0 || !setFits(*set))
        return 0;
    if (set->isAnimated())
        set.hold(set->composed());
    if (!set)
        return 0;
    s::thread::Pooled<s::image::filters::sharpness::Sharpness> filter(s::image::filters::sharpness::Sharpness::take());
    filter->setStrength((mode & 0x40) ? 60 : -60);
    for (int32_t i = 0; i < set->count(); ++i)
        set->item(i)->filterInPlace(*filter);
    if (pixelsOf(*set) > reencodeLimit)
        return 0;
    s::thread::Pooled<s::image::IEncodedImage> again(codec->reencodeSet(*set));
    MemoryOutputStream out;
    if (again)
        again->encode(out);
    return 0;
}

}  // namespace fuzzing
