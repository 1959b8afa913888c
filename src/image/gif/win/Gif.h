#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "col/_array/ArrayBase.h"
#include "col/_array/ArrayP.h"
#include "image/filters/reduction/NearestColor.h"
#include "image/gif/IGif.h"
#include "image/gif/win/GifFrame.h"
#include "image/gif/win/GifLzw.h"
#include "thread/Pooled.h"
#include "thread/PooledBy.h"

namespace s::io {
class ByteReader;
}

namespace s::image::gif::win {

// The GIF codec, entirely the system's own code.
// Reads: GIF87a and GIF89a; global and local colour tables (without either,
// a grey ramp); graphic control and looping extensions; interlaced images.
// Each frame keeps its place on the logical screen.
// Skips a frame: zero width or height, more pixels than the image model's
// cap or than its data could ever produce, a minimum code size outside 2..11.
// Ends a frame early, the rest of it index 0: a code above the next free
// code, a "previous string" code right after a clear, the end of its data.
// Ends the file with the frames read so far when it ends without a trailer.
// Fails, keeping no frame, when the frames (pixels and colour tables) would
// pass the image model's cap in all, or memory is refused.
// With pictures on demand, decode keeps the file and where each frame lies
// instead of the frames, and a conversion decodes, composes, filters and
// writes them one after another (writeFiltered).
// Writes: GIF89a, a looping extension when the source had one (or the
// animation was made in memory), and per frame a graphic control
// extension, a 256-entry local colour table and 8-bit LZW data, each frame
// at its place (the origin for frames built from pictures). A failed write
// fails the encode.
class Gif : public s::image::gif::IGif, public s::thread::PooledBy<Gif> {
public:
    static constexpr int32_t kHeaderBytes = 13;
    static constexpr int32_t kTableBytes = 768;
    // The alpha below which a pixel is written transparent.
    static constexpr int32_t kAlphaCut = 96;
    // Larger files are read only this far: no honest GIF comes near it.
    static constexpr uint64_t kMaxFileBytes = uint64_t(1) << 30;

    // What the last decode or encode met first, for tests; not shown to anyone.
    enum class Fault : uint8_t {
        kNone,
        kTruncatedHeader,   // fewer than 13 bytes
        kNoFrames,          // not one frame could be read
        kEmptyFrame,        // a frame of zero width or height, skipped
        kBadCodeSize,       // an LZW minimum code size outside 2..11, frame skipped
        kTooLarge,          // a frame above the pixel cap (skipped) or the frames' cap spent (file ended)
        kFrameBeyondData,   // a frame larger than its data could fill, skipped
        kOutOfMemory,
        // Notes: what was read is kept.
        kCodeBeyondTable,   // a code above the next free code ended a frame
        kNoPreviousString,  // a "previous string" code after a clear ended a frame
        kDataEnded,         // a frame's data ended before its last pixel
        kNoTrailer,         // the file ended without a trailer
        // Encoding.
        kNothingToWrite,
        kWriteFailed,
        kBadPicture,        // empty, or wider or higher than GIF can store
    };

    Gif();
    ~Gif() override;

    const char16_t* className() const override { return u"s_image_gif_win_Gif"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override;

    int32_t width() const override;
    int32_t height() const override;
    const char16_t* fileExtension() const override { return u".gif"; }
    s::image::win::BufferedImage* toImage(int32_t index, s::image::win::BufferedImage* destination) override;
    s::image::win::BufferedImageSet* toImageSet(int32_t flags) override;
    bool encode(s::io::IOutputStream& out) override;
    bool decode(s::io::IInputStream& in) override;
    bool isMultiImage() const override { return imageCount() > 0; }
    int32_t imageCount() const override { return m_frames.count(); }
    int32_t bitDepthAt(int32_t) const override { return 8; }
    // The frames go; the colour depth and loop count a re-encode needs stay.
    void releasePixels() override { clearFrames(); }
    void setPicturesOnDemand(bool flag) override { m_picturesOnDemand = flag; }
    bool convertsPictureByPicture() const override { return m_picturesOnDemand && !m_records.empty(); }
    bool writeFiltered(s::image::filters::IFilter& filter, s::io::IOutputStream& out) override;
    s::image::IEncodedImage* reencodeSet(s::image::win::BufferedImageSet& set) override;
    s::image::IEncodedImage* reencodeImage(const s::image::win::BufferedImage& image) override;
    bool findExact(int32_t w, int32_t h, int32_t bitDepth, int32_t* indexOut) const override;
    bool findNearestDepth(int32_t w, int32_t h, int32_t bitDepth, int32_t* indexOut) const override;
    bool findNearestSize(int32_t w, int32_t h, int32_t bitDepth, int32_t* indexOut) const override;

    bool createStorage(int32_t width, int32_t height) override;
    bool hasTransparency() const override;
    bool encodeImage(const s::image::win::BufferedImage& image, int32_t bitDepth, bool keepTransparency, int32_t red, int32_t green, int32_t blue, int32_t alphaCut) override;
    bool encodeAnimation(const s::image::win::BufferedImageSet& set, int32_t bitDepth, bool keepTransparency, int32_t red, int32_t green, int32_t blue) override;
    int32_t colorBits() const override { return m_colorBits; }
    uint16_t loopCount() const override { return m_loopCount; }
    // Whether the file read had a looping extension, and writing gives one.
    bool hasLooping() const { return m_looping; }
    int32_t bitDepth() const override { return 8; }
    int32_t bytesPerRow() const override;
    uint8_t* row(int32_t y) const override;

    // The logical screen of the file read last.
    int32_t screenWidth() const;
    int32_t screenHeight() const;
    const GifFrame* frameAt(int32_t index) const { return m_frames.at(index); }
    int32_t transparentIndexAt(int32_t index) const { return m_transparentIndices.at(index); }
    int32_t delayAt(int32_t index) const { return m_delays.at(index); }
    int32_t disposalAt(int32_t index) const { return m_disposals.at(index); }
    // The bit depth a re-encode of the file read last uses.
    int32_t reencodeDepth() const;
    Fault fault() const { return m_fault; }
    // With pictures on demand: the frames the file read holds, and frame
    // index decoded into frame (false when memory is refused).
    int32_t recordCount() const;
    bool decodeRecord(int32_t index, GifFrame& frame);
    s::image::Failure failure() const override;

private:
    struct DecodeState;
    // Where one frame of the file read last lies, for decoding it on demand.
    struct FrameRecord {
        size_t descriptorAt = 0;  // the image descriptor's first byte
        size_t codeAt = 0;        // the first code sub-block's size byte
        int32_t minCodeSize = 0;
        int32_t transparent = -1;
        int32_t delay = 0;
        int32_t disposal = 0;
    };
    class PictureWriter;
    enum class Step : uint8_t { kGoOn, kStop };

    void note(Fault fault);
    void clearFrames();
    bool addFrame(GifFrame* frame, int32_t transparentIndex, int32_t delay, int32_t disposal);
    // Decoding, one step of the block structure each.
    void readGlobalTable(s::io::ByteReader& r);
    Step readBlock(s::io::ByteReader& r, DecodeState& state);
    Step readExtension(s::io::ByteReader& r, DecodeState& state);
    void readControlBlock(s::io::ByteReader& r, DecodeState& state);
    void readApplicationBlock(s::io::ByteReader& r);
    Step readImage(s::io::ByteReader& r, DecodeState& state);
    bool readLocalTable(s::io::ByteReader& r);
    bool readCodeData(s::io::ByteReader& r);
    bool measureCodeData(s::io::ByteReader& r, size_t& total);
    bool skipCodeData(s::io::ByteReader& r);
    Step checkFrame(int32_t minCodeSize, uint64_t cost, DecodeState& state, bool& usable);
    void takeControlValues(const DecodeState& state, int32_t& transparent, int32_t& delay, int32_t& disposal) const;
    Step recordFrame(size_t descriptorAt, size_t codeAt, int32_t minCodeSize, DecodeState& state);
    Step decodeFrame(int32_t minCodeSize, DecodeState& state);
    bool fillFrame(GifFrame& frame, int32_t minCodeSize);
    // Encoding.
    static s::image::win::BufferedImage* pictureOf(const GifFrame& frame, int32_t transparent, s::image::win::BufferedImage* destination);
    s::image::IEncodedImage* keepLooping(s::image::IEncodedImage* encoded) const;
    bool writeHeader(s::io::IOutputStream& out, int32_t screenW, int32_t screenH);
    bool writeFrame(int32_t index, s::io::IOutputStream& out);
    bool writeFrameHead(s::io::IOutputStream& out, const GifFrame& frame, int32_t transparent, int32_t delay, int32_t disposal);
    bool writePictureDirect(s::image::win::BufferedImage& picture, int32_t bitDepth, int32_t red, int32_t green, int32_t blue, int32_t delay, int32_t disposal, s::io::IOutputStream& out);
    bool writeOldestFrame(s::io::IOutputStream& out);
    bool writeTrailer(s::io::IOutputStream& out);
    bool encodeScratch(s::image::win::BufferedImage& picture, int32_t bitDepth, int32_t red, int32_t green, int32_t blue);
    bool encodeChange(const s::image::win::BufferedImage& picture, s::thread::Pooled<s::image::win::BufferedImage>& previous, int32_t bitDepth, bool keepTransparency, int32_t red, int32_t green, int32_t blue);

    GifLzw m_lzw;
    // The nearest-colour search of every frame encoded. A reset leaves its
    // tables' storage in place: each frame sets its own palette, and making
    // the tables afresh per frame cost the encoder more than mapping.
    s::image::filters::reduction::NearestColor m_nearest;
    uint8_t m_header[kHeaderBytes];
    int32_t m_globalEntries = 0;
    int32_t m_globalBytes = 0;
    uint8_t m_globalTable[kTableBytes];
    int32_t m_localEntries = 0;
    int32_t m_localBytes = 0;
    uint8_t m_localTable[kTableBytes];
    uint8_t m_controlBlock[5];
    uint8_t m_appBlock[12];
    uint8_t m_descriptor[9];
    // The current image's LZW data without sub-block headers.
    std::unique_ptr<uint8_t[]> m_codeData;  // owned
    size_t m_codeSize = 0;
    int32_t m_colorBits = 0;
    int32_t m_interlaced = 0;
    s::col::_array::ArrayP<GifFrame> m_frames;
    s::col::_array::ArrayS32 m_transparentIndices;
    s::col::_array::ArrayS32 m_delays;
    s::col::_array::ArrayS32 m_disposals;
    uint16_t m_loopCount = 1;
    bool m_looping = false;
    Fault m_fault = Fault::kNone;
    // Decoding: a frame was passed over as unusable, or the decode ended
    // before the file did.
    bool m_framesRefused = false;
    bool m_stoppedEarly = false;
    // Pictures on demand: the file read and where its frames lie.
    bool m_picturesOnDemand = false;
    std::unique_ptr<uint8_t[]> m_file;  // owned
    size_t m_fileSize = 0;
    std::vector<FrameRecord> m_records;
};

}  // namespace s::image::gif::win
