#pragma once
#include <cstdint>

#include "gui/drawer/Colour.h"

namespace s::gui::drawer {

// The colours a scheme hands the drawers of the simpler kinds (check box,
// radio button, combo box, slider, scroll bar, counter, list header): a
// first and a second colour, and for some an extra one (the muted look).
// Windows colour values; each drawer's reset gives its own defaults.
class SchemeColours {
public:
    Colour firstColour() const { return m_firstColour; }
    Colour secondColour() const { return m_secondColour; }
    void setColours(Colour first, Colour second)
    {
        m_firstColour = first;
        m_secondColour = second;
    }
    Colour extraColour() const { return m_extraColour; }
    void setExtraColour(Colour colour) { m_extraColour = colour; }

protected:
    Colour m_firstColour;
    Colour m_secondColour;
    Colour m_extraColour;
};

}  // namespace s::gui::drawer
