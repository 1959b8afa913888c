/*
 * Chooses, for each scanline, the PNG filter type whose output has the least sum of weights. It
 * tries None, Sub, Up, Average and Paeth in that order against the row and the row above. Each
 * trial stops once its sum passes the best so far. The winner is kept by swapping two buffers
 * rather than by copying every trial.
 */
#include "image/png/RowFilter.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace s::image::png {

namespace {

// A filtered byte's weight: its distance from zero as a signed value.
inline size_t weight(uint8_t v)
{
    // Bytes 0 to 127 weigh their value; bytes 128 to 255 weigh their distance below 256. So 255
    // weighs 1 and 128 weighs 128.
    return v < 128 ? v : 256u - v;
}

inline uint8_t paethPredictor(int a, int b, int c)
{
    // p and q are the distances of a + b - c from a and from b. On ties a wins over b, and b wins
    // over c.
    const int p = b - c;
    const int q = a - c;
    const int pa = p < 0 ? -p : p;
    const int pb = q < 0 ? -q : q;
    const int pc = (p + q) < 0 ? -(p + q) : p + q;
    return static_cast<uint8_t>((pa <= pb && pa <= pc) ? a : (pb <= pc) ? b : c);
}

}  // namespace

RowFilter::RowFilter(uint32_t bytesPerPixel, uint32_t pictureWidth, uint32_t pictureHeight)
    : m_bytesPerPixel(bytesPerPixel), m_trySub(pictureWidth > 1), m_tryAbove(pictureHeight > 1)
{
}

void RowFilter::filter(const uint8_t* row, const uint8_t* above, size_t rowBytes, uint8_t* out)
{
    // A one-by-one picture has no neighbours to predict from, so its row goes out unfiltered.
    if (!m_trySub && !m_tryAbove) {
        out[0] = kNone;
        std::memcpy(out + 1, row, rowBytes);
        return;
    }
    // A missing row above, as at the top of each pass, is read as zeros.
    if (!above) {
        if (m_zeroRow.size() < rowBytes)
            m_zeroRow.assign(rowBytes, 0);
        above = m_zeroRow.data();
    }
    if (m_trial.size() < rowBytes + 1)
        m_trial.resize(rowBytes + 1);
    // best and trial swap roles whenever a trial wins; the winner must end
    // up in out.
    uint8_t* best = out;
    uint8_t* trial = m_trial.data();
    size_t least = 0;
    for (size_t i = 0; i < rowBytes; ++i)
        least += weight(row[i]);
    best[0] = kNone;
    std::memcpy(best + 1, row, rowBytes);

    auto consider = [&](uint8_t type, size_t sum) {
        // Strict less-than keeps the earlier type on ties, so None beats a Sub of equal weight.
        if (sum < least) {
            least = sum;
            trial[0] = type;
            std::swap(best, trial);
        }
    };
    if (m_trySub)
        consider(kSub, sub(row, rowBytes, trial + 1, least));
    if (m_tryAbove)
        consider(kUp, up(row, above, rowBytes, trial + 1, least));
    if (m_trySub && m_tryAbove) {
        consider(kAverage, average(row, above, rowBytes, trial + 1, least));
        consider(kPaeth, paeth(row, above, rowBytes, trial + 1, least));
    }
    // After an odd number of wins the winner sits in m_trial and has to be copied into out.
    if (best != out)
        std::memcpy(out, best, rowBytes + 1);
}

size_t RowFilter::sub(const uint8_t* row, size_t rowBytes, uint8_t* out, size_t limit) const
{
    size_t sum = 0;
    size_t i = 0;
    // The first bytesPerPixel bytes have no left neighbour and are kept as they are.
    for (; i < m_bytesPerPixel && i < rowBytes; ++i) {
        out[i] = row[i];
        sum += weight(out[i]);
    }
    // Stopping once sum passes limit leaves out partly written, but such a sum can only lose in
    // consider.
    for (; i < rowBytes && sum <= limit; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - row[i - m_bytesPerPixel]);
        sum += weight(out[i]);
    }
    return sum;
}

size_t RowFilter::up(const uint8_t* row, const uint8_t* above, size_t rowBytes, uint8_t* out, size_t limit) const
{
    size_t sum = 0;
    for (size_t i = 0; i < rowBytes && sum <= limit; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - above[i]);
        sum += weight(out[i]);
    }
    return sum;
}

size_t RowFilter::average(const uint8_t* row, const uint8_t* above, size_t rowBytes, uint8_t* out, size_t limit) const
{
    size_t sum = 0;
    size_t i = 0;
    for (; i < m_bytesPerPixel && i < rowBytes; ++i) {
        // With no left neighbour the prediction is half the byte above, so an above of 200
        // predicts 100.
        out[i] = static_cast<uint8_t>(row[i] - above[i] / 2);
        sum += weight(out[i]);
    }
    for (; i < rowBytes && sum <= limit; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - (above[i] + row[i - m_bytesPerPixel]) / 2);
        sum += weight(out[i]);
    }
    return sum;
}

size_t RowFilter::paeth(const uint8_t* row, const uint8_t* above, size_t rowBytes, uint8_t* out, size_t limit) const
{
    size_t sum = 0;
    size_t i = 0;
    for (; i < m_bytesPerPixel && i < rowBytes; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - above[i]);
        sum += weight(out[i]);
    }
    for (; i < rowBytes && sum <= limit; ++i) {
        const size_t left = i - m_bytesPerPixel;
        out[i] = static_cast<uint8_t>(row[i] - paethPredictor(row[left], above[i], above[left]));
        sum += weight(out[i]);
    }
    return sum;
}

}  // namespace s::image::png
