/*
 * Drives the main dialog end to end against fake native views and an in-memory settings store,
 * with the test acting as the window's thread. The MainDialog fixture loads one localizer for the
 * whole suite and swaps in a page opener that only records addresses. For each test it makes a
 * fresh store and a FakeAppWindow over it. open() takes a dialog, sets it up with that window,
 * captures its message boxes and builds it on a FakeWindowHost, and closeAndRelease() closes the
 * native window before releasing the dialog. User actions set a fake view's state and then call
 * the control's onNativeChange, and runs advance by pumping the fake window's events until the
 * dialog is idle. Helpers write pictures with the codecs and snapshot folders, so a dialog run can
 * be compared byte for byte with a batch ConversionTask.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeNativeViews.h"
#include "TestFolder.h"
#include "archive/CallBack.h"
#include "dialogs/pellory/ConversionTask.h"
#include "dialogs/pellory/Dialog.h"
#include "dialogs/pellory/IStatusSink.h"
#include "dialogs/pellory/OutputNaming.h"
#include "file/win/PathWin.h"
#include "gui/IWindowSettings.h"
#include "gui/LayoutTypes.h"
#include "gui/events/EventTypes.h"
#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "gui/win/GroupBox.h"
#include "gui/win/Window.h"
#include "image/Failure.h"
#include "image/bmp/win/Bitmap.h"
#include "image/jpg/win/Jpeg.h"
#include "image/png/win/Png.h"
#include "image/win/BufferedImage.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "platform/WebPage.h"
#include "thread/Pooled.h"
#include "xml/MappedData.h"

using fake_views::FakeNativeWindow;
using fake_views::FakeWindowHost;
using fake_views::viewOf;
using s::file::win::PathWin;
using s::image::gui::dialogs::pellory::ConversionTask;
using s::image::gui::dialogs::pellory::Dialog;
using s::image::gui::dialogs::pellory::RunStatus;
using s::image::gui::dialogs::pellory::Operation;
using s::image::gui::dialogs::pellory::StrengthControls;
using s::thread::Pooled;
namespace events = s::gui::events;

namespace {

// Settings sections where the dialog keeps its view state and each operation's strength; tests
// seed and read the store under these to see what the dialog persists.
constexpr char16_t kView[] = u"MainWindow\\View";
constexpr char16_t kSharpenKey[] = u"MainWindow\\ConvertTo\\Sharpen";
constexpr char16_t kBlurKey[] = u"MainWindow\\ConvertTo\\Blur";

// The window settings object over an in-memory store: what binding and
// placement would do is only counted.
class FakeAppWindow : public s::gui::IWindowSettings {
public:
    // Keeps both pointers without owning them: the fixture owns the store through its Pooled
    // handle, and the localizer lives for the whole suite.
    FakeAppWindow(s::map::IMappedData* store, s::lang::Localizer* localizer) : m_store(store), m_localizer(localizer) {}

    const char16_t* className() const override { return u"FakeAppWindow"; }
    s::base::IObject* newInstance() const override { return nullptr; }
    const std::u16string& windowName() const override { return m_name; }
    s::map::IMappedData* store() const override { return m_store; }
    s::lang::Localizer* localizer() const override { return m_localizer; }
    std::u16string title() const override { return u"Pellory v1.0"; }
    // Width and height come from the View section and default to 250, which is why a first start
    // measures 250 by 250; topmost follows keepOnTop, so a stored false reaches the window
    // options.
    void bindOptions(s::gui::WindowOptions& options) override
    {
        options.title = title();
        options.width = m_store->getInt32(kView, u"Width", 250);
        options.height = m_store->getInt32(kView, u"Height", 250);
        options.centre = true;
        options.topmost = keepOnTop();
    }
    // Counted so a test can check that one open binds the window exactly once.
    void bindWindow(s::gui::win::Window& window) override
    {
        window.bindAppWindow(this);
        ++binds;
    }
    // An absent KeepOnTop reads as true, so a first start shows the box checked; a test must store
    // false before open() to see it unchecked.
    bool keepOnTop() const override { return m_store->getBool(kView, u"KeepOnTop", true); }
    // Writes through to the store and counts, so a test can tell a checkbox change apart from the
    // value read at start.
    void setKeepOnTop(bool onTop) override
    {
        m_store->setBool(kView, u"KeepOnTop", onTop);
        ++topmostChanges;
    }
    // Counted, not performed: a view switch and a close are each expected to add one.
    void savePlacement(s::gui::win::Window&) override { ++placementsSaved; }
    void keepInsideVirtualScreen(s::gui::win::Window&) override { ++keptInside; }

    // Public so tests read them directly; each starts at zero because SetUp builds a new
    // FakeAppWindow for every test.
    int binds = 0, topmostChanges = 0, placementsSaved = 0, keptInside = 0;

private:
    std::u16string m_name = u"MainWindow";
    s::map::IMappedData* m_store;
    s::lang::Localizer* m_localizer;
};

// One message the dialog showed; open() copies title and text out of the string_views, which live
// only for the shower call.
struct Shown {
    std::u16string title;
    std::u16string text;
};

// A function-local static so recordPage, a plain function pointer with no captures, can reach the
// list; it outlives each test, so SetUp clears it.
std::vector<std::u16string>& openedPages()
{
    static std::vector<std::u16string> pages;
    return pages;
}

// Takes the platform opener's place and reports success without opening anything.
bool recordPage(const char16_t* address)
{
    openedPages().push_back(address);
    return true;
}

class MainDialog : public ::testing::Test {
protected:
    // Loaded once for the suite; English is selected so the expected texts match, and the language
    // test restores English itself before it ends.
    static void SetUpTestSuite()
    {
        s_localizer = s::lang::Localizer::loadLocalizer();
        s_localizer->selectLanguage(u"English");
    }
    static void TearDownTestSuite()
    {
        s_localizer->release();
        s_localizer = nullptr;
    }

    // The opener is swapped before anything can open a page, and the previous one is kept for
    // TearDown; a new in-memory store per test keeps saved settings from leaking between tests.
    void SetUp() override
    {
        m_previousOpener = s::platform::setWebPageOpener(&recordPage);
        openedPages().clear();
        m_store.hold(s::xml::MappedData::inMemory());
        m_appWindow = std::make_unique<FakeAppWindow>(m_store.get(), s_localizer);
    }
    // The dialog is closed and released before the opener is restored, so nothing it does on close
    // can reach the real opener.
    void TearDown() override
    {
        closeAndRelease();
        s::platform::setWebPageOpener(m_previousOpener);
    }

    // Builds and "runs" the window; the test then acts as its thread.
    void open()
    {
        // Releasing any earlier dialog first lets one test call open() again over the same store
        // to see what a restart reads; resetting the host clears its counters and start options.
        closeAndRelease();
        m_host = FakeWindowHost();
        m_dialog = Dialog::take();
        m_dialog->setUp(m_appWindow.get());
        // Messages are captured instead of shown, so a test can check their count, title and text.
        m_dialog->setMessageShower([this](std::u16string_view title, std::u16string_view text) {
            m_messages.push_back({std::u16string(title), std::u16string(text)});
        });
        // Returns once the window is built; the test then pumps the fake window's events itself.
        m_dialog->buildAndRun(m_host);
    }
    // The start-up thread's end: the window closes, then the dialog goes.
    void closeAndRelease()
    {
        // A test that released the dialog on its own has already set this to null.
        if (!m_dialog)
            return;
        // Closing through the user's path lets the dialog store its size and save its placement
        // before release; with a failed start there is no window to close.
        if (m_host.nativeWindow)
            m_host.nativeWindow->userCloses();
        m_dialog->release();
        m_dialog = nullptr;
        // Cleared so native() can't reach the window of a released dialog.
        m_host.nativeWindow = nullptr;
    }

    // Valid only between open() and the next closeAndRelease().
    FakeNativeWindow& native() { return *m_host.nativeWindow; }
    s::gui::win::Window& window() { return *m_dialog->testAccess().window(); }
    s::map::IMappedData& store() { return *m_store; }

    // What the user does, through the calls the native adapter makes.
    void typeInto(s::gui::win::NumberField* field, const std::u16string& text)
    {
        // The control reads its fake view in onNativeChange, so the view's text has to be set
        // first, as the native adapter would leave it.
        viewOf(field)->shownText = text;
        field->onNativeChange();
    }
    void moveSlider(s::gui::win::Slider* slider, int32_t value)
    {
        // As with typeInto: set the view's value, then let the slider read it.
        viewOf(slider)->value_ = value;
        slider->onNativeChange();
    }
    void chooseItem(int32_t index)
    {
        // Sets the fake combo's selection and notifies the combo, as a user's choice would.
        viewOf(m_dialog->testAccess().modeCombo())->selected = index;
        m_dialog->testAccess().modeCombo()->onNativeChange();
    }
    // The toggle button treats onNativeChange as its click.
    void clickViewToggle() { m_dialog->testAccess().viewToggleButton()->onNativeChange(); }
    void drop(const std::vector<std::u16string>& paths)
    {
        // Dropped paths go to the drop box's content box, which receives onFilesDropped.
        m_dialog->testAccess().dropBox()->contentBox()->onFilesDropped(paths);
    }
    bool runToEnd()
    {
        // Pumps the fake window's events until the dialog is idle; tests assert the result, so a
        // run that never ends fails the test.
        return native().pumpUntil([this] { return !m_dialog->isBusy(); });
    }
    // The label's own text, which keeps the whole string; the view's shownText may hold a
    // shortened copy.
    std::u16string statusText() { return m_dialog->testAccess().statusLabel()->text(); }
    bool pageShown(int32_t index)
    {
        // The options panel holds one page per combo item, in the combo's order, so kItemSharpen
        // and kItemBlur index both.
        return m_dialog->testAccess().optionsPanel()->child(index)->isVisible();
    }

    static s::lang::Localizer* s_localizer;
    Pooled<s::map::IMappedData> m_store;
    std::unique_ptr<FakeAppWindow> m_appWindow;
    FakeWindowHost m_host;
    Dialog* m_dialog = nullptr;
    std::vector<Shown> m_messages;
    s::platform::WebPageOpener m_previousOpener = nullptr;
};

s::lang::Localizer* MainDialog::s_localizer = nullptr;

// A 24-bit picture of many colours.
Pooled<s::image::win::BufferedImage> makePicture()
{
    // 37 by 23 pixels, each packed from its coordinates; at most 36*7 = 252 and 22*11 = 242, so no
    // term spills into the next byte.
    Pooled<s::image::win::BufferedImage> picture(s::image::win::BufferedImage::createImage(37, 23));
    // Example: x = 10, y = 5 packs 70, 55 and 50 into the three low bytes, so neighbouring pixels
    // all differ.
    for (int32_t y = 0; y < 23; ++y) {
        for (int32_t x = 0; x < 37; ++x)
            picture->row(y)[x] = 0xFF000000u | static_cast<uint32_t>((x * 7) << 16 | (y * 11) << 8 | ((x * y) & 0xFF));
    }
    return picture;
}

void writeBmp(const std::filesystem::path& file)
{
    Pooled<s::image::win::BufferedImage> picture = makePicture();
    Pooled<s::image::bmp::win::Bitmap> bitmap(s::image::bmp::win::Bitmap::take());
    // ASSERT in a void helper returns only from the helper; the calling test carries on, with the
    // failure recorded.
    ASSERT_TRUE(bitmap->encodeImage(*picture, 24, true, 255, 255, 255));
    ASSERT_TRUE(bitmap->save(file.u16string()));
}

// The same set of sources in a folder: fixtures, pictures written by the
// codecs, something that is no image, and a file whose path is far longer
// than 261 characters.
std::vector<std::u16string> fillSources(const TestFolder& folder)
{
    const std::filesystem::path data(PELLORY_TESTDATA_DIR);
    std::vector<std::u16string> paths;
    // Fixtures are copied in under new names, and these names give the output names the run test
    // expects.
    paths.push_back(folder.copyIn(data / "bmp" / "pal8rletrns.bmp", u"palette.bmp").u16string());
    paths.push_back(folder.copyIn(data / "gif" / "mixed-disposal.gif", u"frames.gif").u16string());
    // The encoders may read the picture's rows only when they write.
    Pooled<s::image::win::BufferedImage> picture = makePicture();
    Pooled<s::image::png::win::Png> png(s::image::png::win::Png::take());
    EXPECT_TRUE(png->encodeImage(*picture, false, true, 255, 255, 255));
    EXPECT_TRUE(png->save(folder.file(u"colours.png")));
    paths.push_back(folder.file(u"colours.png"));
    Pooled<s::image::jpg::win::Jpeg> jpeg(s::image::jpg::win::Jpeg::take());
    EXPECT_TRUE(jpeg->encodeImage(*picture, 90, 255, 255, 255));
    EXPECT_TRUE(jpeg->save(folder.file(u"photo.jpg")));
    paths.push_back(folder.file(u"photo.jpg"));
    // Not an image: a batch run over these sources writes five outputs, not six.
    paths.push_back(folder.write(u"notes.txt", "not a picture").u16string());
    // A 200-character folder plus a 104-character file name, under the temp folder, puts the path
    // past 261 characters, as the check below confirms.
    const std::filesystem::path deep = folder.path() / std::string(200, 'd');
    std::filesystem::create_directories(deep);
    writeBmp(deep / (std::string(100, 'f') + ".bmp"));
    paths.push_back((deep / (std::string(100, 'f') + ".bmp")).u16string());
    EXPECT_GT(paths.back().size(), 261u);
    return paths;
}

// Every file below the folder, by path relative to it, with its bytes.
std::map<std::u16string, std::string> contentsOf(const TestFolder& folder)
{
    std::map<std::u16string, std::string> all;
    // Recursive, so the file under the deep folder is included; keys are relative, so two folders
    // holding the same outputs compare equal.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (entry.is_regular_file())
            all[std::filesystem::relative(entry.path(), folder.path()).u16string()] = readAll(entry.path());
    }
    return all;
}

TEST_F(MainDialog, FirstStartIsCompactWithSharpenReadyAndBothStrengthsAt80)
{
    open();
    EXPECT_EQ(1, m_host.waits);
    EXPECT_EQ(u"Pellory v1.0", m_host.startOptions.title);
    EXPECT_FALSE(m_host.startOptions.maximizeButton);
    EXPECT_TRUE(m_host.startOptions.sizingBorder);
    EXPECT_EQ(1, m_appWindow->binds);
    EXPECT_EQ(1, m_appWindow->keptInside);
    EXPECT_TRUE(native().shown);

    EXPECT_TRUE(m_dialog->testAccess().isCompactView());
    EXPECT_EQ(250, window().width());
    EXPECT_EQ(250, window().height());
    EXPECT_EQ(s::gui::LayoutType::kColumn, m_dialog->testAccess().mainArea()->layoutType());
    // The compact view collapses the options panel to a fixed width of 0.
    EXPECT_EQ(0, m_dialog->testAccess().optionsPanel()->fixedWidth());
    EXPECT_EQ(u"Advanced Options >>", m_dialog->testAccess().viewToggleButton()->text());

    ASSERT_EQ(2, m_dialog->testAccess().modeCombo()->itemCount());
    EXPECT_EQ(u"Sharpen", m_dialog->testAccess().modeCombo()->itemText(0));
    EXPECT_EQ(u"Blur", m_dialog->testAccess().modeCombo()->itemText(1));
    EXPECT_EQ(0, m_dialog->testAccess().modeCombo()->selectedIndex());
    EXPECT_TRUE(pageShown(Dialog::kItemSharpen));
    EXPECT_FALSE(pageShown(Dialog::kItemBlur));
    EXPECT_EQ(u"Ready", statusText());
    EXPECT_EQ(u"Ready", viewOf(m_dialog->testAccess().statusLabel())->shownText);
    EXPECT_TRUE(m_dialog->testAccess().keepOnTopBox()->isChecked());

    // Both pairs start the same: 0 to 100, line step 10, page step 100, no ticks.
    for (const StrengthControls* pair : {&m_dialog->sharpen(), &m_dialog->blur()}) {
        EXPECT_EQ(80, pair->slider()->value());
        EXPECT_EQ(80, viewOf(pair->slider())->value_);
        EXPECT_EQ(u"80", pair->field()->text());
        EXPECT_EQ(u"80", viewOf(pair->field())->shownText);
        EXPECT_EQ(0, pair->slider()->minimum());
        EXPECT_EQ(100, pair->slider()->maximum());
        EXPECT_EQ(10, pair->slider()->lineStep());
        EXPECT_EQ(100, pair->slider()->pageStep());
        EXPECT_FALSE(pair->slider()->ticksShown());
    }
    // No run yet: the progress row is collapsed and the maker's name shows.
    EXPECT_EQ(0, m_dialog->testAccess().progressRow()->fixedWidth());
    // kUnset means no fixed width, so the maker section keeps its natural width while idle.
    EXPECT_EQ(s::gui::kUnset, m_dialog->testAccess().makerSection()->fixedWidth());
    EXPECT_GT(m_dialog->testAccess().makerLabel()->width(), 0);

    // Building writes the choice and the view, and no strength.
    EXPECT_EQ(std::u16string(u"Sharpen"), store().getString(kView, u"ConvertTo", u"?"));
    EXPECT_TRUE(store().getBool(kView, u"CompactView", false));
    EXPECT_FALSE(store().valueExists(kSharpenKey, u"Strength"));
    EXPECT_FALSE(store().valueExists(kBlurKey, u"Strength"));
}

TEST_F(MainDialog, NumberFieldFeedsItsSliderOnlyWithZeroToHundred)
{
    // Only a whole number from 0 to 100 in digits moves the slider; "05" gives 5, while "150",
    // "1000", "101", "-5", " 5", "5a", "" and "abc" leave it at 40.
    struct Case {
        const char16_t* typed;
        int32_t slider;  // after typing, from 40
    } cases[] = {
        {u"150", 40}, {u"abc", 40}, {u"", 40}, {u"5", 5},     {u"05", 5},  {u"100", 100},
        {u"0", 0},    {u"1000", 40}, {u"-5", 40}, {u" 5", 40}, {u"5a", 40}, {u"101", 40},
    };
    open();
    for (int pairIndex = 0; pairIndex < 2; ++pairIndex) {
        const StrengthControls& pair = pairIndex == 0 ? m_dialog->sharpen() : m_dialog->blur();
        const StrengthControls& other = pairIndex == 0 ? m_dialog->blur() : m_dialog->sharpen();
        const int32_t otherValue = other.slider()->value();
        const std::u16string otherText = other.field()->text();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pairIndex == 0 ? "sharpen " : "blur ") + std::to_string(c.slider));
            // Resetting to 40 before each case makes an expected 40 mean unchanged; the ASSERT
            // guards the reset.
            typeInto(pair.field(), u"40");
            ASSERT_EQ(40, pair.slider()->value());
            typeInto(pair.field(), c.typed);
            EXPECT_EQ(c.slider, pair.slider()->value());
            EXPECT_EQ(c.slider, viewOf(pair.slider())->value_);
            // The field keeps what was typed, leading zero and all.
            EXPECT_EQ(std::u16string(c.typed), pair.field()->text());
            EXPECT_EQ(std::u16string(c.typed), viewOf(pair.field())->shownText);
            // Typing into one pair never moves the other pair's slider.
            EXPECT_EQ(otherValue, other.slider()->value());
        }
        // The other direction: a slider move writes its number into the field and leaves the other
        // field alone.
        moveSlider(pair.slider(), 30);
        EXPECT_EQ(u"30", pair.field()->text());
        EXPECT_EQ(otherText, other.field()->text());
    }
    // Nothing of this is stored before a drop.
    EXPECT_FALSE(store().valueExists(kSharpenKey, u"Strength"));
    EXPECT_FALSE(store().valueExists(kBlurKey, u"Strength"));
}

TEST_F(MainDialog, ADropStoresOnlyTheChosenOperationsStrength)
{
    TestFolder folder;
    // A drop of a file that is not a picture is enough to start a run, and a run is what stores
    // the strength.
    const std::u16string notes = folder.write(u"notes.txt", "no picture").u16string();
    open();
    // Blur is set by slider and Sharpen by typing; at the drop only Sharpen is chosen, so only its
    // strength is stored.
    moveSlider(m_dialog->blur().slider(), 30);
    typeInto(m_dialog->sharpen().field(), u"65");
    drop({notes});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(Operation::Sharpen, m_dialog->setting().mode());
    EXPECT_EQ(65, m_dialog->setting().strength());
    EXPECT_EQ(65, store().getInt32(kSharpenKey, u"Strength", -1));
    EXPECT_FALSE(store().valueExists(kBlurKey, u"Strength"));

    chooseItem(Dialog::kItemBlur);
    EXPECT_TRUE(pageShown(Dialog::kItemBlur));
    EXPECT_FALSE(pageShown(Dialog::kItemSharpen));
    EXPECT_EQ(std::u16string(u"Blur"), store().getString(kView, u"ConvertTo", u"?"));
    // Sharpen's new 12 is not stored because Blur is the chosen operation at this drop; Sharpen
    // keeps 65.
    typeInto(m_dialog->sharpen().field(), u"12");  // not the chosen one: not stored
    drop({notes});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(Operation::Blur, m_dialog->setting().mode());
    EXPECT_EQ(30, m_dialog->setting().strength());
    EXPECT_EQ(30, store().getInt32(kBlurKey, u"Strength", -1));
    EXPECT_EQ(65, store().getInt32(kSharpenKey, u"Strength", -1));

    // The stored strengths are what the next start shows; out-of-range ones are clamped.
    store().setInt32(kSharpenKey, u"Strength", 250);
    open();
    EXPECT_EQ(1, m_dialog->testAccess().modeCombo()->selectedIndex());
    // The stored 250 is shown as 100, the top of the range.
    EXPECT_EQ(100, m_dialog->sharpen().slider()->value());
    EXPECT_EQ(u"100", m_dialog->sharpen().field()->text());
    EXPECT_EQ(30, m_dialog->blur().slider()->value());
}

TEST_F(MainDialog, StoredOperationTextSelectsItsItemOrSharpen)
{
    // Matching ignores case, and the text is stored again as the combo shows it; a foreign text,
    // trailing space or empty value falls back to item 0.
    struct Case {
        const char16_t* stored;
        int32_t item;
        const char16_t* storedAfter;
    } cases[] = {
        {u"Blur", 1, u"Blur"},
        {u"bLuR", 1, u"Blur"},           // compared ignoring case, stored again as shown
        {u"Scharfzeichnen", 0, u"Sharpen"},  // another language's text
        {u"Sharpen ", 0, u"Sharpen"},
        {u"", 0, u"Sharpen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string(c.stored).size());
        // Seeded before open(), which releases the previous dialog, so each case is a fresh start
        // reading this value.
        store().setString(kView, u"ConvertTo", c.stored);
        open();
        EXPECT_EQ(c.item, m_dialog->testAccess().modeCombo()->selectedIndex());
        EXPECT_TRUE(pageShown(c.item));
        EXPECT_FALSE(pageShown(1 - c.item));
        EXPECT_EQ(std::u16string(c.storedAfter), store().getString(kView, u"ConvertTo", u"?"));
    }
}

TEST_F(MainDialog, TheStatusLineShowsALongFileNameWholeOrShortenedInTheMiddle)
{
    open();
    const int32_t minimumWidth = window().minWidth();
    const std::u16string name = u"a holiday picture with a rather long name, taken on the beach.png";
    // A run has to be started for an update to put the file name on the status line.
    m_dialog->sendStatus(RunStatus::started());
    m_dialog->sendStatus(RunStatus::update(3, 0, name));
    s::gui::win::Label* label = m_dialog->testAccess().statusLabel();
    const int32_t charWidth = viewOf(label)->charWidth;
    struct Case {
        int32_t windowWidth;
        bool whole;
    } cases[] = {{900, true}, {250, false}, {900, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        native().userResizes(c.windowWidth, 300);
        EXPECT_EQ(name, statusText());  // the label keeps the whole text
        const std::u16string& shown = viewOf(label)->shownText;
        if (c.whole) {
            EXPECT_EQ(name, shown);
            continue;
        }
        ASSERT_NE(std::u16string::npos, shown.find(u"..."));
        // The shortened text keeps the first five characters and the last nine, "beach.png",
        // around the "...".
        EXPECT_EQ(name.substr(0, 5), shown.substr(0, 5));
        EXPECT_EQ(u"beach.png", shown.substr(shown.size() - 9));
        // The fake view draws each character charWidth wide: the shortened text fits the label,
        // and the label is narrower than the whole name would need.
        EXPECT_LE(static_cast<int32_t>(shown.size()) * charWidth, label->width());
        EXPECT_LT(label->width(), static_cast<int32_t>(name.size()) * charWidth);
    }
    // However long the name, the window may still be as narrow as before.
    EXPECT_EQ(minimumWidth, window().minWidth());
}

TEST_F(MainDialog, TheMinimumSizeIsTheNewViewsRightAfterASwitch)
{
    open();
    ASSERT_TRUE(m_dialog->testAccess().isCompactView());
    // Kept to compare with a window that is switched back to the compact view after starting
    // advanced.
    const int32_t compactWidth = window().minWidth();
    const int32_t compactHeight = window().minHeight();
    clickViewToggle();
    ASSERT_FALSE(m_dialog->testAccess().isCompactView());
    const int32_t advancedWidth = window().minWidth();
    const int32_t advancedHeight = window().minHeight();
    // The switch grows the window to at least its new minimum.
    EXPECT_GE(window().width(), advancedWidth);
    EXPECT_GE(window().height(), advancedHeight);
    // Further passes find nothing new: the one measure was whole.
    window().doLayout();
    window().doLayout();
    EXPECT_EQ(advancedWidth, window().minWidth());
    EXPECT_EQ(advancedHeight, window().minHeight());

    // A window that starts in a view has the same minimum as one switched to it.
    closeAndRelease();
    // The toggle stored CompactView false, so this start opens in the advanced view.
    open();
    ASSERT_FALSE(m_dialog->testAccess().isCompactView());
    EXPECT_EQ(advancedWidth, window().minWidth());
    EXPECT_EQ(advancedHeight, window().minHeight());
    clickViewToggle();
    EXPECT_EQ(compactWidth, window().minWidth());
    EXPECT_EQ(compactHeight, window().minHeight());
}

TEST_F(MainDialog, EachViewKeepsItsOwnSize)
{
    open();
    clickViewToggle();
    EXPECT_FALSE(m_dialog->testAccess().isCompactView());
    // Nothing is stored for the advanced view yet, so its size is 450 by 300.
    EXPECT_EQ(450, window().width());
    EXPECT_EQ(300, window().height());
    EXPECT_EQ(s::gui::LayoutType::kRow, m_dialog->testAccess().mainArea()->layoutType());
    EXPECT_EQ(125, m_dialog->testAccess().leftColumn()->minimumWidth());
    EXPECT_EQ(100, m_dialog->testAccess().optionsPanel()->widthPercent());
    EXPECT_EQ(u"<< Minimize", m_dialog->testAccess().viewToggleButton()->text());
    EXPECT_GT(m_dialog->testAccess().optionsPanel()->width(), 0);
    // The toggle hides the window (saving its placement) and shows it again.
    EXPECT_EQ(1, m_appWindow->placementsSaved);
    EXPECT_EQ(1, native().hides);
    EXPECT_TRUE(native().shown);
    // Leaving the compact view stores its size as SmallWidth.
    EXPECT_EQ(250, store().getInt32(kView, u"SmallWidth", -1));

    // Each step may first resize the current view, then switches; the new view takes the size last
    // stored for it. Trace: advanced resized to 500x400, switch gives compact 250x250; compact
    // resized to 260x270, switch gives 500x400; then 260x270; then 500x400.
    struct Step {
        bool byRightClick;
        int32_t resizeW, resizeH;  // before the switch; 0: none
        int32_t width, height;     // after it
        bool compact;
    } steps[] = {
        {false, 500, 400, 250, 250, true},
        {true, 260, 270, 500, 400, false},
        {false, 0, 0, 260, 270, true},
        {true, 0, 0, 500, 400, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.width);
        if (step.resizeW != 0)
            native().userResizes(step.resizeW, step.resizeH);
        if (step.byRightClick)
            window().raise(events::kWindowRightButtonDown);
        else
            clickViewToggle();
        EXPECT_EQ(step.compact, m_dialog->testAccess().isCompactView());
        EXPECT_EQ(step.width, window().width());
        EXPECT_EQ(step.height, window().height());
        // The default is the opposite of what is expected, so an absent value fails the check.
        EXPECT_EQ(step.compact, store().getBool(kView, u"CompactView", !step.compact));
    }
    EXPECT_EQ(500, store().getInt32(kView, u"LargeWidth", -1));
    EXPECT_EQ(400, store().getInt32(kView, u"LargeHeight", -1));
    EXPECT_EQ(260, store().getInt32(kView, u"SmallWidth", -1));
    EXPECT_EQ(270, store().getInt32(kView, u"SmallHeight", -1));

    // Closed in the advanced view with Blur chosen: the next start is the same.
    chooseItem(Dialog::kItemBlur);
    native().userResizes(480, 390);
    // Closing stores the current view's size, so the resize to 480 is kept.
    native().userCloses();
    EXPECT_EQ(480, store().getInt32(kView, u"LargeWidth", -1));
    open();
    EXPECT_FALSE(m_dialog->testAccess().isCompactView());
    EXPECT_EQ(480, window().width());
    EXPECT_EQ(390, window().height());
    EXPECT_TRUE(pageShown(Dialog::kItemBlur));
}

TEST_F(MainDialog, RightClickSwitchesOnlyWithRightClickTransform)
{
    // With RightClickTransform false a right click changes nothing, while the toggle still
    // switches.
    store().setBool(kView, u"RightClickTransform", false);
    open();
    EXPECT_FALSE(m_dialog->testAccess().rightClickTransform());
    window().raise(events::kWindowRightButtonDown);
    EXPECT_TRUE(m_dialog->testAccess().isCompactView());
    clickViewToggle();
    EXPECT_FALSE(m_dialog->testAccess().isCompactView());
}

TEST_F(MainDialog, StoredSizesTooSmallForTheViewAreEnlarged)
{
    // A negative width and a height of 3 are raised to the window's minimum.
    store().setInt32(kView, u"SmallWidth", -40);
    store().setInt32(kView, u"SmallHeight", 3);
    open();
    EXPECT_GE(window().width(), window().minWidth());
    EXPECT_GE(window().height(), window().minHeight());
    // The minimum is wider than the fake frame alone, so the content is counted in it.
    EXPECT_GT(window().minWidth(), FakeNativeWindow::kFrameWidth);
}

TEST_F(MainDialog, KeepOnTopBoxMakerLabelAndClose)
{
    store().setBool(kView, u"KeepOnTop", false);
    open();
    EXPECT_FALSE(m_dialog->testAccess().keepOnTopBox()->isChecked());
    const int changesBefore = m_appWindow->topmostChanges;
    // The box reads its checked state from the view on notification, and each change reaches
    // setKeepOnTop once.
    viewOf(m_dialog->testAccess().keepOnTopBox())->checked = true;
    m_dialog->testAccess().keepOnTopBox()->onNativeChange();
    EXPECT_EQ(changesBefore + 1, m_appWindow->topmostChanges);
    EXPECT_TRUE(store().getBool(kView, u"KeepOnTop", false));

    // The maker label opens the page whose address is the localizer's text 101000.
    m_dialog->testAccess().makerLabel()->onNativeChange();
    ASSERT_EQ(1u, openedPages().size());
    EXPECT_EQ(std::u16string(s_localizer->text(101000)), openedPages()[0]);

    native().userResizes(270, 280);
    const int saved = m_appWindow->placementsSaved;
    // userCloses returns true; the close stores the compact size, saves placement once more and
    // sets the cancelling text, even with no run.
    EXPECT_TRUE(native().userCloses());
    EXPECT_EQ(270, store().getInt32(kView, u"SmallWidth", -1));
    EXPECT_EQ(280, store().getInt32(kView, u"SmallHeight", -1));
    EXPECT_EQ(saved + 1, m_appWindow->placementsSaved);
    EXPECT_EQ(u"Canceling..", statusText());
}

// Every component below `component` with its view, depth first.
void collectViews(const s::gui::IComponent& component, std::vector<const s::gui::IComponent*>& all)
{
    // Parent before children, depth first, so each component appears once.
    all.push_back(&component);
    for (int32_t i = 0; i < component.childCount(); ++i)
        collectViews(*component.child(i), all);
}

TEST_F(MainDialog, OnlyTheDropBoxTakesDropsAndTheStatusBarIsInTheSmallFontWithAMakersLink)
{
    open();
    std::vector<const s::gui::IComponent*> all;
    collectViews(window(), all);
    std::vector<const s::gui::IComponent*> accepting;
    for (const s::gui::IComponent* each : all) {
        // Components without a fake view are skipped.
        if (viewOf(each) && viewOf(each)->acceptsFiles)
            accepting.push_back(each);
    }
    EXPECT_EQ(accepting, (std::vector<const s::gui::IComponent*>{m_dialog->testAccess().dropBox()}));

    s::gui::win::Label* maker = m_dialog->testAccess().makerLabel();
    EXPECT_EQ(viewOf(maker)->fontPoints, 8);
    EXPECT_EQ(viewOf(m_dialog->testAccess().statusLabel())->fontPoints, 8);
    EXPECT_EQ(viewOf(maker)->textColour, s::gui::drawer::colour::grey(51));
    // Hovering turns the link colour on and back off, and never opens a page.
    maker->onHover(true);
    EXPECT_EQ(viewOf(maker)->textColour, s::gui::drawer::colour::rgb(0, 0, 238));
    maker->onHover(false);
    EXPECT_EQ(viewOf(maker)->textColour, s::gui::drawer::colour::grey(51));
    EXPECT_TRUE(openedPages().empty());
}

TEST_F(MainDialog, StatusEventsMoveTheProgressAndTheStatusLine)
{
    const RunStatus started = RunStatus::started();
    const RunStatus ended = RunStatus::ended();
    // The range is the count plus one, and the position the index plus one. Halving applies before
    // the plus one: 32768, 32767 gives 16384, 16383, then 16385, 16384; 70000, 69999 halves twice
    // to 17500, 17499; 2147483647 halves 16 times to 32767, giving 32768, 32768.
    struct Step {
        RunStatus status;
        int64_t range, position;
        const char16_t* shown;
        bool running;
    } steps[] = {
        {started, 1000, 0, u"Ready", true},
        {RunStatus::update(3, 0, u"a.png"), 4, 1, u"a.png", true},
        {RunStatus::update(3, 1, u"b.png"), 4, 2, u"b.png", true},
        {RunStatus::update(3, 2, u"c.png"), 4, 3, u"c.png", true},
        {ended, 1, 1, u"Ready", false},
        // Counts above 32767 are halved, with the index, until they fit.
        {started, 1000, 0, u"Ready", true},
        {RunStatus::update(32767, 32766, u"x"), 32768, 32767, u"x", true},
        {RunStatus::update(32768, 32767, u"x"), 16385, 16384, u"x", true},
        {RunStatus::update(40000, 0, u"x"), 20001, 1, u"x", true},
        {RunStatus::update(40000, 39999, u"y"), 20001, 20000, u"y", true},
        {RunStatus::update(70000, 69999, u"z"), 17501, 17500, u"z", true},
        {RunStatus::update(2147483647, 2147483646, u"w"), 32768, 32768, u"w", true},
        {ended, 1, 1, u"Ready", false},
    };
    open();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.range);
        // Through the window's event, as the worker sends it.
        m_dialog->sendStatus(step.status);
        EXPECT_EQ(step.range, m_dialog->testAccess().progressReporter().range());
        EXPECT_EQ(step.position, m_dialog->testAccess().progressReporter().position());
        EXPECT_EQ(step.range, m_dialog->testAccess().progressBar()->range());
        EXPECT_EQ(step.position, m_dialog->testAccess().progressBar()->progress());
        EXPECT_EQ(std::u16string(step.shown), statusText());
        // While running, the maker section is collapsed and the progress row takes its width; when
        // idle it is the other way round.
        EXPECT_EQ(step.running ? 0 : s::gui::kUnset, m_dialog->testAccess().makerSection()->fixedWidth());
        EXPECT_EQ(step.running ? s::gui::kUnset : 0, m_dialog->testAccess().progressRow()->fixedWidth());
        EXPECT_EQ(step.running, m_dialog->testAccess().progressRow()->width() > 0);
        EXPECT_EQ(!step.running, m_dialog->testAccess().makerSection()->width() > 0);
        // runStart is set by the start and cleared by the end.
        EXPECT_EQ(step.running, m_dialog->testAccess().runStart() != 0);
        if (step.status.kind == RunStatus::Kind::kUpdate) {
            EXPECT_EQ(step.status.index, m_dialog->testAccess().lastIndex());
        }
    }
    // "Done!" is shown and at once replaced.
    const auto& history = viewOf(m_dialog->testAccess().statusLabel())->textHistory;
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(u"Done!", history[history.size() - 2]);
    EXPECT_EQ(u"Ready", history.back());
    // The end also resets the last index to 0.
    EXPECT_EQ(0, m_dialog->testAccess().lastIndex());

    // While cancelling, updates are not shown.
    m_dialog->sendStatus(started);
    // After a cancel request the status line keeps the cancelling text, and the range stays at the
    // start's 1000.
    m_dialog->requestCancel();
    m_dialog->sendStatus(RunStatus::update(3, 1, u"b.png"));
    EXPECT_EQ(u"Canceling..", statusText());
    EXPECT_EQ(1000, m_dialog->testAccess().progressReporter().range());
}

TEST_F(MainDialog, ARunWithOutputsThatCouldNotBeWrittenEndsSayingHowManyAndWhere)
{
    using Kind = s::image::Failure::Kind;
    TestFolder folder;
    const std::u16string readOnly = folder.file(u"read-only");
    const std::u16string full = folder.file(u"full");
    // Joins a folder and file name with the platform separator, as the worker reports paths.
    const auto in = [](const std::u16string& where, const char16_t* name) {
        return where + PathWin::kSeparator + name;
    };
    open();
    // The worker's side of the window's sink, as a run calls it.
    s::image::gui::dialogs::pellory::IStatusSink& sink = *m_dialog->task().statusSink();
    sink.sendStatus(RunStatus::started());
    // Neither a picture the codecs refuse nor what the run passes over counts.
    sink.fileFailed(0, in(folder.text(), u"broken.png").c_str(), {Kind::kCorrupt});
    sink.filePassedOver(1, in(folder.text(), u"notes.txt").c_str(), {Kind::kNotAnImage});
    sink.fileFailed(2, in(readOnly, u"a.bmp").c_str(), {Kind::kOutputFolder});
    sink.fileFailed(3, in(full, u"b.jpg").c_str(), {Kind::kWriteFailed, "disk full"});
    sink.sendStatus(RunStatus::ended());
    // Two outputs failed, in readOnly and in full; the message names readOnly, the folder of the
    // first of them.
    EXPECT_EQ(u"Done! Files that could not be written: 2 (" + readOnly + u")", statusText());
    EXPECT_FALSE(m_dialog->isBusy());

    // The count starts again with each run; a run that writes all ends as before.
    sink.sendStatus(RunStatus::started());
    sink.sendStatus(RunStatus::ended());
    EXPECT_EQ(u"Ready", statusText());
    const auto& history = viewOf(m_dialog->testAccess().statusLabel())->textHistory;
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(u"Done!", history[history.size() - 2]);
}

TEST_F(MainDialog, ARunWritesWhatTheBatchTaskWritesAndIgnoresDropsMeanwhile)
{
    TestFolder dialogFolder, batchFolder;
    const std::vector<std::u16string> paths = fillSources(dialogFolder);
    const std::vector<std::u16string> batchPaths = fillSources(batchFolder);
    const std::u16string late = dialogFolder.copyIn(std::filesystem::path(PELLORY_TESTDATA_DIR) / "bmp" / "pal4rle.bmp", u"late.bmp").u16string();

    open();
    chooseItem(Dialog::kItemBlur);
    typeInto(m_dialog->blur().field(), u"30");
    drop(paths);
    EXPECT_TRUE(m_dialog->isBusy());
    // The first pump handles the start event, which already collapses the maker section.
    ASSERT_TRUE(native().pumpOne());  // start
    EXPECT_EQ(0, m_dialog->testAccess().makerSection()->fixedWidth());
    // The worker waits for the window to take its first update: drop now.
    ASSERT_TRUE(native().waitForEvent());
    // A drop during the run is ignored: late.bmp gets no output, now or after the run.
    drop({late});
    // Every event but the last (the end) is an update.
    std::vector<std::u16string> shownNames;
    while (m_dialog->isBusy()) {
        ASSERT_TRUE(native().pumpOne());
        if (m_dialog->isBusy()) {
            shownNames.push_back(statusText());
            // Six dropped paths give range 7, the count plus one rule from the status test.
            EXPECT_EQ(7, m_dialog->testAccess().progressBar()->range());
        }
    }
    EXPECT_EQ(u"Ready", statusText());
    // The end sets the bar to 1 of 1.
    EXPECT_EQ(1, m_dialog->testAccess().progressBar()->progress());
    EXPECT_EQ(1, m_dialog->testAccess().progressBar()->range());
    EXPECT_EQ(s::gui::kUnset, m_dialog->testAccess().makerSection()->fixedWidth());
    const std::vector<std::u16string> expectedNames = {u"palette.bmp", u"frames.gif", u"colours.png", u"photo.jpg",
                                                       std::u16string(100, u'f') + u".bmp"};
    EXPECT_EQ(expectedNames, shownNames);

    ConversionTask batch;
    // The same operation and strength over the second folder's copy of the same sources.
    batch.setting().set(Operation::Blur, 30);
    for (const std::u16string& path : batchPaths)
        batch.fileList().add(path);
    batch.run();
    EXPECT_EQ(5, batch.filesWritten());

    // The late drop is not processed, neither during the run nor after it.
    auto written = contentsOf(dialogFolder);
    EXPECT_EQ(1u, written.count(u"late.bmp"));
    // Outputs are named with " (BL +30%)" before the extension, so this name would mean the late
    // drop was converted.
    EXPECT_EQ(0u, written.count(u"late (BL +30%).bmp"));
    written.erase(u"late.bmp");
    // After removing late.bmp, the dialog's folder must hold byte for byte what the batch wrote
    // into its own.
    EXPECT_EQ(contentsOf(batchFolder), written);
    EXPECT_EQ(1u, written.count(u"frames (BL +30%).gif"));
    // No event is pending, so the ignored drop queued nothing.
    EXPECT_FALSE(native().waitForEvent(std::chrono::milliseconds(50)));

    // A drop after the run is a run of its own.
    drop({late});
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(std::filesystem::exists(dialogFolder.path() / "late (BL +30%).bmp"));
}

TEST_F(MainDialog, AnUnusableOutputFolderShowsTheMessageAndQueuesNothing)
{
    TestFolder folder;
    // A folder that does not exist under the test folder.
    const std::u16string nowhere = folder.file(u"no") + PathWin::kSeparator + u"such";
    const std::u16string missing = nowhere + PathWin::kSeparator + u"a.bmp";
    writeBmp(folder.path() / "b.bmp");
    open();
    drop({missing, folder.file(u"b.bmp")});
    // One message covers the whole drop: the window title, then the fixed message, a line break
    // and the folder in quotes.
    ASSERT_EQ(1u, m_messages.size());
    EXPECT_EQ(u"Pellory v1.0", m_messages[0].title);
    EXPECT_EQ(std::u16string(s::image::gui::dialogs::pellory::kOutputFolderMessage) + u"\r\n\"" + nowhere + u"\"",
              m_messages[0].text);
    EXPECT_FALSE(m_dialog->isBusy());
    EXPECT_FALSE(native().waitForEvent(std::chrono::milliseconds(50)));
    // b.bmp was not converted either: the unusable folder stops the whole drop, not just its own
    // file.
    EXPECT_EQ(std::vector<std::u16string>{u"b.bmp"}, folder.names());

    // The next usable drop processes only its own files.
    writeBmp(folder.path() / "c.bmp");
    drop({folder.file(u"c.bmp")});
    ASSERT_TRUE(runToEnd());
    // The default Sharpen at 80 names the output c (SH +80%).bmp; b.bmp from the refused drop
    // stays unconverted.
    EXPECT_EQ((std::vector<std::u16string>{u"b.bmp", u"c (SH +80%).bmp", u"c.bmp"}), folder.names());
    EXPECT_EQ(1u, m_messages.size());
}

TEST_F(MainDialog, ClosingDuringARunEndsAfterTheCurrentFile)
{
    TestFolder folder;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        writeBmp(folder.path() / name);
    open();
    drop({folder.file(u"a.bmp"), folder.file(u"b.bmp"), folder.file(u"c.bmp")});
    ASSERT_TRUE(native().pumpOne());
    // Closing while the worker waits on a's update ends the run once a is written.
    ASSERT_TRUE(native().waitForEvent());  // the worker waits on a's update
    EXPECT_TRUE(native().userCloses());
    EXPECT_EQ(u"Canceling..", statusText());
    m_dialog->release();  // waits for the worker
    m_dialog = nullptr;
    // Only a's output exists; b and c were never started.
    EXPECT_EQ((std::vector<std::u16string>{u"a (SH +80%).bmp", u"a.bmp", u"b.bmp", u"c.bmp"}), folder.names());

    // A dialog from the pool starts idle.
    open();
    EXPECT_FALSE(m_dialog->isBusy());
    drop({folder.file(u"b.bmp")});
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "b (SH +80%).bmp"));
}

TEST_F(MainDialog, TextsFollowAChangeOfLanguageAndTheChoiceStays)
{
    open();
    chooseItem(Dialog::kItemBlur);
    struct English {
        // The destructor restores English even if an ASSERT below returns early, so later tests
        // read English texts.
        ~English() { MainDialog::s_localizer->selectLanguage(u"English"); }
    } restore;
    ASSERT_TRUE(s_localizer->selectLanguage(u"German"));
    EXPECT_EQ(u"Scharfzeichnen", m_dialog->testAccess().modeCombo()->itemText(0));
    EXPECT_EQ(u"Weichzeichnen", m_dialog->testAccess().modeCombo()->itemText(1));
    EXPECT_EQ(1, m_dialog->testAccess().modeCombo()->selectedIndex());
    EXPECT_EQ(u"Weichzeichnen", viewOf(m_dialog->testAccess().modeCombo())->items.at(1));
    EXPECT_EQ(u"Erweiterte Optionen >>", m_dialog->testAccess().viewToggleButton()->text());
    EXPECT_EQ(u"Ablagefeld", m_dialog->testAccess().dropBox()->title());
    EXPECT_EQ(u"Bereit", statusText());
    // The choice is stored as shown: a start in English finds the German
    // text in the store and takes the first item.
    EXPECT_EQ(std::u16string(u"Blur"), store().getString(kView, u"ConvertTo", u"?"));
    // Choosing again stores the German text, the one the combo now shows.
    chooseItem(Dialog::kItemSharpen);
    chooseItem(Dialog::kItemBlur);
    EXPECT_EQ(std::u16string(u"Weichzeichnen"), store().getString(kView, u"ConvertTo", u"?"));
    s_localizer->selectLanguage(u"English");
    open();
    // An English start finds no item matching the German text and takes the first.
    EXPECT_EQ(0, m_dialog->testAccess().modeCombo()->selectedIndex());
}

TEST_F(MainDialog, NothingIsBuiltWithoutAWindow)
{
    // With a failed start there is no window: no wait runs and no control is built.
    m_host.failStart = true;
    m_dialog = Dialog::take();
    m_dialog->setUp(m_appWindow.get());
    m_dialog->buildAndRun(m_host);
    EXPECT_EQ(0, m_host.waits);
    EXPECT_EQ(nullptr, m_dialog->testAccess().modeCombo());
    // Released here because this test built the dialog without open().
    m_dialog->release();
    m_dialog = nullptr;
}

TEST(MainDialogStrength, FieldTextParsing)
{
    struct Case {
        const char16_t* text;
        int32_t value;
    } cases[] = {{u"0", 0}, {u"007", 7}, {u"100", 100}, {u"101", -1}, {u"", -1}, {u"-0", -1}, {u"1e2", -1}, {u"0100", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, StrengthControls::parseStrength(c.text));
}

}  // namespace

namespace {

// Records the type of each event it receives, so a test can count notifications.
class SelectionCounter : public s::gui::events::IEventListener {
public:
    void onEvent(s::base::IObject*, int32_t type) override { types.push_back(type); }
    std::vector<int32_t> types;
};

// The dialog treats a selection made in code as the user's; one that
// changes nothing must not look like a choice.
TEST(MainDialogCombo, SelectionInCodeNotifiesOnlyAChange)
{
    struct Case {
        int32_t index;
        int32_t selected;
        size_t events;
    } steps[] = {
        {1, 1, 1}, {1, 1, 1}, {0, 0, 2}, {7, 0, 2}, {-1, 0, 2}, {1, 1, 3}, {-3, 0, 4},
    };
    Pooled<s::gui::win::ComboBox> combo(s::gui::win::ComboBox::take());
    SelectionCounter counter;
    // With no items, selecting leaves the combo at -1 and sends nothing.
    combo->select(0, s::gui::win::ComboBox::Notify::kListeners);  // no items: nothing
    EXPECT_EQ(-1, combo->selectedIndex());
    combo->addItem({0, u"Sharpen", nullptr});
    combo->addItem({0, u"Blur", nullptr});
    // The listener is added after the items, so adding them is not counted.
    combo->addListener(events::kComboSelectionChanged, &counter);
    for (const Case& step : steps) {
        SCOPED_TRACE(step.index);
        combo->select(step.index, s::gui::win::ComboBox::Notify::kListeners);
        EXPECT_EQ(step.selected, combo->selectedIndex());
        EXPECT_EQ(step.events, counter.types.size());
    }
}

}  // namespace
