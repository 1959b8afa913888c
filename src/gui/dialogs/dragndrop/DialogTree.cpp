#include "gui/dialogs/dragndrop/Dialog.h"

#include "archive/CallBack.h"
#include "gui/IWindowHost.h"
#include "gui/IWindowSettings.h"
#include "gui/LayoutTypes.h"
#include "gui/dialogs/dragndrop/StoredNames.h"
#include "gui/events/EventTypes.h"
#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "gui/win/GroupBox.h"
#include "gui/win/MenuEx.h"
#include "gui/win/Spacer.h"
#include "gui/win/StatusBar.h"
#include "gui/win/Window.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "str/strbuffer/StrBuffer.h"

// Building the window's tree: every part is made whole before it joins the
// window, which attaches and lays it out in one go.

namespace s::gui::dialogs::dragndrop {

using s::gui::win::Box;
using s::gui::win::Button;
using s::gui::win::CheckBox;
using s::gui::win::ComboBox;
using s::gui::win::GroupBox;
using s::gui::win::Label;
using s::gui::win::ProgressBar;
using s::gui::win::Spacer;
using s::gui::win::StatusBar;
using s::gui::win::Window;
namespace events = s::gui::events;
namespace colour = s::gui::drawer::colour;
using s::gui::drawer::Colour;

namespace {

constexpr Colour kDropTextColour = colour::grey(119);
constexpr int32_t kSizeGripRoom = 14;
constexpr Colour kFrameColour = colour::rgb(145, 155, 156);  // drop box and strength panel
constexpr Colour kMakerTextColour = colour::grey(51);
constexpr Colour kMakerHoverColour = colour::rgb(0, 0, 238);  // a link under the mouse
constexpr int32_t kStatusFontPoints = 8;                      // the status bar's small font
constexpr Colour kPanelBackground = colour::kWhite;

constexpr int32_t kMenuLineHeight = 7;
constexpr int32_t kStatusGap = 3;

Spacer* makeVerticalSpacer(int32_t height)
{
    Spacer* spacer = Spacer::take();
    spacer->setVerticalOrientation();
    spacer->setFixedHeight(height);
    return spacer;
}

}  // namespace

void Dialog::buildAndRun(s::gui::IWindowHost& host)
{
    if (!m_appWindow || !m_store || m_window)
        return;
    s::gui::WindowOptions options;
    m_appWindow->bindOptions(options);
    options.sizingBorder = true;
    options.maximizeButton = false;
    m_window = Window::take();
    if (!host.start(*m_window, options, [this] { buildWindow(); }))
        return;  // no window: the reset gives the object back
    host.waitClosed();
}

void Dialog::buildWindow()
{
    m_appWindow->bindWindow(*m_window);
    m_rightClickTransform = m_store->getBool(keyPath(stored::kViewKey), stored::kValueRightClickTransform, true);

    // Each part is built whole before it joins the window, which attaches
    // and lays it out in one go.
    m_window->addChild(buildMenuStrip());
    Box* menuLine = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100});
    menuLine->setFixedHeight(kMenuLineHeight);
    menuLine->setBorder(Box::BorderStyle::kUnderWindowMenu);
    m_window->addChild(menuLine);
    m_window->addChild(buildMainArea());
    m_window->addChild(makeVerticalSpacer(kStatusGap));
    m_window->addChild(buildStatusBar());

    listenToControls();
    if (m_localizer) {
        m_localizer->addListener(&m_languageFollower);
        m_followedLocalizer = m_localizer;
    }
    selectStoredMode();
    const bool compact = m_store->getBool(keyPath(stored::kViewKey), stored::kValueCompactView, compactByDefault());
    switchView(compact, SizeOfViewLeft::kForget);
    enlargeToMinimumSize();
    m_appWindow->keepInsideVirtualScreen(*m_window);
    m_window->setVisible(true, Window::Activation::kActivate);
}

Box* Dialog::buildMainArea()
{
    m_mainArea = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .hSpacing = 10, .vSpacing = 7, .marginLeftRight = 8});
    m_mainArea->addChild(buildLeftColumn());
    m_mainArea->addChild(buildRightColumn());
    return m_mainArea;
}

Box* Dialog::buildLeftColumn()
{
    m_leftColumn = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .hAlign = Align::kEnd});
    Box* keepOnTopColumn = Box::makeBox({.layoutType = LayoutType::kColumn});
    m_spacerAboveKeepOnTop = makeVerticalSpacer(0);
    m_spacerBelowKeepOnTop = makeVerticalSpacer(0);
    m_keepOnTopBox = CheckBox::take();
    m_keepOnTopBox->setTextId(kTextKeepOnTop, m_localizer);
    m_keepOnTopBox->setChecked(m_appWindow->keepOnTop());
    keepOnTopColumn->addChild(m_spacerAboveKeepOnTop);
    keepOnTopColumn->addChild(m_keepOnTopBox);
    keepOnTopColumn->addChild(m_spacerBelowKeepOnTop);
    m_leftColumn->addChild(keepOnTopColumn);
    m_leftColumn->addChild(buildDropBox());
    return m_leftColumn;
}

GroupBox* Dialog::buildDropBox()
{
    m_dropBox = GroupBox::take();
    m_dropBox->setWidthPercent(100);
    m_dropBox->setHeightPercent(100);
    m_dropBox->setTitle(text(kTextDropBox));
    m_dropBox->setFrameColour(kFrameColour);
    // The drop box alone takes drops, on its frame and title as well as inside.
    m_dropBox->setAcceptsFiles(true);
    m_dropBoxContent = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .hAlign = Align::kMiddle, .vAlign = Align::kMiddle, .marginLeftRight = 10});
    m_dropBoxTopGap = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100});
    m_dropBoxTopGap->addChild(Label::take());
    m_dropHint = makeDropBoxLabel(kTextDropHint);
    m_dropFormats = makeDropBoxLabel(kTextDropFormats);
    m_dropBoxContent->addChild(m_dropBoxTopGap);
    m_dropBoxContent->addChild(m_dropHint);
    m_dropBoxContent->addChild(Label::take());
    m_dropBoxContent->addChild(m_dropFormats);
    m_dropBoxContent->addChild(Label::take());
    m_dropBox->addChild(m_dropBoxContent);
    return m_dropBox;
}

Label* Dialog::makeDropBoxLabel(int32_t textId)
{
    Label* label = Label::take();
    label->setTextId(textId, m_localizer);
    label->setColours(kDropTextColour, std::nullopt, std::nullopt);
    return label;
}

Box* Dialog::buildRightColumn()
{
    m_rightColumn = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .vAlign = Align::kMiddle, .vSpacing = 4});

    // The row is as wide as the column so that the combo box, at 100
    // percent, takes what the label leaves.
    Box* modeRow = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .vAlign = Align::kMiddle});
    Label* convertTo = Label::take();
    convertTo->setTextId(kTextConvertTo, m_localizer);
    m_modeCombo = buildModeItems();
    modeRow->addChild(convertTo);
    modeRow->addChild(m_modeCombo);

    m_optionsPanel = buildOptionsPanel();
    m_optionsPanel->setBackgroundColour(kPanelBackground);
    m_optionsPanel->setBorder(Box::BorderStyle::kPlain, kFrameColour);

    Box* buttonRow = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .vAlign = Align::kMiddle});
    m_viewToggleButton = Button::take();
    m_viewToggleButton->setWidthPercent(100);
    m_viewToggleButton->setTextId(kTextAdvancedOptions, m_localizer);
    buttonRow->addChild(m_viewToggleButton);

    m_rightColumn->addChild(modeRow);
    m_rightColumn->addChild(m_optionsPanel);
    m_rightColumn->addChild(buttonRow);
    return m_rightColumn;
}

StatusBar* Dialog::buildStatusBar()
{
    // The status bar piles its children, so its three sections share one
    // row: the status texts take the room, the maker's name or the progress
    // bar sits at the end.
    m_statusBar = StatusBar::take();
    m_statusBar->setWidthPercent(100);
    Box* sections = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .heightPercent = 100, .vAlign = Align::kMiddle});
    // The size grip sits in the bar's bottom-right corner, above the sections.
    sections->setMarginRight(kSizeGripRoom);

    Box* statusSection = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .heightPercent = 100, .vAlign = Align::kMiddle, .marginLeftRight = 2});
    m_statusLabel = Label::take();
    m_statusLabel->setTextId(kTextReady, m_localizer);
    m_statusLabel->setFontStyle(kStatusFontPoints, Label::Weight::kRegular, Label::Underline::kNone);
    // A long file name is shown whole when the window is wide enough, else
    // with its middle left out; the label never widens the window.
    m_statusLabel->setShortensInMiddle(true);
    m_statusLabel2 = Label::take();
    m_statusLabel2->setFontStyle(kStatusFontPoints, Label::Weight::kRegular, Label::Underline::kNone);
    statusSection->addChild(m_statusLabel);
    statusSection->addChild(m_statusLabel2);

    m_makerSection = Box::makeBox({.layoutType = LayoutType::kRow, .heightPercent = 100, .vAlign = Align::kMiddle, .marginLeftRight = 3});
    m_makerLabel = Label::take();
    m_makerLabel->setText(kMakerName);
    m_makerLabel->setClickable(true);
    m_makerLabel->setColours(kMakerTextColour, std::nullopt, std::nullopt);
    m_makerLabel->setHoverColour(kMakerHoverColour);
    m_makerLabel->setFontStyle(kStatusFontPoints, Label::Weight::kRegular, Label::Underline::kNone);
    m_makerSection->addChild(m_makerLabel);

    m_progressRow = Box::makeBox({.layoutType = LayoutType::kRow, .heightPercent = 100, .vAlign = Align::kMiddle, .marginLeftRight = 2});
    m_progressBar = ProgressBar::take();
    m_progressRow->addChild(m_progressBar);
    m_progressRow->setFixedWidth(0);  // collapsed while no run is under way

    sections->addChild(statusSection);
    sections->addChild(m_makerSection);
    sections->addChild(m_progressRow);
    m_statusBar->addChild(sections);
    m_progressDisplay.attach(m_statusLabel, m_progressBar);
    m_progressReporter.attach(&m_progressDisplay);
    return m_statusBar;
}

void Dialog::listenToControls()
{
    attachListeners();
    m_makerLabel->addListener(events::kLabelClicked, this);
    m_menuBar->addListener(events::kMenuCommand, this);
    m_window->addListener(events::kWindowClosing, this);
    m_window->addListener(events::kWindowRightButtonDown, this);
    m_window->addListener(events::kWindowUserEvent, this);
    m_viewToggleButton->addListener(events::kButtonClicked, this);
    m_modeCombo->addListener(events::kComboSelectionChanged, this);
    m_keepOnTopBox->addListener(events::kCheckBoxClicked, this);
    m_dropBox->addListener(events::kBoxFilesDropped, this);
}

void Dialog::selectStoredMode()
{
    // The store keeps the item's text in the language of that day; a text
    // of another language matches nothing and the first item is taken.
    const std::u16string stored = m_store->getString(keyPath(stored::kViewKey), stored::kValueConvertTo, u"");
    int32_t chosen = 0;
    for (int32_t i = 0; i < m_modeCombo->itemCount(); ++i) {
        if (s::str::strbuffer::StrBuffer::equalsIgnoreCase(m_modeCombo->itemText(i), stored)) {
            chosen = i;
            break;
        }
    }
    m_modeCombo->select(chosen, ComboBox::Notify::kListeners);
}

ComboBox* Dialog::buildModeItems()
{
    ComboBox* combo = ComboBox::take();
    combo->setWidthPercent(100);
    return combo;
}

Box* Dialog::buildOptionsPanel()
{
    return Box::makeBox({.layoutType = LayoutType::kPile, .widthPercent = 100});
}

}  // namespace s::gui::dialogs::dragndrop
