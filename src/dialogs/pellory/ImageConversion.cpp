#include "dialogs/pellory/ImageConversion.h"

#include "dialogs/pellory/FilterChoice.h"
#include "dialogs/pellory/OutputNaming.h"
#include "dialogs/pellory/Setting.h"
#include "file/win/FileInputStream.h"
#include "file/win/FileOutputStream.h"
#include "file/win/PathWin.h"
#include "image/IEncodedImage.h"
#include "image/ImageFiles.h"
#include "image/filters/convolution/Convolution.h"
#include "image/filters/sharpness/Sharpness.h"
#include "image/jpg/win/BandTranscoder.h"
#include "image/jpg/win/Jpeg.h"
#include "image/win/BufferedImageSet.h"
#include "platform/FileSystem.h"

namespace s::image::gui::dialogs::pellory {

using s::file::win::FileOutputStream;
using s::file::win::PathWin;
using s::thread::Pooled;

namespace {
// Another process may take each name we choose; give up after this many.
constexpr int kCreateAttempts = 100;

s::image::Failure writeFailure(s::platform::IoError error)
{
    using Kind = s::image::Failure::Kind;
    switch (error) {
    case s::platform::IoError::kDiskFull: return {Kind::kWriteFailed, "disk full"};
    case s::platform::IoError::kReadOnly: return {Kind::kWriteFailed, "read-only"};
    case s::platform::IoError::kPermission: return {Kind::kWriteFailed, "permission denied"};
    default: return {Kind::kWriteFailed};
    }
}

void tell(s::image::Failure* why, const s::image::Failure& failure)
{
    if (why)
        *why = failure;
}
}  // namespace

ImageConversion::ImageConversion() = default;
ImageConversion::~ImageConversion() = default;

bool ImageConversion::writeOutput(PathWin& folder, std::u16string_view baseName, const Setting& setting, std::u16string_view extension, const Encoder& encoder,
                                  s::image::Failure* why)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        Pooled<PathWin> output(buildOutputPath(folder, baseName, setting, extension));
        Pooled<FileOutputStream> stream(output->openOutputExclusive());
        if (!stream->isOpen()) {
            if (output->exists())
                continue;  // the name was taken after we chose it
            tell(why, writeFailure(stream->lastError()));
            return false;
        }
        const bool encoded = encoder(*stream);
        const bool closed = stream->close();
        if (!encoded || !closed || stream->hasFailed()) {
            tell(why, writeFailure(stream->lastError()));
            // A truncated file must not pass for a result.
            s::platform::removeFile(output->osPath().c_str());
            return false;
        }
        s::platform::notifyFileCreated(output->text().c_str());
        return true;
    }
    tell(why, {s::image::Failure::Kind::kWriteFailed, "every free name was taken meanwhile"});
    return false;
}

}  // namespace s::image::gui::dialogs::pellory

namespace s::image::gui::dialogs::pellory {

using s::image::IEncodedImage;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;

namespace {
bool hasAnyPicture(const BufferedImageSet& set)
{
    for (int32_t i = 0; i < set.count(); ++i) {
        if (set.item(i)->width() > 0 && set.item(i)->height() > 0)
            return true;
    }
    return false;
}
}  // namespace

bool ImageConversion::load(PathWin& source)
{
    m_failure = {};
    const char16_t* format = nullptr;
    if (s::image::detectFormat(source.text(), &format) && format == s::image::kFormatJpg)
        return loadBanded(source);
    const bool picturesOnDemand = true;
    m_codec.hold(s::image::loadImageFile(source, picturesOnDemand));
    if (!m_codec) {
        m_failure = s::image::recognitionFailure(source);
        return false;
    }
    // Such a file is decoded picture by picture as it is written.
    if (m_codec->convertsPictureByPicture())
        return true;
    m_set.hold(m_codec->toImageSet(0));
    m_codec->releasePixels();
    if (m_set && m_set->isAnimated())
        m_set.hold(m_set->composed());
    return true;
}

bool ImageConversion::loadBanded(PathWin& source)
{
    // Like any recognised file, one that fails to decode is not passed over:
    // it fails when its output is asked for.
    m_banded = std::make_unique<s::image::jpg::win::BandTranscoder>();
    m_bandedInput.hold(source.openInput());
    m_bandedHasPicture = m_bandedInput && m_banded->begin(*m_bandedInput);
    return true;
}

bool ImageConversion::writeBanded(PathWin& folder, std::u16string_view baseName, const Setting& setting, std::u16string_view extension)
{
    using Kind = s::image::Failure::Kind;
    if (!m_bandedHasPicture) {
        m_failure = m_bandedInput ? s::image::jpg::win::Jpeg::failureOf(m_banded->lastFault()) : s::image::Failure(Kind::kMissing);
        if (!m_failure.isFailure())
            m_failure = {Kind::kCorrupt, "no picture could be read"};
        return false;
    }
    Pooled<s::image::filters::sharpness::Sharpness> filter(makeFilter(setting));
    const auto* kernel = filter->kernel() ? &filter->kernel()->weights() : nullptr;
    if (writeOutput(folder, baseName, setting, extension, [&](s::io::IOutputStream& out) { return m_banded->finish(out, kernel); }, &m_failure))
        return true;
    // The file system had nothing to say: the transcoder itself stopped.
    if (!*m_failure.detail() && m_banded->lastFault() != s::image::jpg::win::Jpeg::Fault::kNone)
        m_failure = s::image::jpg::win::Jpeg::failureOf(m_banded->lastFault());
    return false;
}

bool ImageConversion::writeFiltered(PathWin& folder, std::u16string_view baseName, const Setting& setting, std::u16string_view extension)
{
    if (m_banded)
        return writeBanded(folder, baseName, setting, extension);
    if (m_codec && m_codec->convertsPictureByPicture()) {
        Pooled<s::image::filters::sharpness::Sharpness> filter(makeFilter(setting));
        if (writeOutput(folder, baseName, setting, extension, [&](s::io::IOutputStream& out) { return m_codec->writeFiltered(*filter, out); }, &m_failure))
            return true;
        // A frame the file could not give stops the whole file.
        if (!*m_failure.detail())
            m_failure = m_codec->failure();
        if (!m_failure.isFailure())
            m_failure = {s::image::Failure::Kind::kCorrupt, "a picture could not be read"};
        return false;
    }
    // A file that decoded to no picture at all gets no output: an empty
    // re-encode would pass for a result.
    if (!m_set || !hasAnyPicture(*m_set)) {
        m_failure = m_codec->failure();
        if (!m_failure.isFailure())
            m_failure = {s::image::Failure::Kind::kCorrupt, "no picture could be read"};
        return false;
    }
    // The pictures were decoded for this one output, so they are filtered
    // where they lie instead of into a second copy of each.
    {
        Pooled<s::image::filters::sharpness::Sharpness> filter(makeFilter(setting));
        for (int32_t j = 0; j < m_set->count(); ++j) {
            // A picture the set holds twice is still filtered once.
            BufferedImage* image = m_set->item(j);
            bool seen = false;
            for (int32_t k = 0; k < j && !seen; ++k)
                seen = m_set->item(k) == image;
            if (!seen)
                image->filterInPlace(*filter);
        }
    }
    Pooled<IEncodedImage> encoded(m_codec->reencodeSet(*m_set));
    if (!encoded) {
        m_failure = {s::image::Failure::Kind::kWriteFailed, "the picture could not be encoded"};
        return false;
    }
    if (writeOutput(folder, baseName, setting, extension, [&](s::io::IOutputStream& out) { return encoded->encode(out); }, &m_failure))
        return true;
    // The file system had nothing to say: the encoder itself stopped.
    if (!*m_failure.detail() && encoded->failure().isFailure())
        m_failure = encoded->failure();
    return false;
}

}  // namespace s::image::gui::dialogs::pellory
