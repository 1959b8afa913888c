#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include "image/jpg/win/Jpeg.h"

namespace s::image::jpg {
class Metadata;
}
namespace s::io {
class IInputStream;
class IOutputStream;
}

// What the JPEG codec and the band transcoder share of the library: the
// stream adapters, the error manager, and the steps that set up a decode or
// an encode the same way for both.
//
// The library reports a fatal error by calling error_exit, which must not
// return. Ours jumps back to the setjmp of whichever of our functions made
// the library call; that function then reports failure and its caller
// destroys the library object. No object with a destructor may live in any
// frame the jump crosses: the states below are plain data owned by the
// caller, and the steps declared here create no such objects.
namespace s::image::jpg::win {

constexpr size_t kStreamBufferSize = 4096;
// Rows handed to the library per call; it uses at most rec_outbuf_height.
constexpr int kRowBatch = 16;

struct ErrorManager {
    jpeg_error_mgr m_library;  // first: the library sees only this part
    std::jmp_buf m_jump;
};

struct SourceManager {
    jpeg_source_mgr m_library;
    s::io::IInputStream* m_stream;  // not owned
    bool m_startOfFile;
    JOCTET m_buffer[kStreamBufferSize];
};

struct DestinationManager {
    jpeg_destination_mgr m_library;
    s::io::IOutputStream* m_stream;  // not owned
    JOCTET m_buffer[kStreamBufferSize];
};

struct ScanLimit {
    jpeg_progress_mgr m_library;
    bool m_exceeded;
};

struct MarkerSink {
    s::image::jpg::Metadata* m_metadata;  // not owned; null keeps nothing
    bool m_headerDone;                    // later segments are skipped
    bool m_overLimit;
};

struct Decoder {
    jpeg_decompress_struct m_info;
    ErrorManager m_error;
    SourceManager m_source;
    ScanLimit m_progress;
    MarkerSink m_markers;
    bool m_cmyk;  // rows come as four samples and are converted by us
};

struct Encoder {
    jpeg_compress_struct m_info;
    ErrorManager m_error;
    DestinationManager m_destination;
};

// Zeroes the state and sets up its error manager; no library call.
void prepareDecoder(Decoder& decoder);
void prepareEncoder(Encoder& encoder);
// Destroys the library object if one was created; safe to call again.
void destroyDecoder(Decoder& decoder);
void destroyEncoder(Encoder& encoder);

// Steps that may jump (call them under a setjmp on the state's m_jump).
//
// Creates the decompression object over the stream, reads the header and
// starts the decompression. Segments before the first scan go into
// metadata (which may be null). Returns kNone, or the fault that refuses
// the file before any picture memory is taken.
Jpeg::Fault startDecode(Decoder& decoder, s::io::IInputStream& in, s::image::jpg::Metadata* metadata);
// Reads up to count rows into rows (0xAARRGGBB, opaque); returns how many came.
JDIMENSION readRows(Decoder& decoder, uint32_t* const* rows, JDIMENSION count, JSAMPARRAY cmykSample);
// The one sample row a four-component file is read through.
JSAMPARRAY cmykSampleRow(Decoder& decoder);

// Creates the compression object over the stream and starts a baseline
// JFIF encode of width x height rows of bytesPerPixel bytes (blue, green,
// red, and an unused fourth byte when there are four), with the metadata's
// segments (may be null) after the file header.
void startEncode(Encoder& encoder, s::io::IOutputStream& out, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t quality, const s::image::jpg::Metadata* metadata);

// The fault a decode that jumped back reports.
Jpeg::Fault decodeFault(const Decoder& decoder);
// The fault an encode that jumped back reports.
Jpeg::Fault encodeFault(const Encoder& encoder);

}  // namespace s::image::jpg::win
