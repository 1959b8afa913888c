// The whole way of one dropped file, on arbitrary bytes: detection from the
// first 100 bytes, the codec's decode, the picture set, a sharpen or blur
// (the last byte chooses the strength) and the re-encode in the same format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/unit/MemoryStreams.h"
#include "FuzzBounds.h"
#include "dialogs/pellory/FilterChoice.h"
#include "dialogs/pellory/Setting.h"
#include "image/CodecRegistry.h"
#include "image/IEncodedImage.h"
#include "image/ImageFiles.h"
#include "image/filters/sharpness/Sharpness.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "thread/Pooled.h"

// The input must be longer than kDetectionBytes, which leaves detection a full window of bytes and
// guarantees that data[size - 1], read below as the filter choice, exists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using s::image::win::BufferedImageSet;
    if (size <= s::image::kDetectionBytes)
        return 0;
    const char16_t* format = s::image::detectFormatOfBytes(data, size);
    // claimsTooMuch answers true for any format it does not list, so only JPEG, PNG, GIF, ICO and
    // BMP inputs reach a codec.
    if (!format || fuzzing::claimsTooMuch(format, data, size))
        return 0;
    s::thread::Pooled<s::image::IEncodedImage> codec(s::image::makeCodec(format));
    if (!codec)
        return 0;
    // Unlike the single-codec fuzzers, the stream is given no piece size, and the last byte stays
    // part of the decoded input.
    MemoryInputStream in(std::string(reinterpret_cast<const char*>(data), size));
    codec->decode(in);
    // Checked before toImageSet, which is where a GIF's frames would be widened to a shared
    // canvas.
    if (!fuzzing::picturesFit(*codec))
        return 0;
    s::thread::Pooled<BufferedImageSet> set(codec->toImageSet(0));
    (void)codec->failure();
    if (!set || !fuzzing::setFits(*set))
        return 0;
    if (set->isAnimated())
        set.hold(set->composed());
    if (!set)
        return 0;
    s::image::gui::dialogs::pellory::Setting setting;
    // The strength runs from 0 to 100, and the top bit picks the operation: a last byte of 0xC8
    // (200) gives 200 % 101 = 99 and, with 0x80 set, Blur.
    const int32_t strength = data[size - 1] % 101;
    using s::image::gui::dialogs::pellory::Operation;
    setting.set(data[size - 1] & 0x80 ? Operation::Blur : Operation::Sharpen, strength);
    for (int32_t i = 0; i < set->count(); ++i)
        set->item(i)->addFilter(s::image::gui::dialogs::pellory::makeFilter(setting));
    s::thread::Pooled<s::image::IEncodedImage> encoded(codec->reencodeSet(*set));
    if (encoded) {
        MemoryOutputStream out;
        encoded->encode(out);
    }
    // Each picture's filters are taken off again before the set is released.
    for (int32_t i = 0; i < set->count(); ++i)
        set->item(i)->clearFilters();
    return 0;
}
