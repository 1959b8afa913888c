#pragma once
#include "image/Failure.h"
#include "image/bmp/BmpFormat.h"

namespace s::image::bmp {

// A BMP fault in the user's terms: which compression is not supported, or
// that the file is broken or too large. A truncated picture is kept, so it
// is no failure.
s::image::Failure failureOf(Fault fault);

}  // namespace s::image::bmp
