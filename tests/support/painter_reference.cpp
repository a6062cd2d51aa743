/*
 * Reference forms of the painter's order for tests: an overlap test per axis with the model's grid
 * tolerance, an in-front test that passes from z to y to x on ties or overlaps, a bubble sort of
 * neighbours over that test, and a builder of two interleaved arrays of cubes.
 */
#include "painter_reference.h"

#include <cstddef>
#include <utility>

#include "model.h"

namespace vexal_test
{
namespace
{
double Coordinate(const TVector3& v, Axis axis)
{
    switch (axis)
    {
    case Axis::X:
        return v.x;
    case Axis::Y:
        return v.y;
    default:
        return v.z;
    }
}
} // namespace

bool OverlapByRule(const TLayer* a, const TLayer* b, Axis axis)
{
    const double t = a->owner->grid.tolerance;
    const double a0 = Coordinate(a->position, axis);
    const double a1 = a0 + Coordinate(a->dimensions, axis);
    const double b0 = Coordinate(b->position, axis);
    const double b1 = b0 + Coordinate(b->dimensions, axis);
    // With t = 0.1, a from 0 to 1 and b from 0.5 to 2.5, b1 = 2.5 >= 0.1 and a1 - t = 0.9 >= 0.5,
    // so they overlap. With b starting at 0.95, 0.9 >= 0.95 fails, and a is not inside b either,
    // so they do not.
    const bool aInsideB = a0 - t >= b0 && b1 >= a1 + t;
    const bool eachReachesIntoTheOther = b1 >= a0 + t && a1 - t >= b0;
    return aInsideB || eachReachesIntoTheOther;
}

bool InFrontByRule(const TLayer* a, const TLayer* b)
{
    const bool ox = OverlapByRule(a, b, Axis::X);
    const bool oy = OverlapByRule(a, b, Axis::Y);
    const bool oz = OverlapByRule(a, b, Axis::Z);
    const double az = a->position.z;
    const double bz = b->position.z;
    const double aYEnd = a->position.y + a->dimensions.y;
    const double bYEnd = b->position.y + b->dimensions.y;
    const double ax = a->position.x;
    const double bx = b->position.x;

    // byX is false only when a starts beyond b on x and they do not overlap on x.
    const bool byX = (ax < bx && !ox) || ax == bx || ox;
    const bool byY = (aYEnd > bYEnd && !oy) || ((aYEnd == bYEnd || oy) && byX);
    return (az < bz && !oz) || ((az == bz || oz) && byY);
}

std::vector<TLayer*> BubbleSorted(const TLayerList& list)
{
    std::vector<TLayer*> order(list.items, list.items + list.count);
    bool swapped = true;
    while (swapped)
    {
        swapped = false;
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            if (InFrontByRule(order[i], order[i + 1]) && !InFrontByRule(order[i + 1], order[i]))
            {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
    }
    return order;
}

void AddInterleavedArrays(TModel& model, int nx, int ny, int nz, double dy, double dz,
                          double pitchY)
{
    for (int k = 0; k < 2; ++k)
    {
        TLayer* e = model.AddElement();
        e->name = k == 0 ? "A" : "B";
        // For k = 1, B is placed at (2, dy, dz) with the same size, counts and distance as A.
        e->position.Set(2.0 * k, dy * k, dz * k);
        e->dimensions.Set(1, 1, 1);
        e->countX = nx;
        e->countY = ny;
        e->countZ = nz;
        e->distance.Set(4, pitchY, 1);
    }
    // Both elements are added before the expansion, so this one call expands both arrays.
    model.elements.ExpandArrays();
}
} // namespace vexal_test
