/*
 * Keeps each component's position, size and sizing limits, and mirrors them onto a native window.
 * That window is made through the parent's INativeView and destroyed on detach. Every placement
 * setter stores the values first. It then moves the native window, or while frozen only sets
 * m_boundsPending, so that unfreeze() replays everything in one setBounds call. The measures pick
 * a fixed size first, then a percentage of the parent's inner size, then the natural sizes;
 * setLayoutSize clamps what a container offers into those limits before resizing.
 */
#include "gui/win/Component.h"

#include <algorithm>
#include <limits>

#include "gui/IBox.h"
#include "gui/IGroupBox.h"
#include "gui/ISpacer.h"
#include "gui/IWindow.h"

namespace s::gui::win {

namespace {

// Percent arithmetic runs in 64 bits: a huge parent must not overflow it.
int32_t toInt32(int64_t value)
{
    // Saturates instead of wrapping: a 64-bit product of 3,000,000,000 comes back as the largest
    // int32_t rather than as a negative number.
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A native window cannot have a negative size.
int32_t nativeLength(int32_t length) { return std::max(length, 0); }

}  // namespace

int32_t clampToLimits(int32_t length, int32_t minimum, int32_t preferred)
{
    // Worked cases with minimum 20 and preferred 80: length 50 gives 50, length 100 gives 80 and
    // length 10 gives 20. With preferred 10 below minimum 20, min(length, 10) is always under 20,
    // so every length gives 20 and the minimum wins.
    if (std::min(length, preferred) < minimum)
        return minimum;
    if (length >= preferred)
        return preferred;
    return length;
}

template <class Interface>
void Component<Interface>::setPosition(int32_t x, int32_t y)
{
    m_x = x;
    m_y = y;
    // While frozen only the record changes; the native window stays where it is until unfreeze().
    if (m_frozen)
        m_boundsPending = true;
    else if (m_native)
        m_native->move(m_x + m_offsetX, m_y + m_offsetY);
    boundsChanged();
}

template <class Interface>
void Component<Interface>::setSize(int32_t w, int32_t h)
{
    m_width = w;
    m_height = h;
    if (m_frozen)
        m_boundsPending = true;
    else if (m_native)
        m_native->resize(nativeLength(m_width), nativeLength(m_height));
    boundsChanged();
}

template <class Interface>
void Component<Interface>::setBounds(int32_t x, int32_t y, int32_t w, int32_t h)
{
    m_x = x;
    m_y = y;
    m_width = w;
    m_height = h;
    if (m_frozen)
        m_boundsPending = true;
    else if (m_native)
        m_native->setBounds(m_x + m_offsetX, m_y + m_offsetY, nativeLength(m_width), nativeLength(m_height));
    boundsChanged();
}

template <class Interface>
void Component<Interface>::setOffset(int32_t ox, int32_t oy)
{
    m_offsetX = ox;
    m_offsetY = oy;
    if (m_frozen)
        m_boundsPending = true;
    else if (m_native)
        m_native->move(m_x + m_offsetX, m_y + m_offsetY);
}

template <class Interface>
int32_t Component<Interface>::minWidth() const
{
    return isSet(m_fixedWidth) ? m_fixedWidth : m_naturalMinWidth;
}

template <class Interface>
int32_t Component<Interface>::minHeight() const
{
    return isSet(m_fixedHeight) ? m_fixedHeight : m_naturalMinHeight;
}

template <class Interface>
int32_t Component<Interface>::preferredWidth() const
{
    if (isSet(m_fixedWidth))
        return m_fixedWidth;
    const int32_t fromPercent = percentWidth();
    if (isSet(fromPercent))
        return fromPercent;
    // When the natural minimum exceeds the natural preference (40 against 30), the preferred width
    // is 40, so a natural preference never falls below the natural minimum. A fixed width or a
    // percentage is returned unchecked.
    return std::max(m_naturalMinWidth, m_naturalPrefWidth);
}

template <class Interface>
int32_t Component<Interface>::preferredHeight() const
{
    if (isSet(m_fixedHeight))
        return m_fixedHeight;
    const int32_t fromPercent = percentHeight();
    if (isSet(fromPercent))
        return fromPercent;
    return std::max(m_naturalMinHeight, m_naturalPrefHeight);
}

template <class Interface>
int32_t Component<Interface>::percentWidth() const
{
    // Without a parent there is nothing to take a share of, so preferredWidth falls through to the
    // natural sizes.
    if (!isSet(m_widthPercent) || !m_parent)
        return kUnset;
    return scalePercent(m_parent->innerWidth(), m_widthPercent);
}

template <class Interface>
int32_t Component<Interface>::percentHeight() const
{
    if (!isSet(m_heightPercent) || !m_parent)
        return kUnset;
    return scalePercent(m_parent->innerHeight(), m_heightPercent);
}

template <class Interface>
int32_t Component<Interface>::scalePercent(int32_t parentInner, int32_t percent) const
{
    // Integer division truncates toward zero, as the controls always have.
    return toInt32(static_cast<int64_t>(parentInner) * percent / 100);
}

template <class Interface>
void Component<Interface>::setVisible(bool visible, WithChildren)
{
    m_visible = visible;
    if (m_native)
        m_native->show(visible);
}

template <class Interface>
bool Component<Interface>::isEnabled() const
{
    // With a native window its own state is reported; before attachment the recorded flag answers.
    return m_native ? m_native->isEnabled() : m_enabled;
}

template <class Interface>
void Component<Interface>::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_native)
        m_native->setEnabled(enabled);
}

template <class Interface>
void Component<Interface>::setParent(IContainer* parent)
{
    // A different parent means a different native parent window, so the old window is destroyed.
    // Setting the same parent again keeps the window.
    if (parent != m_parent)
        detachNative();
    m_parent = parent;
    // The window is made only when the parent already has one. Otherwise a container parent's
    // onAttached calls setParent again later, and the window is made then.
    if (m_parent && !m_native && m_parent->nativeView())
        attachTo(*m_parent->nativeView());
}

template <class Interface>
void Component<Interface>::attachTo(INativeView& parentView)
{
    // createChild may return null; the component then stays windowless and onAttached is not run.
    m_native = parentView.createChild(*this, nativeKind());
    if (!m_native)
        return;
    // The bounds, enabled state and visibility recorded while windowless are applied now; enabling
    // is touched only when it was turned off.
    m_native->setBounds(m_x + m_offsetX, m_y + m_offsetY, nativeLength(m_width), nativeLength(m_height));
    if (!m_enabled)
        m_native->setEnabled(false);
    m_native->show(m_visible);
    onAttached();
}

template <class Interface>
void Component<Interface>::detachNative()
{
    if (!m_native)
        return;
    m_native->destroy();
    m_native = nullptr;
}

template <class Interface>
void Component<Interface>::redrawArea(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (m_native)
        m_native->redrawArea(x, y, w, h);
}

template <class Interface>
void Component<Interface>::redraw()
{
    // isVisible() is false without a native window, so m_native is non-null whenever it is used
    // here.
    if (isVisible())
        m_native->redraw();
}

template <class Interface>
void Component<Interface>::setLayoutSize(int32_t w, int32_t h)
{
    // Each axis is clamped on its own into [min, max(min, preferred)] before a single setSize.
    const int32_t height = clampToLimits(h, this->minHeight(), this->preferredHeight());
    const int32_t width = clampToLimits(w, this->minWidth(), this->preferredWidth());
    this->setSize(width, height);
}

template <class Interface>
void Component<Interface>::invalidateLayout()
{
    if (m_parent)
        m_parent->invalidateLayout();
}

template <class Interface>
const IComponent::Children& Component<Interface>::children() const
{
    static const IComponent::Children kNoChildren;
    return kNoChildren;
}

template <class Interface>
void Component<Interface>::unfreeze()
{
    m_frozen = false;
    // m_frozen is cleared first, so the setBounds below takes the native path instead of marking
    // the bounds pending again. When nothing is pending, no native call is made.
    if (!m_boundsPending)
        return;
    m_boundsPending = false;
    this->setBounds(m_x, m_y, m_width, m_height);
}

template <class Interface>
void Component<Interface>::resetComponent()
{
    // The native window is destroyed before the parent pointer is cleared.
    detachNative();
    m_x = m_y = 0;
    m_offsetX = m_offsetY = 0;
    m_width = m_height = 0;
    m_naturalMinWidth = m_naturalMinHeight = 0;
    m_naturalPrefWidth = m_naturalPrefHeight = 0;
    m_widthPercent = m_heightPercent = kUnset;
    m_fixedWidth = m_fixedHeight = kUnset;
    m_frozen = false;
    m_boundsPending = false;
    m_visible = true;
    m_enabled = true;
    m_parent = nullptr;
}

// Every interface the toolkit implements; a new component interface adds
// its line here.
template class Component<IComponent>;
template class Component<ISpacer>;
template class Component<IContainer>;
template class Component<IBox>;
template class Component<IGroupBox>;
template class Component<IWindow>;

}  // namespace s::gui::win
