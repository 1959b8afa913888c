/*
 * Implements the views of the system controls. Each create() picks the control class and styles,
 * and each notification handler filters the control's reports so that the owner hears one
 * reportUserChange() for each real user change. The combo box and the slider remember the last
 * selection or position that was set from code or reported, so repeats and changes made from code
 * are dropped. The number field ignores EN_CHANGE while it sets text itself. The label handles its
 * own mouse messages to act as a link, and a skinned button is painted by its owner's drawer
 * off-screen. Most setters do nothing before the window exists.
 */
#include "gui/win/native/ControlViews.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "gui/drawer/ColorRef.h"
#include "gui/drawer/GdiCanvas.h"
#include "gui/drawer/IButton.h"
#include "gui/win/Controls.h"
#include "gui/win/native/GuiFont.h"
#include "gui/win/native/OffscreenPaint.h"
#include "gui/win/native/Win32Text.h"

namespace s::gui::win::native {

namespace {

// Room for the dropped list of a combo box below its field.
constexpr int32_t kComboListHeight = 200;

}  // namespace

// --- LabelView ---

bool LabelView::create(HWND parent) { return createWindow(parent, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, true); }

// The new font starts from the dialog font, so only its size, weight and underline change, and
// points of zero or less keep its height. Example: 12 points at 96 dpi gives lfHeight =
// -MulDiv(12, 96, 72) = -16, where the negative value asks for a character height.
void LabelView::setFontStyle(int32_t points, bool bold, bool underline)
{
    LOGFONTW face{};
    GetObjectW(guiFont(), sizeof face, &face);
    if (points > 0) {
        const WindowDc screen(nullptr);
        if (!screen)
            return;  // no size without the screen's resolution: the dialog font stays
        face.lfHeight = -MulDiv(points, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
    }
    face.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    face.lfUnderline = underline ? TRUE : FALSE;
    OwnedFont font(CreateFontIndirectW(&face));
    if (!font)
        return;  // the dialog font stays
    // Without a window the font is only kept, and measureText already uses it.
    if (HWND window = handle())
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    // The control has been told of the new font before the old one goes.
    m_ownFont = std::move(font);
}

TextExtent LabelView::measureText(std::u16string_view text) const
{
    // The text is measured in the font the control shows, so the size given to the label matches
    // what is drawn.
    return measureWith(m_ownFont ? m_ownFont.get() : guiFont(), text);
}

bool LabelView::isTransparentToMouse() const
{
    // An owner that is not a Label never takes the mouse.
    const auto* label = dynamic_cast<const Label*>(&m_owner);
    return !label || !label->isClickable();
}

bool LabelView::takeControlMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    // A label that is not clickable takes none of these messages, so the control handles them as
    // usual.
    if (isTransparentToMouse())
        return false;
    result = 0;
    switch (message) {
    case WM_MOUSEMOVE:
        // Held down, the pointer shows whether a release here would click.
        setHovered(!m_pressed || isOver(lParam));
        return true;
    case WM_MOUSELEAVE:
        // The tracking has ended. While the button is held the captured
        // moves still say where the pointer is, and the release decides.
        if (m_pressed)
            m_hovered = false;
        else
            setHovered(false);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Not passed on: the control would report a click on the press.
        m_pressed = true;
        // Capture keeps the mouse moves and the release coming here after the pointer leaves the
        // label, so the release can be checked against the client area.
        SetCapture(m_window);
        return true;
    case WM_LBUTTONUP: {
        // A release with no press on the label is swallowed without a click.
        if (!m_pressed)
            return true;
        const bool over = isOver(lParam);
        // m_pressed is cleared before ReleaseCapture. ReleaseCapture sends WM_CAPTURECHANGED to
        // this window, which clears it again.
        m_pressed = false;
        ReleaseCapture();
        setHovered(over);
        // The listener may release the label and this view with it.
        if (over)
            reportUserChange();
        return true;
    }
    case WM_CAPTURECHANGED:
        // Losing capture cancels a held press. Returning false still lets the control have the
        // message.
        m_pressed = false;
        return false;
    default:
        return false;
    }
}

bool LabelView::isOver(LPARAM clientPoint) const
{
    RECT client{};
    GetClientRect(m_window, &client);
    // The coordinates are signed, so under capture a point left of or above the label is negative
    // and falls outside.
    const POINT point{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    return PtInRect(&client, point) != FALSE;
}

void LabelView::setHovered(bool over)
{
    // Leave tracking is requested only on the change to hovered, not on every move.
    if (over && !m_hovered) {
        // The system says when the mouse leaves again.
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_window;
        TrackMouseEvent(&track);
    }
    m_hovered = over;
    // The label is told on every call, even when the state did not change.
    if (auto* label = dynamic_cast<Label*>(&m_owner))
        label->onHover(over);
}

// --- ButtonView ---

bool ButtonView::create(HWND parent)
{
    const auto* button = dynamic_cast<const Button*>(&m_owner);
    // In a skinned window the button is owner-drawn, so onDrawItem paints it; otherwise the system
    // draws a plain push button.
    const DWORD type = button && button->windowSkinner() ? BS_OWNERDRAW : BS_PUSHBUTTON;
    return createWindow(parent, L"BUTTON", type | WS_TABSTOP, 0, true);
}

bool ButtonView::onDrawItem(const DRAWITEMSTRUCT& item)
{
    const int32_t width = item.rcItem.right - item.rcItem.left;
    const int32_t height = item.rcItem.bottom - item.rcItem.top;
    // An empty item rectangle is left unpainted and reported as not drawn.
    if (width <= 0 || height <= 0)
        return false;
    // ODS_SELECTED is the only item state read, so the face is either pressed or normal.
    const int32_t state =
        (item.itemState & ODS_SELECTED) ? s::gui::drawer::IButton::kStatePressed : s::gui::drawer::IButton::kStateNormal;
    // Off-screen first: no flicker of the face.
    return paintOffscreen(item.hDC, item.rcItem.left, item.rcItem.top, width, height,
                          [&](HDC memory) { return paintSkinned(memory, width, height, state); });
}

bool ButtonView::paintSkinned(HDC dc, int32_t width, int32_t height, int32_t state) const
{
    const auto* button = dynamic_cast<const Button*>(&m_owner);
    s::gui::drawer::IButton* drawer = button ? button->drawer() : nullptr;
    if (!drawer)
        return false;
    s::gui::drawer::GdiCanvas canvas(dc);
    // The face sits on what is behind the button.
    canvas.fillRect(0, 0, width, height, s::gui::drawer::fromColorRef(backgroundOf(GetParent(m_window))));
    const bool enabled = IsWindowEnabled(m_window) != FALSE;
    // A copy of the owner's font setting is taken and given the dialog font as its face, so only
    // its other settings come from the owner.
    s::gui::win::FontSetting font = enabled ? button->normalFont() : button->disabledFont();
    font.setFont(guiFont());
    drawer->paint(canvas, 0, 0, width, height, state, button->text(), &font, {.framed = true, .enabled = enabled});
    return true;
}

void ButtonView::onCommand(WORD code)
{
    // Only BN_CLICKED is reported; other button notifications are ignored.
    if (code == BN_CLICKED)
        reportUserChange();
}

// --- CheckBoxView ---

bool CheckBoxView::create(HWND parent)
{
    return createWindow(parent, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, true);
}

void CheckBoxView::onCommand(WORD code)
{
    if (code == BN_CLICKED)
        reportUserChange();
}

void CheckBoxView::setChecked(bool checked)
{
    if (m_window)
        SendMessageW(m_window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBoxView::isChecked() const
{
    // Without a window, or in any state other than BST_CHECKED, the box reads as unchecked.
    return m_window && SendMessageW(m_window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// --- ComboBoxView ---

bool ComboBoxView::create(HWND parent)
{
    return createWindow(parent, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, true);
}

void ComboBoxView::onCommand(WORD code)
{
    // Only CBN_SELCHANGE is reported. Example: item 2 is selected from code, then the user chooses
    // item 2 again; chosen == m_lastSelection, so nothing is reported.
    if (code != CBN_SELCHANGE)
        return;
    const int32_t chosen = selectedItem();
    if (chosen == m_lastSelection)
        return;
    m_lastSelection = chosen;
    reportUserChange();
}

void ComboBoxView::resize(int32_t width, int32_t height)
{
    // A negative height is taken as zero before the list room is added. Example: a 24-pixel field
    // becomes a 224-pixel window.
    NativeView::resize(width, std::max(height, 0) + kComboListHeight);
}

void ComboBoxView::setBounds(int32_t x, int32_t y, int32_t width, int32_t height)
{
    NativeView::setBounds(x, y, width, std::max(height, 0) + kComboListHeight);
}

void ComboBoxView::setItems(const std::vector<std::u16string>& items)
{
    if (!m_window)
        return;
    // Clearing first leaves exactly the given items. With nothing selected afterwards,
    // m_lastSelection goes to -1, which is what selectedItem returns for CB_ERR.
    SendMessageW(m_window, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items)
        SendMessageW(m_window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
    m_lastSelection = -1;
}

void ComboBoxView::selectItem(int32_t index)
{
    if (!m_window)
        return;
    SendMessageW(m_window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The selection is read back instead of copying index, because an out-of-range index leaves
    // nothing selected, and then -1 is stored.
    m_lastSelection = selectedItem();
}

int32_t ComboBoxView::selectedItem() const
{
    if (!m_window)
        return -1;
    const LRESULT index = SendMessageW(m_window, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int32_t>(index);
}

// --- SliderView ---

bool SliderView::create(HWND parent, bool ticksShown)
{
    const DWORD ticks = ticksShown ? TBS_AUTOTICKS : TBS_NOTICKS;
    return createWindow(parent, TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | ticks | WS_TABSTOP, 0, true);
}

void SliderView::onScroll(WORD)
{
    // The scroll code is not read: any notification is judged only by the position. Example: a
    // drag reports 40 while the thumb moves, then ends at 40 again, and that second 40 is dropped.
    const int32_t position = value();
    if (position == m_lastPosition)
        return;
    m_lastPosition = position;
    reportUserChange();
}

void SliderView::setRange(int32_t minimum, int32_t maximum)
{
    if (!m_window)
        return;
    // Only the second message asks for a redraw. A new range can move the position into it, so the
    // position is read back, and that move is not later reported as the user's.
    SendMessageW(m_window, TBM_SETRANGEMIN, FALSE, minimum);
    SendMessageW(m_window, TBM_SETRANGEMAX, TRUE, maximum);
    m_lastPosition = value();
}

void SliderView::setValue(int32_t position)
{
    if (!m_window)
        return;
    SendMessageW(m_window, TBM_SETPOS, TRUE, position);
    // The control keeps the position inside the range, so the value is read back. m_lastPosition
    // then equals what is shown.
    m_lastPosition = value();
}

int32_t SliderView::value() const
{
    return m_window ? static_cast<int32_t>(SendMessageW(m_window, TBM_GETPOS, 0, 0)) : 0;
}

void SliderView::setSliderSteps(int32_t tickFrequency, bool ticksShown, int32_t lineStep, int32_t pageStep)
{
    if (!m_window)
        return;
    LONG_PTR style = GetWindowLongPtrW(m_window, GWL_STYLE);
    // Exactly one of TBS_AUTOTICKS and TBS_NOTICKS stays set, as in create().
    style = ticksShown ? (style & ~TBS_NOTICKS) | TBS_AUTOTICKS : (style & ~TBS_AUTOTICKS) | TBS_NOTICKS;
    SetWindowLongPtrW(m_window, GWL_STYLE, style);
    if (ticksShown)
        SendMessageW(m_window, TBM_SETTICFREQ, static_cast<WPARAM>(std::max(tickFrequency, 1)), 0);
    SendMessageW(m_window, TBM_SETLINESIZE, 0, lineStep);
    SendMessageW(m_window, TBM_SETPAGESIZE, 0, pageStep);
    // The whole control is repainted so the changed style and ticks show.
    InvalidateRect(m_window, nullptr, TRUE);
}

// --- NumberFieldView ---

bool NumberFieldView::create(HWND parent)
{
    return createWindow(parent, L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, true);
}

void NumberFieldView::onCommand(WORD code)
{
    // EN_CHANGE that arrives while setText runs finds m_settingText up and is not reported.
    if (code == EN_CHANGE && !m_settingText)
        reportUserChange();
}

void NumberFieldView::setText(std::u16string_view text)
{
    m_settingText = true;
    NativeView::setText(text);
    m_settingText = false;
}

// --- ProgressBarView ---

bool ProgressBarView::create(HWND parent) { return createWindow(parent, PROGRESS_CLASSW, 0, 0, true); }

void ProgressBarView::setRange(int32_t minimum, int32_t maximum)
{
    // PBM_SETRANGE32 takes full 32-bit bounds, where PBM_SETRANGE takes only 16-bit ones.
    if (m_window)
        SendMessageW(m_window, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
}

void ProgressBarView::setValue(int32_t position)
{
    if (m_window)
        SendMessageW(m_window, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

int32_t ProgressBarView::value() const
{
    // Without a window the value is 0.
    return m_window ? static_cast<int32_t>(SendMessageW(m_window, PBM_GETPOS, 0, 0)) : 0;
}

}  // namespace s::gui::win::native
