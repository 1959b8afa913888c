// The GIF codec alone: still and animated files, their LZW data, the
// composition of frames and the animated re-encode.
#include "CodecFuzzing.h"
#include "image/gif/win/Gif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzing::fuzzCodec<s::image::gif::win::Gif>(data, size, &fuzzing::gifClaimsTooMuch, fuzzing::kMaxGifReencodePixels);
}
