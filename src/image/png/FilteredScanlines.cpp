/*
 * The constructor lays out the stream once: the passes that hold pixels, their scanline counts and
 * the first scanline of each segment. fill then rebuilds any one segment on demand. It maps stream
 * indices to pass rows with lineAt, reads picture rows through the reader and filters them with a
 * RowFilter of its own. Concurrent calls therefore share only the layout, which they read but
 * never change.
 */
#include "image/png/FilteredScanlines.h"

#include <cstring>

#include "image/png/RowFilter.h"

namespace s::image::png {

namespace {

constexpr uint32_t kBytesPerPixel = 4;

struct Adam7Step {
    uint32_t xStart, xStep, yStart, yStep;
};
constexpr Adam7Step kAdam7[7] = {
    {0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2},
};

// Counts the pixels at start, start + step and so on below size. For width 10, start 4 and step 8
// that is (10 - 4 + 7) / 8 = 1.
uint32_t countFrom(uint32_t size, uint32_t start, uint32_t step)
{
    return size > start ? (size - start + step - 1) / step : 0;
}

}  // namespace

FilteredScanlines::FilteredScanlines(uint32_t width, uint32_t height, bool interlaced, RowReader reader, const void* owner,
                                     size_t segmentBytes)
    : m_width(width), m_height(height), m_reader(reader), m_owner(owner)
{
    const size_t passCount = interlaced ? 7 : 1;
    for (size_t p = 0; p < passCount; ++p) {
        Pass pass;
        const Adam7Step step = interlaced ? kAdam7[p] : Adam7Step{0, 1, 0, 1};
        pass.xStart = step.xStart;
        pass.xStep = step.xStep;
        pass.yStart = step.yStart;
        pass.yStep = step.yStep;
        pass.width = countFrom(width, step.xStart, step.xStep);
        pass.rows = countFrom(height, step.yStart, step.yStep);
        // A pass without pixels has no scanlines at all, not even filter bytes.
        if (pass.width == 0 || pass.rows == 0)
            continue;
        pass.firstLine = m_lines;
        m_lines += pass.rows;
        m_passes.push_back(pass);
    }
    for (const Pass& pass : m_passes)
        m_totalBytes += uint64_t(pass.rows) * (1 + uint64_t(pass.width) * kBytesPerPixel);
    if (segmentBytes == 0) {
        const uint64_t share = m_totalBytes / kSegmentsWanted;
        // A stream of 16 MiB gives 1 MiB segments. A stream of 1 MiB gives 64 KiB, which is raised
        // to 256 KiB.
        segmentBytes = share < kMinSegmentBytes ? kMinSegmentBytes : share > kMaxSegmentBytes ? kMaxSegmentBytes : size_t(share);
    }
    // Segments of whole scanlines, each at least segmentBytes unless it is the last.
    uint64_t filled = segmentBytes;
    for (const Pass& pass : m_passes) {
        const size_t bytes = 1 + size_t(pass.width) * kBytesPerPixel;
        for (uint32_t r = 0; r < pass.rows; ++r) {
            if (filled >= segmentBytes) {
                m_segmentStarts.push_back(pass.firstLine + r);
                filled = 0;
            }
            filled += bytes;
        }
    }
}

FilteredScanlines::Line FilteredScanlines::lineAt(uint64_t index) const
{
    // Passes are stored in ascending firstLine order, so the last one starting at or before index
    // holds it.
    const Pass* pass = &m_passes.front();
    for (const Pass& p : m_passes) {
        if (p.firstLine <= index)
            pass = &p;
    }
    return Line{pass, static_cast<uint32_t>(index - pass->firstLine)};
}

void FilteredScanlines::readPassRow(const Line& line, std::vector<uint8_t>& fullRow, uint8_t* out) const
{
    const Pass& pass = *line.pass;
    const uint32_t y = pass.yStart + line.row * pass.yStep;
    // A pass with step 1 reads whole picture rows, which go straight into out. Other passes pick
    // their columns one by one from a full row.
    if (pass.xStep == 1) {
        m_reader(m_owner, y, out);
        return;
    }
    m_reader(m_owner, y, fullRow.data());
    for (uint32_t i = 0; i < pass.width; ++i)
        std::memcpy(out + size_t(i) * kBytesPerPixel, fullRow.data() + size_t(pass.xStart + i * pass.xStep) * kBytesPerPixel,
                    kBytesPerPixel);
}

bool FilteredScanlines::fill(size_t index, std::vector<uint8_t>& out, size_t* primerBytes) const
{
    if (index >= m_segmentStarts.size())
        return false;
    const uint64_t first = m_segmentStarts[index];
    const uint64_t end = index + 1 < m_segmentStarts.size() ? m_segmentStarts[index + 1] : m_lines;
    // The primer: scanlines before the segment, enough to fill deflate's window.
    uint64_t primerStart = first;
    size_t primer = 0;
    // Whole scanlines are taken, so the primer may run past the window; the compressor keeps only
    // its last kWindowBytes.
    while (primerStart > 0 && primer < ParallelDeflate::kWindowBytes) {
        --primerStart;
        primer += lineBytes(lineAt(primerStart));
    }
    size_t total = primer;
    for (uint64_t i = first; i < end; ++i)
        total += lineBytes(lineAt(i));
    out.resize(total);

    // Filtering depends only on a row and the one above it. The primer therefore comes out byte
    // for byte as the previous segment wrote it.
    RowFilter filter(kBytesPerPixel, m_width, m_height);
    const size_t widest = size_t(m_width) * kBytesPerPixel;
    std::vector<uint8_t> fullRow(widest);
    std::vector<uint8_t> current(widest);
    std::vector<uint8_t> above(widest);
    bool haveAbove = false;
    size_t at = 0;
    for (uint64_t i = primerStart; i < end; ++i) {
        const Line line = lineAt(i);
        const size_t rowBytes = size_t(line.pass->width) * kBytesPerPixel;
        // The first row of each pass has nothing above it, and RowFilter treats that as zeros.
        if (line.row == 0) {
            haveAbove = false;
        } else if (!haveAbove) {
            // The first scanline made here has one above it that was not.
            readPassRow(Line{line.pass, line.row - 1}, fullRow, above.data());
            haveAbove = true;
        }
        readPassRow(line, fullRow, current.data());
        filter.filter(current.data(), haveAbove ? above.data() : nullptr, rowBytes, out.data() + at);
        at += rowBytes + 1;
        // The row just filtered becomes the one above the next.
        current.swap(above);
        haveAbove = true;
    }
    *primerBytes = primer;
    return true;
}

}  // namespace s::image::png
