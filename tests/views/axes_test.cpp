// The axis cross and the pen helpers, drawn into bitmaps.
#include "view_test_support.h"

#include <gtest/gtest.h>

namespace
{
bool IsDark(const wxImage& image, int x, int y)
{
    const wxColour c = PixelAt(image, x, y);
    return c.Red() + c.Green() + c.Blue() < 3 * 160;
}

int DarkIn(const wxImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (IsDark(image, x, y))
                ++n;
    return n;
}
} // namespace

TEST(PenHelpers, MoveToOnlyStoresLineToDraws)
{
    Picture picture(100, 100);
    wxDC* dc = picture.Dc();
    dc->SetPen(*wxBLACK_PEN);
    MoveTo(dc, 10, 20);
    LineTo(dc, 90, 20);
    MoveTo(dc, wxPoint(10, 60));
    LineTo(dc, wxPoint(50, 60));
    LineTo(dc, 50, 90);
    const wxImage image = picture.Image();
    EXPECT_GT(DarkIn(image, 10, 18, 90, 23), 60);
    EXPECT_GT(DarkIn(image, 10, 58, 50, 63), 30);
    EXPECT_GT(DarkIn(image, 48, 60, 53, 90), 20);
    // No stroke joins the two polylines.
    EXPECT_EQ(0, DarkIn(image, 60, 30, 100, 100));
    EXPECT_EQ(0, DarkIn(image, 0, 25, 8, 100));
}

TEST(Axes, StateAndAdvance)
{
    for (int type = 0; type <= 6; ++type)
    {
        SCOPED_TRACE(type);
        TModel m;
        m.viewType = type;
        m.scale2D = 7.0;
        Picture picture(200, 200);
        int x = 25;
        m.DrawAxes(picture.Dc(), &x, 30);
        EXPECT_EQ(85, x);
        EXPECT_DOUBLE_EQ(1.0, m.scale2D);
        EXPECT_EQ(35, m.originX);
        EXPECT_EQ(40, m.originY);
        EXPECT_FALSE(picture.Dc()->GetPen().IsOk());
        const wxImage image = picture.Image();
        const int dark = DarkIn(image, 0, 0, 200, 200);
        if (type >= 1 && type <= 5)
            EXPECT_GT(dark, 50);
        else
            EXPECT_EQ(0, dark);
    }
}

TEST(Axes, ArrowsAndLettersPerViewType)
{
    // Drawn from (0, 0): origin (10, 10), scale 1. Regions of the letters on the device.
    struct Case
    {
        const char* name;
        int viewType;
        bool xLetter;      // x 50..56, y 10..21 (front, top, oblique: the X)
        bool zLetterFront; // x 10..21, y 50..56 (the Z below the origin in the front view)
        bool ySideLetter;  // x 50..56, y 10..21 in the side view is the Y
    };
    const Case cases[] = {
        {"Front", 2, true, true, false},
        {"Top", 3, true, false, false},
        {"Side", 4, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.viewType = c.viewType;
        Picture picture(120, 120);
        int x = 0;
        m.DrawAxes(picture.Dc(), &x, 0);
        const wxImage image = picture.Image();
        // Every view draws a horizontal and a vertical shaft from (15, 15) to 45.
        EXPECT_GT(DarkIn(image, 17, 13, 43, 18), 20);
        EXPECT_GT(DarkIn(image, 13, 17, 18, 43), 20);
        const int letterRight = DarkIn(image, 49, 9, 57, 22);
        const int letterBelow = DarkIn(image, 9, 49, 22, 57);
        EXPECT_GT(letterRight, 5);
        EXPECT_GT(letterBelow, 5);
        // Nothing beyond the cross (the Y letter of the top view reaches 50 units, device 60).
        EXPECT_EQ(0, DarkIn(image, 62, 0, 120, 120));
        EXPECT_EQ(0, DarkIn(image, 0, 62, 120, 120));
    }
}

TEST(Axes, ObliqueViewShowsAllThreeArrows)
{
    TModel m;
    m.SetViewType(1);
    Picture picture(120, 120);
    int x = 0;
    m.DrawAxes(picture.Dc(), &x, 0);
    const wxImage image = picture.Image();
    // The Y shaft runs from (5, 5, 5) to (5, 35, 5): device (17, 17) to (32, 32).
    EXPECT_TRUE(IsDark(image, 25, 25) || IsDark(image, 24, 25) || IsDark(image, 25, 24));
    // Its letter stands around (5, 45, 5): device (37, 37).
    EXPECT_GT(DarkIn(image, 32, 32, 44, 44), 3);
}

TEST(Axes, FrontViewHasNoYArrow)
{
    TModel m;
    m.SetViewType(2);
    Picture picture(120, 120);
    int x = 0;
    m.DrawAxes(picture.Dc(), &x, 0);
    const wxImage image = picture.Image();
    // In the oblique view the Y arrow would cross the diagonal; the front view keeps it empty.
    EXPECT_EQ(0, DarkIn(image, 22, 22, 44, 44));
}
