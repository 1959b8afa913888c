#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

namespace s::gui::win::native {

// Paints through `paint` into a bitmap of width × height made for `target`,
// then copies the whole of it to (x, y) on `target` in one step, so the
// screen never shows a half-painted picture. `paint` draws at (0, 0) and
// answers whether it painted; nothing is copied when it did not, or when
// no bitmap could be made. The target's clipping applies to the copy.
bool paintOffscreen(HDC target, int32_t x, int32_t y, int32_t width, int32_t height,
                    const std::function<bool(HDC)>& paint);

}  // namespace s::gui::win::native
