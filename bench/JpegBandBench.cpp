// A JPEG photo sharpened from memory to memory, band by band: with the
// decoder on a thread of its own and in line. The main thread's CPU time in
// the first is the filter and the encoder alone; the difference between the
// two is the decoder's, so the pair shows how long a conversion takes on an
// idle machine with two cores: the longer of the two halves.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "image/filters/convolution/Convolve.h"
#include "image/jpg/win/BandTranscoder.h"
#include "io/IInputStream.h"
#include "io/IOutputStream.h"

namespace {

using s::image::jpg::win::BandTranscoder;

class BytesIn : public s::io::IInputStream {
public:
    explicit BytesIn(const std::string& bytes) : m_bytes(bytes) {}
    bool read(void* buffer, uint32_t count, uint32_t* done) override
    {
        const size_t n = std::min<size_t>(count, m_bytes.size() - m_at);
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        *done = static_cast<uint32_t>(n);
        return true;
    }
    bool seek(int64_t) override { return false; }
    bool seekFromEnd(int64_t) override { return false; }
    bool skip(int64_t) override { return false; }
    int64_t position() const override { return static_cast<int64_t>(m_at); }
    bool close() override { return true; }

private:
    const std::string& m_bytes;
    size_t m_at = 0;
};

class CountingOut : public s::io::IOutputStream {
public:
    bool write(const void*, uint32_t count, uint32_t* written) override
    {
        m_count += count;
        *written = count;
        return true;
    }
    bool flush() override { return true; }
    bool close() override { return true; }
    size_t m_count = 0;
};

std::string photo()
{
    const std::filesystem::path path = std::filesystem::path(PELLORY_CORPUS_DIR) / "photos" / "Kleiber_by_Lukas_Baubkus.jpg";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void sharpenPhoto(benchmark::State& state, BandTranscoder::Decoding decoding)
{
    static const std::string bytes = photo();
    if (bytes.empty()) {
        state.SkipWithError("no corpus photo");
        return;
    }
    s::image::filters::convolution::KernelWeights kernel{};
    s::image::filters::convolution::weightsForStrength(50, kernel);
    for (auto _ : state) {
        BandTranscoder transcoder(decoding);
        BytesIn in(bytes);
        CountingOut out;
        if (!transcoder.begin(in) || !transcoder.finish(out, &kernel)) {
            state.SkipWithError("conversion failed");
            return;
        }
        benchmark::DoNotOptimize(out.m_count);
        state.counters["MP"] = transcoder.width() * double(transcoder.height()) / 1e6;
    }
}

void BM_JpegBandsDecoderAhead(benchmark::State& state) { sharpenPhoto(state, BandTranscoder::Decoding::kAhead); }
void BM_JpegBandsDecoderInLine(benchmark::State& state) { sharpenPhoto(state, BandTranscoder::Decoding::kInLine); }

BENCHMARK(BM_JpegBandsDecoderAhead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegBandsDecoderInLine)->Unit(benchmark::kMillisecond);

}  // namespace
