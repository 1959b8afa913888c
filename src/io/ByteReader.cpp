/*
 * Each read first asks take() for room and, when refused, answers 0 without moving. A truncated
 * file therefore yields zeros and a cleared ok() instead of reads past the buffer. Multi-byte
 * values are assembled byte by byte in the stated order, independent of the machine's byte order.
 */
#include "io/ByteReader.h"

#include <cstring>

namespace s::io {

ByteReader::ByteReader(const uint8_t* data, size_t size)
    : m_data(data), m_size(data ? size : 0), m_position(0), m_ok(true) {}

uint8_t ByteReader::u8()
{
    if (!take(1)) return 0;
    return m_data[m_position++];
}

uint16_t ByteReader::u16le()
{
    if (!take(2)) return 0;
    const uint8_t* p = m_data + m_position;
    m_position += 2;
    // The bytes are promoted to int before shifting, so p[1] << 8 keeps all its bits.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ByteReader::u32le()
{
    if (!take(4)) return 0;
    const uint8_t* p = m_data + m_position;
    m_position += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t ByteReader::s32le()
{
    // Two's complement by value, so no implementation-defined conversion.
    const uint32_t v = u32le();
    // Example: 0xFFFFFFFE gives ~v = 1, so the result is -1 - 1 = -2. After a failed read v is 0,
    // which gives 0.
    return v <= 0x7FFFFFFFu ? static_cast<int32_t>(v)
                            : -static_cast<int32_t>(~v) - 1;
}

uint16_t ByteReader::u16be()
{
    if (!take(2)) return 0;
    const uint8_t* p = m_data + m_position;
    m_position += 2;
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t ByteReader::u32be()
{
    if (!take(4)) return 0;
    const uint8_t* p = m_data + m_position;
    m_position += 4;
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

bool ByteReader::bytes(uint8_t* destination, size_t n)
{
    if (!take(n)) {
        if (destination && n) std::memset(destination, 0, n);
        return false;
    }
    // n is tested so that a zero-length copy never hands memcpy a destination that may be null.
    if (n) std::memcpy(destination, m_data + m_position, n);
    m_position += n;
    return true;
}

bool ByteReader::skip(size_t n)
{
    if (!take(n)) return false;
    m_position += n;
    return true;
}

bool ByteReader::seek(size_t position)
{
    // Seeking cannot revive a failed reader, and a seek out of range fails it just as a short read
    // does.
    if (!m_ok || position > m_size) {
        m_ok = false;
        return false;
    }
    m_position = position;
    return true;
}

}  // namespace s::io
