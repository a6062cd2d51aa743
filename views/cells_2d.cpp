// Two-dimensional drawing of the meshed model: a painter's walk over the grid cells from back
// to front, each visible cell filled in its element's palette colour or, with results, in the
// temperature colours of its four near-face corners, with light-grey edges.
#include "dc_tools.h"
#include "model.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/pen.h>

void TModel::Draw2D(wxDC* dc) const
{
    if (!meshed)
        return;
    // Cells below the view clip count as empty, so the model is cut open there.
    const TOccupancyGuard occupied(*this, true);
    int*** occupancy = occupied.Get();
    const int nx = grid.lineCountX;
    const int ny = grid.lineCountY;
    const int nz = grid.lineCountZ;
    // -x, +y and -z face the viewer: visit y ascending, x and z descending, so that nearer
    // cells are painted over farther ones. The last index on each axis is the empty slot.
    for (int y = 0; y < ny; ++y)
    {
        for (int x = nx - 1; x >= 0; --x)
        {
            for (int z = nz - 1; z >= 0; --z)
            {
                const int e = occupancy[x][y][z];
                if (e == -1)
                    continue;
                const bool open = x == 0 || occupancy[x - 1][y][z] == -1 || y == ny - 1 ||
                                  occupancy[x][y + 1][z] == -1 || z == 0 ||
                                  occupancy[x][y][z - 1] == -1;
                if (!open)
                    continue;
                const TLayer* element = elements.Item(e);
                // An array copy wears the colour of its master.
                const TLayer* coloured = element->master ? element->master : element;
                const wxColour& colour = ElementPalette(elements.IndexOf(coloured, false));
                element->DrawCell(dc, x, y, z, colour);
                element->DrawEdges(dc, x, y, z);
            }
        }
    }
}

void TLayer::DrawCell(wxDC* dc, int x, int y, int z, const wxColour& elementColour) const
{
    const CellId cell = PackCell(x, y, z);
    const TVector3 o = CellOrigin(cell);
    const TVector3 s = CellSize(cell);
    const bool side = x == firstX || y == lastY;

    if (owner->results.GetValueCount() == 0)
    {
        DrawBox(dc, o, TVector3(o.x + s.x, o.y + s.y, o.z + s.z), elementColour, side);
        return;
    }

    wxColour colours[4];
    CornerColours(CornerIndex(x, y, z), colours);
    // Quarters with larger x first; only the -x and +y halves show side faces.
    for (int q = 1; q >= 0; --q)
    {
        for (int r = 0; r <= 1; ++r)
        {
            const TVector3 a(o.x + q * s.x / 2, o.y + r * s.y / 2, o.z);
            const TVector3 b(a.x + s.x / 2, a.y + s.y / 2, a.z + s.z);
            DrawBox(dc, a, b, colours[q * 2 + r], side && (q == 0 || r == 1));
        }
    }
}

void TLayer::DrawBox(wxDC* dc, const TVector3& a, const TVector3& b, const wxColour& colour,
                     bool silhouette) const
{
    const TModel& m = *owner;
    wxPoint points[7];
    int n = 0;
    if (silhouette)
    {
        // Outline of the -z, +y and -x faces together.
        points[n++] = m.Project(TVector3(a.x, a.y, a.z));
        points[n++] = m.Project(TVector3(b.x, a.y, a.z));
        points[n++] = m.Project(TVector3(b.x, b.y, a.z));
        points[n++] = m.Project(TVector3(b.x, b.y, b.z));
        points[n++] = m.Project(TVector3(a.x, b.y, b.z));
        points[n++] = m.Project(TVector3(a.x, a.y, b.z));
        points[n++] = m.Project(TVector3(a.x, a.y, a.z));
    }
    else
    {
        // The -z face, closed by repeating its first point.
        points[n++] = m.Project(TVector3(a.x, a.y, a.z));
        points[n++] = m.Project(TVector3(b.x, a.y, a.z));
        points[n++] = m.Project(TVector3(b.x, b.y, a.z));
        points[n++] = m.Project(TVector3(a.x, b.y, a.z));
        points[n++] = m.Project(TVector3(a.x, a.y, a.z));
    }
    dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc->DrawPolygon(n, points, 0, 0, wxODDEVEN_RULE);
    vexal_views::SelectNullBrush(dc);
    vexal_views::SelectNullPen(dc);
}

void TLayer::DrawEdges(wxDC* dc, int x, int y, int z) const
{
    const CellId cell = PackCell(x, y, z);
    const TVector3 o = CellOrigin(cell);
    const TVector3 s = CellSize(cell);
    const double x0 = o.x, x1 = o.x + s.x;
    const double y0 = o.y, y1 = o.y + s.y;
    const double z0 = o.z, z1 = o.z + s.z;
    const bool all = owner->showGrid;
    const TModel& m = *owner;

    struct Edge
    {
        bool shown;
        TVector3 from, to;
    };
    // The three edges meeting at the hidden corner (x1, y0, z1) are never drawn; without the
    // grid only the edges on the element's own outline are.
    // clang-format off
    const Edge edges[] = {
        {x == firstX && z == firstZ, {x0, y0, z0}, {x0, y1, z0}},
        {x == firstX && z == lastZ,  {x0, y0, z1}, {x0, y1, z1}},
        {x == lastX && z == firstZ,  {x1, y0, z0}, {x1, y1, z0}},
        {y == lastY && z == firstZ,  {x0, y1, z0}, {x1, y1, z0}},
        {y == lastY && z == lastZ,   {x0, y1, z1}, {x1, y1, z1}},
        {y == firstY && z == firstZ, {x0, y0, z0}, {x1, y0, z0}},
        {y == firstY && x == firstX, {x0, y0, z0}, {x0, y0, z1}},
        {y == lastY && x == firstX,  {x0, y1, z0}, {x0, y1, z1}},
        {y == lastY && x == lastX,   {x1, y1, z0}, {x1, y1, z1}},
    };
    // clang-format on

    dc->SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_SOLID));
    for (const Edge& edge : edges)
    {
        if (edge.shown || all)
            dc->DrawLine(m.Project(edge.from), m.Project(edge.to));
    }
    vexal_views::SelectNullPen(dc);
}
