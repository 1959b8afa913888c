/*
 * Draws a button from parts it owns: a border drawer and two text drawers, taken from their pools
 * on construction and reset in place by reset(). paint picks the colour for glyphs and border from
 * enabled and checked. It picks the border type from the state, swapping hot and pressed for a
 * checked button. It then draws the caption as a glyph or, failing that, through the caption text
 * drawer. The part setters release a replaced part back to its pool, while the destructor deletes
 * the parts.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/drawer/Colour.h"
#include "gui/drawer/IButton.h"
#include "thread/PooledBy.h"

namespace s::gui::drawer::button::win {

// A flat button: a shaded one-pixel border whose lighting follows the
// state, a face filled only when checked, and the caption in the middle.
class Thin : public s::gui::drawer::IButton, public s::thread::PooledBy<Thin> {
public:
    // reset() gives the normal, disabled, checked and face colours all this grey.
    static constexpr uint32_t kResetGrey = 120;

    Thin();
    ~Thin() override;
    // Copying is barred because two buttons would then own, and delete, the same three parts.
    Thin(const Thin&) = delete;
    Thin& operator=(const Thin&) = delete;

    const char16_t* className() const override { return u"s_gui_drawer_button_win_Thin"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override;

    void paint(ICanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t state,
               std::u16string_view caption, const s::gui::win::FontSetting* font, Look look) override;
    bool drawGlyph(ICanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   std::u16string_view caption, Colour colour) override;
    void applyTo(s::gui::win::FontSetting* normal, s::gui::win::FontSetting* disabled) const override;
    void applyCheckedTo(s::gui::win::FontSetting* checked) const override;

    bool pressShift() const { return m_pressShift; }
    void setPressShift(bool on) override { m_pressShift = on; }
    int32_t style() const { return m_style; }
    // The value is handed to the border's paint as its corner kind.
    void setStyle(int32_t cornerKind) override { m_style = cornerKind; }
    Colour normalColour() const { return m_normalColour; }
    void setNormalColour(Colour colour) override { m_normalColour = colour; }
    Colour disabledColour() const { return m_disabledColour; }
    void setDisabledColour(Colour colour) override { m_disabledColour = colour; }
    Colour checkedColour() const { return m_checkedColour; }
    void setCheckedColour(Colour colour) override { m_checkedColour = colour; }
    Colour faceColour() const { return m_faceColour; }
    // Filled behind the border only when the button is checked.
    void setFaceColour(Colour colour) override { m_faceColour = colour; }
    IBorder* border() const { return m_border; }
    void setBorder(IBorder* border) override;
    IText* captionText() const { return m_captionText; }
    void setCaptionText(IText* text) override;
    // Only applyCheckedTo uses this text drawer; it never draws the caption.
    IText* secondText() const { return m_secondText; }
    void setSecondText(IText* text) override;

private:
    void drawBorder(ICanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t type,
                    Colour colour);
    void drawCaption(ICanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     std::u16string_view caption, const s::gui::win::FontSetting* font, Colour glyphColour,
                     bool growText);

    bool m_pressShift = false;
    int32_t m_style = 1;
    Colour m_normalColour;
    Colour m_disabledColour;
    Colour m_checkedColour;
    Colour m_faceColour;
    IBorder* m_border = nullptr;     // owned
    IText* m_captionText = nullptr;  // owned
    IText* m_secondText = nullptr;   // owned
};

}  // namespace s::gui::drawer::button::win
