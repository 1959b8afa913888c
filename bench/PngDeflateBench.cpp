// Speed of writing a photo's PNG image data (8-bit RGBA, Adam7, as every
// re-encode writes it): the PNG library alone, against our filtering and
// deflate on one thread and on every core. The photo is decoded by our own
// JPEG codec from the corpus; without the corpus a synthetic picture stands
// in, and the label says which. The "bytes" counter is the compressed size,
// so the three can be compared for size as well.

#include <benchmark/benchmark.h>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file/win/PathWin.h"
#include "image/IEncodedImage.h"
#include "image/ImageFiles.h"
#include "image/png/FilteredScanlines.h"
#include "image/png/ParallelDeflate.h"
#include "image/win/BufferedImage.h"
#include "thread/Pooled.h"

namespace {

using s::image::png::FilteredScanlines;
using s::image::png::ParallelDeflate;
using s::image::win::BufferedImage;
using s::thread::Pooled;

// The decoded picture and the text shown as the benchmark label.
struct Photo {
    BufferedImage* image = nullptr;  // kept for the whole run
    std::string label;
};

// Loaded once on first use; the label is set to the corpus path even before decoding is known to
// work, and is overwritten below if no image came out.
const Photo& photo()
{
    static Photo loaded = [] {
        Photo p;
        const std::filesystem::path file = std::filesystem::path(PELLORY_CORPUS_DIR) / "photos" / "Wood.jpg";
        if (std::filesystem::exists(file)) {
            const std::u16string text = file.u16string();
            Pooled<s::file::win::PathWin> path(s::file::win::PathWin::fromText(text));
            Pooled<s::image::IEncodedImage> jpeg(s::image::loadImageFile(*path));
            if (jpeg)
                p.image = jpeg->toImage(0, nullptr);
            p.label = "photos/Wood.jpg";
        }
        if (!p.image) {
            // 2000 x 1900, 3.8 MP; x * 7 overflows the green byte into red, e.g. x = 100, y = 0
            // gives 700 = 0x2BC, so red 0x02 and green 0xBC, with blue y & 0xFF.
            p.image = BufferedImage::createImage(2000, 1900);
            for (int32_t y = 0; y < 1900; ++y)
                for (int32_t x = 0; x < 2000; ++x)
                    p.image->row(y)[x] = 0xFF000000u | uint32_t(x * 7 + (x * y) % 13) << 8 | uint32_t(y & 0xFF);
            p.label = "synthetic";
        }
        return p;
    }();
    return loaded;
}

// Row callback for FilteredScanlines: owner is the BufferedImage given to it, and rgba must hold
// width * 4 bytes, filled as red, green, blue, alpha from each 0xAARRGGBB pixel.
void rgbaRow(const void* owner, uint32_t y, uint8_t* rgba)
{
    const auto* image = static_cast<const BufferedImage*>(owner);
    const uint32_t* row = image->row(static_cast<int32_t>(y));
    for (int32_t x = 0; x < image->width(); ++x, rgba += 4) {
        rgba[0] = uint8_t(row[x] >> 16);
        rgba[1] = uint8_t(row[x] >> 8);
        rgba[2] = uint8_t(row[x]);
        rgba[3] = uint8_t(row[x] >> 24);
    }
}

// Only counts the compressed bytes; nothing is kept, so no output buffer growth is timed.
class CountingSink : public ParallelDeflate::ISink {
public:
    bool write(const uint8_t*, size_t size) override
    {
        m_bytes += size;
        return true;
    }
    size_t m_bytes = 0;
};

void PngImageData(benchmark::State& state)
{
    const Photo& p = photo();
    const uint32_t threads = static_cast<uint32_t>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        // Made inside the loop, so its setup is timed together with the deflate.
        const FilteredScanlines lines(uint32_t(p.image->width()), uint32_t(p.image->height()), true, &rgbaRow, p.image);
        ParallelDeflate deflater(Z_DEFAULT_COMPRESSION, Z_FILTERED, threads);
        CountingSink sink;
        deflater.run(lines, sink);
        bytes = sink.m_bytes;
    }
    // The size from the last iteration; every iteration compresses the same picture.
    state.counters["bytes"] = double(bytes);
    state.counters["MP"] = double(p.image->pixelCount()) / 1e6;
    state.SetLabel(p.label);
}

// libpng's write callback: the io pointer is the caller's byte counter, and the data is dropped.
void count(png_structp png, png_bytep, size_t length)
{
    *static_cast<size_t*>(png_get_io_ptr(png)) += length;
}

void PngImageDataLibraryAlone(benchmark::State& state)
{
    const Photo& p = photo();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng jumps back here on any error; the structs are freed before the benchmark is
        // skipped.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("library error");
            return;
        }
        png_set_write_fn(png, &bytes, &count, nullptr);
        png_set_IHDR(png, info, p.image->width(), p.image->height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // On a little-endian machine each 0xAARRGGBB pixel lies in memory as blue, green, red,
        // alpha; png_set_bgr makes libpng take those bytes as RGBA.
        png_set_bgr(png);
        // Seven passes for Adam7: every row is handed over in each pass and libpng keeps the
        // pixels that pass needs.
        const int passes = png_set_interlace_handling(png);
        for (int pass = 0; pass < passes; ++pass)
            for (int32_t y = 0; y < p.image->height(); ++y)
                png_write_row(png, reinterpret_cast<png_bytep>(p.image->row(y)));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }
    state.counters["bytes"] = double(bytes);
    state.SetLabel(p.label);
}

}  // namespace

// Real time, since the threaded deflate's work is on other threads and the main thread's CPU time
// would miss it.
BENCHMARK(PngImageDataLibraryAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
// 1: one thread; 0: one per core.
BENCHMARK(PngImageData)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
