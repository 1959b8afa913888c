// The icon codec alone: the directory, classic entries of every bit count
// with their masks, PNG-compressed entries, and the re-encode that rebuilds
// every entry.
#include "CodecFuzzing.h"
#include "image/ico/win/Icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzing::fuzzCodec<s::image::ico::win::Icon>(data, size, &fuzzing::icoClaimsTooMuch);
}
