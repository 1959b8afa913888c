#include "image/png/ChunkLengthGuard.h"

#include <cstring>

namespace s::image::png {

bool ChunkLengthGuard::accept(const uint8_t* data, size_t size)
{
    while (size > 0 && !m_refused) {
        if (m_offset < m_nextHeader) {
            // Signature, chunk data or CRC: skipped over.
            const uint64_t gap = m_nextHeader - m_offset;
            const size_t skipped = gap < size ? static_cast<size_t>(gap) : size;
            m_offset += skipped;
            data += skipped;
            size -= skipped;
            continue;
        }
        // A header may arrive split over several reads.
        const uint32_t wanted = static_cast<uint32_t>(kHeaderBytes) - m_headerFill;
        const uint32_t taken = wanted < size ? wanted : static_cast<uint32_t>(size);
        std::memcpy(m_header + m_headerFill, data, taken);
        m_headerFill += taken;
        m_offset += taken;
        data += taken;
        size -= taken;
        if (m_headerFill == kHeaderBytes)
            headerComplete();
    }
    return !m_refused;
}

void ChunkLengthGuard::headerComplete()
{
    m_headerFill = 0;
    const uint32_t length = static_cast<uint32_t>(m_header[0]) << 24 | static_cast<uint32_t>(m_header[1]) << 16 |
                            static_cast<uint32_t>(m_header[2]) << 8 | m_header[3];
    const bool imageData = std::memcmp(m_header + 4, "IDAT", 4) == 0 || std::memcmp(m_header + 4, "fdAT", 4) == 0;
    if (!imageData && length > m_maxChunkBytes)
        m_refused = true;
    // A length with the top bit set is the library's to refuse; the offset
    // arithmetic stays in 64 bits either way.
    m_nextHeader = m_offset + length + kTrailerBytes;
}

}  // namespace s::image::png
