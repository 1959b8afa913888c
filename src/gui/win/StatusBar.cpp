/*
 * Lays out and measures the status bar's sections with the shared Pile arrangement, using default
 * arrange settings.
 */
#include "gui/win/StatusBar.h"

#include "gui/layout/Pile.h"

namespace s::gui::win {

StatusBar::ContentSizes StatusBar::arrange()
{
    return s::gui::layout::Pile::arrange(*this, s::gui::layout::ArrangeSettings());
}

StatusBar::ContentSizes StatusBar::measureContent() const
{
    return s::gui::layout::Pile::measure(*this);
}

}  // namespace s::gui::win
