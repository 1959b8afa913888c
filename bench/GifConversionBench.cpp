// Whole GIF conversions, as a dropped file goes: a long animation (300
// frames of 1000 x 1000, each changing everywhere) and a tiny file that
// claims a huge logical screen. Each reports its time, the frames written
// and the process's peak resident memory. The peak is the process's, so run
// one case per process:
//
//   pellory_bench --benchmark_filter=GifConversion/LongAnimation
//   pellory_bench --benchmark_filter=GifConversion/HugeScreen
//
// The input files are made here, frame by frame, with the codec's own LZW
// encoder, so making them costs no memory worth counting.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/pellory/ConversionTask.h"
#include "image/gif/win/GifLzw.h"
#include "io/IOutputStream.h"

namespace {

using s::image::gui::dialogs::pellory::ConversionTask;

class FileSink : public s::io::IOutputStream {
public:
    explicit FileSink(const std::filesystem::path& path) : m_file(std::fopen(path.c_str(), "wb")) {}
    ~FileSink() override { close(); }
    bool write(const void* bytes, uint32_t count, uint32_t* written) override
    {
        *written = m_file ? static_cast<uint32_t>(std::fwrite(bytes, 1, count, m_file)) : 0;
        return *written == count;
    }
    bool flush() override { return m_file && std::fflush(m_file) == 0; }
    bool close() override
    {
        const bool ok = m_file && std::fclose(m_file) == 0;
        m_file = nullptr;
        return ok;
    }
    void bytes(std::initializer_list<uint8_t> list)
    {
        const std::vector<uint8_t> v(list);
        uint32_t written = 0;
        write(v.data(), static_cast<uint32_t>(v.size()), &written);
    }
    void u16(uint32_t value) { bytes({static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}); }

private:
    std::FILE* m_file;
};

std::filesystem::path workFolder()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pellory-gif-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

void header(FileSink& out, int32_t screenW, int32_t screenH, uint8_t packed)
{
    out.bytes({'G', 'I', 'F', '8', '9', 'a'});
    out.u16(static_cast<uint32_t>(screenW));
    out.u16(static_cast<uint32_t>(screenH));
    out.bytes({packed, 0, 0});
}

// Diagonal bands of a smooth 256-colour ramp that move on every frame: the
// whole picture changes each time, and sharpening makes new colours.
std::filesystem::path longAnimation(int32_t frames, int32_t side)
{
    const std::filesystem::path path = workFolder() / ("long-" + std::to_string(frames) + "x" + std::to_string(side) + ".gif");
    if (std::filesystem::exists(path))
        return path;
    FileSink out(path);
    header(out, side, side, 0xF7);
    for (int32_t i = 0; i < 256; ++i)
        out.bytes({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
    out.bytes({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    std::vector<uint8_t> indices(static_cast<size_t>(side) * side);
    s::image::gif::win::GifLzw lzw;
    for (int32_t f = 0; f < frames; ++f) {
        out.bytes({0x21, 0xF9, 4, 1 << 2, 4, 0, 0, 0});
        out.bytes({0x2C, 0, 0, 0, 0});
        out.u16(static_cast<uint32_t>(side));
        out.u16(static_cast<uint32_t>(side));
        out.bytes({0, 8});
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x)
                indices[static_cast<size_t>(y) * side + x] = static_cast<uint8_t>((x + y) / 6 + 2 * f);
        }
        lzw.encode(indices.data(), side, side, side, 8, out);
        out.bytes({0});
    }
    out.bytes({0x3B});
    return path;
}

// A few hundred bytes: a 16928 x 9354 screen with one 4 x 4 frame on it.
std::filesystem::path hugeScreen()
{
    const std::filesystem::path path = workFolder() / "huge-screen.gif";
    FileSink out(path);
    header(out, 16928, 9354, 0x80);
    out.bytes({0xFF, 0, 0, 0, 0, 0xFF});
    out.bytes({0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 2});
    const std::vector<uint8_t> indices(16, 1);
    s::image::gif::win::GifLzw lzw;
    lzw.encode(indices.data(), 4, 4, 4, 2, out);
    out.bytes({0});
    // Padding in a comment, so that detection's 100 bytes are there.
    out.bytes({0x21, 0xFE, 200});
    const std::vector<uint8_t> comment(200, 'x');
    uint32_t written = 0;
    out.write(comment.data(), 200, &written);
    out.bytes({0, 0x3B});
    return path;
}

// The image descriptors of a GIF file, found by walking its blocks.
int32_t countFrames(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    std::vector<uint8_t> data;
    uint8_t chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        data.insert(data.end(), chunk, chunk + got);
    std::fclose(file);
    size_t at = 13;
    if (data.size() < at)
        return -1;
    if (data[10] & 0x80)
        at += 3u << ((data[10] & 7) + 1);
    auto skipSubBlocks = [&] {
        while (at < data.size() && data[at] != 0)
            at += data[at] + 1u;
        ++at;
    };
    int32_t frames = 0;
    while (at < data.size()) {
        const uint8_t block = data[at++];
        if (block == 0x21) {
            ++at;
            skipSubBlocks();
        } else if (block == 0x2C) {
            ++frames;
            const uint8_t packed = at + 8 < data.size() ? data[at + 8] : 0;
            at += 9;
            if (packed & 0x80)
                at += 3u << ((packed & 7) + 1);
            ++at;  // LZW minimum code size
            skipSubBlocks();
        } else {
            break;
        }
    }
    return frames;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Converts source once per iteration, as the window does, into a folder of
// its own that is emptied afterwards.
void convert(benchmark::State& state, const std::filesystem::path& source)
{
    const std::filesystem::path folder = workFolder() / "run";
    int32_t written = 0;
    uintmax_t outputBytes = 0;
    int32_t frames = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(source, folder / source.filename());
        state.ResumeTiming();
        ConversionTask task;
        task.setting().set(s::image::gui::dialogs::pellory::Operation::Sharpen, 50);
        task.fileList().add((folder / source.filename()).u16string());
        task.run();
        written = task.filesWritten();
        state.PauseTiming();
        // Before anything else here reads a file into memory.
        peak = peakMegabytes();
        outputBytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename() != source.filename()) {
                outputBytes = entry.file_size();
                frames = countFrames(entry.path());
            }
        }
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["written"] = written;
    state.counters["frames_in"] = countFrames(source);
    state.counters["frames_out"] = frames;
    state.counters["output_MB"] = static_cast<double>(outputBytes) / 1e6;
    std::filesystem::remove_all(folder);
}

void GifConversion_LongAnimation(benchmark::State& state)
{
    convert(state, longAnimation(300, 1000));
}
BENCHMARK(GifConversion_LongAnimation)->Name("GifConversion/LongAnimation")->Unit(benchmark::kMillisecond)->Iterations(1);

void GifConversion_HugeScreen(benchmark::State& state)
{
    convert(state, hugeScreen());
}
BENCHMARK(GifConversion_HugeScreen)->Name("GifConversion/HugeScreen")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
