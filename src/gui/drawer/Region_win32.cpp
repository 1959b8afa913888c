/*
 * Turns a Region description into a GDI region. It starts from a rounded or plain rectangle over
 * the bounds, ORs each squaring rectangle into it, and hands the resulting handle to the caller.
 */
#include "gui/drawer/Region.h"

#include <windows.h>

#include "gui/win/native/GdiHolders.h"

namespace s::gui::drawer {

using s::gui::win::native::OwnedRegion;

void* createNativeRegion(const Region& region)
{
    const Region::Rect& b = region.bounds;
    OwnedRegion shape(region.cornerEllipse > 0 ? CreateRoundRectRgn(b.left, b.top, b.right, b.bottom,
                                                                    region.cornerEllipse, region.cornerEllipse)
                                               : CreateRectRgn(b.left, b.top, b.right, b.bottom));
    if (!shape)
        return nullptr;
    for (const Region::Rect& square : region.squaring) {
        const OwnedRegion part(CreateRectRgn(square.left, square.top, square.right, square.bottom));
        // A part that GDI fails to create is skipped, and the shape is still returned.
        if (part)
            CombineRgn(shape.get(), shape.get(), part.get(), RGN_OR);
    }
    return shape.release();
}

}  // namespace s::gui::drawer
