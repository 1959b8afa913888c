#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "image/jpg/Metadata.h"
#include "image/jpg/win/Jpeg.h"

namespace s::image::filters::convolution {
struct KernelWeights;
}
namespace s::io {
class IInputStream;
class IOutputStream;
}

namespace s::image::jpg::win {

// Decodes a JPEG file, runs a 3 x 3 kernel over it and encodes the result a
// band of rows at a time, so that a photo of any size costs a few rows, not
// the whole picture. The output is byte for byte what Jpeg gives when it
// decodes the file into a picture that is then filtered in place and
// re-encoded (metadata included), also for files that end early or break
// off part way: the rows a decode does not reach are opaque black.
//
// That holds because the in-place pass runs in raster order: a row's result
// depends on the row above it, already filtered, and the row below it, not
// yet filtered, so a band can be filtered as soon as the row after it has
// been decoded, and written as soon as it is filtered.
//
// By default the decoder runs on a thread of its own, a band or so ahead of
// the filter and the encoder (decoding and encoding cost about the same, so
// a conversion takes little more than either). The bytes are the same with
// or without it.
class BandTranscoder {
public:
    // What the rows in flight may take: a band is as many rows as fit, so
    // that wide pictures cost no more and narrow ones hand over less often.
    static constexpr size_t kRingBytes = size_t{6} << 20;
    // Band heights are whole multiples of the filter's own band of rows.
    static constexpr int32_t kFilterRows = 12;
    static constexpr int32_t kMaxBandRows = 20 * kFilterRows;

    enum class Decoding { kAhead, kInLine };

    explicit BandTranscoder(Decoding decoding = Decoding::kAhead);
    ~BandTranscoder();
    BandTranscoder(const BandTranscoder&) = delete;
    BandTranscoder& operator=(const BandTranscoder&) = delete;

    // Reads the header and the first rows. False when the file gives no
    // picture (lastFault says why); nothing should be written then.
    bool begin(s::io::IInputStream& in);
    // Filters the picture with kernel (null: the rows pass unchanged) and
    // writes it as Jpeg's re-encode does. False when the encode failed: the
    // output is incomplete. Call once, after a successful begin.
    bool finish(s::io::IOutputStream& out, const s::image::filters::convolution::KernelWeights* kernel);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    const s::image::jpg::Metadata& metadata() const { return m_metadata; }
    // Why the encode failed, else why the decode stopped early; kNone otherwise.
    Jpeg::Fault lastFault() const { return m_encodeFault != Jpeg::Fault::kNone ? m_encodeFault : m_decodeFault; }

private:
    struct Library;

    // Sizes the ring for the picture's width; false when refused.
    bool makeRing();
    uint32_t* slot(int32_t y);
    // Makes the next batch of rows available (decoded, or black once the
    // decode has broken off), in the same batches as a whole-picture decode
    // reads them.
    void decodeBatch();
    void decodeUntil(int32_t target);
    // The decoding thread: batches as long as the ring has room for them.
    void decodeAhead();
    // Rows the filter may use once at least target are there.
    int32_t waitForRows(int32_t target);
    void releaseRows(int32_t filtered);
    void stopDecoding();
    bool encodeBands(const s::image::filters::convolution::KernelWeights* kernel);
    bool writeRows(int32_t first, int32_t end);

    std::unique_ptr<Library> m_library;
    s::image::jpg::Metadata m_metadata;
    int32_t m_bandRows = kFilterRows;
    int32_t m_ringRows = 0;
    std::vector<uint32_t> m_ring;   // m_ringRows rows of m_width pixels
    std::vector<uint32_t*> m_rows;  // one entry per picture row; valid in the ring's window
    int32_t m_width = 0;
    int32_t m_height = 0;
    Decoding m_decoding;
    // The decoder's own (its thread's, when it runs ahead).
    int32_t m_available = 0;  // rows decoded or filled
    int32_t m_decoded = 0;    // rows the decoder delivered
    bool m_decodeBroken = false;
    Jpeg::Fault m_decodeFault = Jpeg::Fault::kNone;
    // The filter's and encoder's own.
    int32_t m_filtered = 0;  // rows filtered and written
    bool m_begun = false;
    Jpeg::Fault m_encodeFault = Jpeg::Fault::kNone;
    // Between the two when the decoder runs ahead.
    std::mutex m_lock;
    std::condition_variable m_changed;
    int32_t m_rowsReady = 0;     // rows the filter may read
    int32_t m_rowsWanted = 0;    // what the filter waits for
    int32_t m_rowsReleased = 0;  // rows the decoder may overwrite once past the one above the next band
    bool m_stop = false;
};

}  // namespace s::image::jpg::win
