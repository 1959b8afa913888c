/*
 * Draws a text in a rectangle with one of several effects. Each effect is built from repeated
 * drawText calls at small offsets in chosen colours, with the text's own colour drawn last so it
 * lies on top. layoutFlags picks the canvas layout from the centred switch and the font's
 * word-break and end-ellipsis settings, and paint issues the passes. applyTo copies the set
 * attributes of the held font settings into the caller's ones, and fontSetting maps an index out
 * of range to the first setting.
 */
#include "gui/drawer/text/win/Basic.h"

#include "gui/drawer/Colour.h"
#include "gui/drawer/Extent.h"
#include "gui/drawer/ICanvas.h"

namespace s::gui::drawer::text::win {

namespace {

using s::gui::win::FontSetting;

// One drawing pass: an offset added to all four edges of the rectangle, and the colour drawn
// there.
struct Pass {
    int32_t dx;
    int32_t dy;
    Colour colour;
};

// The halo: the text spread around itself in the halo colour, then the
// text one pixel right of where it was asked for.
constexpr int32_t kHaloOffsets[][2] = {{0, -1}, {1, -1}, {2, -1}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}};

// The whole rectangle shifts, not only its origin, so clipping and alignment move with the pass.
void drawAt(ICanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, std::u16string_view text,
            const FontSetting& font, uint32_t flags, const Pass& pass)
{
    canvas.drawText(left + pass.dx, top + pass.dy, right + pass.dx, bottom + pass.dy, text, font, pass.colour, flags);
}

}  // namespace

void Basic::reset()
{
    for (FontSetting& setting : m_fontSettings)
        setting.reset();
    m_centred = false;
}

// Centring wins over the font's own word-break and ellipsis settings, and word break wins over
// ellipsis.
uint32_t Basic::layoutFlags(const FontSetting& font) const
{
    // Prefix characters are never processed: captions show '&' as it is.
    if (m_centred)
        return ICanvas::kTextCentred | ICanvas::kTextSingleLine | ICanvas::kTextEndEllipsis | ICanvas::kTextNoPrefix;
    if (font.wordBreak())
        return ICanvas::kTextWordBreak | ICanvas::kTextNoPrefix;
    if (font.endEllipsis())
        return ICanvas::kTextSingleLine | ICanvas::kTextEndEllipsis | ICanvas::kTextNoPrefix;
    return ICanvas::kTextSingleLine | ICanvas::kTextNoPrefix;
}

void Basic::paint(ICanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, std::u16string_view text,
                  const FontSetting& font)
{
    if (!hasArea(left, top, right, bottom) || text.empty())
        return;
    const uint32_t flags = layoutFlags(font);
    const Colour ink = font.textColour();
    auto draw = [&](int32_t dx, int32_t dy, Colour colour) {
        drawAt(canvas, left, top, right, bottom, text, font, flags, {dx, dy, colour});
    };
    switch (font.effect()) {
    case kEffectHalo:
    case kEffectThirdColourHalo: {
        // The halo uses the font's second colour and the third-colour variant its third; the ring
        // is centred on (1, 0), where the ink then goes.
        const Colour halo = font.effect() == kEffectHalo ? font.secondColour() : font.thirdColour();
        for (const auto& offset : kHaloOffsets)
            draw(offset[0], offset[1], halo);
        draw(1, 0, ink);
        return;
    }
    case kEffectShadow:
        // A black text would vanish in a dark shadow, so it gets a light one.
        draw(1, 1, ink == colour::kBlack ? colour::grey(238) : colour::grey(119));
        draw(0, 0, ink);
        return;
    // Each sunken or raised effect draws a black and a white copy two pixels apart with the ink
    // between them, so the ink sits one pixel from each.
    case kEffectSunkenDark:
        draw(2, 2, colour::kBlack);
        draw(0, 0, colour::kWhite);
        draw(1, 1, ink);
        return;
    case kEffectRaisedLight:
        draw(0, 0, colour::kWhite);
        draw(0, 2, colour::kBlack);
        draw(0, 1, ink);
        return;
    case kEffectRaisedDark:
        draw(2, 2, colour::kWhite);
        draw(0, 0, colour::kBlack);
        draw(1, 1, ink);
        return;
    case kEffectSunkenLight:
        draw(0, 0, colour::kBlack);
        draw(0, 2, colour::kWhite);
        draw(0, 1, ink);
        return;
    // Any other effect value draws the plain text once in its own colour.
    default:
        draw(0, 0, ink);
        return;
    }
}

void Basic::applyTo(FontSetting* first, FontSetting* second, FontSetting* third, FontSetting* fourth,
                    FontSetting* fifth) const
{
    // The five pointers match the held settings by position; a null pointer leaves that target
    // untouched.
    FontSetting* targets[kFontSettingCount] = {first, second, third, fourth, fifth};
    for (int32_t i = 0; i < kFontSettingCount; ++i) {
        if (targets[i])
            targets[i]->takeSetAttributesOf(m_fontSettings[static_cast<size_t>(i)]);
    }
}

FontSetting& Basic::fontSetting(int32_t index)
{
    return m_fontSettings[index >= 0 && index < kFontSettingCount ? static_cast<size_t>(index) : 0u];
}

const FontSetting& Basic::fontSetting(int32_t index) const
{
    return m_fontSettings[index >= 0 && index < kFontSettingCount ? static_cast<size_t>(index) : 0u];
}

}  // namespace s::gui::drawer::text::win
