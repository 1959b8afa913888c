/*
 * Keeps a top-level window's portable state in step with its native window: the adapter's handlers
 * record size, position, activation and closing, then notify listeners. Layout runs at most once
 * per message through layoutIfNeeded, which checks the dirty flag and compares the current size
 * with the size of the last pass. Behaviour setters update the native window when there is one and
 * store the change through the bound settings object. The skin is followed through a listener
 * registered on the skinner. The notification icon and the iconized flag are added and cleared
 * together in iconize, restore and finishClosing.
 */
#include "gui/win/Window.h"

#include <algorithm>

#include "gui/IWindowSettings.h"
#include "gui/drawer/ISkin.h"
#include "gui/drawer/Skinner.h"
#include "gui/events/EventTypes.h"
#include "gui/layout/Vertical.h"
#include "gui/win/Control.h"
#include "platform/UserMessage.h"
#include "platform/WorkingSet.h"

namespace s::gui::win {

void Window::reset()
{
    resetContainer();
    // Leaving the skinner removes the skin listener, so the skinner no longer calls back into this
    // window.
    leaveSkinner();
    m_nativeWindow = nullptr;  // destroyed with m_native by the container reset
    // kUnset lets minWidth and minHeight fall back to the children's sizes.
    m_minimumWidth = m_minimumHeight = kUnset;
    // A zero pass size makes the next layoutIfNeeded treat any nonzero size as new.
    m_passWidth = m_passHeight = 0;
    m_closeCancelled = false;
    m_sizeState = SizeState::kRestored;
    m_middleClickAction = MiddleClickAction::kDoNothing;
    m_visible = false;
    m_appWindow = nullptr;
    m_title.clear();
    m_topmost = m_easyDrag = m_active = m_iconized = m_iconShown = m_closed = false;
    m_lastDeactivationMs = 0;
    m_eventName = {};
    m_eventPayload = nullptr;
}

void Window::attachNative(INativeWindow* view)
{
    // Any earlier native window is detached first, so both pointers end up naming the new view.
    detachNative();
    m_nativeWindow = view;
    m_native = view;
    // onAttached runs only for a real view; attaching null just leaves the window detached.
    if (view)
        onAttached();
}

void Window::detachNative()
{
    Container<IWindow>::detachNative();
    m_nativeWindow = nullptr;
}

int32_t Window::innerWidth() const
{
    // Clamped at 0, so a window smaller than its frame never reports a negative inner size: width
    // 100 with a frame of 116 gives 0.
    return std::max(0, m_width - frameWidth());
}

void Window::setInnerWidth(int32_t w)
{
    // The inner width becomes an outer size by adding the frame; a negative request counts as 0.
    setSize(std::max(0, w) + frameWidth(), m_height);
}

int32_t Window::innerHeight() const
{
    return std::max(0, m_height - frameHeight());
}

void Window::setInnerHeight(int32_t h)
{
    setSize(m_width, std::max(0, h) + frameHeight());
}

int32_t Window::minWidth() const
{
    // Order of precedence: fixed width, then an explicit minimum, then the widest child plus the
    // frame.
    if (isSet(m_fixedWidth))
        return m_fixedWidth;
    if (isSet(m_minimumWidth))
        return m_minimumWidth;
    if (m_children.isEmpty())
        return 0;
    int32_t widest = 0;
    for (int32_t i = 0; i < m_children.count(); ++i)
        widest = std::max(widest, m_children.at(i)->minWidth());
    // Children stack as a column, so the width is the widest child's: children of 120 and 80 with
    // a frame of 16 give 136.
    return widest + frameWidth();
}

int32_t Window::minHeight() const
{
    if (isSet(m_fixedHeight))
        return m_fixedHeight;
    if (isSet(m_minimumHeight))
        return m_minimumHeight;
    if (m_children.isEmpty())
        return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < m_children.count(); ++i)
        sum += m_children.at(i)->minHeight();
    // Heights add up as in a column: children of 30 and 50 with a frame of 40 give 120.
    return sum + frameHeight();
}

void Window::setMinimumSize(int32_t w, int32_t h)
{
    m_minimumWidth = w;
    m_minimumHeight = h;
}

void Window::setVisible(bool visible, Activation activation)
{
    // The early return keeps a repeated call from saving the placement or trimming the working set
    // twice.
    if (visible == m_visible)
        return;
    if (visible) {
        // Whatever was built or changed since the last pass is shown laid out.
        layoutIfNeeded();
        const bool activate = activation == Activation::kActivate;
        // Placement checks run before activation and showing, so the window is shown already
        // maximized or centred.
        applyPlacementChecks();
        if (activate)
            this->activate();
        if (m_nativeWindow)
            m_nativeWindow->showWindow(activate);
        m_visible = true;
    } else {
        savePlacement();
        if (m_native)
            m_native->show(false);
        m_visible = false;
    }
    s::platform::trimWorkingSet();
}

void Window::applyPlacementChecks()
{
    // A window that is maximized keeps its placement, and without settings there is nothing to
    // check.
    if (!m_appWindow || m_sizeState == SizeState::kMaximized)
        return;
    if (m_appWindow->maximized()) {
        if (m_nativeWindow)
            m_nativeWindow->maximize();
        return;
    }
    // A missing stored position and one that is off screen both lead to centring on the work area.
    if (!m_appWindow->hasPosition())
        m_appWindow->centreOnWorkArea(*this);
    // Stored on a monitor that is gone, say.
    if (!m_appWindow->isOnScreen(*this))
        m_appWindow->centreOnWorkArea(*this);
}

void Window::savePlacement()
{
    if (m_appWindow)
        m_appWindow->savePlacement(*this);
}

void Window::addChild(IComponent* child)
{
    if (!child)
        return;
    // A child that is already present is ignored, so it is never listed twice or given its parent
    // again.
    for (int32_t i = 0; i < m_children.count(); ++i) {
        if (m_children.at(i) == child)
            return;
    }
    m_children.add(child);
    child->setParent(this);
    invalidateLayout();
}

Window::ContentSizes Window::arrange()
{
    layoutManager()->layout(*this);
    return ContentSizes();
}

void Window::arrangeLayout()
{
    // The size is recorded before the pass so that a later layoutIfNeeded can tell whether the
    // window was resized since.
    m_passWidth = m_width;
    m_passHeight = m_height;
    Container<IWindow>::arrangeLayout();
}

void Window::layoutIfNeeded()
{
    const bool resized = m_width != m_passWidth || m_height != m_passHeight;
    // A pass that is already under way is not re-entered; the dirty flag or the size difference
    // stays for the next call.
    if ((m_layoutDirty || resized) && !m_passUnderWay)
        doLayout();
}

ILayoutManager* Window::layoutManager() const
{
    // Without a custom manager, the shared Vertical layout stacks the children.
    if (m_customManager)
        return m_customManager;
    return &s::gui::layout::Vertical::shared();
}

void Window::sendEvent(std::u16string_view name, const std::any& payload)
{
    if (m_nativeWindow)
        m_nativeWindow->sendUserEvent(name, payload);
}

void Window::showMessage(std::u16string_view title, std::u16string_view text)
{
    if (m_nativeWindow)
        m_nativeWindow->showMessage(title, text);
    else
        s::platform::showInformation(title, text);
}

bool Window::onCloseRequested()
{
    // A window that is already closed answers true again without notifying listeners a second
    // time.
    if (m_closed)
        return true;
    // The flag is cleared before notifying, so only a cancelClose from this round's listeners can
    // stop the close.
    m_closeCancelled = false;
    notify(events::kWindowClosing);
    if (m_closeCancelled)
        return false;
    finishClosing();
    return true;
}

void Window::finishClosing()
{
    setVisible(false);
    // The icon is removed and both flags are cleared, so a closed window leaves no icon in the
    // notification area.
    if (m_iconShown && m_nativeWindow)
        m_nativeWindow->removeNotificationIcon();
    m_iconShown = false;
    m_iconized = false;
    m_closed = true;
}

bool Window::onEndSession()
{
    const bool closed = onCloseRequested();
    // Settings are saved only when the window actually closed; if a listener cancelled, they are
    // left alone.
    if (closed && m_appWindow)
        m_appWindow->saveSettings();
    return closed;
}

void Window::close()
{
    if (m_nativeWindow)
        m_nativeWindow->requestClose();
}

void Window::addCloseButton(Control* button)
{
    // Every close button shares the one listener, which calls close().
    if (button)
        button->addListener(events::kButtonClicked, &m_closeButtonListener);
}

void Window::setSkinner(s::gui::drawer::Skinner* skinner)
{
    // The same skinner again does nothing, so its listener is never added twice.
    if (skinner == m_skinner)
        return;
    leaveSkinner();
    m_skinner = skinner;
    if (!m_skinner)
        return;
    s::gui::drawer::ISkin* skin = m_skinner->currentSkin();
    // The drawer is taken from the current skin at once, so windowDrawer is set before any skin
    // change arrives.
    m_windowDrawer = skin ? skin->window() : nullptr;
    m_skinner->addListener(&m_skinFollower);
}

void Window::followSkin()
{
    // Runs through m_skinFollower on each skinner notification: it fetches the drawer again,
    // stores the skin's name and redraws.
    s::gui::drawer::ISkin* skin = m_skinner ? m_skinner->currentSkin() : nullptr;
    m_windowDrawer = skin ? skin->window() : nullptr;
    if (skin && m_appWindow)
        m_appWindow->setSkin(skin->name());
    if (m_native)
        m_native->redraw();
}

void Window::leaveSkinner()
{
    if (m_skinner)
        m_skinner->removeListener(&m_skinFollower);
    m_skinner = nullptr;
    m_windowDrawer = nullptr;
}

// --- Behaviours ------------------------------------------------------------------------------

void Window::setTitle(std::u16string_view title)
{
    m_title.assign(title.data(), title.size());
    if (m_native)
        m_native->setText(m_title);
    // The icon's tip follows the title only while the icon is shown.
    if (m_iconShown && m_nativeWindow)
        m_nativeWindow->updateNotificationTip(m_title);
}

void Window::setTopmost(bool topmost)
{
    if (m_nativeWindow)
        m_nativeWindow->setTopmost(topmost, m_visible);
    m_topmost = topmost;
    if (m_appWindow)
        m_appWindow->setKeepOnTop(topmost);
}

void Window::setEasyDrag(bool easyDrag)
{
    if (m_nativeWindow)
        m_nativeWindow->setEasyDrag(easyDrag);
    m_easyDrag = easyDrag;
    if (m_appWindow)
        m_appWindow->setEasyDrag(easyDrag);
}

void Window::setMiddleClickAction(MiddleClickAction action)
{
    // The value is kept in memory even without settings; with settings it is stored as a word.
    m_middleClickAction = action;
    if (!m_appWindow)
        return;
    switch (action) {
    case MiddleClickAction::kClose:
        m_appWindow->setMiddleClickAction(u"Close");
        break;
    case MiddleClickAction::kIconize:
        m_appWindow->setMiddleClickAction(u"Iconize");
        break;
    case MiddleClickAction::kDoNothing:
        m_appWindow->setMiddleClickAction(u"DoNothing");
        break;
    }
}

void Window::activate()
{
    // A window outside the always-on-top band may be kept behind others by
    // the system; entering the band for a moment brings it to the front.
    // The two calls store "KeepOnTop" twice; it ends as it was.
    const bool wasTopmost = m_topmost;
    // Example: a window that is not on top is set topmost, brought forward, then set back to
    // false, while one that is already topmost stays so.
    setTopmost(true);
    if (m_nativeWindow)
        m_nativeWindow->bringToForeground();
    if (!wasTopmost)
        setTopmost(false);
    m_active = true;
}

void Window::iconize()
{
    // Already iconized, or no native window: nothing to do.
    if (m_iconized || !m_nativeWindow)
        return;
    m_nativeWindow->minimize();
    // An icon kept from before is reused; only a missing one is added, and adding it may fail.
    if (!m_iconShown)
        m_iconShown = m_nativeWindow->addNotificationIcon(m_title);
    // Without an icon to come back by, the window stays minimized on the
    // task bar instead of vanishing.
    if (!m_iconShown)
        return;
    setVisible(false);  // minimized: no placement is saved
    m_iconized = true;
}

void Window::restore()
{
    // Leaving maximized is stored in the settings before the native restore.
    if (m_sizeState == SizeState::kMaximized && m_appWindow)
        m_appWindow->setMaximized(false);
    if (m_iconized) {
        // The window is shown and brought forward before its icon is removed, so there is always a
        // way back to it.
        setVisible(true, Activation::kActivate);
        if (m_nativeWindow)
            m_nativeWindow->bringToForeground();
        m_iconized = false;
        if (m_iconShown && m_nativeWindow)
            m_nativeWindow->removeNotificationIcon();
        m_iconShown = false;
    }
    // Runs even when the window was not iconized, to undo a native minimize or maximize.
    if (m_nativeWindow)
        m_nativeWindow->restoreFromMinOrMax();
}

void Window::onActivated()
{
    m_active = true;
    notify(events::kWindowActivated);
}

void Window::onDeactivated(uint32_t nowMs)
{
    m_active = false;
    m_lastDeactivationMs = nowMs;
    notify(events::kWindowDeactivated);
}

void Window::onNotificationIcon(IconMouse mouse, uint32_t nowMs)
{
    if (mouse == IconMouse::kRightClick) {
        notify(events::kWindowTrayRightButton);
        return;
    }
    // Mouse messages other than a left or right click are ignored.
    if (mouse != IconMouse::kLeftClick)
        return;
    notify(events::kWindowTrayLeftButton);
    if (m_iconized) {
        restore();
        return;
    }
    // The click on the icon took the activation away from the window just
    // now: to the user the window was active, and the click hides it.
    if (m_active || nowMs - m_lastDeactivationMs < kDeactivationGraceMs) {
        iconize();
        return;
    }
    activate();
    // A window that is minimized but not iconized is also restored after activation.
    if (m_sizeState == SizeState::kMinimized)
        restore();
}

void Window::onWake()
{
    // Both the iconized and the minimized states are undone before activating, with restore called
    // once for each that applies.
    if (m_iconized)
        restore();
    if (m_sizeState == SizeState::kMinimized)
        restore();
    activate();
}

void Window::onUserEvent(std::u16string_view name, const std::any& payload)
{
    // The sender waits while the listeners run, so its payload is only
    // pointed to, and forgotten before the sender goes on.
    m_eventName = name;
    m_eventPayload = &payload;
    notify(events::kWindowUserEvent);
    // Cleared afterwards, so outside the listeners eventName is empty and eventPayload falls back
    // to kNoPayload.
    m_eventName = {};
    m_eventPayload = nullptr;
}

void Window::onNativeSize(int32_t outerWidth, int32_t outerHeight, SizeState state)
{
    // Computed before m_sizeState is overwritten: true only for a change from minimized or
    // maximized back to restored.
    const bool restoredFromIconOrFull = state == SizeState::kRestored && m_sizeState != SizeState::kRestored;
    m_sizeState = state;
    // The native window has this size already: only the record follows.
    m_width = outerWidth;
    m_height = outerHeight;
    // A pass only when the size is new (a window being shown is told the
    // size it already has) or something changed meanwhile.
    if (state != SizeState::kMinimized)
        layoutIfNeeded();
    // kWindowRestored is sent before kWindowSized, so listeners hear of the restore first.
    if (restoredFromIconOrFull)
        notify(events::kWindowRestored);
    notify(events::kWindowSized);
}

void Window::onNativeMove(int32_t outerX, int32_t outerY)
{
    // Not setPosition: that would move the native window once more.
    m_x = outerX - m_offsetX;
    m_y = outerY - m_offsetY;
    notify(events::kWindowMoved);
}

void Window::onSizing(SizingEdge edge, Rect& rect)
{
    // Only the height is held to the minimum; the width is left as dragged.
    const int32_t minimum = minHeight();
    if (rect.bottom - rect.top < minimum) {
        const bool bottomDragged =
            edge == SizingEdge::kBottom || edge == SizingEdge::kBottomLeft || edge == SizingEdge::kBottomRight;
        // Example: top 100, bottom 250, minimum 200; dragging a bottom edge gives bottom 300,
        // dragging another edge gives top 50.
        if (bottomDragged)
            rect.bottom = rect.top + minimum;
        else
            rect.top = rect.bottom - minimum;
    }
    notify(events::kWindowSizing);
}

void Window::onMiddleButtonDown()
{
    notify(events::kWindowMiddleButtonDown);
    // Listeners hear the press even without a native window, but then no action runs.
    if (!m_nativeWindow)
        return;
    switch (m_middleClickAction) {
    case MiddleClickAction::kClose:
        close();
        break;
    case MiddleClickAction::kIconize:
        iconize();
        break;
    case MiddleClickAction::kDoNothing:
        break;
    }
}

}  // namespace s::gui::win
