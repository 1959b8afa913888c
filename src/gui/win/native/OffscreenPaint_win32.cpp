#include "gui/win/native/OffscreenPaint.h"

#include "gui/win/native/GdiHolders.h"

namespace s::gui::win::native {

bool paintOffscreen(HDC target, int32_t x, int32_t y, int32_t width, int32_t height,
                    const std::function<bool(HDC)>& paint)
{
    if (!target || width <= 0 || height <= 0)
        return false;
    // Declared before the context, so that the context lets go of it first.
    const OwnedBitmap bitmap(CreateCompatibleBitmap(target, width, height));
    MemoryDc memory(target);
    if (!memory.select(bitmap.get()) || !paint(memory.get()))
        return false;
    return BitBlt(target, x, y, width, height, memory.get(), 0, 0, SRCCOPY) != FALSE;
}

}  // namespace s::gui::win::native
