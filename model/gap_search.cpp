// Small-gap search: pairs of elements whose facing sides lie closer than a limit but farther
// apart than the grid tolerance, and moving one of them so that the two touch.
#include "model.h"

#include <cmath>

namespace
{
// One component of a vector: 0 x, 1 y, 2 z.
double& Axis(TVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

double Axis(const TVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The two overlap tests across the given axis.
bool OverlapAcross(const TLayerList& list, const TLayer* p, const TLayer* q, int axis)
{
    switch (axis)
    {
    case 0:
        return list.OverlapY(p, q) && list.OverlapZ(p, q);
    case 1:
        return list.OverlapX(p, q) && list.OverlapZ(p, q);
    default:
        return list.OverlapX(p, q) && list.OverlapY(p, q);
    }
}

// a (far side) faces b (near side) on the axis across a gap of at most limit that is wider
// than the grid tolerance, with no element lying between them.
bool HasGapAlong(const TLayerList& list, const TLayer* a, const TLayer* b, double limit, int axis)
{
    const double aStart = Axis(a->position, axis);
    const double bStart = Axis(b->position, axis);
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const TLayer* p = list.Item(i);
        const double pStart = Axis(p->position, axis);
        if (bStart < pStart && pStart < aStart && OverlapAcross(list, p, a, axis) &&
            OverlapAcross(list, p, b, axis))
            return false;
    }
    if (!OverlapAcross(list, a, b, axis))
        return false;
    const double bEnd = bStart + Axis(b->dimensions, axis);
    return std::fabs(aStart - bEnd) <= limit && aStart > bStart &&
           !a->owner->grid.IsNear(aStart, bEnd);
}

// Moves a (or its master) so that its start meets b's end on the axis.
void CloseAlong(TLayerList& list, int ia, int ib, bool moveOthers, int axis)
{
    TLayer* a = list.Item(ia);
    const TLayer* b = list.Item(ib);
    TLayer* r = a->master != nullptr ? a->master : a;
    const double bEnd = Axis(b->position, axis) + Axis(b->dimensions, axis);
    const double d = Axis(a->position, axis) - bEnd;
    if (moveOthers)
    {
        TVector3 delta;
        TVector3 bound;
        Axis(delta, axis) = -d;
        Axis(bound, axis) = Axis(r->position, axis);
        list.Shift(delta, bound);
    }
    else
    {
        Axis(r->position, axis) -= d;
    }
}
} // namespace

bool TLayerList::HasGapX(const TLayer* a, const TLayer* b, double limit) const
{
    return HasGapAlong(*this, a, b, limit, 0);
}

bool TLayerList::HasGapY(const TLayer* a, const TLayer* b, double limit) const
{
    return HasGapAlong(*this, a, b, limit, 1);
}

bool TLayerList::HasGapZ(const TLayer* a, const TLayer* b, double limit) const
{
    return HasGapAlong(*this, a, b, limit, 2);
}

void TLayerList::CloseGapX(int a, int b, bool moveOthers)
{
    CloseAlong(*this, a, b, moveOthers, 0);
}

void TLayerList::CloseGapY(int a, int b, bool moveOthers)
{
    CloseAlong(*this, a, b, moveOthers, 1);
}

void TLayerList::CloseGapZ(int a, int b, bool moveOthers)
{
    CloseAlong(*this, a, b, moveOthers, 2);
}

void TLayerList::Shift(const TVector3& delta, const TVector3& bound)
{
    // Copies: the caller may hand in a position of an element that this loop moves.
    const TVector3 d = delta;
    const TVector3 from = bound;
    for (int i = 0; i < count; ++i)
    {
        TVector3& p = items[i]->position;
        if (d.x != 0 && p.x >= from.x)
            p.x += d.x;
        if (d.y != 0 && p.y >= from.y)
            p.y += d.y;
        if (d.z != 0 && p.z >= from.z)
            p.z += d.z;
    }
}

void TModel::CloseGap(int i, int j, const TVector3& limits, bool moveOthers)
{
    const int n = elements.GetCount();
    if (i < 0 || i >= n || j < 0 || j >= n)
        return;
    // Each step tests just before it acts, so it sees what an earlier close has moved.
    if (elements.HasGapX(elements.Item(i), elements.Item(j), limits.x))
        elements.CloseGapX(i, j, moveOthers);
    if (elements.HasGapX(elements.Item(j), elements.Item(i), limits.x))
        elements.CloseGapX(j, i, moveOthers);
    if (elements.HasGapY(elements.Item(i), elements.Item(j), limits.y))
        elements.CloseGapY(i, j, moveOthers);
    if (elements.HasGapY(elements.Item(j), elements.Item(i), limits.y))
        elements.CloseGapY(j, i, moveOthers);
    if (elements.HasGapZ(elements.Item(i), elements.Item(j), limits.z))
        elements.CloseGapZ(i, j, moveOthers);
    if (elements.HasGapZ(elements.Item(j), elements.Item(i), limits.z))
        elements.CloseGapZ(j, i, moveOthers);
}

int TModel::FindGap(int& i, int& j, const TVector3& limits)
{
    const int n = elements.GetCount();
    // Indices from outside start no earlier than the first pair.
    if (i < 0)
        i = 0;
    if (j < i)
        j = i;
    if (j > n)
        j = n;
    while (i < n)
    {
        for (++j; j < n; ++j)
        {
            const TLayer* a = elements.Item(i);
            const TLayer* b = elements.Item(j);
            int mask = 0;
            if (elements.HasGapX(a, b, limits.x))
                mask |= 1;
            if (elements.HasGapX(b, a, limits.x))
                mask |= 2;
            if (elements.HasGapY(a, b, limits.y))
                mask |= 4;
            if (elements.HasGapY(b, a, limits.y))
                mask |= 8;
            if (elements.HasGapZ(a, b, limits.z))
                mask |= 16;
            if (elements.HasGapZ(b, a, limits.z))
                mask |= 32;
            if (mask != 0)
                return mask;
        }
        ++i;
        j = i;
    }
    return 0;
}
