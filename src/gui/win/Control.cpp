/*
 * Keeps a control's text, text id and colours in the object and copies each change into the native
 * view when one is attached. onAttached pushes all of them at once and then measures, so a control
 * set up before it has a window shows the same state. Setting natural sizes marks the layout only
 * when a value really changes.
 */
#include "gui/win/Control.h"

#include <algorithm>

#include "lang/Localizer.h"

namespace s::gui::win {

// A new natural size changes what the row or column around the control
// needs: the branch up to the window is measured again in the next pass.
void Control::setNaturalMinSize(int32_t w, int32_t h)
{
    // Equal sizes return early, so a measure() that finds nothing new costs no layout pass.
    if (w == m_naturalMinWidth && h == m_naturalMinHeight)
        return;
    m_naturalMinWidth = w;
    m_naturalMinHeight = h;
    invalidateLayout();
}

void Control::setNaturalPreferredSize(int32_t w, int32_t h)
{
    if (w == m_naturalPrefWidth && h == m_naturalPrefHeight)
        return;
    m_naturalPrefWidth = w;
    m_naturalPrefHeight = h;
    invalidateLayout();
}

void Control::setText(std::u16string_view text)
{
    // Clearing the id and the localizer makes a later updateLanguage() leave this fixed text
    // alone.
    m_textId = 0;
    m_localizer = nullptr;
    m_text.assign(text.data(), text.size());
    if (m_native)
        m_native->setText(m_text);
    measure();
}

void Control::setTextId(int32_t textId, s::lang::Localizer* localizer)
{
    m_textId = textId;
    m_localizer = localizer;
    updateLanguage();
}

void Control::updateLanguage()
{
    if (m_textId == 0 || !m_localizer)
        return;
    m_text = m_localizer->text(m_textId);
    if (m_native)
        m_native->setText(m_text);
    measure();
}

void Control::setColours(std::optional<drawer::Colour> text, std::optional<drawer::Colour> background,
                         std::optional<drawer::Colour> border)
{
    m_textColour = text;
    m_backgroundColour = background;
    m_borderColour = border;
    if (m_native)
        m_native->setColours(m_textColour, m_backgroundColour, m_borderColour);
}

void Control::onAttached()
{
    // Text goes in before measure(), which measures through the native view and its font.
    m_native->setText(m_text);
    m_native->setColours(m_textColour, m_backgroundColour, m_borderColour);
    pushState();
    measure();
}

void Control::measure() {}

void Control::resetControl()
{
    m_events.clear();
    m_text.clear();
    m_textId = 0;
    m_localizer = nullptr;
    m_textColour.reset();
    m_backgroundColour.reset();
    m_borderColour.reset();
    resetComponent();
}

}  // namespace s::gui::win
