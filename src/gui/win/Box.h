#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/IBox.h"
#include "gui/drawer/Colour.h"
#include "gui/layout/ArrangeSettings.h"
#include "gui/win/Container.h"
#include "str/strarray/StrArray.h"
#include "thread/PooledBy.h"

namespace s::gui::win {

// A plain container window that arranges its children as a row, column,
// flow or pile and paints its background. Setters of type, alignment,
// spacing and margins only record: the next pass uses them, so a window can
// change several and lay out once.
//
// It also reports what happens to its native window (EventTypes.h, box
// types): files and web addresses dropped on it, wheel turns and clicks
// that no child took, finished layout passes and its own moves.
class Box : public Container<IBox>, public s::thread::PooledBy<Box> {
public:
    Box() = default;
    // The pool may delete a box without resetting it; the children go back anyway.
    ~Box() override { resetContainer(); }

    const char16_t* className() const override { return u"s_gui_win_Box"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override;

    // What makeBox sets up, written with designated initialisers so that
    // each value names itself. Percentages below 0, the start alignment and
    // spacings or margins of 0 are the values a new box has anyway.
    struct Args {
        LayoutType layoutType = LayoutType::kColumn;
        int32_t widthPercent = kUnset;
        int32_t heightPercent = kUnset;
        Align hAlign = Align::kStart;
        Align vAlign = Align::kStart;
        int32_t hSpacing = 0;
        int32_t vSpacing = 0;
        int32_t marginLeftRight = 0;
        int32_t marginTopBottom = 0;
    };

    // A box from the pool set up in one call, as windows build them: the
    // percentages that are 0 or more (recorded for the next pass), alignment
    // (a value outside Align counts as its nearer end), and the spacings and
    // margin pairs that are above 0.
    static Box* makeBox(const Args& args);

    int32_t minWidth() const override;
    int32_t minHeight() const override;

    void setHSpacing(int32_t n) { m_hSpacing = n; invalidateLayout(); }
    void setVSpacing(int32_t n) { m_vSpacing = n; invalidateLayout(); }
    void setMarginLeft(int32_t n);
    void setMarginRight(int32_t n);
    void setMarginTop(int32_t n);
    void setMarginBottom(int32_t n);
    void setMarginsLeftRight(int32_t n);
    void setMarginsTopBottom(int32_t n);
    void setMargins(int32_t n);
    void alignTop() { m_vAlign = Align::kStart; invalidateLayout(); }
    void alignMiddle() { m_vAlign = Align::kMiddle; invalidateLayout(); }
    void alignBottom() { m_vAlign = Align::kEnd; invalidateLayout(); }
    void alignLeft() { m_hAlign = Align::kStart; invalidateLayout(); }
    void alignCenter() { m_hAlign = Align::kMiddle; invalidateLayout(); }
    void alignRight() { m_hAlign = Align::kEnd; invalidateLayout(); }
    LayoutType layoutType() const override { return m_layoutType; }
    void setHorizontal() { m_layoutType = LayoutType::kRow; invalidateLayout(); }
    void setVertical() { m_layoutType = LayoutType::kColumn; invalidateLayout(); }
    void setFlow() { m_layoutType = LayoutType::kFlow; invalidateLayout(); }
    void setPile() { m_layoutType = LayoutType::kPile; invalidateLayout(); }
    void setMinimumWidth(int32_t n) { m_minimumWidth = n; invalidateLayout(); }
    void setCollapsedWidth(bool flag) { m_collapsedWidth = flag; invalidateLayout(); }
    void setCollapsedHeight(bool flag) { m_collapsedHeight = flag; invalidateLayout(); }
    // None: the colour of the nearest box around it that has one, else the
    // system's button face, taken when the box paints.
    void setBackgroundColour(std::optional<drawer::Colour> colour) { m_backgroundColour = colour; }
    // The line the box draws around or under itself: a plain frame in a
    // colour, or the shaded line under a window's menu bar.
    enum class BorderStyle { kNone, kPlain, kUnderWindowMenu };
    void setBorder(BorderStyle style, drawer::Colour colour = drawer::colour::kBlack);
    BorderStyle borderStyle() const { return m_borderStyle; }
    drawer::Colour borderColour() const { return m_borderColour; }

    Align hAlign() const { return m_hAlign; }
    Align vAlign() const { return m_vAlign; }
    int32_t hSpacing() const { return m_hSpacing; }
    int32_t vSpacing() const { return m_vSpacing; }
    int32_t minimumWidth() const { return m_minimumWidth; }
    bool isCollapsedWidth() const { return m_collapsedWidth; }
    bool isCollapsedHeight() const { return m_collapsedHeight; }
    std::optional<drawer::Colour> backgroundColour() const { return m_backgroundColour; }

    // --- Called by the native adapter on the window's thread ---
    // Files dropped from the shell, full paths in the shell's order (each
    // read whole, however long). Listeners read them from droppedFiles().
    void onFilesDropped(const std::vector<std::u16string>& paths);
    // A wheel turn that no child took, in lines with the turn's sign; false
    // when nobody listens and the default processing should have it.
    bool onWheel(int32_t lines);
    // Left button pressed on the box; true (handled) when someone listens.
    bool onLeftButtonDown();
    void onAddressDropped(std::u16string_view address);

    const s::str::strarray::StrArray& droppedFiles() const { return m_droppedFiles; }
    int32_t wheelLines() const { return m_wheelLines; }
    const std::u16string& droppedAddress() const { return m_droppedAddress; }

protected:
    NativeKind nativeKind() const override { return NativeKind::kBox; }
    ContentSizes arrange() override;
    ContentSizes measureContent() const override;
    bool measuresByWidth() const override { return m_layoutType == LayoutType::kFlow; }

private:
    // This box's alignments and spacings, as every arrangement takes them.
    s::gui::layout::ArrangeSettings arrangeSettings() const;

    LayoutType m_layoutType = LayoutType::kColumn;
    Align m_hAlign = Align::kStart;
    Align m_vAlign = Align::kStart;
    int32_t m_hSpacing = 0;
    int32_t m_vSpacing = 0;
    int32_t m_minimumWidth = kUnset;
    bool m_collapsedWidth = false;
    bool m_collapsedHeight = false;
    std::optional<drawer::Colour> m_backgroundColour;
    BorderStyle m_borderStyle = BorderStyle::kNone;
    drawer::Colour m_borderColour = drawer::colour::kBlack;
    s::str::strarray::StrArray m_droppedFiles;
    int32_t m_wheelLines = 0;
    std::u16string m_droppedAddress;
};

}  // namespace s::gui::win
