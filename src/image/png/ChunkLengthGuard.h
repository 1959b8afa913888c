#pragma once
#include <cstddef>
#include <cstdint>

namespace s::image::png {

// Follows the chunk layout of a PNG stream as its bytes are read, in order,
// and tells when a chunk claims more bytes than one chunk may hold in memory.
// The library sizes a chunk's buffer from the length field before a byte of
// its data has come (and clears all of it), so the length has to be refused
// as soon as it is read: a file of a few hundred bytes can claim 2 GB.
// Image data chunks (IDAT, and fdAT of animations) are exempt: they are
// streamed through the decompressor, never held whole.
class ChunkLengthGuard {
public:
    explicit ChunkLengthGuard(uint32_t maxChunkBytes) : m_maxChunkBytes(maxChunkBytes) {}

    // The next bytes of the stream, in order. False once a chunk header
    // among the bytes seen so far claims more than the limit.
    bool accept(const uint8_t* data, size_t size);

private:
    void headerComplete();

    static constexpr uint64_t kSignatureBytes = 8;
    static constexpr uint64_t kHeaderBytes = 8;   // length, type
    static constexpr uint64_t kTrailerBytes = 4;  // CRC

    uint32_t m_maxChunkBytes;
    uint64_t m_offset = 0;                    // stream offset of the next byte
    uint64_t m_nextHeader = kSignatureBytes;  // where the next chunk header starts
    uint8_t m_header[kHeaderBytes] = {};
    uint32_t m_headerFill = 0;
    bool m_refused = false;
};

}  // namespace s::image::png
