// The JPEG codec alone, through a stream that hands the input out in pieces
// of a size the last byte chooses; with the last byte's top bit set, the
// picture is also filtered, re-encoded and written.
#include "CodecFuzzing.h"
#include "image/jpg/win/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzing::fuzzCodec<s::image::jpg::win::Jpeg>(data, size, &fuzzing::jpegClaimsTooMuch);
}
