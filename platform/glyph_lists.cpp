#include "glyph_lists.h"

#include <algorithm>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <GL/gl.h>

namespace vxplatform
{

namespace
{

bool IsControlCode(int code)
{
    return code < 32 || (code >= 127 && code < 160);
}

// The library smooths the glyph edges, and a glBitmap has only set and clear pixels: a pixel
// counts as ink from about a third of coverage on, which keeps the thin strokes of an 8-point
// font whole without making the glyphs bold.
bool IsInk(const wxImage& image, int x, int y)
{
    const int luminance =
        (image.GetRed(x, y) * 299 + image.GetGreen(x, y) * 587 + image.GetBlue(x, y) * 114) / 1000;
    return luminance < 170;
}

} // namespace

void MakeGlyphLists(const wxFont& font, unsigned int base)
{
    wxMemoryDC dc;
    wxBitmap scratch(1, 1, 24);
    dc.SelectObject(scratch);
    dc.SetFont(font);

    // One canvas wide enough for every glyph, with room on both sides for glyphs that reach
    // beyond their advance (italics, overhanging accents).
    int widest = 0;
    int height = 0;
    for (int code = 0; code < 256; ++code)
    {
        if (IsControlCode(code))
            continue;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(wxUniChar(code)), &w, &h);
        widest = std::max(widest, static_cast<int>(w));
        height = std::max(height, static_cast<int>(h));
    }
    wxCoord lineHeight = 0, descent = 0;
    dc.GetTextExtent("Mg", nullptr, &lineHeight, &descent);
    const int pad = std::max(2, static_cast<int>(height) / 2);
    const int canvasWidth = widest + 2 * pad;
    const int canvasHeight = std::max(1, height);
    const int ascent = static_cast<int>(lineHeight - descent);
    dc.SelectObject(wxNullBitmap);

    wxBitmap canvas(canvasWidth, canvasHeight, 24);
    // The bitmaps are unpacked when the lists are compiled: tightly packed rows, most
    // significant bit first, whatever the caller had set.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);

    std::vector<GLubyte> bits;
    for (int code = 0; code < 256; ++code)
    {
        glNewList(base + code, GL_COMPILE);
        if (IsControlCode(code))
        {
            glEndList();
            continue;
        }
        const wxString text{wxUniChar(code)};
        wxCoord advance = 0;
        dc.SelectObject(canvas);
        dc.SetFont(font);
        dc.GetTextExtent(text, &advance, nullptr);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(text, pad, 0);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = canvas.ConvertToImage();

        // The inked rectangle of the glyph.
        int left = canvasWidth, right = -1, top = canvasHeight, bottom = -1;
        for (int y = 0; y < canvasHeight; ++y)
        {
            for (int x = 0; x < canvasWidth; ++x)
            {
                if (!IsInk(image, x, y))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
        {
            // Blank glyphs (the space) only move the raster position. The bitmap is one clear
            // pixel: an empty one is dropped when the list is compiled, and its move with it.
            const GLubyte blank = 0;
            glBitmap(1, 1, 0.0f, 0.0f, static_cast<GLfloat>(advance), 0.0f, &blank);
            glEndList();
            continue;
        }

        const int width = right - left + 1;
        const int rows = bottom - top + 1;
        const int rowBytes = (width + 7) / 8;
        bits.assign(static_cast<size_t>(rowBytes) * rows, 0);
        // GL rows run bottom to top.
        for (int row = 0; row < rows; ++row)
        {
            const int y = bottom - row;
            for (int col = 0; col < width; ++col)
            {
                if (IsInk(image, left + col, y))
                    bits[static_cast<size_t>(row) * rowBytes + col / 8] |=
                        static_cast<GLubyte>(0x80u >> (col % 8));
            }
        }
        // The text origin lies at column pad on the baseline, which runs below image row
        // ascent - 1: that row lands on the raster position's row.
        const float xorig = static_cast<float>(pad - left);
        const float yorig = static_cast<float>(bottom - ascent + 1);
        glBitmap(width, rows, xorig, yorig, static_cast<GLfloat>(advance), 0.0f, bits.data());
        glEndList();
    }
    glPopClientAttrib();
}

} // namespace vxplatform
