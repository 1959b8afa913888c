#include "image/jpg/win/JpegLibrary.h"

#include <cstring>

#include <jerror.h>

#include "image/bmp/BmpFormat.h"
#include "image/jpg/Metadata.h"
#include "io/IInputStream.h"
#include "io/IOutputStream.h"

namespace s::image::jpg::win {

namespace {

// Application segments the library reads itself: APP0 for the JFIF density,
// APP14 for Adobe's colour transform. Every other APPn and COM is ours.
constexpr int kJfifSegment = 0;
constexpr int kAdobeSegment = 14;

[[noreturn]] void onFatalError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->m_jump, 1);
}

// Messages are counted (warnings) by the library's own emit_message, never printed.
void onOutputMessage(j_common_ptr) {}

void setUpErrors(ErrorManager& error)
{
    jpeg_std_error(&error.m_library);
    error.m_library.error_exit = &onFatalError;
    error.m_library.output_message = &onOutputMessage;
}

// Stops a progressive file whose scans keep coming; the library calls this
// between scans while it reads the whole file in jpeg_start_decompress.
void onProgress(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    auto* limit = reinterpret_cast<ScanLimit*>(info->progress);
    if (info->is_decompressor && decompress->input_scan_number > Jpeg::kMaxScans) {
        limit->m_exceeded = true;
        info->err->error_exit(info);
    }
}

// --- Source manager -----------------------------------------------------------

// Up to count bytes from the stream. A read that fails or brings nothing is
// the end of the stream: our streams answer a read at the end with success
// and 0 bytes, so asking again would never end.
size_t readSome(s::io::IInputStream& stream, JOCTET* buffer, size_t count)
{
    uint32_t got = 0;
    if (!stream.read(buffer, static_cast<uint32_t>(count), &got))
        return 0;
    return got;
}

void initSource(j_decompress_ptr info)
{
    reinterpret_cast<SourceManager*>(info->src)->m_startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<SourceManager*>(info->src);
    size_t got = readSome(*source->m_stream, source->m_buffer, kStreamBufferSize);
    if (got == 0) {
        if (source->m_startOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // A premature end: an inserted end-of-image marker lets the library
        // finish the picture with what it has.
        WARNMS(info, JWRN_JPEG_EOF);
        source->m_buffer[0] = 0xFF;
        source->m_buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->m_library.next_input_byte = source->m_buffer;
    source->m_library.bytes_in_buffer = got;
    source->m_startOfFile = false;
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    auto* source = reinterpret_cast<SourceManager*>(info->src);
    while (count > static_cast<long>(source->m_library.bytes_in_buffer)) {
        count -= static_cast<long>(source->m_library.bytes_in_buffer);
        fillInputBuffer(info);  // never suspends
    }
    source->m_library.next_input_byte += count;
    source->m_library.bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

void installSource(Decoder& decoder, s::io::IInputStream& in)
{
    SourceManager& source = decoder.m_source;
    source.m_stream = &in;
    source.m_startOfFile = true;
    source.m_library.init_source = &initSource;
    source.m_library.fill_input_buffer = &fillInputBuffer;
    source.m_library.skip_input_data = &skipInputData;
    source.m_library.resync_to_restart = &jpeg_resync_to_restart;
    source.m_library.term_source = &termSource;
    source.m_library.next_input_byte = nullptr;
    source.m_library.bytes_in_buffer = 0;
    decoder.m_info.src = &source.m_library;
}

// --- Segments kept for the re-encode ----------------------------------------------

uint8_t nextByte(j_decompress_ptr info)
{
    jpeg_source_mgr* source = info->src;
    if (source->bytes_in_buffer == 0)
        source->fill_input_buffer(info);  // never suspends; an early end gives FF D9
    --source->bytes_in_buffer;
    return *source->next_input_byte++;
}

// The library's marker processor for the segments we keep: reads the length
// and the payload through the source manager into the metadata, or skips it
// once the header has been read or when nothing is kept. A bogus length
// below 2 is an empty segment, as the library reads it.
boolean keepSegment(j_decompress_ptr info)
{
    auto* sink = static_cast<MarkerSink*>(info->client_data);
    const uint32_t high = nextByte(info);
    const uint32_t length = high << 8 | nextByte(info);
    const size_t payload = length >= 2 ? length - 2 : 0;
    if (!sink->m_metadata || sink->m_headerDone) {
        info->src->skip_input_data(info, static_cast<long>(payload));
        return TRUE;
    }
    uint8_t* room = sink->m_metadata->addSegment(static_cast<uint8_t>(info->unread_marker), payload);
    if (!room) {
        sink->m_overLimit = true;
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    }
    size_t copied = 0;
    while (copied < payload) {
        jpeg_source_mgr* source = info->src;
        if (source->bytes_in_buffer == 0)
            source->fill_input_buffer(info);
        size_t step = payload - copied;
        if (step > source->bytes_in_buffer)
            step = source->bytes_in_buffer;
        std::memcpy(room + copied, source->next_input_byte, step);
        source->next_input_byte += step;
        source->bytes_in_buffer -= step;
        copied += step;
    }
    return TRUE;
}

void installSegmentKeeper(Decoder& decoder, s::image::jpg::Metadata* metadata)
{
    decoder.m_markers.m_metadata = metadata;
    decoder.m_info.client_data = &decoder.m_markers;
    for (int n = 1; n <= 15; ++n) {
        if (n != kJfifSegment && n != kAdobeSegment)
            jpeg_set_marker_processor(&decoder.m_info, JPEG_APP0 + n, &keepSegment);
    }
    jpeg_set_marker_processor(&decoder.m_info, JPEG_COM, &keepSegment);
}

// --- Destination manager --------------------------------------------------------

bool writeAll(s::io::IOutputStream& stream, const JOCTET* bytes, size_t count)
{
    if (count == 0)
        return true;
    uint32_t written = 0;
    return stream.write(bytes, static_cast<uint32_t>(count), &written) && written == count;
}

void initDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<DestinationManager*>(info->dest);
    destination->m_library.next_output_byte = destination->m_buffer;
    destination->m_library.free_in_buffer = kStreamBufferSize;
}

boolean emptyOutputBuffer(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<DestinationManager*>(info->dest);
    if (!writeAll(*destination->m_stream, destination->m_buffer, kStreamBufferSize))
        ERREXIT(info, JERR_FILE_WRITE);
    initDestination(info);
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<DestinationManager*>(info->dest);
    const size_t filled = kStreamBufferSize - destination->m_library.free_in_buffer;
    if (!writeAll(*destination->m_stream, destination->m_buffer, filled))
        ERREXIT(info, JERR_FILE_WRITE);
}

void installDestination(Encoder& encoder, s::io::IOutputStream& out)
{
    DestinationManager& destination = encoder.m_destination;
    destination.m_stream = &out;
    destination.m_library.init_destination = &initDestination;
    destination.m_library.empty_output_buffer = &emptyOutputBuffer;
    destination.m_library.term_destination = &termDestination;
    encoder.m_info.dest = &destination.m_library;
}

// --- Pixels ---------------------------------------------------------------------

// Four samples per pixel as the library delivers CMYK and YCCK files (Adobe
// files store them inverted, so a sample is the amount of light): each colour
// sample scaled by the fourth, truncated; opaque.
void cmykRowToArgb(const JSAMPLE* in, JDIMENSION width, uint32_t* out)
{
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        const uint32_t k = in[3];
        out[x] = 0xFF000000u | (in[0] * k / 255) << 16 | (in[1] * k / 255) << 8 | (in[2] * k / 255);
    }
}

}  // namespace

void prepareDecoder(Decoder& decoder)
{
    std::memset(&decoder, 0, sizeof decoder);
    setUpErrors(decoder.m_error);
    decoder.m_info.err = &decoder.m_error.m_library;
}

void prepareEncoder(Encoder& encoder)
{
    std::memset(&encoder, 0, sizeof encoder);
    setUpErrors(encoder.m_error);
    encoder.m_info.err = &encoder.m_error.m_library;
}

void destroyDecoder(Decoder& decoder)
{
    jpeg_destroy_decompress(&decoder.m_info);
}

void destroyEncoder(Encoder& encoder)
{
    jpeg_destroy_compress(&encoder.m_info);
}

Jpeg::Fault startDecode(Decoder& decoder, s::io::IInputStream& in, s::image::jpg::Metadata* metadata)
{
    jpeg_decompress_struct& info = decoder.m_info;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = Jpeg::kLibraryMemory;
    decoder.m_progress.m_library.progress_monitor = &onProgress;
    info.progress = &decoder.m_progress.m_library;
    installSource(decoder, in);
    installSegmentKeeper(decoder, metadata);

    jpeg_read_header(&info, TRUE);
    decoder.m_markers.m_headerDone = true;
    if (metadata && info.saw_JFIF_marker)
        metadata->setDensity(info.density_unit, info.X_density, info.Y_density);
    // Checked before the library sizes anything for the picture: a header
    // may claim any size up to 65500 x 65500 in a few bytes.
    const uint64_t pixels = static_cast<uint64_t>(info.image_width) * info.image_height;
    if (pixels > s::image::bmp::kMaxPixels)
        return Jpeg::Fault::kTooLarge;
    if (info.num_components != 1 && info.num_components != 3 && info.num_components != 4)
        return Jpeg::Fault::kComponents;
    // The library's default output (grey, RGB, or CMYK for 4 components),
    // asked for in the image model's byte order.
    decoder.m_cmyk = info.out_color_space == JCS_CMYK;
    if (info.out_color_space == JCS_RGB || info.out_color_space == JCS_GRAYSCALE)
        info.out_color_space = JCS_EXT_BGRA;
    else if (!decoder.m_cmyk)
        return Jpeg::Fault::kComponents;
    jpeg_start_decompress(&info);
    return Jpeg::Fault::kNone;
}

JSAMPARRAY cmykSampleRow(Decoder& decoder)
{
    jpeg_decompress_struct& info = decoder.m_info;
    // From the library's image pool, freed with the object.
    return info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 4, 1);
}

JDIMENSION readRows(Decoder& decoder, uint32_t* const* rows, JDIMENSION count, JSAMPARRAY cmykSample)
{
    jpeg_decompress_struct& info = decoder.m_info;
    if (!decoder.m_cmyk) {
        // Straight into the rows: the library converts grey and YCbCr/RGB to
        // blue, green, red and an opaque alpha itself, which is the image
        // model's 0xAARRGGBB in memory.
        JSAMPROW samples[kRowBatch];
        if (count > kRowBatch)
            count = kRowBatch;
        for (JDIMENSION i = 0; i < count; ++i)
            samples[i] = reinterpret_cast<JSAMPROW>(rows[i]);
        return jpeg_read_scanlines(&info, samples, count);
    }
    JDIMENSION done = 0;
    while (done < count && jpeg_read_scanlines(&info, cmykSample, 1) == 1)
        cmykRowToArgb(cmykSample[0], info.output_width, rows[done++]);
    return done;
}

void startEncode(Encoder& encoder, s::io::IOutputStream& out, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t quality, const s::image::jpg::Metadata* metadata)
{
    jpeg_compress_struct& info = encoder.m_info;
    jpeg_create_compress(&info);
    info.mem->max_memory_to_use = Jpeg::kLibraryMemory;
    installDestination(encoder, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // The rows' own byte order: the library reads blue, green, red (and
    // skips the fourth byte) itself, so the picture is never swapped and
    // stays untouched.
    info.input_components = bytesPerPixel;
    info.in_color_space = bytesPerPixel == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (metadata) {
        info.write_JFIF_header = metadata->writesJfif() ? TRUE : FALSE;
        if (metadata->hasDensity()) {
            info.density_unit = metadata->densityUnit();
            info.X_density = metadata->xDensity();
            info.Y_density = metadata->yDensity();
        }
    }
    jpeg_start_compress(&info, TRUE);
    if (!metadata)
        return;
    for (const s::image::jpg::Metadata::Segment& segment : metadata->segments()) {
        if (metadata->writes(segment))
            jpeg_write_marker(&info, segment.marker, segment.bytes.data(), static_cast<unsigned int>(segment.bytes.size()));
    }
}

namespace {

// The kinds of file the library refuses by name; every other stop is a
// broken or truncated file.
Jpeg::Fault libraryFault(const jpeg_error_mgr& error)
{
    switch (error.msg_code) {
    case JERR_BAD_PRECISION: return Jpeg::Fault::kTwelveBit;
    case JERR_IMAGE_TOO_BIG: return Jpeg::Fault::kTooLarge;
    case JERR_ARITH_NOTIMPL: return Jpeg::Fault::kArithmetic;
    case JERR_SOF_UNSUPPORTED: {
        const int marker = error.msg_parm.i[0];
        if (marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF)
            return Jpeg::Fault::kLossless;
        return Jpeg::Fault::kHierarchical;
    }
    default: return Jpeg::Fault::kLibrary;
    }
}

}  // namespace

Jpeg::Fault decodeFault(const Decoder& decoder)
{
    if (decoder.m_progress.m_exceeded)
        return Jpeg::Fault::kTooManyScans;
    if (decoder.m_markers.m_overLimit)
        return Jpeg::Fault::kTooMuchMetadata;
    return libraryFault(decoder.m_error.m_library);
}

Jpeg::Fault encodeFault(const Encoder& encoder)
{
    return encoder.m_error.m_library.msg_code == JERR_FILE_WRITE ? Jpeg::Fault::kWriteFailed : Jpeg::Fault::kLibrary;
}

}  // namespace s::image::jpg::win
