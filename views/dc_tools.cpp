#include "dc_tools.h"

#include <wx/dc.h>
#include <wx/dcsvg.h>

namespace
{
bool IsSvg(const wxDC* dc)
{
    return dynamic_cast<const wxSVGFileDC*>(dc) != nullptr;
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
} // namespace vexal_views
