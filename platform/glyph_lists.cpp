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

// The canvas that every glyph is drawn on: wide enough for every glyph, with room on both sides
// for glyphs that reach beyond their advance (italics, overhanging accents). The text origin
// lies at column pad; the baseline runs below row ascent - 1.
struct GlyphCanvas
{
    int width = 0;
    int height = 0;
    int pad = 0;
    int ascent = 0;
};

GlyphCanvas MeasureGlyphs(wxMemoryDC& dc, const wxFont& font)
{
    wxBitmap scratch(1, 1, 24);
    dc.SelectObject(scratch);
    dc.SetFont(font);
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
    dc.SelectObject(wxNullBitmap);

    GlyphCanvas canvas;
    canvas.pad = std::max(2, static_cast<int>(height) / 2);
    canvas.width = widest + 2 * canvas.pad;
    canvas.height = std::max(1, height);
    canvas.ascent = static_cast<int>(lineHeight - descent);
    return canvas;
}

// The bitmaps are unpacked when the lists are compiled: tightly packed rows, most significant
// bit first, whatever the caller had set (glPopClientAttrib restores it).
void SetBitmapUnpacking()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
}

// Character code drawn black on white at the text origin of the canvas; *advance gets its width.
wxImage DrawGlyph(wxMemoryDC& dc, wxBitmap& bitmap, const GlyphCanvas& canvas, const wxFont& font,
                  int code, wxCoord* advance)
{
    const wxString text{wxUniChar(code)};
    dc.SelectObject(bitmap);
    dc.SetFont(font);
    dc.GetTextExtent(text, advance, nullptr);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(text, canvas.pad, 0);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The inked rectangle of a drawn glyph, inclusive; right is -1 when nothing is inked.
struct InkRect
{
    int left, right, top, bottom;
};

InkRect FindInk(const wxImage& image, const GlyphCanvas& canvas)
{
    InkRect ink{canvas.width, -1, canvas.height, -1};
    for (int y = 0; y < canvas.height; ++y)
    {
        for (int x = 0; x < canvas.width; ++x)
        {
            if (!IsInk(image, x, y))
                continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// The glBitmap of the inked rectangle, rows bottom to top as GL takes them, into bits.
void PackInk(const wxImage& image, const InkRect& ink, std::vector<GLubyte>& bits)
{
    const int width = ink.right - ink.left + 1;
    const int rows = ink.bottom - ink.top + 1;
    const int rowBytes = (width + 7) / 8;
    bits.assign(static_cast<size_t>(rowBytes) * rows, 0);
    for (int row = 0; row < rows; ++row)
    {
        const int y = ink.bottom - row;
        for (int col = 0; col < width; ++col)
        {
            if (IsInk(image, ink.left + col, y))
                bits[static_cast<size_t>(row) * rowBytes + col / 8] |=
                    static_cast<GLubyte>(0x80u >> (col % 8));
        }
    }
}

// The body of one glyph's list: its bitmap, placed so that the text origin lands on the raster
// position, then the move by its advance.
void EmitGlyph(const wxImage& image, const GlyphCanvas& canvas, wxCoord advance,
               std::vector<GLubyte>& bits)
{
    const InkRect ink = FindInk(image, canvas);
    if (ink.right < 0)
    {
        // Blank glyphs (the space) only move the raster position. The bitmap is one clear
        // pixel: an empty one is dropped when the list is compiled, and its move with it.
        const GLubyte blank = 0;
        glBitmap(1, 1, 0.0f, 0.0f, static_cast<GLfloat>(advance), 0.0f, &blank);
        return;
    }
    PackInk(image, ink, bits);
    // The text origin lies at column pad on the baseline, which runs below image row
    // ascent - 1: that row lands on the raster position's row.
    const float xorig = static_cast<float>(canvas.pad - ink.left);
    const float yorig = static_cast<float>(ink.bottom - canvas.ascent + 1);
    glBitmap(ink.right - ink.left + 1, ink.bottom - ink.top + 1, xorig, yorig,
             static_cast<GLfloat>(advance), 0.0f, bits.data());
}

} // namespace

void MakeGlyphLists(const wxFont& font, unsigned int base)
{
    wxMemoryDC dc;
    const GlyphCanvas canvas = MeasureGlyphs(dc, font);
    wxBitmap bitmap(canvas.width, canvas.height, 24);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    SetBitmapUnpacking();

    std::vector<GLubyte> bits;
    for (int code = 0; code < 256; ++code)
    {
        glNewList(base + code, GL_COMPILE);
        if (!IsControlCode(code))
        {
            wxCoord advance = 0;
            const wxImage image = DrawGlyph(dc, bitmap, canvas, font, code, &advance);
            EmitGlyph(image, canvas, advance, bits);
        }
        glEndList();
    }
    glPopClientAttrib();
}

} // namespace vxplatform
