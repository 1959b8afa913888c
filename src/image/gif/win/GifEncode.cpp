// Building frames from pictures (colour reduction, transparency, the
// changed pixels of an animation) and writing them as a GIF89a file.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "image/filters/reduction/NearestColor.h"
#include "image/filters/reduction/Quantizer.h"
#include "image/gif/win/Gif.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "io/ByteWriter.h"
#include "io/IOutputStream.h"
#include "thread/Pooled.h"

namespace s::image::gif::win {

using s::image::filters::reduction::NearestColor;
using s::image::filters::reduction::Quantizer;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::Pooled;

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kColorMask = 0x00FFFFFFu;
constexpr int32_t kWrittenDepth = 8;
constexpr uint8_t kLocalTablePacked = 0x80 | (kWrittenDepth - 1);
// No global table; colour resolution and table size fields 7.
constexpr uint8_t kScreenPacked = ((kWrittenDepth - 1) << 4) | (kWrittenDepth - 1);
constexpr int32_t kDisposalKeep = 1;
constexpr int32_t kDisposalClear = 2;
const char kLoopingId[] = "NETSCAPE2.0";

uint32_t alphaOf(uint32_t pixel)
{
    return pixel >> 24;
}

bool writeBytes(s::io::IOutputStream& out, const std::vector<uint8_t>& bytes)
{
    uint32_t written = 0;
    return bytes.empty() || (out.write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) && written == bytes.size());
}

// Bits per index of a frame built for bitDepth. One bit would leave a
// single colour beside the transparent index, so a two-colour picture
// would come out one grey: two bits keep three colours. Outside 1..8 (a
// file without any colour table answers 0) the full palette is used.
int32_t frameDepth(int32_t bitDepth)
{
    if (bitDepth < 1 || bitDepth > kWrittenDepth)
        return kWrittenDepth;
    return std::max(bitDepth, 2);
}

// Alpha below the cut becomes 0, the rest 255.
bool alphaThreshold(BufferedImage& image, int32_t cut)
{
    bool anyTransparent = false;
    for (int32_t y = 0; y < image.height(); ++y) {
        uint32_t* line = image.row(y);
        for (int32_t x = 0; x < image.width(); ++x) {
            if (static_cast<int32_t>(alphaOf(line[x])) < cut) {
                line[x] &= kColorMask;
                anyTransparent = true;
            } else {
                line[x] |= kOpaque;
            }
        }
    }
    image.setHasAlpha(anyTransparent);
    return anyTransparent;
}

// Fully transparent pixels take the background colour, so that their old
// colours cannot tell in the palette or the file.
void setTransparentColor(BufferedImage& image, int32_t red, int32_t green, int32_t blue)
{
    if (!image.hasAlpha())
        return;
    const uint32_t background = (static_cast<uint32_t>(red) & 0xFF) << 16 | (static_cast<uint32_t>(green) & 0xFF) << 8 | (static_cast<uint32_t>(blue) & 0xFF);
    for (int32_t y = 0; y < image.height(); ++y) {
        uint32_t* line = image.row(y);
        for (int32_t x = 0; x < image.width(); ++x) {
            if (line[x] < 0x01000000u)
                line[x] = background;
        }
    }
}

bool anyNotOpaque(const BufferedImage& image)
{
    for (int32_t y = 0; y < image.height(); ++y) {
        const uint32_t* line = image.row(y);
        for (int32_t x = 0; x < image.width(); ++x) {
            if (alphaOf(line[x]) != 0xFF)
                return true;
        }
    }
    return false;
}

// Maps opaque colours to the indices of the quantizer's nearest colours,
// remembering recent answers: a picture repeats its colours far more often
// than it has distinct ones. The table has about a slot per pixel, up to
// 4096, since a frame of an animation is often only a few hundred pixels
// and clearing more slots than it has pixels would cost more than it saves.
class IndexCache {
public:
    IndexCache(const Quantizer& quantizer, uint64_t pixels, NearestColor& nearest) : m_nearest(nearest)
    {
        m_nearest.setPalette(quantizer.palette(), quantizer.colorCount(), pixels);
        while (m_bits < kMaxBits && (uint64_t(1) << m_bits) < pixels)
            ++m_bits;
        std::fill_n(m_keys, size_t(1) << m_bits, 0u);
    }
    uint8_t indexOf(uint32_t color)
    {
        const uint32_t key = color | kOpaque;
        const uint32_t slot = (key * 2654435761u) >> (32 - m_bits);
        if (m_keys[slot] != key) {
            m_keys[slot] = key;
            m_values[slot] = static_cast<uint8_t>(m_nearest.indexOf(key));
        }
        return m_values[slot];
    }

private:
    static constexpr int kMinBits = 4;
    static constexpr int kMaxBits = 12;
    NearestColor& m_nearest;
    int m_bits = kMinBits;
    // Slots up to 1 << m_bits are used; a value is read only after its key
    // was written.
    uint32_t m_keys[1 << kMaxBits];  // 0: empty; a key always has alpha 255
    uint8_t m_values[1 << kMaxBits];
};

// Pixels of picture that the reader would see transparent where previous
// shows something: a frame drawn over previous cannot clear them.
bool uncovers(const BufferedImage& picture, const BufferedImage& previous, int32_t cut)
{
    const int32_t w = std::min(picture.width(), previous.width());
    const int32_t h = std::min(picture.height(), previous.height());
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* now = picture.row(y);
        const uint32_t* before = previous.row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (static_cast<int32_t>(alphaOf(now[x])) < cut && static_cast<int32_t>(alphaOf(before[x])) >= cut)
                return true;
        }
    }
    return false;
}

// Makes transparent every pixel the reader already shows as it is: visible
// before and now, in the same colour. A pixel visible now over one that was
// transparent is kept even when the colours agree. previous, the size of
// work, then becomes what work showed: the picture the reader sees once the
// frame is drawn. Doing both in one pass spares the frame a copy of the
// whole canvas.
void keepOnlyChanges(BufferedImage& work, BufferedImage& previous, int32_t cut)
{
    bool anyTransparent = false;
    for (int32_t y = 0; y < work.height(); ++y) {
        uint32_t* now = work.row(y);
        uint32_t* before = previous.row(y);
        for (int32_t x = 0; x < work.width(); ++x) {
            const uint32_t shown = now[x];
            const bool visible = static_cast<int32_t>(alphaOf(shown)) >= cut;
            if (visible && static_cast<int32_t>(alphaOf(before[x])) >= cut && ((shown ^ before[x]) & kColorMask) == 0)
                now[x] &= kColorMask;
            before[x] = shown;
            anyTransparent = anyTransparent || alphaOf(now[x]) != 0xFF;
        }
    }
    previous.setHasAlpha(work.hasAlpha());
    work.setHasAlpha(anyTransparent);
}

// The picture to reduce, in work, when image itself will not do: with
// transparency, a copy whose alpha is cut to 0 or 255 and whose transparent
// pixels show the background; without, image flattened onto the background.
// A picture whose alpha bytes do not match its flag is taken as the opaque
// picture it claims to be. False when memory is refused.
bool workingPicture(const BufferedImage& image, bool transparency, int32_t red, int32_t green, int32_t blue, int32_t alphaCut, Pooled<BufferedImage>& work)
{
    if (transparency) {
        work.hold(image.copyTo(nullptr));
        if (!work)
            return false;
        alphaThreshold(*work, alphaCut);
        setTransparentColor(*work, red, green, blue);
        return true;
    }
    if (!image.hasAlpha() && !anyNotOpaque(image))
        return true;
    work.hold(BufferedImage::createImage(image.width(), image.height()));
    if (!work)
        return false;
    const uint32_t background = kOpaque | (static_cast<uint32_t>(red) & 0xFF) << 16 | (static_cast<uint32_t>(green) & 0xFF) << 8 | (static_cast<uint32_t>(blue) & 0xFF);
    for (int32_t y = 0; y < image.height(); ++y) {
        uint32_t* line = work->row(y);
        const uint32_t* in = image.row(y);
        for (int32_t x = 0; x < image.width(); ++x)
            line[x] = image.hasAlpha() ? background : in[x] | kOpaque;
    }
    work->setHasAlpha(false);
    if (image.hasAlpha())
        work->drawImage(0, 0, image.width(), image.height(), image, 0, 0, BufferedImage::SourceScaling::kAsIs);
    return true;
}

// Builds at most colors colours from the picture into table.
void buildPalette(const BufferedImage& picture, int32_t colors, Quantizer& quantizer, uint32_t* table)
{
    const std::ptrdiff_t stride = picture.height() > 1 ? picture.row(1) - picture.row(0) : 0;
    quantizer.quantize(picture.row(0), picture.width(), picture.height(), stride, colors);
    for (int32_t i = 0; i < colors; ++i)
        table[i] = quantizer.paletteColor(i) & kColorMask;
}

// Maps one row: opaque pixels to their nearest colour, any other to the
// index just past the colours.
void mapRow(const uint32_t* in, int32_t width, int32_t colors, IndexCache& cache, uint8_t* out)
{
    for (int32_t x = 0; x < width; ++x)
        out[x] = alphaOf(in[x]) == 0xFF ? cache.indexOf(in[x]) : static_cast<uint8_t>(colors);
}

// Builds at most colors colours from the picture into the frame's table
// and maps each pixel into the frame.
void mapColors(const BufferedImage& picture, int32_t colors, GifFrame& frame, NearestColor& nearest)
{
    Pooled<Quantizer> quantizer(Quantizer::take());
    buildPalette(picture, colors, *quantizer, frame.colorTable());
    IndexCache cache(*quantizer, uint64_t(picture.width()) * uint64_t(picture.height()), nearest);
    for (int32_t y = 0; y < picture.height(); ++y)
        mapRow(picture.row(y), picture.width(), colors, cache, frame.row(y));
}

}  // namespace

bool Gif::encodeImage(const BufferedImage& image, int32_t bitDepth, bool keepTransparency, int32_t red, int32_t green, int32_t blue, int32_t alphaCut)
{
    const int32_t w = image.width();
    const int32_t h = image.height();
    if (w < 1 || h < 1 || w > GifFrame::kMaxSide || h > GifFrame::kMaxSide) {
        note(Fault::kBadPicture);
        return false;
    }
    const int32_t colors = (1 << frameDepth(bitDepth)) - 1;
    const bool transparency = image.hasAlpha() && keepTransparency;
    Pooled<BufferedImage> work;
    Pooled<GifFrame> frame(GifFrame::take());
    if (!workingPicture(image, transparency, red, green, blue, alphaCut, work) || !frame->create(w, h)) {
        note(Fault::kOutOfMemory);
        return false;
    }
    mapColors(work ? *work : image, colors, *frame, m_nearest);
    // The index past the colours, which non-opaque pixels got, is the
    // transparent one when transparency stays.
    return addFrame(frame.take(), transparency ? colors : -1, 0, 0);
}

// encodeImage keeping transparency, on a picture nobody needs afterwards:
// its alpha is cut and its transparent pixels recoloured where they lie
// instead of in a copy.
bool Gif::encodeScratch(BufferedImage& picture, int32_t bitDepth, int32_t red, int32_t green, int32_t blue)
{
    const int32_t w = picture.width();
    const int32_t h = picture.height();
    if (w < 1 || h < 1 || w > GifFrame::kMaxSide || h > GifFrame::kMaxSide) {
        note(Fault::kBadPicture);
        return false;
    }
    // A picture whose alpha bytes do not match its flag is flattened, which
    // takes the copying way.
    if (!picture.hasAlpha() && anyNotOpaque(picture)) {
        const bool keepTransparency = true;
        return encodeImage(picture, bitDepth, keepTransparency, red, green, blue, kAlphaCut);
    }
    const int32_t colors = (1 << frameDepth(bitDepth)) - 1;
    const bool transparency = picture.hasAlpha();
    if (transparency) {
        alphaThreshold(picture, kAlphaCut);
        setTransparentColor(picture, red, green, blue);
    }
    Pooled<GifFrame> frame(GifFrame::take());
    if (!frame->create(w, h)) {
        note(Fault::kOutOfMemory);
        return false;
    }
    mapColors(picture, colors, *frame, m_nearest);
    return addFrame(frame.take(), transparency ? colors : -1, 0, 0);
}

bool Gif::encodeAnimation(const BufferedImageSet& set, int32_t bitDepth, bool keepTransparency, int32_t red, int32_t green, int32_t blue)
{
    if (set.count() <= 1 || !set.isAnimated()) {
        const BufferedImage* primary = set.primary();
        if (!primary) {
            note(Fault::kBadPicture);
            return false;
        }
        return encodeImage(*primary, bitDepth, keepTransparency, red, green, blue, kAlphaCut);
    }
    // An animation made in memory loops as its set says.
    m_loopCount = set.loopCount();
    m_looping = true;
    const BufferedImage& first = *set.item(0);
    Pooled<BufferedImage> previous(first.copyTo(nullptr));
    if (!previous) {
        note(Fault::kOutOfMemory);
        return false;
    }
    if (!encodeImage(first, bitDepth, keepTransparency, red, green, blue, kAlphaCut))
        return false;
    m_delays.at(imageCount() - 1) = set.delayAt(0);
    m_disposals.at(imageCount() - 1) = set.disposalAt(0);
    for (int32_t i = 1; i < set.count(); ++i) {
        if (!encodeChange(*set.item(i), previous, bitDepth, keepTransparency, red, green, blue))
            return false;
        m_delays.at(imageCount() - 1) = set.delayAt(i);
        m_disposals.at(imageCount() - 1) = kDisposalKeep;
    }
    return true;
}

// Appends picture as a frame over previous, then makes previous the picture
// the reader now shows. Usually the frame holds only the pixels that changed,
// drawn over the frame before it, which is kept. A picture that turns
// visible pixels transparent cannot be drawn that way: the frame before it
// is then cleared when it ends and the picture is written whole.
bool Gif::encodeChange(const BufferedImage& picture, Pooled<BufferedImage>& previous, int32_t bitDepth, bool keepTransparency, int32_t red, int32_t green, int32_t blue)
{
    const int32_t before = imageCount() - 1;
    if (keepTransparency && uncovers(picture, *previous, kAlphaCut)) {
        Pooled<BufferedImage> next(picture.copyTo(nullptr));
        if (!next) {
            note(Fault::kOutOfMemory);
            return false;
        }
        if (!encodeImage(picture, bitDepth, keepTransparency, red, green, blue, kAlphaCut))
            return false;
        m_disposals.at(before) = kDisposalClear;
        previous.hold(next.take());
        return true;
    }
    // The canvas the reader will show, drawn in work; keepOnlyChanges then
    // moves it into previous and leaves work the changed pixels only.
    Pooled<BufferedImage> work(previous->copyTo(nullptr));
    if (!work) {
        note(Fault::kOutOfMemory);
        return false;
    }
    const int32_t w = std::min(work->width(), picture.width());
    const int32_t h = std::min(work->height(), picture.height());
    work->drawImage(0, 0, w, h, picture, 0, 0, BufferedImage::SourceScaling::kAsIs);
    keepOnlyChanges(*work, *previous, kAlphaCut);
    if (!encodeScratch(*work, bitDepth, red, green, blue))
        return false;
    m_disposals.at(before) = kDisposalKeep;
    return true;
}

bool Gif::encode(s::io::IOutputStream& out)
{
    if (imageCount() == 0) {
        note(Fault::kNothingToWrite);
        return false;
    }
    // The logical screen holds every frame.
    int32_t screenW = 0;
    int32_t screenH = 0;
    for (int32_t i = 0; i < imageCount(); ++i) {
        screenW = std::max(screenW, m_frames.at(i)->left() + m_frames.at(i)->width());
        screenH = std::max(screenH, m_frames.at(i)->top() + m_frames.at(i)->height());
    }
    if (screenW > GifFrame::kMaxSide || screenH > GifFrame::kMaxSide) {
        note(Fault::kBadPicture);
        return false;
    }
    bool ok = writeHeader(out, screenW, screenH);
    for (int32_t i = 0; i < imageCount() && ok; ++i)
        ok = writeFrame(i, out);
    ok = ok && writeTrailer(out);
    if (!ok)
        note(Fault::kWriteFailed);
    return ok;
}

bool Gif::writeTrailer(s::io::IOutputStream& out)
{
    const std::vector<uint8_t> trailer(1, 0x3B);
    return writeBytes(out, trailer);
}

// The header, the logical screen and, when there is one, the looping extension.
bool Gif::writeHeader(s::io::IOutputStream& out, int32_t screenW, int32_t screenH)
{
    std::vector<uint8_t> head;
    s::io::ByteWriter w(head);
    w.bytes(reinterpret_cast<const uint8_t*>("GIF89a"), 6);
    w.u16le(static_cast<uint16_t>(screenW));
    w.u16le(static_cast<uint16_t>(screenH));
    w.u8(kScreenPacked);
    w.u8(0);  // background index
    w.u8(0);  // pixel aspect ratio
    if (m_looping) {
        w.u8(0x21);
        w.u8(0xFF);
        w.u8(11);
        w.bytes(reinterpret_cast<const uint8_t*>(kLoopingId), 11);
        w.u8(3);
        w.u8(1);
        w.u16le(m_loopCount);
        w.u8(0);
    }
    return writeBytes(out, head);
}

bool Gif::writeFrame(int32_t index, s::io::IOutputStream& out)
{
    const GifFrame& frame = *m_frames.at(index);
    if (!writeFrameHead(out, frame, m_transparentIndices.at(index), m_delays.at(index), m_disposals.at(index)))
        return false;
    if (!m_lzw.encode(frame.indices(), frame.width(), frame.height(), frame.width(), kWrittenDepth, out))
        return false;
    const std::vector<uint8_t> terminator(1, 0);
    return writeBytes(out, terminator);
}

// The graphic control extension, the image descriptor, the full local
// colour table and the LZW minimum code size of a frame shaped as frame
// (its pixels are not read).
bool Gif::writeFrameHead(s::io::IOutputStream& out, const GifFrame& frame, int32_t transparent, int32_t delay, int32_t disposal)
{
    std::vector<uint8_t> head;
    s::io::ByteWriter w(head);
    // Graphic control extension.
    w.u8(0x21);
    w.u8(0xF9);
    w.u8(4);
    w.u8(static_cast<uint8_t>((disposal & 7) << 2 | (transparent != -1 ? 1 : 0)));
    w.u16le(static_cast<uint16_t>(std::clamp(delay / 10, 0, 65535)));
    w.u8(static_cast<uint8_t>(transparent & 0xFF));
    w.u8(0);
    // Image descriptor and the full local colour table.
    w.u8(0x2C);
    w.u16le(static_cast<uint16_t>(frame.left()));
    w.u16le(static_cast<uint16_t>(frame.top()));
    w.u16le(static_cast<uint16_t>(frame.width()));
    w.u16le(static_cast<uint16_t>(frame.height()));
    w.u8(kLocalTablePacked);
    // The table goes out in one piece: byte by byte, it cost a small frame
    // more than its pixels.
    uint8_t table[kTableBytes];
    for (int32_t i = 0; i < GifFrame::kTableEntries; ++i) {
        const uint32_t color = frame.colorTable()[i];
        table[3 * i] = static_cast<uint8_t>(color >> 16);
        table[3 * i + 1] = static_cast<uint8_t>(color >> 8);
        table[3 * i + 2] = static_cast<uint8_t>(color);
    }
    w.bytes(table, sizeof table);
    w.u8(kWrittenDepth);  // LZW minimum code size
    return writeBytes(out, head);
}

// Writes picture as one frame at the origin straight to out, row by row,
// as encodeImage followed by writeFrame would, without holding its indices.
// The picture is scratch: its alpha and transparent colours are changed in
// place. Keeping transparency is what a re-encode always asks.
bool Gif::writePictureDirect(BufferedImage& picture, int32_t bitDepth, int32_t red, int32_t green, int32_t blue, int32_t delay, int32_t disposal, s::io::IOutputStream& out)
{
    const int32_t w = picture.width();
    const int32_t h = picture.height();
    if (w < 1 || h < 1 || w > GifFrame::kMaxSide || h > GifFrame::kMaxSide) {
        note(Fault::kBadPicture);
        return false;
    }
    if (!picture.hasAlpha() && anyNotOpaque(picture)) {
        // Flattened in a copy, as encodeImage does; never so after a filter,
        // which sets the flag from the pixels.
        const bool keepTransparency = true;
        if (!encodeImage(picture, bitDepth, keepTransparency, red, green, blue, kAlphaCut))
            return false;
        m_delays.at(imageCount() - 1) = delay;
        m_disposals.at(imageCount() - 1) = disposal;
        return writeOldestFrame(out);
    }
    const int32_t colors = (1 << frameDepth(bitDepth)) - 1;
    const bool transparency = picture.hasAlpha();
    if (transparency) {
        alphaThreshold(picture, kAlphaCut);
        setTransparentColor(picture, red, green, blue);
    }
    // The frame's shape and table only; its indices go out row by row.
    Pooled<GifFrame> shape(GifFrame::take());
    shape->describe(w, h);
    Pooled<Quantizer> quantizer(Quantizer::take());
    buildPalette(picture, colors, *quantizer, shape->colorTable());
    if (!writeFrameHead(out, *shape, transparency ? colors : -1, delay, disposal))
        return false;
    std::vector<uint8_t> line(static_cast<size_t>(w));
    IndexCache cache(*quantizer, uint64_t(picture.width()) * uint64_t(picture.height()), m_nearest);
    m_lzw.begin(kWrittenDepth, out);
    for (int32_t y = 0; y < h; ++y) {
        mapRow(picture.row(y), w, colors, cache, line.data());
        m_lzw.add(line.data(), w);
    }
    if (!m_lzw.finish())
        return false;
    const std::vector<uint8_t> terminator(1, 0);
    return writeBytes(out, terminator);
}

}  // namespace s::image::gif::win
