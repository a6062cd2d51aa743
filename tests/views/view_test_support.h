// Shared helpers of the view tests: models built in memory, an off-screen picture to draw
// into, and pixel and colour checks.
#pragma once

#include "model.h"
#include "scratch_dir.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <ostream>
#include <string>
#include <vector>

// Appends a primary element to the model.
TLayer* AddBox(TModel& model, const char* name, const TVector3& position,
               const TVector3& dimensions);

// A white bitmap of the given size with a memory DC on it; Image() deselects the bitmap and
// answers its pixels.
class Picture
{
public:
    Picture(int width, int height);
    ~Picture();
    wxDC* Dc() { return &m_dc; }
    wxImage Image();

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

// RGB of one pixel.
wxColour PixelAt(const wxImage& image, int x, int y);
// Number of pixels of exactly this colour in the rectangle [x0, x1) x [y0, y1).
int CountColour(const wxImage& image, const wxColour& colour, int x0, int y0, int x1, int y1);

std::string ColourText(const wxColour& c);

// Files of the view tests lie in scratch folders.
using vexal_test::ReadFile;
using vexal_test::ScratchDir;

// What an SVG recording holds, in drawing order.
struct SvgText
{
    double x, y;
    std::string text;
};
std::vector<SvgText> SvgTexts(const std::string& svg);
// Fill colour ("#RRGGBB") of every polygon, and the point count of each.
std::vector<std::string> SvgPolygonFills(const std::string& svg);
std::vector<int> SvgPolygonPointCounts(const std::string& svg);
// Number of straight lines (paths of one move and one line).
int SvgLineCount(const std::string& svg);
