#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "image/Failure.h"
#include "thread/Pooled.h"

namespace s::file::win {
class FileInputStream;
class PathWin;
}
namespace s::io {
class IOutputStream;
}
namespace s::image {
class IEncodedImage;
}
namespace s::image::win {
class BufferedImageSet;
}
namespace s::image::jpg::win {
class BandTranscoder;
}

namespace s::image::gui::dialogs::pellory {

class Setting;

// One file's way through a run: the decoded file and its pictures, then
// the filtered re-encode written to a fresh output beside the source.
class ImageConversion {
public:
    ImageConversion();
    ~ImageConversion();
    ImageConversion(const ImageConversion&) = delete;
    ImageConversion& operator=(const ImageConversion&) = delete;

    // Recognises and decodes the file by its content; false when no codec
    // knows it (failure() says so).
    bool load(s::file::win::PathWin& source);
    // Filters every picture and writes the re-encode under a new name in
    // folder. False when nothing complete could be written; failure() says why.
    bool writeFiltered(s::file::win::PathWin& folder, std::u16string_view baseName, const Setting& setting, std::u16string_view extension);

    using Encoder = std::function<bool(s::io::IOutputStream& out)>;
    // Writes an output through encoder under a fresh name: created
    // exclusively (never replacing a file that appeared meanwhile), removed
    // again if anything fails, announced to the shell when complete. When it
    // fails and why is given, *why gets the reason.
    static bool writeOutput(s::file::win::PathWin& folder, std::u16string_view baseName, const Setting& setting, std::u16string_view extension, const Encoder& encoder,
                            s::image::Failure* why = nullptr);

    // Why the last load or writeFiltered failed.
    const s::image::Failure& failure() const { return m_failure; }

private:
    // A JPEG goes from its file to its output a band of rows at a time
    // instead of through a whole decoded picture; the bytes are the same.
    bool loadBanded(s::file::win::PathWin& source);
    bool writeBanded(s::file::win::PathWin& folder, std::u16string_view baseName, const Setting& setting, std::u16string_view extension);

    s::thread::Pooled<s::image::IEncodedImage> m_codec;
    s::thread::Pooled<s::image::win::BufferedImageSet> m_set;
    s::thread::Pooled<s::file::win::FileInputStream> m_bandedInput;
    std::unique_ptr<s::image::jpg::win::BandTranscoder> m_banded;
    bool m_bandedHasPicture = false;
    s::image::Failure m_failure;
};

}  // namespace s::image::gui::dialogs::pellory
