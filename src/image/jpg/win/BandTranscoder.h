#pragma once
#include <cstdint>
#include <memory>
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
class BandTranscoder {
public:
    // Rows filtered per band; a multiple of the filter's own band height.
    static constexpr int32_t kBandRows = 48;

    BandTranscoder();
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
    // Why the decode stopped early or the encode failed; kNone otherwise.
    Jpeg::Fault lastFault() const { return m_fault; }

private:
    struct Library;

    uint32_t* slot(int32_t y);
    // Makes rows available (decoded, or black once the decode has broken
    // off) until at least target rows are, reading in the same batches as
    // a whole-picture decode does.
    void decodeUntil(int32_t target);
    bool writeRows(int32_t first, int32_t end);

    std::unique_ptr<Library> m_library;
    s::image::jpg::Metadata m_metadata;
    std::vector<uint32_t> m_ring;   // kRingRows rows of m_width pixels
    std::vector<uint32_t*> m_rows;  // one entry per picture row; valid in the ring's window
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_available = 0;  // rows decoded or filled
    int32_t m_decoded = 0;    // rows the decoder delivered
    int32_t m_filtered = 0;   // rows filtered and written
    bool m_decodeBroken = false;
    bool m_begun = false;
    Jpeg::Fault m_fault = Jpeg::Fault::kNone;
};

}  // namespace s::image::jpg::win
