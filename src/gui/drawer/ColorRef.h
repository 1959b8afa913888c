#pragma once
// Included only by Win32 sources: where a drawer colour meets the window
// system's colour value, in both directions.
#include <windows.h>

#include "gui/drawer/Colour.h"

namespace s::gui::drawer {

inline COLORREF toColorRef(Colour colour) { return RGB(colour.red(), colour.green(), colour.blue()); }
inline Colour fromColorRef(COLORREF value) { return Colour::fromWindowsOrder(value); }

}  // namespace s::gui::drawer
