#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace s::image::png {

// Ancillary chunks carried from a decoded file to its re-encoded copy, byte
// for byte and in file order: colour space (iCCP, sRGB, gAMA, cHRM),
// physical size (pHYs), text (tEXt, zTXt, iTXt) and Exif (eXIf). They are
// kept as the file holds them, compressed text and profiles included, so
// nothing is ever inflated for them. What is kept is bounded in count and
// in bytes; chunks past either bound are dropped.
class ChunkList {
public:
    static constexpr size_t kMaxChunks = 1000;
    static constexpr size_t kMaxTotalBytes = 16u << 20;

    struct Chunk {
        char type[4];
        std::string data;
    };

    // Whether chunks of this type are carried over. Profiles only for colour
    // pictures: the copy is always RGB, and a grey picture's profile (the
    // only kind its file may hold) does not describe RGB samples.
    static bool isCarried(const uint8_t type[4], bool colourSource);
    // The chunk types isCarried may accept, 5 bytes each (type and a zero),
    // as the library's chunk lists take them.
    static const uint8_t* carriedTypes(size_t* count);

    // False when the chunk is dropped for the bounds.
    bool add(const uint8_t type[4], const uint8_t* data, size_t size);
    void clear();

    size_t count() const { return m_chunks.size(); }
    const Chunk& at(size_t index) const { return m_chunks[index]; }
    size_t totalBytes() const { return m_totalBytes; }

private:
    std::vector<Chunk> m_chunks;
    size_t m_totalBytes = 0;
};

}  // namespace s::image::png
