#include "view_test_support.h"

#include <wx/filename.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

TLayer* AddBox(TModel& model, const char* name, const TVector3& position,
               const TVector3& dimensions)
{
    TLayer* e = model.AddElement();
    e->name = name;
    e->position = position;
    e->dimensions = dimensions;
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
            if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight()
                && PixelAt(image, x, y) == colour)
                ++n;
    return n;
}

std::string ColourText(const wxColour& c)
{
    std::ostringstream s;
    s << "(" << int(c.Red()) << ", " << int(c.Green()) << ", " << int(c.Blue()) << ")";
    return s.str();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TempPath(const std::string& stem)
{
    static int counter = 0;
    std::ostringstream s;
    s << wxFileName::GetTempDir().ToStdString() << "/vexal_views_" << getpid() << "_"
      << counter++ << "_" << stem;
    return s.str();
}
