// Picking in the 2-D picture: the element, cell and corner quarter under a device point. The
// cells and quarters are visited in the drawing order and the last hit wins, so the answer is
// what was painted last at that point.
#include "model.h"

#include <wx/gdicmn.h>

int TModel::Pick2D(int px, int py, int* cellId) const
{
    int result = -1;
    for (int y = 0; y < grid.lineCountY; ++y)
    {
        for (int x = grid.lineCountX - 1; x >= 0; --x)
        {
            for (int z = grid.lineCountZ - 1; z >= 0; --z)
            {
                for (int j = 0; j < elements.GetCount(); ++j)
                {
                    const TLayer* e = elements.Item(j);
                    if (e->ContainsCell(x, y, z) && e->visible && e->HitCell(x, y, z, px, py))
                    {
                        *cellId = e->PackCell(x, y, z);
                        result = j;
                    }
                }
            }
        }
    }
    return result;
}

bool TModel::PickInfo(int px, int py, int* cellId, double* temperature, std::string* text) const
{
    *cellId = -1;
    *temperature = -1.0;
    const int e = Pick2D(px, py, cellId);
    if (e != -1)
    {
        const TLayer* element = elements.Item(e);
        if (results.GetValueCount() != 0)
        {
            const int quarter = element->PickQuarter(*cellId, px, py);
            *temperature = element->CornerTemperature(*cellId, quarter, text);
        }
        else
        {
            *text = element->name;
        }
    }
    return *cellId != -1;
}

bool TLayer::HitCell(int x, int y, int z, int px, int py) const
{
    return PickQuarter(PackCell(x, y, z), px, py) != -1;
}

int TLayer::PickQuarter(CellId cell, int px, int py) const
{
    const TVector3 o = CellOrigin(cell);
    const TVector3 s = CellSize(cell);
    const TVector3 half(s.x / 2, s.y / 2, s.z);
    int result = -1;
    // The painting order of the quarters: larger x first.
    for (int q = 1; q >= 0; --q)
    {
        for (int r = 0; r <= 1; ++r)
        {
            const TVector3 corner(o.x + q * s.x / 2, o.y + r * s.y / 2, o.z);
            if (HitBox(corner, half, px, py))
                result = q * 2 + r;
        }
    }
    return result;
}

bool TLayer::HitBox(const TVector3& corner, const TVector3& size, int px, int py) const
{
    const TModel& m = *owner;
    const auto at = [&](double dx, double dy, double dz)
    { return m.Project(TVector3(corner.x + dx, corner.y + dy, corner.z + dz)); };

    const wxPoint a = at(0, 0, 0);
    const wxPoint b = at(size.x, size.y, size.z);
    if (!(a.x <= px && px <= b.x && a.y <= py && py <= b.y))
        return false;
    // Front, top and side views project a box onto exactly this rectangle.
    if (m.viewType != ViewType::Oblique && m.viewType != ViewType::Free)
        return true;

    // The oblique views give a hexagon: the rectangle without the triangles beyond the two
    // slanted edges W-V (upper right) and Z-L (lower left). Points on those edges are outside.
    const wxPoint w = at(size.x, 0, 0);
    const wxPoint v = at(size.x, size.y, 0);
    const double k1 = v.y != w.y ? static_cast<double>(v.x - w.x) / (v.y - w.y) : 0.0;
    const bool t1 = w.x <= px && w.y <= py && v.x >= px && v.y >= py && px >= w.x + (py - w.y) * k1;

    const wxPoint z = at(0, 0, size.z);
    const wxPoint l = at(0, size.y, size.z);
    const double k2 = l.y != z.y ? static_cast<double>(l.x - z.x) / (l.y - z.y) : 0.0;
    const bool t2 = z.x <= px && z.y <= py && l.x >= px && l.y >= py && z.x + (py - z.y) * k2 >= px;

    return !t1 && !t2;
}
