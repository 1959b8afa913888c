#include "image/jpg/win/BandTranscoder.h"

#include <algorithm>
#include <csetjmp>
#include <new>
#include <system_error>
#include <thread>

#include "image/filters/convolution/Convolve.h"
#include "image/jpg/win/JpegLibrary.h"

// Every library call is made from one of the step functions below, each of
// which sets its jump buffer first and reports a fatal error as false; see
// JpegLibrary.h.

namespace s::image::jpg::win {

using s::image::filters::convolution::KernelWeights;

namespace {

// Besides two bands (the one being filtered and written, and the next one
// the decoder fills meanwhile), the ring holds the filtered row above the
// first, the row below it and a whole decode batch read past that row.
constexpr int32_t kRingExtraRows = 2 + kRowBatch;

bool stepStartDecode(Decoder& decoder, s::io::IInputStream& in, s::image::jpg::Metadata& metadata, Jpeg::Fault& refused)
{
    if (setjmp(decoder.m_error.m_jump))
        return false;
    refused = startDecode(decoder, in, &metadata);
    return true;
}

bool stepSampleRow(Decoder& decoder, JSAMPARRAY& sample)
{
    if (setjmp(decoder.m_error.m_jump))
        return false;
    sample = decoder.m_cmyk ? cmykSampleRow(decoder) : nullptr;
    return true;
}

bool stepRead(Decoder& decoder, uint32_t* const* rows, JDIMENSION count, JSAMPARRAY sample, JDIMENSION& got)
{
    if (setjmp(decoder.m_error.m_jump))
        return false;
    got = readRows(decoder, rows, count, sample);
    return true;
}

bool stepFinishDecode(Decoder& decoder)
{
    if (setjmp(decoder.m_error.m_jump))
        return false;
    jpeg_finish_decompress(&decoder.m_info);
    return true;
}

bool stepStartEncode(Encoder& encoder, s::io::IOutputStream& out, int32_t width, int32_t height, const s::image::jpg::Metadata& metadata)
{
    if (setjmp(encoder.m_error.m_jump))
        return false;
    // Four bytes per pixel, the fourth unused, at the re-encode's quality:
    // what Jpeg writes for an opaque picture.
    startEncode(encoder, out, width, height, 4, Jpeg::kDefaultQuality, &metadata);
    return true;
}

bool stepWrite(Encoder& encoder, JSAMPROW* rows, JDIMENSION count)
{
    if (setjmp(encoder.m_error.m_jump))
        return false;
    jpeg_write_scanlines(&encoder.m_info, rows, count);
    return true;
}

bool stepFinishEncode(Encoder& encoder)
{
    if (setjmp(encoder.m_error.m_jump))
        return false;
    jpeg_finish_compress(&encoder.m_info);
    return true;
}

}  // namespace

struct BandTranscoder::Library {
    Decoder m_decoder;
    Encoder m_encoder;
    JSAMPARRAY m_cmykSample = nullptr;  // from the decoder's pool

    Library()
    {
        prepareDecoder(m_decoder);
        prepareEncoder(m_encoder);
    }
    ~Library()
    {
        destroyEncoder(m_encoder);
        destroyDecoder(m_decoder);
    }
};

BandTranscoder::BandTranscoder(Decoding decoding) : m_decoding(decoding) {}
BandTranscoder::~BandTranscoder() = default;

bool BandTranscoder::makeRing()
{
    const size_t rowBytes = static_cast<size_t>(m_width) * sizeof(uint32_t);
    const int64_t fitting = static_cast<int64_t>(kRingBytes / rowBytes) - kRingExtraRows;
    const int64_t band = fitting / 2 / kFilterRows * kFilterRows;
    m_bandRows = static_cast<int32_t>(std::clamp<int64_t>(band, kFilterRows, kMaxBandRows));
    m_ringRows = 2 * m_bandRows + kRingExtraRows;
    try {
        m_ring.resize(static_cast<size_t>(m_ringRows) * static_cast<size_t>(m_width));
        m_rows.resize(static_cast<size_t>(m_height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

uint32_t* BandTranscoder::slot(int32_t y)
{
    return m_ring.data() + static_cast<size_t>(y % m_ringRows) * static_cast<size_t>(m_width);
}

bool BandTranscoder::begin(s::io::IInputStream& in)
{
    m_library = std::make_unique<Library>();
    Decoder& decoder = m_library->m_decoder;
    Jpeg::Fault refused = Jpeg::Fault::kNone;
    if (!stepStartDecode(decoder, in, m_metadata, refused)) {
        m_decodeFault = decodeFault(decoder);
        return false;
    }
    if (refused != Jpeg::Fault::kNone) {
        m_decodeFault = refused;
        return false;
    }
    if (!stepSampleRow(decoder, m_library->m_cmykSample)) {
        m_decodeFault = decodeFault(decoder);
        return false;
    }
    m_width = static_cast<int32_t>(decoder.m_info.output_width);
    m_height = static_cast<int32_t>(decoder.m_info.output_height);
    if (!makeRing()) {
        m_decodeFault = Jpeg::Fault::kOutOfMemory;
        return false;
    }
    // A file that breaks off before its first row has no picture, as for
    // a whole-picture decode.
    decodeUntil(1);
    m_begun = m_decoded > 0;
    return m_begun;
}

void BandTranscoder::decodeBatch()
{
    const int32_t count = std::min<int32_t>(kRowBatch, m_height - m_available);
    uint32_t* batch[kRowBatch];
    for (int32_t i = 0; i < count; ++i)
        batch[i] = m_rows[static_cast<size_t>(m_available + i)] = slot(m_available + i);
    if (m_decodeBroken) {
        for (int32_t i = 0; i < count; ++i)
            std::fill(batch[i], batch[i] + m_width, Jpeg::kUnreachedPixel);
        m_available += count;
        return;
    }
    Decoder& decoder = m_library->m_decoder;
    JDIMENSION got = 0;
    if (!stepRead(decoder, batch, static_cast<JDIMENSION>(count), m_library->m_cmykSample, got) || got == 0) {
        // Rows of a batch that broke off count as not reached, whatever
        // the library left in them; the next call fills them.
        m_decodeBroken = true;
        m_decodeFault = decodeFault(decoder);
        return;
    }
    m_available += static_cast<int32_t>(got);
    m_decoded += static_cast<int32_t>(got);
}

void BandTranscoder::decodeUntil(int32_t target)
{
    while (m_available < std::min(target, m_height))
        decodeBatch();
}

void BandTranscoder::decodeAhead()
{
    while (m_available < m_height) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // The next batch may overwrite rows up to the one above the
            // band the filter works on, and no further.
            const int32_t last = std::min<int32_t>(m_available + kRowBatch, m_height) - 1;
            m_changed.wait(lock, [&] { return m_stop || last - m_ringRows < m_rowsReleased - 1; });
            if (m_stop)
                return;
        }
        decodeBatch();
        bool wanted = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_rowsReady = m_available;
            wanted = m_rowsReady >= m_rowsWanted;
        }
        // The filter is woken once its band is complete, not for every batch.
        if (wanted)
            m_changed.notify_all();
    }
}

int32_t BandTranscoder::waitForRows(int32_t target)
{
    target = std::min(target, m_height);
    if (m_decoding == Decoding::kInLine) {
        decodeUntil(target);
        return m_available;
    }
    std::unique_lock<std::mutex> lock(m_lock);
    m_rowsWanted = target;
    m_changed.wait(lock, [&] { return m_rowsReady >= target; });
    return m_rowsReady;
}

void BandTranscoder::releaseRows(int32_t filtered)
{
    if (m_decoding == Decoding::kInLine)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_rowsReleased = filtered;
    }
    m_changed.notify_all();
}

void BandTranscoder::stopDecoding()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
}

bool BandTranscoder::writeRows(int32_t first, int32_t end)
{
    Encoder& encoder = m_library->m_encoder;
    JSAMPROW batch[kRowBatch];
    while (first < end) {
        const int32_t count = std::min<int32_t>(kRowBatch, end - first);
        for (int32_t i = 0; i < count; ++i)
            batch[i] = reinterpret_cast<JSAMPROW>(m_rows[static_cast<size_t>(first + i)]);
        if (!stepWrite(encoder, batch, static_cast<JDIMENSION>(count)))
            return false;
        first += count;
    }
    return true;
}

bool BandTranscoder::encodeBands(const KernelWeights* kernel)
{
    while (m_filtered < m_height) {
        // A band is final once the row below it is there.
        const int32_t available = waitForRows(m_filtered + m_bandRows + 1);
        const int32_t end = available >= m_height ? m_height : available - 1;
        if (kernel)
            s::image::filters::convolution::convolveRows(*kernel, m_rows.data(), m_width, m_height, m_filtered, end - m_filtered);
        if (!writeRows(m_filtered, end))
            return false;
        m_filtered = end;
        releaseRows(m_filtered);
    }
    return stepFinishEncode(m_library->m_encoder);
}

bool BandTranscoder::finish(s::io::IOutputStream& out, const KernelWeights* kernel)
{
    if (!m_begun)
        return false;
    m_begun = false;  // once
    Encoder& encoder = m_library->m_encoder;
    if (!stepStartEncode(encoder, out, m_width, m_height, m_metadata)) {
        m_encodeFault = encodeFault(encoder);
        return false;
    }
    std::thread decoding;
    if (m_decoding == Decoding::kAhead) {
        m_rowsReady = m_available;
        try {
            decoding = std::thread([this] { decodeAhead(); });
        } catch (const std::system_error&) {
            m_decoding = Decoding::kInLine;  // no thread to be had: same bytes, one after the other
        }
    }
    const bool encoded = encodeBands(kernel);
    if (decoding.joinable()) {
        stopDecoding();
        decoding.join();
    }
    if (!encoded) {
        m_encodeFault = encodeFault(encoder);
        return false;
    }
    // The rest of the file is read as a whole-picture decode reads it; what
    // it finds there no longer changes the output.
    if (!m_decodeBroken && !stepFinishDecode(m_library->m_decoder))
        m_decodeFault = decodeFault(m_library->m_decoder);
    return true;
}

}  // namespace s::image::jpg::win
