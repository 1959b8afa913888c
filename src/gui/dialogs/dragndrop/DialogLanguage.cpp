#include "gui/dialogs/dragndrop/Dialog.h"

#include "gui/INativeWindow.h"
#include "gui/IWindowSettings.h"
#include "gui/win/Controls.h"
#include "gui/win/GroupBox.h"
#include "gui/win/PopupMenu.h"
#include "gui/win/Window.h"
#include "lang/LangPack.h"
#include "lang/Localizer.h"

// Switching the language: every text of the window follows the localizer.

namespace s::gui::dialogs::dragndrop {

void Dialog::selectLanguageAt(int32_t index)
{
    if (!m_localizer || index < 0 || index >= m_localizer->languageCount())
        return;
    // The localizer tells every follower, this dialog too (followLanguage).
    if (!m_localizer->selectLanguageAt(index))
        return;
    if (m_languageMenu)
        m_languageMenu->setRadioAt(kCommandFirstLanguage + index);
}

void Dialog::followLanguage()
{
    if (!m_window)
        return;
    // Every text and place changes: painted once at the end, not at each step.
    s::gui::INativeWindow* native = m_window->nativeWindow();
    if (native)
        native->setRedraw(false);
    updateTexts(*m_window);
    m_dropBox->setTitle(text(kTextDropBox));
    onLanguageChanged();
    storeLanguageAndTitle();
    enlargeToMinimumSize();
    if (native)
        native->setRedraw(true);
    m_window->redraw();
}

void Dialog::storeLanguageAndTitle()
{
    m_window->setTitle(m_appWindow->title());
    s::lang::LangPack* current = m_localizer ? m_localizer->currentLanguage() : nullptr;
    if (current)
        m_appWindow->setSavedLanguage(current->engName().view());
}

void Dialog::updateTexts(s::gui::IComponent& component)
{
    if (auto* control = dynamic_cast<s::gui::win::Control*>(&component))
        control->updateLanguage();
    for (int32_t i = 0; i < component.childCount(); ++i)
        updateTexts(*component.child(i));
}

}  // namespace s::gui::dialogs::dragndrop
