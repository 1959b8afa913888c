#include "gui/dialogs/dragndrop/Dialog.h"

#include <algorithm>

#include "gui/LayoutTypes.h"
#include "gui/dialogs/dragndrop/StoredNames.h"
#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "gui/win/Spacer.h"
#include "gui/win/Window.h"
#include "map/IMappedData.h"

// Switching between the compact and the advanced view, the options page of
// the chosen operation, and the layout passes they need.

namespace s::gui::dialogs::dragndrop {

using s::gui::kUnset;
using s::gui::win::Window;

namespace {

constexpr int32_t kAdvancedLeftMinimum = 125;
constexpr int32_t kAdvancedGapAboveKeepOnTop = 5;
constexpr int32_t kAdvancedGapBelowKeepOnTop = 9;

}  // namespace

void Dialog::toggleView()
{
    m_window->setVisible(false);  // stores the placement
    switchView(!m_compactView, SizeOfViewLeft::kStore);
    m_window->setVisible(true, Window::Activation::kActivate);
}

void Dialog::switchView(bool compact, SizeOfViewLeft sizeOfViewLeft)
{
    if (!m_window || !m_mainArea)
        return;
    if (sizeOfViewLeft == SizeOfViewLeft::kStore)
        storeWindowSize();
    applyView(compact);
    // The system keeps a window at least at the minimum it reports while it
    // is resized: that must be the new view's, not the one being left. The
    // measure alone finds it; nothing is placed before the window has its
    // new size.
    m_window->measureLayout();
    const std::u16string view = keyPath(stored::kViewKey);
    const int32_t width = m_store->getInt32(view, compact ? stored::kValueSmallWidth : stored::kValueLargeWidth,
                                            compact ? smallWidth() : largeWidth());
    const int32_t height = m_store->getInt32(view, compact ? stored::kValueSmallHeight : stored::kValueLargeHeight,
                                             compact ? smallHeight() : largeHeight());
    // A stored size too small for this view's content (or nonsense) would
    // cut the window's controls off.
    m_window->setSize(std::max(width, m_window->minWidth()), std::max(height, m_window->minHeight()));
    layOutWindow();
    m_compactView = compact;
    m_store->setBool(view, stored::kValueCompactView, compact);
}

void Dialog::storeWindowSize()
{
    // A minimized or maximized window's size is not the one to reopen at.
    if (m_window->sizeState() != Window::SizeState::kRestored)
        return;
    const std::u16string view = keyPath(stored::kViewKey);
    m_store->setInt32(view, m_compactView ? stored::kValueSmallWidth : stored::kValueLargeWidth, m_window->width());
    m_store->setInt32(view, m_compactView ? stored::kValueSmallHeight : stored::kValueLargeHeight, m_window->height());
}

void Dialog::applyView(bool compact)
{
    if (compact) {
        m_mainArea->setVertical();
        m_leftColumn->setWidthPercent(100);
        m_leftColumn->setMinimumWidth(kUnset);
        m_leftColumn->alignRight();
        m_spacerAboveKeepOnTop->setFixedHeight(0);
        m_spacerBelowKeepOnTop->setFixedHeight(0);
        m_dropBoxContent->alignCenter();
        m_dropBoxTopGap->setFixedHeight(kUnset);
        m_dropBoxTopGap->setFixedWidth(kUnset);
        m_dropBoxTopGap->setWidthPercent(100);
        m_optionsPanel->setFixedWidth(0);
        m_optionsPanel->setFixedHeight(0);
        m_rightColumn->setHeightPercent(kUnset);
        m_viewToggleButton->setTextId(kTextAdvancedOptions, m_localizer);
        return;
    }
    m_mainArea->setHorizontal();
    m_leftColumn->setWidthPercent(kUnset);
    m_leftColumn->setMinimumWidth(kAdvancedLeftMinimum);
    m_leftColumn->alignCenter();
    m_spacerAboveKeepOnTop->setFixedHeight(kAdvancedGapAboveKeepOnTop);
    m_spacerBelowKeepOnTop->setFixedHeight(kAdvancedGapBelowKeepOnTop);
    m_dropBoxContent->alignLeft();
    m_dropBoxTopGap->setFixedWidth(0);
    m_dropBoxTopGap->setFixedHeight(0);
    m_optionsPanel->setWidthPercent(100);
    m_optionsPanel->setHeightPercent(100);
    m_rightColumn->setHeightPercent(100);
    m_viewToggleButton->setTextId(kTextMinimize, m_localizer);
}

void Dialog::onModeChanged()
{
    const int32_t index = m_modeCombo->selectedIndex();
    if (index < 0 || index >= m_modeCombo->itemCount())
        return;
    showOptionsPage(index);
    m_store->setString(keyPath(stored::kViewKey), stored::kValueConvertTo, m_modeCombo->itemText(index));
}

void Dialog::showOptionsPage(int32_t index)
{
    // Hide first: the page shown last lays the panel out without the others.
    for (int32_t i = 0; i < m_optionsPanel->childCount(); ++i) {
        if (i != index)
            m_optionsPanel->child(i)->setVisible(false);
    }
    if (s::gui::IComponent* page = m_optionsPanel->child(index))
        page->setVisible(true, s::gui::WithChildren::kYes);
}

void Dialog::layOutWindow()
{
    // One pass for everything changed so far, for a caller that needs the
    // result before the message it handles is done.
    m_window->layoutIfNeeded();
}

void Dialog::enlargeToMinimumSize()
{
    layOutWindow();
    const int32_t width = std::max(m_window->width(), m_window->minWidth());
    const int32_t height = std::max(m_window->height(), m_window->minHeight());
    if (width != m_window->width() || height != m_window->height()) {
        m_window->setSize(width, height);
        layOutWindow();
    }
}

}  // namespace s::gui::dialogs::dragndrop
