#include "dc_tools.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcprint.h>
#include <wx/dcsvg.h>
#include <wx/pen.h>

namespace
{
bool IsSvg(const wxDC* dc)
{
    return dynamic_cast<const wxSVGFileDC*>(dc) != nullptr;
}

bool IsPrinter(const wxDC* dc)
{
    return dynamic_cast<const wxPrinterDC*>(dc) != nullptr;
}
} // namespace

namespace vexal_views
{
void SelectNullPen(wxDC* dc)
{
    dc->SetPen(IsSvg(dc) ? *wxTRANSPARENT_PEN : wxNullPen);
}

void SelectNullBrush(wxDC* dc)
{
    dc->SetBrush(IsSvg(dc) ? *wxTRANSPARENT_BRUSH : wxNullBrush);
}

void SelectNullFont(wxDC* dc)
{
    if (!IsSvg(dc))
        dc->SetFont(wxNullFont);
}

void DrawTextAt(wxDC* dc, const wxString& text, int x, int y)
{
    if (!IsPrinter(dc) || dc->GetBackgroundMode() != wxBRUSHSTYLE_SOLID)
    {
        dc->DrawText(text, x, y);
        return;
    }
    // wxGTK's printer DC fills the box and then draws the text at its drawing context's
    // current point, which the fill has just cleared. So the box is a rectangle, outlined in its
    // own colour. That DC draws a rectangle's path one unit shorter than asked and centres the
    // outline on the path: a rectangle one unit larger than the text's extent, outlined one unit
    // wide, covers the extent with half a unit to spare on every side.
    wxCoord width = 0;
    wxCoord height = 0;
    dc->GetTextExtent(text, &width, &height);
    if (width > 0 && height > 0)
    {
        const wxColour background = dc->GetTextBackground();
        const wxDCPenChanger pen(*dc, wxPen(background, 1, wxPENSTYLE_SOLID));
        const wxDCBrushChanger brush(*dc, wxBrush(background, wxBRUSHSTYLE_SOLID));
        dc->DrawRectangle(x, y, width + 1, height + 1);
    }
    const wxDCTextBgModeChanger transparent(*dc, wxBRUSHSTYLE_TRANSPARENT);
    dc->DrawText(text, x, y);
}
} // namespace vexal_views
