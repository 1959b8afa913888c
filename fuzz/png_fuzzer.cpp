// The PNG codec alone, through a stream that hands the input out in pieces
// of a size the last byte chooses; with the last byte's top bit set, the
// picture is also filtered, re-encoded and written.
#include "CodecFuzzing.h"
#include "image/png/win/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzing::fuzzCodec<s::image::png::win::Png>(data, size, &fuzzing::pngClaimsTooMuch);
}
