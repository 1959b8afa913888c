/*
 * Holds the per-process application context: command line, executable path, localizer, settings
 * store, icons loaded on demand, and a picture decoded from a JPEG resource on a background
 * thread. initialise loads the localizer before opening the store, because the store's key path
 * and the start-up batch read texts from it. reset runs at construction and at destruction; it
 * saves and releases the store and joins the decoder before freeing its picture. picture() waits
 * for the decoder, so callers see only a finished picture or null.
 */
#include "app/win/AppBase.h"

#include <utility>

#include "app/AppSettings.h"
#include "archive/ByteStream.h"
#include "image/jpg/win/Jpeg.h"
#include "image/win/BufferedImage.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "platform/ModuleResource.h"
#include "platform/WebPage.h"
#include "thread/Pooled.h"

namespace s::app::win {

namespace {

// The sizes of the icon slots, smallest first; icon() picks the first slot at least as large as
// the size asked for.
constexpr int32_t kIconPixels[] = {16, 32, 64};

}  // namespace

AppBase::AppBase() { reset(); }

AppBase::~AppBase() { reset(); }

void AppBase::reset()
{
    // Saved before release so the last changes reach the store.
    if (m_store)
        m_store->save();
    adoptStore(nullptr);
    // The decoder thread writes m_picture, so it is joined before the picture is released.
    waitForPicture();
    if (m_picture) {
        m_picture->release();
        m_picture = nullptr;
    }
    for (void*& handle : m_icons) {
        if (handle)
            destroyIcon(handle);
        handle = nullptr;
    }
    adoptLocalizer(nullptr);
    m_modulePath.clear();
    m_commandLine.clear();
    // Fixed: the product's texts begin there whether or not the start-up ran.
    m_textBase = kTextBase;
}

void AppBase::initialise()
{
    m_textBase = kTextBase;
    setCommandLine(systemParameters());
    m_modulePath = s::platform::ModuleResource::executablePath();
    // The icons are loaded when a window first asks for them.
    adoptLocalizer(s::lang::Localizer::loadLocalizer());
    startDecodingPicture();
    adoptStore(s::app::AppSettings::openRegistryStore(*m_localizer));
    runStoreStartUp();
}

void AppBase::setCommandLine(std::vector<std::u16string> parameters) { m_commandLine = std::move(parameters); }

void AppBase::adoptLocalizer(s::lang::Localizer* localizer)
{
    // Adopting the pointer already held does not release it.
    if (m_localizer && m_localizer != localizer)
        m_localizer->release();
    m_localizer = localizer;
}

void AppBase::adoptStore(s::map::IMappedData* store)
{
    if (m_store && m_store != store)
        s::thread::releaseToPool(m_store);
    m_store = store;
}

void AppBase::runStoreStartUp()
{
    if (m_store && m_localizer)
        s::app::AppSettings::startUp(*m_store, *m_localizer);
}

std::u16string AppBase::productText(int32_t offset) const
{
    if (!m_localizer)
        return {};
    return m_localizer->text(m_textBase + offset);
}

std::u16string AppBase::moduleFolder() const { return s::platform::ModuleResource::folderOf(m_modulePath); }

void* AppBase::icon(int32_t size)
{
    int slot = 0;
    // The loop never passes the last slot, so larger requests get the largest icon; a request for
    // 20 skips 16 and stops at 32.
    while (slot + 1 < kIconSizes && kIconPixels[slot] < size)
        ++slot;
    if (!m_icons[slot])
        m_icons[slot] = loadIcon(kIconPixels[slot]);
    return m_icons[slot];
}

bool AppBase::openWebPage(const char16_t* address) const { return s::platform::openWebPage(address); }

s::image::win::BufferedImage* AppBase::picture() const
{
    waitForPicture();
    return m_picture;
}

void AppBase::startDecodingPicture()
{
    // Any earlier decoder is joined first: assigning to a std::thread that is still joinable would
    // terminate the program.
    waitForPicture();
    try {
        m_pictureDecoder = std::thread([this] { decodePicture(); });
    } catch (...) {
        // The same decode then runs on the calling thread before startDecodingPicture returns.
        decodePicture();  // no thread to be had: decoded now instead
    }
}

void AppBase::waitForPicture() const
{
    // The lock keeps two callers from joining the same thread at once.
    const std::lock_guard<std::mutex> hold(m_pictureLock);
    if (m_pictureDecoder.joinable())
        m_pictureDecoder.join();
}

void AppBase::decodePicture()
{
    const std::string_view bytes = s::platform::ModuleResource::bytes(kPictureId, kPictureType);
    // The length must fit the uint32_t that ByteStream::write takes.
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return;
    s::archive::ByteStream stream;
    uint32_t written = 0;
    if (!stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) || written != bytes.size())
        return;
    // Rewound so the decoder reads from the first byte that was written.
    stream.rewind();
    s::thread::Pooled<s::image::jpg::win::Jpeg> jpeg(s::image::jpg::win::Jpeg::take());
    if (!jpeg->decode(stream))
        return;
    // On any earlier return m_picture stays as it was, which is null after reset.
    m_picture = jpeg->toImage(0, nullptr);
}

}  // namespace s::app::win
