/*
 * Reports the fault from the last decode or encode as the image model's failure.
 */
#include "image/bmp/BmpFailure.h"
#include "image/bmp/win/Bitmap.h"

namespace s::image::bmp::win {

s::image::Failure Bitmap::failure() const { return failureOf(m_lastFault); }

}  // namespace s::image::bmp::win
