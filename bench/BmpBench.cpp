// Speed of the BMP codec on a 4-megapixel picture (2310 x 1732, the size of
// a phone photo scaled down): decoding a 24-bit file into the image model,
// and encoding the picture at 24 bits and as an 8-bit palette (quantised),
// all in memory, so that only the codec's own work is timed. The picture is
// synthetic: smooth gradients with fine noise, as many colours as a photo.

#include "image/bmp/win/Bitmap.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "io/IInputStream.h"
#include "io/IOutputStream.h"
#include "thread/Pooled.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using s::image::bmp::win::Bitmap;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::Pooled;

constexpr int32_t kWidth = 2310;
constexpr int32_t kHeight = 1732;

class BytesIn : public s::io::IInputStream {
public:
    explicit BytesIn(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool read(void* buffer, uint32_t count, uint32_t* done) override
    {
        const size_t n = std::min<size_t>(count, m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        *done = uint32_t(n);
        return true;
    }
    bool seek(int64_t position) override
    {
        if (position < 0 || size_t(position) > m_bytes.size()) return false;
        m_position = size_t(position);
        return true;
    }
    bool seekFromEnd(int64_t offset) override { return seek(int64_t(m_bytes.size()) + offset); }
    bool skip(int64_t count) override { return seek(int64_t(m_position) + count); }
    int64_t position() const override { return int64_t(m_position); }
    bool close() override { return true; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_position = 0;
};

class BytesOut : public s::io::IOutputStream {
public:
    // Room for the largest file written here, so that no copy is timed.
    BytesOut() { m_bytes.reserve(size_t(kWidth) * kHeight * 4 + 2048); }
    bool write(const void* bytes, uint32_t count, uint32_t* written) override
    {
        const auto* p = static_cast<const uint8_t*>(bytes);
        m_bytes.insert(m_bytes.end(), p, p + count);
        *written = count;
        return true;
    }
    bool flush() override { return true; }
    bool close() override { return true; }
    std::vector<uint8_t> m_bytes;
};

BufferedImage* makePicture()
{
    BufferedImage* image = BufferedImage::createImage(kWidth, kHeight);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint32_t* row = image->row(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const uint32_t n = (noise >> 16) & 7;
            const uint32_t red = (uint32_t(x) * 255 / kWidth + n) & 0xFF;
            const uint32_t green = (uint32_t(y) * 255 / kHeight + n) & 0xFF;
            const uint32_t blue = (uint32_t(x + y) * 127 / kWidth + n) & 0xFF;
            row[x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
    return image;
}

std::vector<uint8_t> encoded(const BufferedImage& picture, int32_t bitDepth)
{
    Pooled<Bitmap> bitmap(Bitmap::take());
    bitmap->encodeImage(picture, bitDepth, true, 255, 255, 255);
    BytesOut out;
    bitmap->encode(out);
    return out.m_bytes;
}

void BM_BmpDecode24(benchmark::State& state)
{
    Pooled<BufferedImage> picture(makePicture());
    const std::vector<uint8_t> file = encoded(*picture, 24);
    for (auto _ : state) {
        Pooled<Bitmap> bitmap(Bitmap::take());
        BytesIn in(file);
        bitmap->decode(in);
        Pooled<BufferedImageSet> set(bitmap->toImageSet(0));
        benchmark::DoNotOptimize(set->item(0)->row(0)[0]);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_BmpDecode24)->Unit(benchmark::kMillisecond);

void BM_BmpEncode(benchmark::State& state)
{
    Pooled<BufferedImage> picture(makePicture());
    const int32_t bitDepth = int32_t(state.range(0));
    for (auto _ : state) {
        const std::vector<uint8_t> file = encoded(*picture, bitDepth);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_BmpEncode)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
