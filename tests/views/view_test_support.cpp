/*
 * Helpers for the view tests. AddBox appends an element with fixed material values. Picture gives
 * a white 24-bit bitmap selected into a memory DC: draw through Dc() first, then take Image(),
 * which deselects the bitmap before converting it. PixelAt and CountColour then check the pixels.
 * The Svg functions pull texts, polygon fills, polygon point counts and straight lines out of an
 * SVG recording by regular-expression matching.
 */
#include "view_test_support.h"

#include <regex>
#include <sstream>

TLayer* AddBox(TModel& model, const char* name, const TVector3& position,
               const TVector3& dimensions)
{
    TLayer* e = model.AddElement();
    e->name = name;
    e->position = position;
    e->dimensions = dimensions;
    // Every box gets the same Lth, Cth and density, so tests that use AddBox vary only name and
    // geometry.
    e->Lth = 0.4;
    e->Cth = 385;
    e->density = 8.9e-6;
    return e;
}

Picture::Picture(int width, int height) : m_bitmap(width, height, 24)
{
    m_dc.SelectObject(m_bitmap);
    m_dc.SetBackground(*wxWHITE_BRUSH);
    m_dc.Clear();
}

Picture::~Picture()
{
    m_dc.SelectObject(wxNullBitmap);
}

wxImage Picture::Image()
{
    // Once this runs, the DC no longer draws into the bitmap, so call it only after all drawing
    // through Dc().
    m_dc.SelectObject(wxNullBitmap);
    return m_bitmap.ConvertToImage();
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

int CountColour(const wxImage& image, const wxColour& colour, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
                PixelAt(image, x, y) == colour)
                ++n;
    return n;
}

std::string ColourText(const wxColour& c)
{
    std::ostringstream s;
    s << "(" << int(c.Red()) << ", " << int(c.Green()) << ", " << int(c.Blue()) << ")";
    return s.str();
}

std::vector<SvgText> SvgTexts(const std::string& svg)
{
    // Matches only texts whose x attribute comes right after "<text " and before y, and whose
    // content holds no '<'.
    static const std::regex kText("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*>([^<]*)</text>");
    std::vector<SvgText> texts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kText);
         it != std::sregex_iterator(); ++it)
        texts.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return texts;
}

std::vector<std::string> SvgPolygonFills(const std::string& svg)
{
    // Each style group names the fill of the drawing that follows it.
    static const std::regex kItem("<g style=\"[^\"]*fill:(#[0-9A-Fa-f]{6})|<polygon ");
    std::vector<std::string> fills;
    std::string current;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kItem);
         it != std::sregex_iterator(); ++it)
    {
        // Group 1 matched means a style group, which sets the current fill; otherwise it was a
        // polygon, which takes that fill, or an empty string if no group came before it.
        if ((*it)[1].matched)
            current = (*it)[1];
        else
            fills.push_back(current);
    }
    return fills;
}

std::vector<int> SvgPolygonPointCounts(const std::string& svg)
{
    static const std::regex kPolygon("<polygon points=\"([^\"]*)\"");
    std::vector<int> counts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kPolygon);
         it != std::sregex_iterator(); ++it)
    {
        std::istringstream in((*it)[1]);
        int numbers = 0;
        double v;
        while (in >> v)
            ++numbers;
        // Numbers are read until the first one that fails to parse, then halved into points, e.g.
        // six numbers give 3.
        counts.push_back(numbers / 2);
    }
    return counts;
}

int SvgLineCount(const std::string& svg)
{
    // Counts only paths made of exactly one move and one line segment; longer paths do not match.
    static const std::regex kLine("<path d=\"M[-0-9. ]+ L[-0-9. ]+\"");
    return static_cast<int>(
        std::distance(std::sregex_iterator(svg.begin(), svg.end(), kLine), std::sregex_iterator()));
}
