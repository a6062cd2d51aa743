// The axis cross at the top-left of the 2-D view, drawn through the projection so that it
// turns with the model, and the polyline pen helpers.
#include "dc_tools.h"
#include "model.h"

#include <wx/dc.h>
#include <wx/pen.h>

namespace
{
// The one pen position of the polyline helpers, shared by every device context.
wxPoint gPenPosition(0, 0);

// One stroke of an arrow: either the start of a new polyline or its continuation.
struct Stroke
{
    bool move;
    double x, y, z;
};

// clang-format off
// Shaft from (5, 5, 5) 30 units along the axis, head of two strokes in the arrow's plane, and
// the letter 5 units beyond the tip with the axis as its horizontal.
const Stroke kArrowXInXY[] = {
    {true, 5, 5, 5},   {false, 35, 5, 5}, {false, 30, 0, 5},
    {true, 35, 5, 5},  {false, 30, 10, 5},
    {true, 45, 10, 5}, {false, 40, 0, 5},
    {true, 40, 10, 5}, {false, 45, 0, 5},
};
const Stroke kArrowXInXZ[] = {
    {true, 5, 5, 5},   {false, 35, 5, 5}, {false, 30, 5, 0},
    {true, 35, 5, 5},  {false, 30, 5, 10},
    {true, 45, 5, 10}, {false, 40, 5, 0},
    {true, 40, 5, 10}, {false, 45, 5, 0},
};
const Stroke kArrowYInXY[] = {
    {true, 5, 5, 5},  {false, 5, 35, 5}, {false, 0, 30, 5},
    {true, 5, 35, 5}, {false, 10, 30, 5},
    {true, 5, 45, 5}, {false, 0, 40, 5},
    {true, 5, 45, 5}, {false, 0, 50, 5},
    {true, 5, 45, 5}, {false, 10, 45, 5},
};
const Stroke kArrowYInYZ[] = {
    {true, 5, 5, 5},  {false, 5, 35, 5}, {false, 5, 30, 0},
    {true, 5, 35, 5}, {false, 5, 30, 10},
    {true, 5, 45, 5}, {false, 5, 40, 0},
    {true, 5, 45, 5}, {false, 5, 50, 0},
    {true, 5, 45, 5}, {false, 5, 45, 10},
};
const Stroke kArrowZInYZ[] = {
    {true, 5, 5, 5},  {false, 5, 5, 35}, {false, 5, 0, 30},
    {true, 5, 5, 35}, {false, 5, 10, 30},
    {true, 5, 0, 45}, {false, 5, 0, 40}, {false, 5, 10, 45}, {false, 5, 10, 40},
};
const Stroke kArrowZInXZ[] = {
    {true, 5, 5, 5},  {false, 5, 5, 35}, {false, 0, 5, 30},
    {true, 5, 5, 35}, {false, 10, 5, 30},
    {true, 0, 5, 45}, {false, 0, 5, 40}, {false, 10, 5, 45}, {false, 10, 5, 40},
};
// clang-format on

template <std::size_t N> void DrawStrokes(const TModel& model, wxDC* dc, const Stroke (&strokes)[N])
{
    for (const Stroke& s : strokes)
    {
        const wxPoint p = model.Project(TVector3(s.x, s.y, s.z));
        if (s.move)
            MoveTo(dc, p);
        else
            LineTo(dc, p);
    }
}
} // namespace

void MoveTo(wxDC* /*dc*/, int x, int y)
{
    gPenPosition = wxPoint(x, y);
}

void MoveTo(wxDC* dc, const wxPoint& p)
{
    MoveTo(dc, p.x, p.y);
}

void LineTo(wxDC* dc, int x, int y)
{
    dc->DrawLine(gPenPosition.x, gPenPosition.y, x, y);
    gPenPosition = wxPoint(x, y);
}

void LineTo(wxDC* dc, const wxPoint& p)
{
    LineTo(dc, p.x, p.y);
}

void TModel::DrawAxes(wxDC* dc, int* x, int y)
{
    // The cross is drawn at scale 1 from its own origin; the fit takes the state back later.
    scale2D = 1.0;
    originX = *x + 10;
    originY = y + 10;
    dc->SetPen(*wxBLACK_PEN);
    switch (viewType)
    {
    case ViewType::Oblique:
    case ViewType::Free:
        DrawAxisX(dc, true);
        DrawAxisY(dc, true);
        DrawAxisZ(dc, true);
        break;
    case ViewType::Front:
        DrawAxisX(dc, true);
        DrawAxisZ(dc, true);
        break;
    case ViewType::Top:
        DrawAxisX(dc, false);
        DrawAxisY(dc, false);
        break;
    case ViewType::Side:
        DrawAxisY(dc, true);
        DrawAxisZ(dc, false);
        break;
    default:
        break;
    }
    vexal_views::SelectNullPen(dc);
    *x += 60;
}

void TModel::DrawAxisX(wxDC* dc, bool plane) const
{
    if (plane)
        DrawStrokes(*this, dc, kArrowXInXZ);
    else
        DrawStrokes(*this, dc, kArrowXInXY);
}

void TModel::DrawAxisY(wxDC* dc, bool plane) const
{
    if (plane)
        DrawStrokes(*this, dc, kArrowYInYZ);
    else
        DrawStrokes(*this, dc, kArrowYInXY);
}

void TModel::DrawAxisZ(wxDC* dc, bool plane) const
{
    if (plane)
        DrawStrokes(*this, dc, kArrowZInXZ);
    else
        DrawStrokes(*this, dc, kArrowZInYZ);
}
