/*
 * AppWindow keeps each window setting in the context's store below windowName\View. Getters fall
 * back to the defaults when there is no context, no store or no stored value, and setters then
 * store nothing. bindOptions builds a window's creation options from these settings: a size that
 * cannot be used is replaced by the default, and a position off every screen is centred on the
 * work area. bindWindow applies the settings to the created window, and savePlacement writes its
 * rectangle back. The middle-click action is always held as one of the three constant pointers, so
 * callers can compare it by address.
 */
#include "app/win/AppWindow.h"

#include "app/AppSettings.h"
#include "app/win/AppBase.h"
#include "app/win/Placement.h"
#include "gui/IWindowHost.h"
#include "gui/drawer/SkinFamilies.h"
#include "gui/drawer/Skinner.h"
#include "gui/win/Window.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "thread/Pooled.h"

namespace s::app::win {

using s::gui::win::Window;
using s::platform::ScreenRect;

namespace {

// Only ASCII A to Z is folded and other characters must match exactly; for example "CLOSE" equals
// "close", while sizes that differ fail at once.
bool textEqualsIgnoreCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

// This compares addresses, not text, so the word must be one of the three constants as
// middleClickAction() returns it; any other pointer, even one with equal text, gives kDoNothing.
Window::MiddleClickAction toWindowAction(const char16_t* word)
{
    if (word == AppWindow::kClose)
        return Window::MiddleClickAction::kClose;
    if (word == AppWindow::kIconize)
        return Window::MiddleClickAction::kIconize;
    return Window::MiddleClickAction::kDoNothing;
}

}  // namespace

// reset() sets the defaults, so a new object and one reused from the pool start out the same.
AppWindow::AppWindow() { reset(); }

AppWindow::~AppWindow() = default;

void AppWindow::reset()
{
    m_context = nullptr;
    m_windowName.clear();
    m_defaultWidth = m_defaultHeight = 0;
    m_middleClickDefault = m_middleClickAction = kClose;
    m_easyDragDefault = m_keepOnTopDefault = true;
    m_maximizedDefault = false;
    m_titleWithVersion = true;
    // A pooled object that is reused must not keep the skinner of its last use, so the skinner
    // goes back to the pool before the pointer is cleared.
    s::thread::releaseToPool(m_skinHost);
    m_skinHost = nullptr;
    m_defaultSkin.clear();
}

void AppWindow::initialise(AppBase* context, std::u16string_view windowName, int32_t defaultWidth,
                           int32_t defaultHeight, std::u16string_view middleClickDefault)
{
    m_context = context;
    m_windowName.assign(windowName.data(), windowName.size());
    m_defaultWidth = defaultWidth;
    m_defaultHeight = defaultHeight;
    // The default is parsed so it is always one of the three constants; for example "iconize"
    // becomes kIconize and "x" becomes kDoNothing.
    m_middleClickDefault = parseMiddleClickAction(middleClickDefault);
    m_titleWithVersion = true;
    s::map::IMappedData* settings = store();
    s::lang::Localizer* texts = localizer();
    // The identification is written only when there is both a store and a localizer, under the key
    // windowName plus a backslash.
    if (settings && texts)
        s::app::AppSettings::writeIdentification(*settings, *texts, m_windowName + u"\\");
    // This caches the current action, and setMiddleClickAction later compares against the cache to
    // skip writing an unchanged word.
    m_middleClickAction = middleClickAction();
}

s::map::IMappedData* AppWindow::store() const { return m_context ? m_context->settingsStore() : nullptr; }

s::lang::Localizer* AppWindow::localizer() const { return m_context ? m_context->localizer() : nullptr; }

s::gui::IProductInfo* AppWindow::product() const { return m_context; }

bool AppWindow::saveSettings()
{
    s::map::IMappedData* settings = store();
    // Without a store this returns false, the same result as a failed save.
    return settings && settings->save();
}

void AppWindow::setSavedLanguage(std::u16string_view name)
{
    if (s::map::IMappedData* settings = store())
        s::app::AppSettings::setSavedLanguage(*settings, name);
}

AppWindow* AppWindow::takeAboutWindow(AppBase* context)
{
    AppWindow* about = take();
    about->initialise(context, kAboutWindowName, kAboutWidth, kAboutHeight, kClose);
    // This must come after initialise(), which turns the version back on.
    about->setTitleWithVersion(false);
    s::gui::drawer::Skinner* skinner = s::gui::drawer::Skinner::take();
    skinner->setFamilyName(s::gui::drawer::SkinFamilies::kThinWindow);
    skinner->fillFamily();
    // The family is named and filled before the skinner is handed over, because setSkinHost looks
    // up and selects the stored skin straight away.
    about->setSkinHost(skinner, kAboutSkin);
    return about;
}

// Without a context the class's text base is used, so title() still reads the product texts from
// the same offsets.
int32_t AppWindow::textBase() const { return m_context ? m_context->textBase() : AppBase::kTextBase; }

std::u16string AppWindow::keyPath(std::u16string_view sub) const
{
    std::u16string path = m_windowName;
    path += u'\\';
    path.append(sub.data(), sub.size());
    return path;
}

std::u16string AppWindow::title() const
{
    s::lang::Localizer* texts = localizer();
    if (!texts)
        return {};
    // The title is the product text at textBase(), followed by " v" and the text 10 further on
    // when the version is wanted; for example "Name" and "1.2" give "Name v1.2".
    std::u16string text = texts->text(textBase());
    if (m_titleWithVersion) {
        text += u" v";
        text += texts->text(textBase() + AppBase::kVersionOffset);
    }
    return text;
}

// --- Binding -------------------------------------------------------------------------------

void AppWindow::bindOptions(s::gui::WindowOptions& options)
{
    options.title = title();
    if (m_context) {
        options.smallIcon = m_context->icon(16);
        options.largeIcon = m_context->icon(32);
    }
    // A stored size that no screen could show (or a tiny one) would open a
    // window the user cannot use; the default size is taken instead.
    options.width = usableWidth();
    options.height = usableHeight();
    options.centre = true;
    // The stored position is used only when both X and Y exist; otherwise the window is centred.
    // The stored corner is tested together with the usable size, not the stored size.
    if (hasPosition()) {
        const ScreenRect stored{x(), y(), options.width, options.height};
        const s::platform::ScreenGeometry screens = s::platform::screenGeometry();
        const ScreenRect placed = Placement::isOnScreen(stored, screens.virtualScreen)
                                      ? stored
                                      : Placement::centredOnWorkArea(stored, screens.workArea);
        options.x = placed.left;
        options.y = placed.top;
        options.centre = false;
    }
    options.maximized = maximized();
    options.topmost = keepOnTop();
}

void AppWindow::bindWindow(Window& window)
{
    window.bindAppWindow(this);
    window.setTitle(title());
    if (m_skinHost)
        window.setSkinner(m_skinHost);
    window.setEasyDrag(easyDrag());
    window.setTopmost(keepOnTop());
    // middleClickAction() returns one of the constant pointers, which is what toWindowAction's
    // address comparison needs.
    window.setMiddleClickAction(toWindowAction(middleClickAction()));
}

bool AppWindow::keepOnTop() const { return readFlag(kValueKeepOnTop, m_keepOnTopDefault); }

// --- Placement -----------------------------------------------------------------------------

ScreenRect AppWindow::boundsOf(const Window& window)
{
    return ScreenRect{window.x(), window.y(), window.width(), window.height()};
}

bool AppWindow::isOnScreen(const Window& window) const
{
    return Placement::isOnScreen(boundsOf(window), s::platform::screenGeometry().virtualScreen);
}

void AppWindow::centreOnWorkArea(Window& window) const
{
    const ScreenRect bounds = boundsOf(window);
    const ScreenRect centred = Placement::centredOnWorkArea(bounds, s::platform::screenGeometry().workArea);
    // setPosition is called only when centring actually moves the window.
    if (centred.left != bounds.left || centred.top != bounds.top)
        window.setPosition(centred.left, centred.top);
}

void AppWindow::keepInsideVirtualScreen(Window& window)
{
    // A maximized window's rectangle belongs to the system and is left as it is.
    if (window.sizeState() == Window::SizeState::kMaximized)
        return;
    const ScreenRect bounds = boundsOf(window);
    const ScreenRect inside = Placement::insideVirtualScreen(bounds, s::platform::screenGeometry().virtualScreen);
    if (inside.left != bounds.left || inside.top != bounds.top)
        window.setPosition(inside.left, inside.top);
}

void AppWindow::savePlacement(Window& window)
{
    // A hidden window's rectangle is not saved, so the last visible placement is kept.
    if (!window.isVisible())
        return;
    const Window::SizeState state = window.sizeState();
    // For a maximized window only the flag is stored, and the last normal bounds stay, so a
    // restore at the next start has a real size.
    if (state == Window::SizeState::kMaximized) {
        if (!maximized())
            setMaximized(true);
        return;
    }
    // A minimized window's rectangle is the system's parking place, not the user's.
    if (state == Window::SizeState::kMinimized)
        return;
    if (maximized())
        setMaximized(false);
    const ScreenRect bounds = boundsOf(window);
    // Each value is written only when it is missing or different, so an unchanged placement causes
    // no store writes.
    if (!hasX() || x() != bounds.left)
        setX(bounds.left);
    if (!hasY() || y() != bounds.top)
        setY(bounds.top);
    if (!hasWidth() || width() != bounds.width)
        setWidth(bounds.width);
    if (!hasHeight() || height() != bounds.height)
        setHeight(bounds.height);
}

// --- Skin --------------------------------------------------------------------------------

void AppWindow::setSkinHost(s::gui::drawer::Skinner* skinHost, std::u16string_view defaultSkin)
{
    // Passing the current skinner again must not release it, because it would then be released
    // while still in use.
    if (skinHost != m_skinHost)
        s::thread::releaseToPool(m_skinHost);
    m_skinHost = skinHost;
    m_defaultSkin.assign(defaultSkin.data(), defaultSkin.size());
    if (m_skinHost)
        m_skinHost->selectSkin(skin());
}

std::u16string AppWindow::skin() const
{
    s::map::IMappedData* settings = store();
    if (!settings)
        return m_defaultSkin;
    // With a skin host the key is windowName\Skin; without one it is the application-wide "Skin"
    // at the store's root. The value name is empty in both cases.
    const std::u16string key = hasSkinHost() ? keyPath(kSkinKey) : std::u16string(kSkinKey);
    const char16_t* stored = settings->getString(key, u"", m_defaultSkin.c_str());
    std::u16string name = stored ? std::u16string(stored) : m_defaultSkin;
    int32_t index = -1;
    // A stored name the skinner does not know falls back to the default skin; the index found is
    // not used.
    if (m_skinHost && !m_skinHost->findSkin(name, index))
        return m_defaultSkin;
    return name;
}

void AppWindow::setSkin(std::u16string_view name)
{
    if (s::map::IMappedData* settings = store())
        settings->setString(hasSkinHost() ? keyPath(kSkinKey) : std::u16string(kSkinKey), u"", name);
}

// --- Sizes ---------------------------------------------------------------------------------

void AppWindow::setBounds(int32_t x, int32_t y, int32_t width, int32_t height)
{
    setX(x);
    setY(y);
    setWidth(width);
    setHeight(height);
}

void AppWindow::setSize(int32_t width, int32_t height)
{
    setWidth(width);
    setHeight(height);
}

void AppWindow::forgetBounds()
{
    s::map::IMappedData* settings = store();
    if (!settings)
        return;
    const std::u16string key = viewKey();
    // Only the four bounds values are deleted, so the next bindOptions uses the default size and
    // centres the window, while Maximized and the other flags stay.
    for (const char16_t* name : {kValueX, kValueY, kValueWidth, kValueHeight})
        settings->deleteValue(key, name);
}

bool AppWindow::widthUsable() const
{
    const int32_t value = width();
    // A usable width lies between 10 and the virtual screen's width; for example, with a
    // 3840-pixel virtual screen a stored 5000 or 5 gives the default width.
    return value >= kMinUsableSize && value <= s::platform::screenGeometry().virtualScreen.width;
}

bool AppWindow::heightUsable() const
{
    const int32_t value = height();
    return value >= kMinUsableSize && value <= s::platform::screenGeometry().virtualScreen.height;
}

int32_t AppWindow::usableWidth() const { return widthUsable() ? width() : m_defaultWidth; }

int32_t AppWindow::usableHeight() const { return heightUsable() ? height() : m_defaultHeight; }

// --- Middle click --------------------------------------------------------------------------

const char16_t* AppWindow::parseMiddleClickAction(std::u16string_view stored)
{
    // Matching ignores ASCII case, so "ICONIZE" gives kIconize, while "" or "Minimize" gives
    // kDoNothing.
    if (textEqualsIgnoreCase(stored, kIconize))
        return kIconize;
    if (textEqualsIgnoreCase(stored, kClose))
        return kClose;
    return kDoNothing;
}

const char16_t* AppWindow::storedMiddleClickAction() const
{
    s::map::IMappedData* settings = store();
    if (!settings)
        return m_middleClickDefault;
    const char16_t* stored = settings->getString(viewKey(), kValueOnMClick, m_middleClickDefault);
    // The stored text is parsed again so the result is the constant pointer; a null from the store
    // gives the default.
    return stored ? parseMiddleClickAction(stored) : m_middleClickDefault;
}

// This reads the store on every call rather than the cached m_middleClickAction.
const char16_t* AppWindow::middleClickAction() const { return storedMiddleClickAction(); }

bool AppWindow::middleClickCloses() const { return middleClickAction() == kClose; }

bool AppWindow::middleClickIconizes() const { return middleClickAction() == kIconize; }

void AppWindow::setMiddleClickAction(std::u16string_view word)
{
    const char16_t* action = parseMiddleClickAction(word);
    // The word is compared with the cached action from initialise() or the last call here, not
    // with the store.
    if (action == m_middleClickAction)
        return;
    m_middleClickAction = action;
    if (s::map::IMappedData* settings = store())
        settings->setString(viewKey(), kValueOnMClick, action);
}

// --- Store access --------------------------------------------------------------------------

bool AppWindow::hasValue(const char16_t* name) const
{
    s::map::IMappedData* settings = store();
    // Every value lives under windowName\View; without a store nothing exists.
    return settings && settings->valueExists(viewKey(), name);
}

int32_t AppWindow::readInt(const char16_t* name, int32_t fallback) const
{
    s::map::IMappedData* settings = store();
    return settings ? settings->getInt32(viewKey(), name, fallback) : fallback;
}

void AppWindow::writeInt(const char16_t* name, int32_t value)
{
    if (s::map::IMappedData* settings = store())
        settings->setInt32(viewKey(), name, value);
}

bool AppWindow::readFlag(const char16_t* name, bool fallback) const
{
    s::map::IMappedData* settings = store();
    return settings ? settings->getBool(viewKey(), name, fallback) : fallback;
}

void AppWindow::writeFlag(const char16_t* name, bool flag)
{
    if (s::map::IMappedData* settings = store())
        settings->setBool(viewKey(), name, flag);
}

}  // namespace s::app::win
