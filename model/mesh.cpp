// TModel: meshing into a rectilinear grid, the overlap check (alone or right after meshing), the
// rebuild after an edit and the occupancy array that tells the drawing code which visible
// element fills each cell.
#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int CompareDoubles(const void* p, const void* q)
{
    const double d = *static_cast<const double*>(p) - *static_cast<const double*>(q);
    if (d < 0)
        return -1;
    if (d > 0)
        return 1;
    return 0;
}

namespace
{
// Start and end of an element on one axis; both must be finite numbers to be meshed.
bool AxisBounds(const TLayer* e, int axis, double& start, double& end)
{
    start = e->position[axis];
    end = start + e->dimensions[axis];
    return std::isfinite(start) && std::isfinite(end);
}
} // namespace

bool TModel::Mesh()
{
    if (meshed)
        return true;
    overlapFound = false; // a check after this mesh tests afresh
    if (elements.ExpandedCount() > TLayerList::kMaxElements)
        return false;

    int* counts[3] = {&grid.lineCountX, &grid.lineCountY, &grid.lineCountZ};
    double* lines[3] = {grid.linesX, grid.linesY, grid.linesZ};
    const double spacing[3] = {grid.maxSpacing.x, grid.maxSpacing.y, grid.maxSpacing.z};
    const int split[3] = {splitX, splitY, splitZ};

    for (int axis = 0; axis < 3; ++axis)
        *counts[axis] = 0;

    const int n = elements.GetCount();
    for (int axis = 0; axis < 3; ++axis)
    {
        int& count = *counts[axis];
        double* l = lines[axis];
        for (int i = 0; i < n; ++i)
        {
            double start, end;
            // A coordinate that is not a finite number (a document can hold "nan" or "inf")
            // matches no line and would upset the sort; such a model cannot be meshed.
            if (!AxisBounds(elements.Item(i), axis, start, end))
                return false;
            if (!AddBoundaries(count, start, end, l))
                return false;
        }
        std::qsort(l, count, sizeof(double), CompareDoubles);
        // The count grows while gaps are subdivided; SubdivideGap moves s past the new lines.
        for (int s = 0; s < count - 1; ++s)
        {
            const double gap = l[s + 1] - l[s];
            if (!SubdivideGap(count, l, spacing[axis], gap, s, split[axis]))
                return false;
        }
    }

    for (int axis = 0; axis < 3; ++axis)
        lines[axis][*counts[axis]] = 0.0;

    for (int i = 0; i < n; ++i)
    {
        TLayer* e = elements.Item(i);
        const TVector3 end = e->EndPoint();
        if (!CellRange(grid.lineCountX, e->position.x, end.x, grid.linesX, e->firstX, e->lastX))
            return false;
        if (!CellRange(grid.lineCountY, e->position.y, end.y, grid.linesY, e->firstY, e->lastY))
            return false;
        if (!CellRange(grid.lineCountZ, e->position.z, end.z, grid.linesZ, e->firstZ, e->lastZ))
            return false;
    }

    meshed = true;
    return true;
}

bool TModel::AddBoundaries(int& lineCount, double start, double end, double* lines)
{
    bool foundStart = false;
    bool foundEnd = false;
    // The end is compared only with the lines present before this call, not with the start.
    const int present = lineCount;
    for (int i = 0; i < present && !(foundStart && foundEnd); ++i)
    {
        foundStart = foundStart || grid.IsNear(lines[i], start);
        foundEnd = foundEnd || grid.IsNear(lines[i], end);
    }
    if (!foundStart)
    {
        if (lineCount >= TGrid::kMaxLines)
            return false;
        lines[lineCount++] = start;
    }
    // An element of no extent has one boundary: an end exactly equal to the start that was just
    // added adds no second line, which would leave a cell of width 0 for every element across it.
    if (!foundEnd && !(end == start))
    {
        if (lineCount >= TGrid::kMaxLines)
            return false;
        lines[lineCount++] = end;
    }
    return true;
}

bool TModel::SubdivideGap(int& lineCount, double* lines, double maxSpacing, double width,
                          int& index, int split)
{
    // A document may hold a spacing of 0 or below (or not a number) and a split count below 1.
    // Such a spacing sets no bound on the cell width, and such a split count means 1.
    const bool bounded = maxSpacing > 0.0;
    if (split < 1)
        split = 1;
    // Lines near both ends of a double's range (-1e308 and 1e308) are finite, the gap between
    // them is not: it has no cell widths to compute with, and the model cannot be meshed.
    if (!std::isfinite(width))
        return false;

    if ((!bounded || width <= maxSpacing * (1.0 + grid.tolerance)) && split <= 1)
        return true;

    // The number of lines to insert, kept as a double: a quotient beyond any int (or a width
    // that is not a number) must fail the 255-line test rather than be converted.
    double n = bounded ? std::trunc(width / maxSpacing) : 0.0;
    if (split - 1 > n)
        n = split - 1;
    if (!(n >= 0.0 && lineCount + n <= TGrid::kMaxLines))
        return false;
    // No cell may be 1.1 times the tolerance wide or narrower.
    if (!(1.1 * grid.tolerance < width / (n + 1)))
        return false;

    const int k = static_cast<int>(n);
    // The fraction first: width * i could overflow for a finite width near a double's limit,
    // and a fraction below 1 of a finite width keeps every new line finite.
    const double lower = lines[index];
    const auto newLine = [&](int i) { return lower + width * (static_cast<double>(i) / (k + 1)); };
    // A gap only a few units in the last place wide has no room for its new lines: they would
    // round onto its ends or onto each other, giving cells of width 0. Such a split cannot be
    // made, as one whose cells would be too narrow cannot.
    double previous = lower;
    for (int i = 1; i <= k; ++i)
    {
        const double line = newLine(i);
        if (!(previous < line))
            return false;
        previous = line;
    }
    if (!(previous < lines[index + 1]))
        return false;

    for (int i = lineCount - 1; i > index; --i)
        lines[i + k] = lines[i];
    for (int i = 1; i <= k; ++i)
        lines[index + i] = newLine(i);
    index += k;
    lineCount += k;
    return true;
}

bool TModel::CellRange(int lineCount, double start, double end, const double* lines, int& first,
                       int& last) const
{
    first = grid.LineOf(lineCount, lines, start);
    const int endLine = grid.LineOf(lineCount, lines, end);
    // The cells end below the end's line; an end on the lowest line still gives cell 0, where
    // there is one: an axis of a single line has no cells, and the range stays empty.
    if (endLine > 0)
        last = endLine - 1;
    else if (endLine == 0 && lineCount > 1)
        last = 0;
    else
        last = -1;
    return first != -1 && endLine != -1;
}

int TGrid::LineOf(int lineCount, const double* lines, double coordinate) const
{
    // Later matches win: a coordinate within the tolerance of two lines falls on the upper one.
    // The comparison is the one AddBoundaries collects with, line first: in floating point,
    // IsNear(c, line) and IsNear(line, c) can answer differently for a coordinate exactly one
    // tolerance from a line, and a coordinate merged into a line must find that line again.
    int line = -1;
    for (int i = 0; i < lineCount; ++i)
        if (IsNear(lines[i], coordinate))
            line = i;
    return line;
}

bool TModel::Check()
{
    if (checked)
        return true;
    if (!meshed || overlapFound)
        return false;
    elements.SortForDrawing();
    checked = !elements.CheckOverlap();
    overlapFound = !checked;
    return checked;
}

bool TModel::MeshAndCheck()
{
    if (!Mesh())
        return false;
    return Check();
}

bool TModel::Rebuild()
{
    elements.ExpandArrays();
    meshed = false;
    checked = false;
    overlapFound = false;
    Mesh();
    return Check();
}

int*** TModel::BuildOccupancy(bool fromViewClip) const
{
    const int nx = grid.lineCountX;
    const int ny = grid.lineCountY;
    const int nz = grid.lineCountZ;

    int*** occupancy = new int**[nx]();
    try
    {
        for (int x = 0; x < nx; ++x)
        {
            occupancy[x] = new int*[ny]();
            for (int y = 0; y < ny; ++y)
            {
                occupancy[x][y] = new int[nz];
                std::fill(occupancy[x][y], occupancy[x][y] + nz, -1);
            }
        }
    }
    catch (...)
    {
        // The blocks not yet allocated are null, so the whole array can be released.
        for (int x = 0; x < nx; ++x)
        {
            if (occupancy[x] == nullptr)
                continue;
            for (int y = 0; y < ny; ++y)
                delete[] occupancy[x][y];
            delete[] occupancy[x];
        }
        delete[] occupancy;
        throw;
    }

    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const TLayer* e = elements.Item(i);
        if (!e->visible)
            continue;
        int x0 = e->firstX, y0 = e->firstY, z0 = e->firstZ;
        if (fromViewClip)
        {
            x0 = std::max(x0, clipX);
            y0 = std::max(y0, clipY);
            z0 = std::max(z0, clipZ);
        }
        // Cell ranges come from the last mesh; keep every write inside the array even when
        // they are stale or the view clip is negative.
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        z0 = std::max(z0, 0);
        const int x1 = std::min(e->lastX, nx - 1);
        const int y1 = std::min(e->lastY, ny - 1);
        const int z1 = std::min(e->lastZ, nz - 1);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z)
                    occupancy[x][y][z] = i;
    }
    return occupancy;
}

void TModel::FreeOccupancy(int*** occupancy) const
{
    if (occupancy == nullptr)
        return;
    for (int x = 0; x < grid.lineCountX; ++x)
    {
        for (int y = 0; y < grid.lineCountY; ++y)
            delete[] occupancy[x][y];
        delete[] occupancy[x];
    }
    delete[] occupancy;
}
