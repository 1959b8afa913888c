/*
 * The pellory dialog on top of the drag-and-drop dialog. It owns the ConversionTask its worker
 * runs, a strength page each for sharpen and blur, and a WindowSink that forwards the task's
 * status to the dialog. Each page's strength is loaded from the store when the panel is built and
 * saved there when captureSetting reads the combo into the task's Setting before a run. During the
 * run the sink tallies the outputs that could not be written and puts them into the ended status.
 */
#include "dialogs/pellory/Dialog.h"

#include <string>

#include "dialogs/pellory/FilterChoice.h"
#include "dialogs/pellory/OutputNaming.h"
#include "file/win/PathWin.h"
#include "gui/LayoutTypes.h"
#include "gui/win/Box.h"
#include "gui/win/Controls.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "str/strarray/StrArray.h"
#include "str/strbuffer/StrBuffer.h"
#include "thread/Pooled.h"

namespace s::image::gui::dialogs::pellory {

using s::gui::LayoutType;
using s::gui::win::Box;
using s::gui::win::ComboBox;

Dialog* Dialog::take()
{
    // The pool deletes its idle dialogs at exit, and a dialog's task still
    // gives its list back then: that list's pools must be the older ones, so
    // that they are destroyed after this one.
    s::str::strarray::StrArray::classPool();
    s::str::strbuffer::StrBuffer::classPool();
    return s::thread::PooledBy<Dialog>::take();
}

Dialog::Dialog()
{
    // The sink is set once; the task reports to it for every run of this dialog.
    m_task.setStatusSink(&m_sink);
    reset();
}

Dialog::~Dialog()
{
    // Reset again here, so a dialog leaves the pool with its pages and setting cleared.
    reset();
}

void Dialog::reset()
{
    m_sharpen.forget();
    m_blur.forget();
    resetDialog();
    m_task.setting().reset();
}

void Dialog::run()
{
    m_task.run();
}

void Dialog::setCancelRequested(bool cancel)
{
    if (cancel)
        m_task.requestCancel();
    else
        m_task.clearCancel();
}

bool Dialog::checkOutputFolder(std::u16string_view firstPath, std::u16string* message)
{
    if (pellory::checkOutputFolder(firstPath, message))
        return true;
    // A translation of the message, where the language has one, replaces
    // the English text before the folder's path.
    const char16_t* translated = m_localizer ? m_localizer->text(kTextOutputFolderMessage) : u"";
    const std::u16string_view english = kOutputFolderMessage;
    // The prefix is replaced only when a message was asked for and it starts with the English
    // text; the folder's path after it is kept.
    if (message && *translated && message->compare(0, english.size(), english) == 0)
        message->replace(0, english.size(), translated);
    return false;
}

std::u16string Dialog::strengthKey(int32_t item) const
{
    // Any item other than kItemBlur, sharpen included, uses the sharpen key.
    return keyPath(item == kItemBlur ? u"ConvertTo\\Blur" : u"ConvertTo\\Sharpen");
}

ComboBox* Dialog::buildModeItems()
{
    ComboBox* combo = ComboBox::take();
    combo->setWidthPercent(100);
    // Items are added in the order of kItemSharpen and kItemBlur, matching the panel's children.
    combo->addItem({kTextSharpen, u"", m_localizer});
    combo->addItem({kTextBlur, u"", m_localizer});
    return combo;
}

Box* Dialog::buildOptionsPanel()
{
    Box* blurPage = m_blur.buildPage(m_localizer);
    Box* sharpenPage = m_sharpen.buildPage(m_localizer);
    Box* panel = Box::makeBox({.layoutType = LayoutType::kPile, .widthPercent = 100});
    panel->addChild(sharpenPage);  // index kItemSharpen
    panel->addChild(blurPage);     // index kItemBlur
    // Only the sharpen page is visible at first.
    blurPage->setVisible(false);
    if (m_store) {
        // Saved strengths are loaded only when a store is present.
        m_sharpen.load(*m_store, strengthKey(kItemSharpen));
        m_blur.load(*m_store, strengthKey(kItemBlur));
    }
    return panel;
}

void Dialog::attachListeners()
{
    m_sharpen.listen(this);
    m_blur.listen(this);
}

bool Dialog::onValueChanged(s::base::IObject* source)
{
    // Both pages get every change and follow the source.
    m_sharpen.follow(source);
    m_blur.follow(source);
    return false;
}

void Dialog::onLanguageChanged()
{
    m_sharpen.retitle(m_localizer);
    m_blur.retitle(m_localizer);
}

bool Dialog::captureSetting()
{
    Setting& setting = m_task.setting();
    setting.reset();
    // Without a combo the item is -1, so the setting stays reset, and true is still returned.
    const int32_t item = m_modeCombo ? m_modeCombo->selectedIndex() : -1;
    if (item == kItemSharpen) {
        setting.set(Operation::Sharpen, m_sharpen.value());
        // Only the chosen mode's strength is saved, at capture time.
        if (m_store)
            m_sharpen.store(*m_store, strengthKey(kItemSharpen));
    } else if (item == kItemBlur) {
        setting.set(Operation::Blur, m_blur.value());
        if (m_store)
            m_blur.store(*m_store, strengthKey(kItemBlur));
    }
    return true;
}

s::image::filters::sharpness::Sharpness* Dialog::makeFilter(const Setting& setting)
{
    return pellory::makeFilter(setting);
}

void Dialog::WindowSink::sendStatus(const RunStatus& status)
{
    if (status.kind == RunStatus::Kind::kStarted) {
        // The tally is reset when a run starts, so each run counts its own unwritten outputs.
        m_unwritten = 0;
        m_firstUnwrittenFolder.clear();
    }
    // The ended status is replaced by one carrying the tally and the first folder; every other
    // status is forwarded unchanged.
    if (status.kind == RunStatus::Kind::kEnded)
        m_dialog.sendStatus(RunStatus::ended(m_unwritten, m_firstUnwrittenFolder));
    else
        m_dialog.sendStatus(status);
}

void Dialog::WindowSink::fileFailed(int32_t, const char16_t* path, const s::image::Failure& why)
{
    // A picture the codecs refuse is not an output that could not be written:
    // only a folder that takes no files and a failed write count.
    using Kind = s::image::Failure::Kind;
    if (why.kind() != Kind::kWriteFailed && why.kind() != Kind::kOutputFolder)
        return;
    // Post-increment: only the first counted failure records a folder. With a null path, the count
    // still rises and the folder stays empty.
    if (m_unwritten++ == 0 && path) {
        s::thread::Pooled<s::file::win::PathWin> source(s::file::win::PathWin::fromText(path));
        // The folder is the source's parent, the place its output would have gone.
        s::thread::Pooled<s::file::win::PathWin> folder(source->parent());
        m_firstUnwrittenFolder = folder->text();
    }
}

}  // namespace s::image::gui::dialogs::pellory
