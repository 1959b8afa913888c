/*
 * Keeps copies of ancillary chunks in a vector, with a running byte total that add checks before
 * each append and clear sets back to zero. carriedTypes and isCarried read the same five-byte
 * table, so the list handed out and the test applied cannot differ.
 */
#include "image/png/ChunkList.h"

#include <cstring>

namespace s::image::png {

namespace {

const uint8_t kCarried[] = {
    'i', 'C', 'C', 'P', 0, 's', 'R', 'G', 'B', 0, 'g', 'A', 'M', 'A', 0, 'c', 'H', 'R', 'M', 0, 'p', 'H', 'Y', 's', 0,
    't', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0, 'e', 'X', 'I', 'f', 0,
};
// 45 bytes in entries of five give nine types.
constexpr size_t kCarriedCount = sizeof(kCarried) / 5;

}  // namespace

const uint8_t* ChunkList::carriedTypes(size_t* count)
{
    *count = kCarriedCount;
    return kCarried;
}

bool ChunkList::isCarried(const uint8_t type[4], bool colourSource)
{
    // Checked before the table search, which would otherwise accept iCCP for grey pictures too.
    if (std::memcmp(type, "iCCP", 4) == 0)
        return colourSource;
    for (size_t i = 0; i < kCarriedCount; ++i) {
        if (std::memcmp(type, kCarried + i * 5, 4) == 0)
            return true;
    }
    return false;
}

bool ChunkList::add(const uint8_t type[4], const uint8_t* data, size_t size)
{
    // The subtraction keeps the test free of overflow, since m_totalBytes never passes the limit.
    // With 10 bytes of room left, a 10-byte chunk is kept and an 11-byte one is dropped.
    if (m_chunks.size() >= kMaxChunks || size > kMaxTotalBytes - m_totalBytes)
        return false;
    Chunk chunk;
    std::memcpy(chunk.type, type, 4);
    chunk.data.assign(reinterpret_cast<const char*>(data), size);
    m_chunks.push_back(std::move(chunk));
    m_totalBytes += size;
    return true;
}

void ChunkList::clear()
{
    m_chunks.clear();
    m_totalBytes = 0;
}

}  // namespace s::image::png
