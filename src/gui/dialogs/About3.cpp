/*
 * Runs the About window as a modal dialog on a user-interface thread of its own. show() fills the
 * window options from the settings object, forces a thin fixed frame, disables the main window and
 * starts the host, whose thread calls build() to pick the skin's colours and assemble the close
 * strip, banner, facts and button row. onEvent enables the main window again when the About window
 * closes and opens the link's page when it is clicked. releaseWindow() closes any open window,
 * waits for its thread and returns the window to its pool; it runs before every new show, on reset
 * and on destruction. m_mainWindow is read on both threads and is therefore atomic.
 */
#include "gui/dialogs/About3.h"

#include <algorithm>

#include "gui/IProductInfo.h"
#include "gui/IWindowHost.h"
#include "gui/IWindowSettings.h"
#include "gui/LayoutTypes.h"
#include "gui/drawer/Colour.h"
#include "gui/drawer/ISkin.h"
#include "gui/drawer/IText.h"
#include "gui/drawer/Skinner.h"
#include "gui/drawer/counter/win/Basic.h"
#include "gui/drawer/window/win/Thin.h"
#include "gui/events/EventTypes.h"
#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "gui/win/FontSetting.h"
#include "gui/win/Picture.h"
#include "gui/win/Spacer.h"
#include "gui/win/Window.h"
#include "image/win/BufferedImage.h"
#include "lang/Localizer.h"
#include "thread/Pooled.h"

namespace s::gui::dialogs {

using s::gui::win::Box;
using s::gui::win::Button;
using s::gui::win::Label;
using s::gui::win::Window;

namespace {

constexpr int32_t kBannerShownWidth = 350;  // half the picture's 700 x 230
constexpr int32_t kBannerShownHeight = 115;
constexpr int32_t kIconSize = 64;
constexpr int32_t kCloseWidth = 100;
constexpr int32_t kCloseHeight = 20;
constexpr int32_t kSmallCloseWidth = 50;
constexpr int32_t kSmallCloseHeight = 14;
constexpr int32_t kNamePoints = 11;
constexpr int32_t kHeadingPoints = 10;
// Used when the skin gives no colours (it always does in the program).
constexpr s::gui::drawer::Colour kPlainBackground = s::gui::drawer::colour::grey(116);
constexpr s::gui::drawer::Colour kPlainText = s::gui::drawer::colour::kWhite;
constexpr s::gui::drawer::Colour kPlainLink = s::gui::drawer::colour::rgb(195, 234, 0);

}  // namespace

// Waits for the About window's thread to end before the object goes, so build() and onEvent never
// run on a destroyed object.
About3::~About3() { releaseWindow(); }

void About3::reset()
{
    // Released first, while m_mainWindow is still set, so an open window closes through the usual
    // path before the pointers are cleared.
    releaseWindow();
    m_mainWindow = nullptr;
    m_appWindow = nullptr;
    m_localizer = nullptr;
}

void About3::setUp(Window* mainWindow, s::gui::IWindowSettings* appWindow)
{
    m_mainWindow = mainWindow;
    m_appWindow = appWindow;
    // Without a settings object there is no localizer, and text() then gives empty strings.
    m_localizer = appWindow ? appWindow->localizer() : nullptr;
}

// After the window closes by itself, m_window and m_host stay set until the next releaseWindow(),
// so isClosed() is what tells them apart.
bool About3::isOpen() const { return m_window && m_host && !m_window->isClosed(); }

void About3::releaseWindow()
{
    // Released with the window open (the main window is going away): it
    // closes without reaching for the main window, whose thread is busy
    // releasing it.
    if (isOpen()) {
        // With the pointer cleared, the closing event that close() raises finds no main window in
        // onEvent and leaves it alone.
        m_mainWindow = nullptr;
        m_window->close();
    }
    // The window's thread ends with its window; the window object is ours.
    if (m_host)
        m_host->waitClosed();
    // Reset only after waitClosed(), so the thread has ended before the window object goes back to
    // its pool.
    m_host.reset();
    s::thread::releaseToPool(m_window);
    m_window = nullptr;
    // These pointed into the released window's tree.
    m_closeButton = m_smallCloseButton = nullptr;
    m_link = nullptr;
}

bool About3::show(std::unique_ptr<s::gui::IWindowHost> host)
{
    // The host passed in is then dropped unused.
    if (!m_appWindow || !host)
        return false;
    if (isOpen()) {
        // runOnWindowThread waits, so the window is in front when show() returns.
        m_host->runOnWindowThread([this] { m_window->activate(); });
        return true;
    }
    // Clears a window that closed since the last show and joins its ended thread.
    releaseWindow();
    s::gui::WindowOptions options;
    m_appWindow->bindOptions(options);
    // Whatever bindOptions stored for frame and maximized state is overridden, so the About window
    // always has a thin fixed frame.
    options.sizingBorder = false;
    options.maximizeButton = false;
    options.minimizeButton = false;
    options.thinFrame = true;
    options.maximized = false;
    m_window = Window::take();
    m_host = std::move(host);
    // Modal: the main window waits for this one. Disabled first, here on its
    // own thread: the new window may close (and enable it) at any moment
    // once it exists. Owned by it, so it stays above it.
    s::gui::win::Window* mainWindow = m_mainWindow.load();
    options.owner = mainWindow;
    if (mainWindow)
        mainWindow->setEnabled(false);
    // build() runs on the new thread; on failure the main window is enabled again and the
    // half-made window released.
    if (!m_host->start(*m_window, options, [this] { build(); })) {
        if (mainWindow)
            mainWindow->setEnabled(true);
        releaseWindow();
        return false;
    }
    return true;
}

void About3::onEvent(s::base::IObject* source, int32_t type)
{
    // The closing event arrives on the About window's thread, hence the atomic load.
    if (source == m_window && type == s::gui::events::kWindowClosing) {
        if (s::gui::win::Window* mainWindow = m_mainWindow.load())
            mainWindow->setEnabled(true);
    } else if (source == m_link && m_link && m_appWindow && m_appWindow->product()) {
        // The link's own text serves as the page address; whether it opened is not checked.
        m_appWindow->product()->openWebPage(m_link->text().c_str());
    }
}

// --- Building, on the About window's thread ---

void About3::build()
{
    // Bound first, so the window has its behaviour settings before any content is added.
    m_appWindow->bindWindow(*m_window);
    m_window->setTitle(text(kTextTitle));

    // Plain colours first; each is replaced only when the skin's drawer for it is of the expected
    // kind.
    m_background = kPlainBackground;
    m_textColour = kPlainText;
    m_linkColour = kPlainLink;
    s::gui::drawer::Skinner* skinner = m_window->skinner();
    if (s::gui::drawer::ISkin* skin = skinner ? skinner->currentSkin() : nullptr) {
        // Only a Thin window drawer gives the fill colour; any other keeps the plain grey.
        if (const auto* frame = dynamic_cast<const s::gui::drawer::window::win::Thin*>(skin->window()))
            m_background = frame->fillColour();
        if (s::gui::drawer::IText* texts = skin->text())
            m_textColour = texts->fontSetting(0).textColour();
        if (const auto* counter = dynamic_cast<const s::gui::drawer::counter::win::Basic*>(skin->counter()))
            m_linkColour = counter->firstColour();
    }

    Box* content = Box::makeBox({.layoutType = LayoutType::kColumn, .widthPercent = 100, .heightPercent = 100, .vSpacing = 6, .marginLeftRight = 10, .marginTopBottom = 6});
    content->setBackgroundColour(m_background);
    content->addChild(buildCloseStrip());
    content->addChild(buildBanner());
    content->addChild(buildFacts());
    content->addChild(buildButtonRow());
    m_window->addChild(content);

    // Both buttons are handed to the window as close buttons, so no click handler is needed here.
    m_window->addCloseButton(m_closeButton);
    m_window->addCloseButton(m_smallCloseButton);
    m_window->addListener(s::gui::events::kWindowClosing, this);
    // m_link was set by buildFacts() above.
    m_link->addListener(s::gui::events::kLabelClicked, this);

    // Sized before placing, so keepInsideVirtualScreen works with the real size.
    sizeToContents();
    m_appWindow->keepInsideVirtualScreen(*m_window);
    m_window->setVisible(true, Window::Activation::kActivate);
    // Measured again once shown; setSize is called only if the minimum now differs.
    sizeToContents();
}

Box* About3::buildCloseStrip()
{
    // hAlign kEnd puts the small close button against the right edge.
    Box* strip = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .hAlign = Align::kEnd, .vAlign = Align::kMiddle});
    m_smallCloseButton = Button::take();
    // The caption is a fixed string, not a localized text.
    m_smallCloseButton->setText(kSmallCloseCaption);
    m_smallCloseButton->setFixedWidth(kSmallCloseWidth);
    m_smallCloseButton->setFixedHeight(kSmallCloseHeight);
    strip->addChild(m_smallCloseButton);
    return strip;
}

Box* About3::buildBanner()
{
    Box* row = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .hAlign = Align::kMiddle});
    auto* banner = s::gui::win::Picture::take();
    s::gui::IProductInfo* product = m_appWindow->product();
    // With no product or no picture the banner gets null; the image is drawn at the shown size.
    banner->setImage(product ? product->picture() : nullptr, kBannerShownWidth, kBannerShownHeight);
    row->addChild(banner);
    return row;
}

Box* About3::buildFacts()
{
    // Icon on the left, texts to its right, 12 pixels apart.
    Box* row = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .hSpacing = 12});
    auto* icon = s::gui::win::Picture::take();
    s::gui::IProductInfo* product = m_appWindow->product();
    icon->setIcon(product ? product->icon(kIconSize) : nullptr, kIconSize);
    row->addChild(icon);

    Box* texts = Box::makeBox({.layoutType = LayoutType::kColumn, .vSpacing = 2});
    // The product's text at offset 0 is shown as its name.
    Label* name = makeLabel(productText(0));
    name->setFontStyle(kNamePoints, Label::Weight::kBold, Label::Underline::kNone);
    Label* heading = makeLabel(text(kTextTitle));
    heading->setFontStyle(kHeadingPoints, Label::Weight::kBold, Label::Underline::kNone);
    texts->addChild(name);
    texts->addChild(heading);

    // Labels in one column, values in the next, so the values line up.
    Box* table = Box::makeBox({.layoutType = LayoutType::kRow, .hSpacing = 8});
    Box* labels = Box::makeBox({.layoutType = LayoutType::kColumn, .vSpacing = 1});
    Box* values = Box::makeBox({.layoutType = LayoutType::kColumn, .vSpacing = 1});
    labels->addChild(makeLabel(text(kTextVersionLabel)));
    values->addChild(makeLabel(productText(kTextVersionOffset)));
    labels->addChild(makeLabel(text(kTextUpdatedLabel)));
    values->addChild(makeLabel(productText(kTextDateOffset)));
    labels->addChild(makeLabel(text(kTextAddressLabel)));
    // Kept in m_link so onEvent can recognise clicks on it.
    m_link = makeLabel(text(kTextMakerPage));
    m_link->setFontStyle(0, Label::Weight::kRegular, Label::Underline::kUnderlined);
    m_link->setClickable(true);
    // Link colour on the same background as the other labels.
    m_link->setColours(m_linkColour, m_background, std::nullopt);
    values->addChild(m_link);
    table->addChild(labels);
    table->addChild(values);
    texts->addChild(table);
    row->addChild(texts);
    return row;
}

Box* About3::buildButtonRow()
{
    Box* row = Box::makeBox({.layoutType = LayoutType::kRow, .widthPercent = 100, .hAlign = Align::kEnd, .vAlign = Align::kMiddle});
    m_closeButton = Button::take();
    m_closeButton->setTextId(kTextClose, m_localizer);
    m_closeButton->setFixedWidth(kCloseWidth);
    m_closeButton->setFixedHeight(kCloseHeight);
    row->addChild(m_closeButton);
    return row;
}

Label* About3::makeLabel(std::u16string_view value)
{
    Label* label = Label::take();
    label->setText(value);
    label->setColours(m_textColour, m_background, std::nullopt);
    return label;
}

// The size its contents need, whatever size is stored; the place stays.
void About3::sizeToContents()
{
    // The measure alone gives the minimum; a new size lays the window out
    // (its size message does), the same size needs no pass.
    m_window->measureLayout();
    // The minimum the measure just computed.
    const int32_t width = m_window->minWidth();
    const int32_t height = m_window->minHeight();
    if (width != m_window->width() || height != m_window->height())
        m_window->setSize(width, height);
}

std::u16string About3::text(int32_t textId) const
{
    // Empty when there is no localizer.
    return m_localizer ? std::u16string(m_localizer->text(textId)) : std::u16string();
}

std::u16string About3::productText(int32_t offset) const
{
    s::gui::IProductInfo* product = m_appWindow ? m_appWindow->product() : nullptr;
    // Without a product, the text falls back to the language pack: offset 10 (kTextVersionOffset)
    // gives id 500000 + 10 = 500010.
    return product ? product->productText(offset) : text(s::gui::IProductInfo::kTextBase + offset);
}

}  // namespace s::gui::dialogs
