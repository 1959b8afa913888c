/*
 * Implements the concrete controls on top of Control. Each keeps its state in fields and copies it
 * to the native view through pushState() or a direct call when a view exists. Each measures its
 * natural size from text extents plus fixed padding. onNativeChange() reads the user's result back
 * from the view and then notifies, while setters called from code never notify. Button also
 * subscribes to its window's skinner, so a skin change reloads its drawer and caption fonts.
 */
#include "gui/win/Controls.h"

#include <algorithm>

#include "gui/drawer/IButton.h"
#include "gui/drawer/ISkin.h"
#include "gui/drawer/Skinner.h"
#include "gui/events/EventTypes.h"
#include "gui/layout/MiddleEllipsis.h"
#include "gui/win/Window.h"
#include "lang/Localizer.h"

namespace s::gui::win {

namespace {

// Room around the text that the system draws for each kind of control.
constexpr int32_t kButtonPadX = 20;
constexpr int32_t kButtonPadY = 10;
constexpr int32_t kCheckSquare = 16;
constexpr int32_t kCheckGap = 4;
constexpr int32_t kComboArrow = 30;
constexpr int32_t kFieldPadY = 8;
constexpr int32_t kSliderHeight = 26;
constexpr int32_t kSliderMinWidth = 40;
constexpr int32_t kProgressWidth = 100;
constexpr int32_t kProgressHeight = 14;

}  // namespace

// --- Label ---

void Label::reset()
{
    m_clickable = false;
    m_fontPoints = 0;
    m_bold = m_underline = false;
    m_hoverColour.reset();
    m_hovered = false;
    m_shortensInMiddle = false;
    m_shownText.clear();
    resetControl();
}

void Label::setFontStyle(int32_t points, Weight weight, Underline underline)
{
    // A zero or negative size is stored as 0, which hasOwnFont() reads as keeping the dialog
    // font's size.
    m_fontPoints = points > 0 ? points : 0;
    m_bold = weight == Weight::kBold;
    m_underline = underline == Underline::kUnderlined;
    // The font is pushed before measuring, so the extent is taken in the new font.
    pushState();
    measure();
}

void Label::pushState()
{
    if (m_native && hasOwnFont())
        m_native->setFontStyle(m_fontPoints, m_bold, m_underline);
}

void Label::measure()
{
    if (!m_native)
        return;
    TextExtent extent = m_native->measureText(m_text);
    // For example, a text 120 wide with dots 12 wide gives a minimum of 12 and a preferred width
    // of 120; a text only 8 wide keeps 8 as its minimum through the std::min.
    const int32_t minWidth =
        m_shortensInMiddle ? m_native->measureText(layout::MiddleEllipsis::kDots).width : extent.width;
    setNaturalMinSize(std::min(minWidth, extent.width), extent.height);
    setNaturalPreferredSize(extent.width, extent.height);
    // The native window has the whole text now. The next pass sizes the
    // label, whether or not its needs changed, and puts in what fits then:
    // shortening here would fit the text to the width of the old one.
    if (m_shortensInMiddle)
        invalidateLayout();
}

void Label::setShortensInMiddle(bool shortens)
{
    m_shortensInMiddle = shortens;
    // Turning shortening off puts the whole text back, since the view may still hold a shortened
    // form.
    if (!shortens && m_native)
        m_native->setText(m_text);
    measure();
}

void Label::showFittingText()
{
    if (!m_native || !m_shortensInMiddle)
        return;
    const INativeView& view = *m_native;
    // Shortens against the label's current width, measuring each candidate part in the native
    // view's font.
    m_shownText = layout::MiddleEllipsis::shorten(
        m_text, m_width, [&view](std::u16string_view part) { return view.measureText(part).width; });
    if (m_native->text() != m_shownText)
        m_native->setText(m_shownText);
}

void Label::onNativeChange()
{
    if (m_clickable)
        notify(events::kLabelClicked);
}

void Label::onHover(bool over)
{
    if (over == m_hovered)
        return;
    m_hovered = over;
    showTextColour();
}

void Label::showTextColour()
{
    // The hover colour is only shown, never kept: setColours() stays the
    // label's own colour.
    const bool hoverShown = m_hovered && m_clickable && m_hoverColour;
    if (m_native)
        m_native->setColours(hoverShown ? m_hoverColour : m_textColour, m_backgroundColour, m_borderColour);
}

// --- Button ---

Button::~Button() { leaveSkinner(); }

void Button::reset()
{
    // Unsubscribing first keeps a reset button off the old skinner's listener list.
    leaveSkinner();
    m_normalFont = FontSetting();
    m_disabledFont = FontSetting();
    m_checkedFont = FontSetting();
    resetControl();
}

s::gui::drawer::Skinner* Button::windowSkinner() const
{
    // Walks up the parents and uses the first Window found; a button not yet placed in a window
    // gets null.
    for (const IComponent* at = parent(); at; at = at->parent()) {
        if (const auto* window = dynamic_cast<const Window*>(at))
            return window->skinner();
    }
    return nullptr;
}

void Button::onAttached()
{
    s::gui::drawer::Skinner* skinner = windowSkinner();
    // The listener is moved only when the skinner differs, so re-attaching under the same window
    // does not add it twice.
    if (skinner != m_skinner) {
        leaveSkinner();
        m_skinner = skinner;
        if (m_skinner)
            m_skinner->addListener(&m_skinFollower);
    }
    takeSkinDrawer();
    Control::onAttached();
}

void Button::takeSkinDrawer()
{
    s::gui::drawer::ISkin* skin = m_skinner ? m_skinner->currentSkin() : nullptr;
    m_drawer = skin ? skin->button() : nullptr;
    if (m_drawer) {
        m_drawer->applyTo(&m_normalFont, &m_disabledFont);
        m_drawer->applyCheckedTo(&m_checkedFont);
    }
    if (m_native)
        m_native->redraw();
}

void Button::leaveSkinner()
{
    if (m_skinner)
        m_skinner->removeListener(&m_skinFollower);
    m_skinner = nullptr;
    m_drawer = nullptr;
}

void Button::onNativeChange() { notify(events::kButtonClicked); }

void Button::measure()
{
    if (!m_native)
        return;
    TextExtent extent = m_native->measureText(m_text);
    // Example: a caption 60 by 16 asks for 80 by 26, as both its minimum and its preferred size.
    setNaturalMinSize(extent.width + kButtonPadX, extent.height + kButtonPadY);
    setNaturalPreferredSize(extent.width + kButtonPadX, extent.height + kButtonPadY);
}

// --- CheckBox ---

void CheckBox::reset()
{
    m_checked = false;
    resetControl();
}

void CheckBox::setChecked(bool checked)
{
    m_checked = checked;
    // Only the view is updated; listeners hear nothing of a change made in code.
    pushState();
}

void CheckBox::onNativeChange()
{
    // The adapter's check box toggles itself (BS_AUTOCHECKBOX); read the result.
    if (m_native)
        m_checked = m_native->isChecked();
    notify(events::kCheckBoxClicked);
}

void CheckBox::measure()
{
    if (!m_native)
        return;
    TextExtent extent = m_native->measureText(m_text);
    // Example: text 50 by 14 gives 16 + 4 + 50 = 70 wide and max(14, 16) + 2 = 18 high, so the
    // square sets the height of a short text.
    int32_t w = kCheckSquare + kCheckGap + extent.width;
    int32_t h = std::max(extent.height, kCheckSquare) + 2;
    setNaturalMinSize(w, h);
    setNaturalPreferredSize(w, h);
}

void CheckBox::pushState()
{
    if (m_native)
        m_native->setChecked(m_checked);
}

// --- ComboBox ---

void ComboBox::reset()
{
    m_items.clear();
    m_selected = -1;
    resetControl();
}

void ComboBox::addItem(const s::gui::combobox::ComboBoxItem& item)
{
    m_items.push_back(item);
    // When the item has an id and a localizer, its text is looked up now and replaces whatever
    // text it carried.
    if (item.textId != 0 && item.localizer)
        m_items.back().text = item.localizer->text(item.textId);
    pushState();
    measure();
}

void ComboBox::select(int32_t index, Notify notifyListeners)
{
    // An empty list leaves the selection at -1. For example, index 5 among three items becomes 0,
    // and an index already selected returns before any notification, even with kListeners.
    if (itemCount() == 0)
        return;
    if (index < 0 || index >= itemCount())
        index = 0;
    if (index == m_selected)
        return;
    m_selected = index;
    if (m_native)
        m_native->selectItem(m_selected);
    if (notifyListeners == Notify::kListeners)
        notify(events::kComboSelectionChanged);
}

void ComboBox::updateLanguage()
{
    for (auto& item : m_items) {
        if (item.textId != 0 && item.localizer)
            item.text = item.localizer->text(item.textId);
    }
    pushState();
    measure();
}

void ComboBox::onNativeChange()
{
    if (!m_native)
        return;
    int32_t chosen = m_native->selectedItem();
    // A position outside the items, such as -1 for no choice, is ignored and nothing is reported.
    if (chosen < 0 || chosen >= itemCount())
        return;
    m_selected = chosen;
    notify(events::kComboSelectionChanged);
}

void ComboBox::measure()
{
    if (!m_native)
        return;
    // Measuring the empty string gives the line height even with no items, and the width starts
    // from its extent.
    TextExtent widest = m_native->measureText(u"");
    for (const auto& item : m_items)
        widest.width = std::max(widest.width, m_native->measureText(item.text).width);
    setNaturalMinSize(widest.width + kComboArrow, widest.height + kButtonPadY);
    setNaturalPreferredSize(widest.width + kComboArrow, widest.height + kButtonPadY);
}

void ComboBox::pushState()
{
    if (!m_native)
        return;
    std::vector<std::u16string> texts;
    texts.reserve(m_items.size());
    for (const auto& item : m_items)
        texts.push_back(item.text);
    m_native->setItems(texts);
    m_native->selectItem(m_selected);
}

// --- Slider ---

void Slider::reset()
{
    m_minimum = 0;
    m_maximum = 100;
    m_value = 0;
    m_tickFrequency = 1;
    m_ticksShown = true;
    m_lineStep = 1;
    m_pageStep = 10;
    resetControl();
}

void Slider::setRange(int32_t minimum, int32_t maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum is raised to it: setRange(50, 10) gives the range 50 to 50, and
    // the value is then clamped into it.
    m_maximum = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    pushState();
}

void Slider::setValue(int32_t value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    if (m_native)
        m_native->setValue(m_value);
}

void Slider::onNativeChange()
{
    if (m_native)
        m_value = std::clamp(m_native->value(), m_minimum, m_maximum);
    notify(events::kSliderMoved);
}

void Slider::measure()
{
    setNaturalMinSize(kSliderMinWidth, kSliderHeight);
    setNaturalPreferredSize(kSliderMinWidth, kSliderHeight);
}

void Slider::pushState()
{
    if (!m_native)
        return;
    m_native->setRange(m_minimum, m_maximum);
    m_native->setSliderSteps(m_tickFrequency, m_ticksShown, m_lineStep, m_pageStep);
    m_native->setValue(m_value);
}

// --- NumberField ---

void NumberField::reset() { resetControl(); }

void NumberField::onNativeChange()
{
    // Keep the typed text as it stands; the dialog decides what it means.
    if (m_native)
        m_text = m_native->text();
    notify(events::kNumberFieldChanged);
}

void NumberField::measure()
{
    if (!m_native)
        return;
    // Sizes the field for three digits in the view's font, padded by kFieldPadY on both axes.
    TextExtent extent = m_native->measureText(u"000");
    setNaturalMinSize(extent.width + kFieldPadY, extent.height + kFieldPadY);
    setNaturalPreferredSize(extent.width + kFieldPadY, extent.height + kFieldPadY);
}

// --- ProgressBar ---

void ProgressBar::reset()
{
    m_range = 100;
    m_position = 0;
    resetControl();
}

void ProgressBar::setRange(int32_t range)
{
    // A negative range becomes 0, and the position is cut down to the new range: a range of 40
    // with position 70 leaves 40.
    m_range = std::max(range, 0);
    m_position = std::min(m_position, m_range);
    pushState();
}

void ProgressBar::setProgress(int32_t position)
{
    // Clamped to 0..range, so setProgress(150) on a range of 100 shows 100.
    m_position = std::clamp(position, 0, m_range);
    if (m_native)
        m_native->setValue(m_position);
}

void ProgressBar::measure()
{
    // A bar has no text to measure: without a size of its own it would
    // never be seen.
    setNaturalMinSize(kProgressWidth, kProgressHeight);
    setNaturalPreferredSize(kProgressWidth, kProgressHeight);
}

void ProgressBar::pushState()
{
    if (!m_native)
        return;
    m_native->setRange(0, m_range);
    m_native->setValue(m_position);
}

}  // namespace s::gui::win
