// The colours of the drawings, shared by the 2-D and the OpenGL view: the temperature colour
// map, the temperature colours of a cell's corners and the element palette; and the 2-D colour
// legend.
#include "dc_tools.h"
#include "model.h"
#include "view_math.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

using vexal_views::TruncToInt;

namespace
{
// Percentage of the colour scale for the loaded value of node n, never below 0.
int CornerPercent(const TResults& results, long node)
{
    const double v = results.GetValue(static_cast<int>(node));
    const double minimum = results.GetMinimum();
    const double maximum = results.GetMaximum();
    const int p = TruncToInt((v - minimum) / (maximum - minimum) * 100);
    return p < 0 ? 0 : p;
}
} // namespace

wxColour TModel::TemperatureColour(int percent, bool relative) const
{
    const double top = results.GetMaximum();
    const double userMax = static_cast<double>(scaleMax);
    // A user maximum above the results' maximum stretches the scale up to it.
    if (relative && userMax > top)
        percent = TruncToInt(percent * top / userMax);

    // Six bands of 256 steps: black, blue, cyan, green, yellow, red, magenta; white above.
    // The product is formed in 64 bits: a node value far beyond the scale gives a percentage
    // whose product with 153 no longer fits an int, and it must still come out white.
    long long f = static_cast<long long>(percent) * 153 / 10;
    // Callers pass 0..100; a negative percentage would give channel values below 0.
    if (f < 0)
        f = 0;
    const int band = f > 1536 ? 1536 : static_cast<int>(f);
    if (band <= 255)
        return wxColour(0, 0, band);
    if (band <= 511)
        return wxColour(0, band - 256, 255);
    if (band <= 767)
        return wxColour(0, 255, 767 - band);
    if (band <= 1023)
        return wxColour(band - 768, 255, 0);
    if (band <= 1279)
        return wxColour(255, 1279 - band, 0);
    if (band <= 1535)
        return wxColour(255, 0, band - 1280);
    return wxColour(255, 255, 255);
}

void TLayer::CornerColours(int p, wxColour out[4]) const
{
    const int nY = CornerCountY();
    const int positions[4] = {p + nY, p + nY + 1, p, p + 1};
    for (int i = 0; i < 4; ++i)
        out[i] = owner->TemperatureColour(
            CornerPercent(owner->results, cornerNodes.Get(positions[i])), true);
}

void TLayer::FarCornerColours(int p, wxColour out[4]) const
{
    const int nX = CornerCountX();
    const int nY = CornerCountY();
    if (p + 1 < topNodes.GetCount())
    {
        // The cell lies on the element's last z layer: the nodes above it, 0 for ambient.
        const int positions[4] = {p + nY, p + nY + 1, p, p + 1};
        for (int i = 0; i < 4; ++i)
        {
            const long node = topNodes.Get(positions[i]);
            out[i] = node == 0
                         ? *wxBLACK
                         : owner->TemperatureColour(CornerPercent(owner->results, node), true);
        }
        return;
    }
    const int q = p - nX * nY;
    const int positions[4] = {q + nY, q + nY + 1, q, q + 1};
    for (int i = 0; i < 4; ++i)
        out[i] = owner->TemperatureColour(
            CornerPercent(owner->results, cornerNodes.Get(positions[i])), true);
}

const wxColour& ElementPalette(int index)
{
    static const wxColour kPalette[10] = {
        wxColour(0, 0, 0),     wxColour(128, 0, 0),     wxColour(0, 128, 0),
        wxColour(0, 0, 160),   wxColour(255, 128, 128), wxColour(0, 128, 255),
        wxColour(128, 0, 128), wxColour(128, 0, 255),   wxColour(0, 128, 128),
        wxColour(128, 128, 0),
    };
    int k = index % 10;
    if (k < 0)
        k += 10;
    return kPalette[k];
}

void TModel::DrawLegend(wxDC* dc, int top, int* right, int bottom, char decimalSeparator) const
{
    const int h = (bottom - top - 20) / 21;
    const double minimum = results.GetMinimum();
    const double maximum = results.GetMaximum();
    const double v = static_cast<double>(scaleMax) > maximum ? scaleMax : maximum;
    const wxString separator(wxUniChar(static_cast<unsigned char>(decimalSeparator)));

    int widest = 0;
    for (int i = 0; i <= 20; ++i)
    {
        const wxColour c = TemperatureColour(5 * i, false);
        const wxPen pen(c, 2, wxPENSTYLE_SOLID);
        const wxBrush brush(c, wxBRUSHSTYLE_SOLID);
        const wxFont font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          "Arial");
        dc->SetFont(font);
        dc->SetBrush(brush);
        dc->SetPen(pen);

        const int yLow = bottom - 10 - i * h;
        const int yHigh = bottom - 10 - (i + 1) * h;
        // Both corners belong to the rectangle: x from right - 30 to right - 10 inclusive.
        dc->DrawRectangle(wxRect(wxPoint(*right - 10, yHigh), wxPoint(*right - 30, yLow)));
        MoveTo(dc, *right - 30, yHigh);
        LineTo(dc, *right - 40, yHigh);

        const double value = (ambient + minimum) + (v - minimum) * i / 20;
        wxString text = wxString::Format("%1G C ", value);
        text.Replace(".", separator);
        wxCoord w = 0;
        wxCoord th = 0;
        dc->GetTextExtent(text, &w, &th);
        vexal_views::DrawTextAt(dc, text, *right - 40 - w, yHigh);
        if (w > widest)
            widest = w;

        vexal_views::SelectNullPen(dc);
        vexal_views::SelectNullBrush(dc);
        vexal_views::SelectNullFont(dc);
    }
    *right = *right - 40 - widest;
}
