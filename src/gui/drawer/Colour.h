#pragma once
#include <cstdint>

namespace s::gui::drawer {

// A colour of the drawers: three 8-bit channels. Numbers for colours come in
// two byte orders, the window system's (red in the low byte, 0x00BBGGRR) and
// the controls' (0x00RRGGBB); a number becomes a colour only through the
// constructor named for its order, so it is never read in the wrong one. The
// window system's own colour value is made from it in Win32 code only.
class Colour {
public:
    constexpr Colour() = default;

    static constexpr Colour fromChannels(uint32_t red, uint32_t green, uint32_t blue)
    {
        return Colour((red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16));
    }
    // 0x00BBGGRR, as the window system reports its colours.
    static constexpr Colour fromWindowsOrder(uint32_t value) { return Colour(value & 0xFFFFFFu); }
    // 0x00RRGGBB, as the controls take them.
    static constexpr Colour fromControlOrder(uint32_t value) { return fromChannels(value >> 16, value >> 8, value); }

    constexpr uint32_t red() const { return m_value & 0xFFu; }
    constexpr uint32_t green() const { return (m_value >> 8) & 0xFFu; }
    constexpr uint32_t blue() const { return (m_value >> 16) & 0xFFu; }
    constexpr uint32_t toControlOrder() const { return red() << 16 | green() << 8 | blue(); }

    friend constexpr bool operator==(Colour a, Colour b) { return a.m_value == b.m_value; }
    friend constexpr bool operator!=(Colour a, Colour b) { return a.m_value != b.m_value; }

private:
    explicit constexpr Colour(uint32_t windowsOrder) : m_value(windowsOrder) {}

    uint32_t m_value = 0;  // in the window system's order
};

namespace colour {

constexpr Colour rgb(uint32_t red, uint32_t green, uint32_t blue) { return Colour::fromChannels(red, green, blue); }
constexpr Colour grey(uint32_t level) { return rgb(level, level, level); }
constexpr uint32_t red(Colour colour) { return colour.red(); }
constexpr uint32_t green(Colour colour) { return colour.green(); }
constexpr uint32_t blue(Colour colour) { return colour.blue(); }

constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kWhite = rgb(255, 255, 255);

// Every channel times percent / 100, truncated and limited to 255. Whole
// percentages in integers keep the result exact (no 0.85 * 20 = 16.999...).
constexpr Colour shade(Colour colour, uint32_t percent)
{
    auto channel = [percent](uint32_t value) {
        const uint32_t scaled = value * percent / 100u;
        return scaled > 255u ? 255u : scaled;
    };
    return rgb(channel(red(colour)), channel(green(colour)), channel(blue(colour)));
}

}  // namespace colour
}  // namespace s::gui::drawer
