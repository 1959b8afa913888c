/*
 * Builds the menu bar's View, Language and About menus and carries out their commands.
 * buildMenuStrip makes the three popup menus and appends them to the bar in that order.
 * onMenuCommand turns a command number into a language switch, a View toggle, the About window or
 * a web page. Each toggle reads the item's current tick from the menu bar and applies the
 * opposite, so the bar's ticks hold the state being flipped. The bar and window must exist first,
 * which onMenuCommand checks before anything runs.
 */
#include "gui/dialogs/dragndrop/Dialog.h"

#include "gui/IWindowHost.h"
#include "gui/IWindowSettings.h"
#include "gui/dialogs/About3.h"
#include "gui/dialogs/dragndrop/StoredNames.h"
#include "gui/menuitem/MenuItem.h"
#include "gui/win/Controls.h"
#include "gui/win/MenuEx.h"
#include "gui/win/PopupMenu.h"
#include "gui/win/Window.h"
#include "lang/LangPack.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "platform/WebPage.h"

// The menu bar: its three menus and what their commands do.

namespace s::gui::dialogs::dragndrop {

using s::gui::menuitem::MenuItem;
using s::gui::win::MenuEx;
using s::gui::win::PopupMenu;
using s::gui::win::Window;

MenuEx* Dialog::buildMenuStrip()
{
    m_menuBar = MenuEx::take();
    m_menuBar->setWidthPercent(100);
    m_menuBar->setFixedHeight(kMenuBarHeight);
    m_viewMenu = buildViewMenu();
    m_languageMenu = buildLanguageMenu();
    m_aboutMenu = buildAboutMenu();
    m_menuBar->appendMenu(m_viewMenu);
    m_menuBar->appendMenu(m_languageMenu);
    m_menuBar->appendMenu(m_aboutMenu);
    return m_menuBar;
}

PopupMenu* Dialog::buildViewMenu()
{
    PopupMenu* menu = PopupMenu::fromTextId(kTextViewMenu, m_localizer);
    // The tick starts from the app window's keep-on-top setting, the same value the left column's
    // check box starts from.
    menu->append(MenuItem::fromTextId(kTextKeepOnTopItem, m_localizer, kCommandKeepOnTop, m_appWindow->keepOnTop()));
    // The right-click item exists only when the view can be toggled; toggleRightClickTransform
    // checks the same condition, so its command does nothing otherwise.
    if (offersViewToggle()) {
        menu->append(MenuItem::fromTextId(kTextRightClickTransform, m_localizer, kCommandRightClickTransform,
                                          m_rightClickTransform));
    }
    menu->append(MenuItem::fromTextId(kTextEasyDrag, m_localizer, kCommandEasyDrag, m_appWindow->easyDrag()));
    menu->append(MenuItem::fromTextId(kTextCloseByWheelClick, m_localizer, kCommandCloseByWheelClick,
                                      m_appWindow->middleClickCloses()));
    return menu;
}

PopupMenu* Dialog::buildLanguageMenu()
{
    PopupMenu* menu = PopupMenu::fromTextId(kTextLanguageMenu, m_localizer);
    menu->append(MenuItem::fromTextId(kTextTranslate, m_localizer, kCommandTranslate));
    menu->append(MenuItem::separator());
    // A language's name is written in that language, whatever the current one.
    const int32_t count = m_localizer ? m_localizer->languageCount() : 0;
    // Positions match command numbers: Translate at 0, the separator at 1, language i at 2 + i.
    // Only commands 2 to 99 are free, so at most 98 languages get an item and any further ones are
    // left off.
    for (int32_t i = 0; i < count && kCommandFirstLanguage + i <= kCommandLastLanguage; ++i)
        menu->append(MenuItem::fromText(m_localizer->languageAt(i)->trueName().view(), kCommandFirstLanguage + i));
    // Without a current language the bullet sits on the separator, where it shows nothing.
    const int32_t current = m_localizer && m_localizer->currentLanguage()
                                ? m_localizer->indexOf(m_localizer->currentLanguage())
                                : -1;
    // setRadioAt takes a position. For example, current language index 3 puts the bullet on
    // position 5, the item whose command is 5; with no current language it goes to position 1, the
    // separator.
    menu->setRadioAt(current >= 0 ? kCommandFirstLanguage + current : 1);
    return menu;
}

PopupMenu* Dialog::buildAboutMenu()
{
    PopupMenu* menu = PopupMenu::fromTextId(kTextAboutMenu, m_localizer);
    menu->append(MenuItem::fromTextId(kTextVersionInformation, m_localizer, kCommandVersionInformation));
    menu->append(MenuItem::separator());
    menu->append(MenuItem::fromTextId(kTextSoftwarePage, m_localizer, kCommandSoftwarePage));
    menu->append(MenuItem::fromTextId(kTextTellDevelopers, m_localizer, kCommandTellDevelopers));
    menu->append(MenuItem::separator());
    menu->append(MenuItem::fromTextId(kTextMoreSoftware, m_localizer, kCommandMoreSoftware));
    return menu;
}

void Dialog::onMenuCommand(int32_t command)
{
    // The toggles touch the menu bar, the window and the check box, so no command runs before the
    // tree has been built.
    if (!m_window || !m_menuBar)
        return;
    // Language commands are a range that the switch below cannot list; for example, command 7
    // selects language index 5.
    if (command >= kCommandFirstLanguage && command <= kCommandLastLanguage) {
        selectLanguageAt(command - kCommandFirstLanguage);
        return;
    }
    switch (command) {
    case kCommandTranslate:
        openPage(kTextTranslatorsPage);
        break;
    case kCommandKeepOnTop:
        toggleKeepOnTop();
        break;
    case kCommandRightClickTransform:
        toggleRightClickTransform();
        break;
    case kCommandEasyDrag:
        toggleEasyDrag();
        break;
    case kCommandCloseByWheelClick:
        toggleCloseByWheelClick();
        break;
    case kCommandVersionInformation:
        showAbout();
        break;
    case kCommandSoftwarePage:
        openPage(kTextProductPage);
        break;
    case kCommandTellDevelopers:
        openPage(kTextFeedbackPage);
        break;
    case kCommandMoreSoftware:
        openPage(kTextOtherProducts);
        break;
    default:
        break;
    }
}

void Dialog::toggleKeepOnTop()
{
    // The check box, the menu tick and the window's topmost flag all take the same new value, so
    // the three stay in step.
    const bool onTop = !m_menuBar->isChecked(kCommandKeepOnTop);
    m_keepOnTopBox->setChecked(onTop);
    m_menuBar->setChecked(kCommandKeepOnTop, onTop);
    m_window->setTopmost(onTop);
}

void Dialog::toggleRightClickTransform()
{
    if (!offersViewToggle())
        return;
    m_rightClickTransform = !m_menuBar->isChecked(kCommandRightClickTransform);
    m_menuBar->setChecked(kCommandRightClickTransform, m_rightClickTransform);
    // Stored under the view key, which buildWindow reads back (default true) when the window is
    // next built.
    m_store->setBool(keyPath(stored::kViewKey), stored::kValueRightClickTransform, m_rightClickTransform);
}

void Dialog::toggleEasyDrag()
{
    const bool easyDrag = !m_menuBar->isChecked(kCommandEasyDrag);
    m_window->setEasyDrag(easyDrag);
    m_menuBar->setChecked(kCommandEasyDrag, easyDrag);
}

void Dialog::toggleCloseByWheelClick()
{
    // Only "Close" and "DoNothing" are offered; an "Iconize" found in the
    // store shows unticked and becomes "Close".
    const bool wasTicked = m_menuBar->isChecked(kCommandCloseByWheelClick);
    m_menuBar->setChecked(kCommandCloseByWheelClick, !wasTicked);
    // A tick means Close: unticking gives DoNothing, ticking gives Close.
    m_window->setMiddleClickAction(wasTicked ? Window::MiddleClickAction::kDoNothing
                                             : Window::MiddleClickAction::kClose);
}

void Dialog::showAbout()
{
    if (!m_aboutSettingsMaker || !m_window)
        return;
    // The settings and the About window are made on the first call only. If the maker returns
    // null, nothing is made and the next call tries again.
    if (!m_about) {
        m_aboutSettings = m_aboutSettingsMaker();
        if (!m_aboutSettings)
            return;
        m_about = s::gui::dialogs::About3::take();
        m_about->setUp(m_window, m_aboutSettings);
    }
    // Each show gets a new host, from the maker when one was set, else from the platform.
    m_about->show(m_windowHostMaker ? m_windowHostMaker() : s::gui::makeWindowHost());
}

void Dialog::openPage(int32_t textId)
{
    // The shell's failure to open a page is not the user's concern here.
    s::platform::openWebPage(text(textId));
}

}  // namespace s::gui::dialogs::dragndrop
