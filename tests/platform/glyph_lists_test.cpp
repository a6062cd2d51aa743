// The glyph lists of OpenGL text: 256 lists whose glyphs are drawn at the raster position,
// standing on the baseline, in the raster colour, and move the raster position on by the
// character's advance. Checked on a real GL canvas by reading the pixels back.
#include "glyph_lists.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gl_test_window.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 120;

wxFont GlyphFont()
{
    return wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
}

// The advance of a text in the font, as the library measures it.
int Advance(const wxString& text)
{
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(GlyphFont());
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    return w;
}

// Pixels of the given colour in the GL rectangle [x0, x1) x [y0, y1), y counted upwards.
struct Ink
{
    int count = 0;
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
};
Ink InkOf(const wxImage& image, unsigned char r, unsigned char g, unsigned char b, int x0, int x1)
{
    Ink ink;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = x0; x < x1; ++x)
        {
            if (image.GetRed(x, y) != r || image.GetGreen(x, y) != g || image.GetBlue(x, y) != b)
                continue;
            const int glY = image.GetHeight() - 1 - y;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, glY);
            ink.top = std::max(ink.top, glY);
        }
    return ink;
}

struct GlyphLists : testing::Test
{
    void SetUp() override
    {
        window = std::make_unique<GLTestWindow>(kWidth, kHeight);
        ASSERT_TRUE(window->IsOk()) << "no OpenGL context on this display";
        ASSERT_EQ(kWidth, window->Width());
        ASSERT_EQ(kHeight, window->Height());
        glDisable(GL_DEPTH_TEST);
        // Raster positions in window pixels.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        base = glGenLists(256);
        ASSERT_NE(0u, base);
        vxplatform::MakeGlyphLists(GlyphFont(), base);
    }
    void TearDown() override
    {
        if (base != 0)
            glDeleteLists(base, 256);
        window.reset();
    }

    // Draws text at (x, y) in the colour and answers the raster position afterwards.
    float Draw(const std::string& text, float x, float y, float r, float g, float b)
    {
        glColor3f(r, g, b);
        glRasterPos2f(x, y);
        glPushAttrib(GL_LIST_BIT);
        glListBase(base);
        glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
        glPopAttrib();
        GLfloat position[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        EXPECT_FLOAT_EQ(y, position[1]) << "the raster position stays on its line";
        return position[0];
    }

    std::unique_ptr<GLTestWindow> window;
    GLuint base = 0;
};
} // namespace

TEST_F(GlyphLists, EveryCodeHasItsList)
{
    for (GLuint c = 0; c < 256; ++c)
        EXPECT_TRUE(glIsList(base + c)) << c;
}

TEST_F(GlyphLists, GlyphsStandOnTheBaselineAndAdvanceTheRasterPosition)
{
    // "X" in red, "g" in green and "Xg" in blue, each at its own place on the baseline y = 40.
    const float afterX = Draw("X", 20, 40, 1, 0, 0);
    const float afterG = Draw("g", 120, 40, 0, 1, 0);
    const float afterXg = Draw("Xg ", 220, 40, 0, 0, 1);
    EXPECT_FLOAT_EQ(20.0f + Advance("X"), afterX);
    EXPECT_FLOAT_EQ(120.0f + Advance("g"), afterG);
    EXPECT_FLOAT_EQ(220.0f + Advance("X") + Advance("g") + Advance(" "), afterXg);
    EXPECT_GT(Advance(" "), 0);

    const wxImage image = window->ReadPixels();
    const Ink x = InkOf(image, 255, 0, 0, 0, 110);
    const Ink g = InkOf(image, 0, 255, 0, 110, 210);
    const Ink xg = InkOf(image, 0, 0, 255, 210, kWidth);
    // The X stands on the baseline, a few pixels tall, from the raster position on.
    ASSERT_GT(x.count, 10);
    EXPECT_EQ(40, x.bottom);
    EXPECT_GE(x.top - x.bottom + 1, 5);
    EXPECT_LE(x.top - x.bottom + 1, 20);
    EXPECT_GE(x.left, 20);
    EXPECT_LE(x.left, 22);
    EXPECT_LE(x.right, 20 + Advance("X"));
    // The g reaches below it.
    ASSERT_GT(g.count, 10);
    EXPECT_LT(g.bottom, 40);
    EXPECT_GT(g.top, 40);
    // The text is the two glyphs side by side: the same pixels, moved.
    EXPECT_EQ(x.count + g.count, xg.count);
    EXPECT_EQ(x.left + 200, xg.left);
    EXPECT_EQ(g.bottom, xg.bottom);
}

TEST_F(GlyphLists, BlanksMoveAndControlCodesDoNothing)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool ink;
        bool moves;
    };
    const Case cases[] = {
        {"Space", " ", false, true},         {"NoBreakSpace", "\xA0", false, true},
        {"Newline", "\n", false, false},     {"Delete", "\x7F", false, false},
        {"C1Control", "\x85", false, false}, {"LatinSmallEAcute", "\xE9", true, true},
        {"Digit", "7", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        const float after = Draw(c.text, 50, 50, 0, 0, 0);
        EXPECT_EQ(c.moves, after > 50.0f);
        const Ink ink = InkOf(window->ReadPixels(), 0, 0, 0, 0, kWidth);
        EXPECT_EQ(c.ink, ink.count > 0);
    }
}
