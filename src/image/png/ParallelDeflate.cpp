#include "image/png/ParallelDeflate.h"

#include <zlib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/NativeThread.h"

namespace s::image::png {

namespace {

constexpr int kRawWindowBits = -15;  // deflate data without a zlib wrapper: we write one around the whole
constexpr int kMemLevel = 8;         // zlib's default, as the library uses
constexpr uint32_t kWaitForever = UINT32_MAX;

}  // namespace

// One segment, deflated; what the writer needs to put it in place.
struct ParallelDeflate::Compressed {
    std::vector<uint8_t> bytes;
    uint32_t adler = 1;      // Adler-32 of the segment's own data (not its primer)
    size_t dataBytes = 0;
    bool done = false;
    bool filled = false;  // the source gave the segment
    bool ok = false;
};

namespace {

// A raw deflate stream reused from segment to segment by one thread.
class SegmentCompressor {
public:
    SegmentCompressor(int level, int strategy)
    {
        m_ready = deflateInit2(&m_stream, level, Z_DEFLATED, kRawWindowBits, kMemLevel, strategy) == Z_OK;
    }
    ~SegmentCompressor()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    SegmentCompressor(const SegmentCompressor&) = delete;
    SegmentCompressor& operator=(const SegmentCompressor&) = delete;

    // The segment's data follows primerBytes of primer in input. The last
    // segment finishes the deflate stream; the others end on a byte
    // boundary so that the next one can follow them.
    bool compress(const std::vector<uint8_t>& input, size_t primerBytes, bool last, std::vector<uint8_t>& out)
    {
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return false;
        if (primerBytes > 0) {
            const size_t window = primerBytes < ParallelDeflate::kWindowBytes ? primerBytes : ParallelDeflate::kWindowBytes;
            if (deflateSetDictionary(&m_stream, input.data() + primerBytes - window, static_cast<uInt>(window)) != Z_OK)
                return false;
        }
        const size_t dataBytes = input.size() - primerBytes;
        // A sync flush adds an empty stored block (at most 6 bytes with the bits before it).
        out.resize(deflateBound(&m_stream, static_cast<uLong>(dataBytes)) + 16);
        m_stream.next_in = const_cast<Bytef*>(input.data() + primerBytes);
        size_t produced = 0;
        size_t left = dataBytes;
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            // zlib counts in 32 bits; segments are far smaller, but stay exact.
            const uInt in = left > UINT32_MAX ? UINT32_MAX : static_cast<uInt>(left);
            m_stream.avail_in = in;
            m_stream.next_out = out.data() + produced;
            m_stream.avail_out = static_cast<uInt>(out.size() - produced);
            const int result = deflate(&m_stream, left > in ? Z_NO_FLUSH : flush);
            left -= in - m_stream.avail_in;
            produced = out.size() - m_stream.avail_out;
            if (result == Z_STREAM_ERROR)
                return false;
            if (left == 0 && ((last && result == Z_STREAM_END) || (!last && m_stream.avail_out > 0)))
                break;
            if (m_stream.avail_out == 0)
                out.resize(out.size() * 2);
        }
        out.resize(produced);
        return true;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

}  // namespace

// What the writer and the workers share while a run lasts.
struct ParallelDeflate::Work {
    const ISegmentSource* source;
    int level;
    int strategy;
    size_t segments;
    size_t ahead;  // how far past the writer a worker may go: bounds the memory held
    std::mutex lock;
    std::condition_variable changed;
    size_t nextSegment = 0;  // the next one a worker takes
    size_t written = 0;      // segments the writer has passed on
    uint32_t running = 0;
    bool stopped = false;
    std::vector<std::unique_ptr<Compressed>> results;

    static uint32_t workerMain(void* raw)
    {
        static_cast<Work*>(raw)->work();
        return 0;
    }

    void work()
    {
        SegmentCompressor compressor(level, strategy);
        std::vector<uint8_t> input;
        std::vector<uint8_t> output;  // sized for the worst case; the result keeps only what it holds
        for (;;) {
            size_t index = 0;
            {
                std::unique_lock<std::mutex> held(lock);
                changed.wait(held, [&] { return stopped || nextSegment >= segments || nextSegment < written + ahead; });
                if (stopped || nextSegment >= segments)
                    break;
                index = nextSegment++;
            }
            auto result = std::make_unique<Compressed>();
            size_t primer = 0;
            result->filled = source->fill(index, input, &primer) && primer <= input.size();
            result->ok = result->filled && compressor.compress(input, primer, index + 1 == segments, output);
            if (result->ok) {
                result->bytes.assign(output.begin(), output.end());
                result->dataBytes = input.size() - primer;
                result->adler = static_cast<uint32_t>(
                    adler32_z(1, input.data() + primer, result->dataBytes));
            }
            result->done = true;
            std::lock_guard<std::mutex> held(lock);
            results[index] = std::move(result);
            changed.notify_all();
        }
        std::lock_guard<std::mutex> held(lock);
        --running;
        changed.notify_all();
    }
};

ParallelDeflate::ParallelDeflate(int level, int strategy, uint32_t threads)
    : m_level(level), m_strategy(strategy), m_threads(threads)
{
}

uint32_t ParallelDeflate::threadsFor(size_t segments) const
{
    uint32_t threads = m_threads;
    if (threads == 0) {
        threads = std::thread::hardware_concurrency();
        if (threads == 0)
            threads = 1;
    }
    return segments < threads ? static_cast<uint32_t>(segments) : threads;
}

bool ParallelDeflate::run(const ISegmentSource& source, ISink& sink)
{
    m_fault = Fault::kNone;
    if (!writeHeader(sink))
        return false;
    const uint32_t threads = threadsFor(source.segmentCount());
    return threads <= 1 ? runOnThisThread(source, sink) : runOnWorkers(source, sink, threads);
}

bool ParallelDeflate::writeHeader(ISink& sink)
{
    // CMF: deflate with a 32 KiB window. FLG: the level class zlib itself
    // would note for this level and strategy, and the check bits.
    uint32_t levelClass = 2;
    if (m_strategy >= Z_HUFFMAN_ONLY || (m_level >= 0 && m_level < 2))
        levelClass = 0;
    else if (m_level >= 2 && m_level < 6)
        levelClass = 1;
    else if (m_level > 6)
        levelClass = 3;
    const uint32_t cmf = 0x78;
    uint32_t flg = levelClass << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    const uint8_t header[2] = {static_cast<uint8_t>(cmf), static_cast<uint8_t>(flg)};
    if (!sink.write(header, 2)) {
        m_fault = Fault::kSink;
        return false;
    }
    return true;
}

bool ParallelDeflate::writeTrailer(ISink& sink, uint32_t adler)
{
    const uint8_t trailer[4] = {static_cast<uint8_t>(adler >> 24), static_cast<uint8_t>(adler >> 16),
                                static_cast<uint8_t>(adler >> 8), static_cast<uint8_t>(adler)};
    if (!sink.write(trailer, 4)) {
        m_fault = Fault::kSink;
        return false;
    }
    return true;
}

bool ParallelDeflate::runOnThisThread(const ISegmentSource& source, ISink& sink)
{
    SegmentCompressor compressor(m_level, m_strategy);
    std::vector<uint8_t> input;
    std::vector<uint8_t> output;
    uLong adler = 1;
    const size_t segments = source.segmentCount();
    for (size_t i = 0; i < segments; ++i) {
        size_t primer = 0;
        if (!source.fill(i, input, &primer) || primer > input.size()) {
            m_fault = Fault::kSource;
            return false;
        }
        if (!compressor.compress(input, primer, i + 1 == segments, output)) {
            m_fault = Fault::kCompressor;
            return false;
        }
        adler = adler32_z(adler, input.data() + primer, input.size() - primer);
        if (!sink.write(output.data(), output.size())) {
            m_fault = Fault::kSink;
            return false;
        }
    }
    if (segments == 0) {
        // Still one valid (empty) stream.
        std::vector<uint8_t> none;
        const bool last = true;
        if (!compressor.compress(none, 0, last, output) || !sink.write(output.data(), output.size())) {
            m_fault = output.empty() ? Fault::kCompressor : Fault::kSink;
            return false;
        }
    }
    return writeTrailer(sink, static_cast<uint32_t>(adler));
}

bool ParallelDeflate::runOnWorkers(const ISegmentSource& source, ISink& sink, uint32_t threads)
{
    Work work;
    work.source = &source;
    work.level = m_level;
    work.strategy = m_strategy;
    work.segments = source.segmentCount();
    work.ahead = size_t(threads) * 2;
    work.results.resize(work.segments);
    std::vector<std::unique_ptr<s::platform::NativeThread>> workers;
    for (uint32_t t = 0; t < threads; ++t) {
        auto worker = std::make_unique<s::platform::NativeThread>();
        {
            std::lock_guard<std::mutex> held(work.lock);
            ++work.running;
        }
        if (!worker->create(&Work::workerMain, &work)) {
            std::lock_guard<std::mutex> held(work.lock);
            --work.running;
            break;  // fewer threads; the ones started do the work
        }
        workers.push_back(std::move(worker));
    }

    if (workers.empty())
        return runOnThisThread(source, sink);  // no thread to be had: the work is done here

    uLong adler = 1;
    bool ok = true;
    for (size_t i = 0; ok && i < work.segments; ++i) {
        std::unique_ptr<Compressed> result;
        {
            std::unique_lock<std::mutex> held(work.lock);
            work.changed.wait(held, [&] { return work.results[i] && work.results[i]->done; });
            result = std::move(work.results[i]);
        }
        if (!result->ok) {
            m_fault = result->filled ? Fault::kCompressor : Fault::kSource;
            ok = false;
        } else if (!sink.write(result->bytes.data(), result->bytes.size())) {
            m_fault = Fault::kSink;
            ok = false;
        } else {
            adler = adler32_combine(adler, result->adler, static_cast<z_off_t>(result->dataBytes));
        }
        std::lock_guard<std::mutex> held(work.lock);
        work.written = i + 1;
        work.stopped = !ok;
        work.changed.notify_all();
    }
    {
        std::unique_lock<std::mutex> held(work.lock);
        work.stopped = true;
        work.changed.notify_all();
        work.changed.wait(held, [&] { return work.running == 0; });
    }
    // Past their last touch of the shared state; wait until they have gone.
    for (auto& worker : workers)
        worker->waitEnded(kWaitForever);
    return ok && writeTrailer(sink, static_cast<uint32_t>(adler));
}

}  // namespace s::image::png
