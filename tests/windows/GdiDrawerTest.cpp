// The portable drawers on a real device context: the Windows canvas fills
// and writes where the drawers say, and a window drawer's shape becomes a
// region the system accepts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gui/drawer/ColorRef.h"
#include "gui/drawer/GdiCanvas.h"
#include "gui/drawer/PixelCanvas.h"
#include "gui/drawer/Region.h"
#include "gui/drawer/button/win/Thin.h"
#include "gui/drawer/window/win/Thin.h"
#include "gui/win/FontSetting.h"
#include "thread/Pooled.h"

#include "DibPicture.h"

namespace {

namespace drawer = s::gui::drawer;
using s::thread::Pooled;

// Background of every test picture; any pixel still this colour was written by nobody.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A picture that starts untouched, with the portable canvas over its DC.
class Surface : public windows_test::DibPicture {
public:
    Surface(int width, int height) : DibPicture(width, height, kUntouched) {}
    // Each call makes a new canvas over the same picture's context.
    drawer::GdiCanvas canvas() const { return drawer::GdiCanvas(dc()); }
};

TEST(GdiDrawer, WindowDrawerFillsInsideItsFrame)
{
    Surface surface(40, 30);
    ASSERT_TRUE(surface.ready());
    Pooled<drawer::window::win::Thin> window(drawer::window::win::Thin::take());
    window->setFillColour(drawer::fromColorRef(RGB(116, 116, 116)));
    window->setFrameColour(drawer::fromColorRef(RGB(17, 17, 17)));
    drawer::GdiCanvas canvas = surface.canvas();
    // Painting at 0, 0 with 30 x 20 covers pixels 0..29 and 0..19: the frame is the one-pixel edge
    // through (0,0) and (29,19), the fill runs from (1,1) to (28,18), and column 30 and row 20
    // stay untouched.
    window->paint(canvas, 0, 0, 30, 20);
    EXPECT_EQ(surface.at(0, 0), RGB(17, 17, 17));
    EXPECT_EQ(surface.at(29, 19), RGB(17, 17, 17));
    EXPECT_EQ(surface.at(1, 1), RGB(116, 116, 116));
    EXPECT_EQ(surface.at(28, 18), RGB(116, 116, 116));
    EXPECT_EQ(surface.at(30, 10), kUntouched);
    EXPECT_EQ(surface.at(10, 20), kUntouched);
}

TEST(GdiDrawer, CrossGlyphLandsOnItsPixels)
{
    Surface surface(50, 14);
    ASSERT_TRUE(surface.ready());
    Pooled<drawer::button::win::Thin> button(drawer::button::win::Thin::take());
    drawer::GdiCanvas canvas = surface.canvas();
    // Drawn in grey 17, which the checks compare as RGB(17, 17, 17).
    ASSERT_TRUE(button->drawGlyph(canvas, 2, 2, 48, 12, u"#X", drawer::colour::grey(17)));
    // Two seven-pixel diagonals cross: one from (21,3) down to (27,9), the other from (28,4) down
    // to (22,10).
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(surface.at(21 + i, 3 + i), RGB(17, 17, 17)) << i;
        EXPECT_EQ(surface.at(28 - i, 4 + i), RGB(17, 17, 17)) << i;
    }
    // Pixels beside the strokes stay untouched: (20,3) just left of the first diagonal's start,
    // and (24,3) on its top row away from the stroke.
    EXPECT_EQ(surface.at(20, 3), kUntouched);
    EXPECT_EQ(surface.at(24, 3), kUntouched);
    // Pixel for pixel what the in-memory canvas gets from the same drawer.
    drawer::PixelCanvas reference(50, 14, drawer::fromColorRef(kUntouched));
    button->drawGlyph(reference, 2, 2, 48, 12, u"#X", drawer::colour::grey(17));
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(surface.at(x, y), drawer::toColorRef(reference.pixel(x, y))) << x << "," << y;
    }
}

TEST(GdiDrawer, TextStaysInsideItsRectangleAndTheContextIsRestored)
{
    Surface surface(80, 30);
    ASSERT_TRUE(surface.ready());
    s::gui::win::FontSetting font;
    font.setFont(GetStockObject(DEFAULT_GUI_FONT));
    drawer::GdiCanvas canvas = surface.canvas();
    // The context's text colour, background mode and font are read before drawing, so the checks
    // after it can show drawText put each one back.
    const COLORREF textColourBefore = GetTextColor(surface.dc());
    const int modeBefore = GetBkMode(surface.dc());
    const HGDIOBJ fontBefore = GetCurrentObject(surface.dc(), OBJ_FONT);
    canvas.drawText(10, 5, 70, 25, u"Hello", font, drawer::fromColorRef(RGB(200, 0, 0)),
                    drawer::ICanvas::kTextCentred | drawer::ICanvas::kTextSingleLine);
    EXPECT_EQ(GetTextColor(surface.dc()), textColourBefore);
    EXPECT_EQ(GetBkMode(surface.dc()), modeBefore);
    EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_FONT), fontBefore);
    // Some pixels inside the text rectangle changed, while the band above it (y below 5) and the
    // band left of it (x below 10) stayed untouched.
    EXPECT_GT(surface.countOther(RECT{10, 5, 70, 25}, kUntouched), 5);
    EXPECT_EQ(surface.countOther(RECT{0, 0, 80, 5}, kUntouched), 0);
    EXPECT_EQ(surface.countOther(RECT{0, 0, 10, 30}, kUntouched), 0);
    // Measuring with the same font gives a size larger than 10 x 5.
    const drawer::ICanvas::TextSize size = canvas.measureText(u"Hello", font);
    EXPECT_GT(size.width, 10);
    EXPECT_GT(size.height, 5);
}

TEST(GdiDrawer, RegionBecomesAnHrgnOfTheWindowsShape)
{
    Pooled<drawer::window::win::Thin> window(drawer::window::win::Thin::take());
    struct Case {
        int32_t top, bottom;
        bool topLeftCornerIn, bottomLeftCornerIn;
    };
    // Top and bottom are the corner sizes; 0 keeps that pair of corners square, so its corner
    // pixel lies in the region.
    for (const Case& c : {Case{0, 0, true, true}, Case{1, 0, false, true}, Case{0, 2, true, false},
                          Case{2, 2, false, false}}) {
        SCOPED_TRACE(std::to_string(c.top) + "/" + std::to_string(c.bottom));
        window->setTopCorners(c.top);
        window->setBottomCorners(c.bottom);
        // The test owns the returned region and deletes it at the end of each case.
        HRGN region = static_cast<HRGN>(drawer::createNativeRegion(window->region(0, 0, 39, 29)));
        ASSERT_NE(region, nullptr);
        RECT box{};
        GetRgnBox(region, &box);
        // Worked out: 0/0 gives a box from 0,0 to 40,30, 2/2 gives 0,0 to 39,29, 1/0 reaches right
        // 40 and bottom 30, and 0/2 reaches right 40 and bottom 29.
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, 0);
        // A rounded region stops a pixel short at the right and bottom; squared sides reach the end.
        EXPECT_EQ(box.right, c.top == 0 || c.bottom == 0 ? 40 : 39);
        EXPECT_EQ(box.bottom, c.bottom == 0 ? 30 : 29);
        // The centre pixel (20,15) is inside whatever the corners.
        EXPECT_TRUE(PtInRegion(region, 20, 15));
        EXPECT_EQ(PtInRegion(region, 0, 0) != FALSE, c.topLeftCornerIn);
        EXPECT_EQ(PtInRegion(region, 0, 29) != FALSE, c.bottomLeftCornerIn);
        DeleteObject(region);
    }
}

}  // namespace
