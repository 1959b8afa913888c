#pragma once
#include <cstdint>
#include <string>

namespace s::image::win {
class BufferedImage;
}

namespace s::gui {

// What a window shows of the product it belongs to: its texts, its picture
// and icon, and the pages it links to. The application implements it.
class IProductInfo {
public:
    // The first language-pack id of the product's texts.
    static constexpr int32_t kTextBase = 500000;

    virtual ~IProductInfo() = default;
    // The text at the text base + offset in the current language.
    virtual std::u16string productText(int32_t offset) const = 0;
    // The About picture, or null when there is none; not owned.
    virtual s::image::win::BufferedImage* picture() const = 0;
    // The application icon near that size as a native handle (HICON), or
    // null; not owned.
    virtual void* icon(int32_t size) = 0;
    // Opens a page with the shell; true when it opened.
    virtual bool openWebPage(const char16_t* address) const = 0;
};

}  // namespace s::gui
