#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace s::image::png {

// One zlib stream compressed on several threads. The data comes in
// segments; each segment is deflated on its own, primed with the bytes
// before it (the last 32 KiB are deflate's whole window) so that it loses
// almost nothing against one long stream, and ends on a byte boundary
// (a sync flush), so that the segments join into one valid stream in order.
// The output is the same whatever the number of threads: it depends only on
// how the source cuts its segments.
class ParallelDeflate {
public:
    static constexpr size_t kWindowBytes = 32768;

    // Where the segments come from. fill is called from several threads at
    // once and must only read shared state.
    class ISegmentSource {
    public:
        virtual ~ISegmentSource() = default;
        virtual size_t segmentCount() const = 0;
        // Replaces out with the segment's bytes, preceded by the bytes just
        // before it in the stream (up to kWindowBytes, fewer at the start);
        // *primerBytes tells how many of them lead. False on failure.
        virtual bool fill(size_t index, std::vector<uint8_t>& out, size_t* primerBytes) const = 0;
    };

    // Takes the compressed stream in order; false stops the work.
    class ISink {
    public:
        virtual ~ISink() = default;
        virtual bool write(const uint8_t* data, size_t size) = 0;
    };

    enum class Fault : uint8_t {
        kNone,
        kSource,      // a segment could not be made
        kCompressor,  // zlib refused (memory)
        kSink,        // the sink refused bytes
    };

    // level and strategy as zlib takes them; threads 0 means one per core.
    ParallelDeflate(int level, int strategy, uint32_t threads);

    bool run(const ISegmentSource& source, ISink& sink);
    Fault lastFault() const { return m_fault; }

    // How many threads run does use for a given number of segments.
    uint32_t threadsFor(size_t segments) const;

private:
    struct Work;
    struct Compressed;

    bool runOnThisThread(const ISegmentSource& source, ISink& sink);
    bool runOnWorkers(const ISegmentSource& source, ISink& sink, uint32_t threads);
    bool writeHeader(ISink& sink);
    bool writeTrailer(ISink& sink, uint32_t adler);

    int m_level;
    int m_strategy;
    uint32_t m_threads;
    Fault m_fault = Fault::kNone;
};

}  // namespace s::image::png
