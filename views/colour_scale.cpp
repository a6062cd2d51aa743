// The temperature colour map shared by every temperature drawing, and the 2-D colour legend.
#include "dc_tools.h"
#include "model.h"
#include "view_math.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

using vexal_views::TruncToInt;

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
        dc->DrawText(text, *right - 40 - w, yHigh);
        if (w > widest)
            widest = w;

        vexal_views::SelectNullPen(dc);
        vexal_views::SelectNullBrush(dc);
        vexal_views::SelectNullFont(dc);
    }
    *right = *right - 40 - widest;
}
