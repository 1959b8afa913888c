#pragma once
#include <cstdint>

#include "image/png/ChunkList.h"
#include "image/png/IPng.h"
#include "thread/PooledBy.h"

namespace s::image::bmp::win {
class Bitmap;
}
namespace s::image::win {
class BufferedImage;
}

namespace s::image::png::win {

// The PNG codec, over libpng 1.6.
// Reads: every colour type and bit depth, interlaced or not, as 8-bit blue,
// green, red, alpha: 16-bit samples keep their high byte, palettes and grey
// are expanded, a transparency chunk becomes alpha, pictures without alpha
// are opaque; alpha is kept as the file has it, even when it is 0
// everywhere. No gamma or background is applied. Only the first picture of
// an animated file is read. The colour space, physical size, text and Exif
// chunks are kept as they are (ChunkList) for the re-encoded copy.
// Refuses: what libpng refuses (bad signature, CRC errors in critical
// chunks, invalid headers), sides above kMaxSide, pictures above the image
// model's pixel cap and any chunk other than image data claiming more than
// kMaxChunkBytes. A stream that ends or breaks inside the image data keeps
// the rows read before it.
// Writes: 8-bit RGBA (colour type 6), Adam7 when interlaced, the kept
// chunks before the image data, filtered as the library filters and
// deflated at the library's default level on every core (ParallelDeflate).
class Png : public s::image::png::IPng, public s::thread::PooledBy<Png> {
public:
    // The longest side read: a file claiming more is broken or hostile, and
    // the library's row buffers grow with the width before any pixel comes.
    static constexpr uint32_t kMaxSide = 1u << 20;
    // Caps on ancillary chunks kept in memory (the library's own defaults):
    // no chunk other than image data may claim more than kMaxChunkBytes.
    static constexpr uint32_t kMaxCachedChunks = 1000;
    static constexpr uint32_t kMaxChunkBytes = 8000000;
    // Image data chunks written at most this long.
    static constexpr uint32_t kIdatChunkBytes = 1u << 16;

    enum class Fault : uint8_t {
        kNone,
        kLibrary,          // the library stopped: broken file, CRC, truncated, invalid header
        kEndOfStream,      // the stream ended before the file did
        kTooLarge,         // above the pixel cap
        kChunkTooLarge,    // a chunk claims more than kMaxChunkBytes
        kOutOfMemory,
        kNothingToWrite,
        kWriteFailed,
    };

    Png();
    ~Png() override;
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    const char16_t* className() const override { return u"s_image_png_win_Png"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override;

    int32_t width() const override;
    int32_t height() const override;
    const char16_t* fileExtension() const override { return u".png"; }
    s::image::win::BufferedImage* toImage(int32_t index, s::image::win::BufferedImage* destination) override;
    // Hands the decoded picture over instead of copying it: afterwards the
    // codec holds no pixels, as after releasePixels.
    s::image::win::BufferedImageSet* toImageSet(int32_t flags) override;
    bool encode(s::io::IOutputStream& out) override;
    bool decode(s::io::IInputStream& in) override;
    int32_t bitDepthAt(int32_t) const override { return 32; }
    void releasePixels() override;
    s::image::IEncodedImage* reencodeSet(s::image::win::BufferedImageSet& set) override;
    s::image::IEncodedImage* reencodeImage(const s::image::win::BufferedImage& image) override;

    bool createStorage(int32_t width, int32_t height) override;
    void setInterlace(bool interlace) override { m_interlace = interlace; }
    bool isInterlaced() const override { return m_interlace; }
    // Unless transparency is flattened, the image is not copied: encode reads
    // its rows, so it must stay alive and unchanged until then.
    bool encodeImage(const s::image::win::BufferedImage& image, bool interlace, bool keepTransparency, int32_t red, int32_t green, int32_t blue) override;
    int32_t bitDepth() const override { return 32; }
    int32_t bytesPerRow() const override;
    uint8_t* row(int32_t y) const override;

    Fault lastFault() const { return m_fault; }
    s::image::Failure failure() const override;

    // The chunks the last decode kept, and those the next encode writes.
    const s::image::png::ChunkList& chunks() const { return m_chunks; }
    void setChunks(const s::image::png::ChunkList& chunks) { m_chunks = chunks; }

private:
    // The decoded picture, else the picture given to encodeImage.
    const s::image::win::BufferedImage* picture() const;
    // Fills the storage from the picture when it is asked for rows.
    bool materializeStorage() const;
    bool writeImageData(s::io::IOutputStream& out);

    bool m_interlace = false;
    // 32-bit rows, bottom-up as a DIB section holds them: what createStorage
    // makes, what encodeImage makes of a picture whose transparency is
    // flattened, and what row() makes of a picture on demand. Taken from the
    // Bitmap pool with this object and destroyed with it. Owned.
    s::image::bmp::win::Bitmap* m_storage;
    // What decode made, in the image model's own form. Owned.
    s::image::win::BufferedImage* m_picture = nullptr;
    // The picture given to encodeImage, read by encode. Not owned.
    const s::image::win::BufferedImage* m_borrowed = nullptr;
    s::image::png::ChunkList m_chunks;
    Fault m_fault = Fault::kNone;
};

}  // namespace s::image::png::win
