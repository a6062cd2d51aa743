// Small-gap search: pairs of elements whose facing sides lie closer than a limit but farther
// apart than the grid tolerance, and moving one of them so that the two touch.
#include "model.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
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
    const double aStart = a->position[axis];
    const double bStart = b->position[axis];
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const TLayer* p = list.Item(i);
        const double pStart = p->position[axis];
        if (bStart < pStart && pStart < aStart && OverlapAcross(list, p, a, axis) &&
            OverlapAcross(list, p, b, axis))
            return false;
    }
    if (!OverlapAcross(list, a, b, axis))
        return false;
    const double bEnd = bStart + b->dimensions[axis];
    return std::fabs(aStart - bEnd) <= limit && aStart > bStart &&
           !a->owner->grid.IsNear(aStart, bEnd);
}

// Moves a (or its master) so that its start meets b's end on the axis.
void CloseAlong(TLayerList& list, int ia, int ib, bool moveOthers, int axis)
{
    TLayer* a = list.Item(ia);
    const TLayer* b = list.Item(ib);
    TLayer* r = a->master != nullptr ? a->master : a;
    const double bEnd = b->position[axis] + b->dimensions[axis];
    const double d = a->position[axis] - bEnd;
    if (moveOthers)
    {
        TVector3 delta;
        TVector3 bound;
        delta[axis] = -d;
        bound[axis] = r->position[axis];
        list.Shift(delta, bound);
    }
    else
    {
        r->position[axis] -= d;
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

namespace
{
// The pair search over boxes sorted per axis. A pair can have a gap on an axis only where the
// start of one element lies within the limit of the end of the other; for each element the
// partners that do are found by binary search, the cheap conditions of the gap test are checked
// on them, and only the pairs that pass are given the in-between test, which looks only at the
// elements whose start lies between the two starts. Each answer is the gap test's own.
class GapFinder
{
public:
    GapFinder(const TLayerList& list, const TVector3& limits) : m_list(list)
    {
        const int n = list.GetCount();
        for (int axis = 0; axis < 3; ++axis)
        {
            m_limit[axis] = limits[axis];
            std::vector<int>& byStart = m_byStart[axis];
            std::vector<int>& byEnd = m_byEnd[axis];
            std::vector<int>& starts = m_starts[axis];
            for (int i = 0; i < n; ++i)
            {
                const double start = Start(i, axis);
                const double end = End(i, axis);
                if (!std::isnan(start))
                    starts.push_back(i);
                if (std::isfinite(start) && std::isfinite(end))
                {
                    byStart.push_back(i);
                    byEnd.push_back(i);
                }
                else
                    m_odd[axis].push_back(i);
            }
            const auto byStartLess = [this, axis](int a, int b)
            { return Start(a, axis) < Start(b, axis); };
            std::sort(byStart.begin(), byStart.end(), byStartLess);
            std::sort(starts.begin(), starts.end(), byStartLess);
            std::sort(byEnd.begin(), byEnd.end(),
                      [this, axis](int a, int b) { return End(a, axis) < End(b, axis); });
        }
    }

    // The first partner q >= from of element r (r < from) with a gap, as (q, mask), or q = -1.
    std::pair<int, int> FirstPartner(int r, int from)
    {
        m_found.clear();
        for (int axis = 0; axis < 3; ++axis)
            Collect(r, from, axis);
        std::sort(m_found.begin(), m_found.end());
        for (std::size_t k = 0; k < m_found.size();)
        {
            const int q = m_found[k].partner;
            int mask = 0;
            for (; k < m_found.size() && m_found[k].partner == q; ++k)
            {
                const Found& f = m_found[k];
                const int far = f.rIsFar ? r : q;
                const int nearer = f.rIsFar ? q : r;
                if (!MaskHas(mask, f.bit) && NothingBetween(far, nearer, f.axis))
                    mask |= f.bit;
            }
            if (mask != 0)
                return {q, mask};
        }
        return {-1, 0};
    }

private:
    struct Found
    {
        int partner;
        int bit;
        int axis;
        bool rIsFar;
        bool operator<(const Found& o) const { return partner < o.partner; }
    };

    static bool MaskHas(int mask, int bit) { return (mask & bit) != 0; }

    double Start(int i, int axis) const { return m_list.Item(i)->position[axis]; }
    double End(int i, int axis) const
    {
        const TLayer* e = m_list.Item(i);
        return e->position[axis] + e->dimensions[axis];
    }

    // The gap test without its in-between condition: far's start lies within the limit of
    // near's end, after near's start, farther than the tolerance, and the two face each other.
    bool FacesAcrossGap(int far, int nearer, int axis) const
    {
        const TLayer* a = m_list.Item(far);
        const TLayer* b = m_list.Item(nearer);
        const double aStart = Start(far, axis);
        const double bStart = Start(nearer, axis);
        const double bEnd = End(nearer, axis);
        return std::fabs(aStart - bEnd) <= m_limit[axis] && aStart > bStart &&
               !a->owner->grid.IsNear(aStart, bEnd) && OverlapAcross(m_list, a, b, axis);
    }

    // The in-between condition: no element starts strictly between near's and far's start
    // while facing both.
    bool NothingBetween(int far, int nearer, int axis) const
    {
        const TLayer* a = m_list.Item(far);
        const TLayer* b = m_list.Item(nearer);
        const double aStart = Start(far, axis);
        const double bStart = Start(nearer, axis);
        const std::vector<int>& starts = m_starts[axis];
        auto p = std::upper_bound(starts.begin(), starts.end(), bStart,
                                  [this, axis](double v, int i) { return v < Start(i, axis); });
        for (; p != starts.end() && Start(*p, axis) < aStart; ++p)
        {
            const TLayer* between = m_list.Item(*p);
            if (OverlapAcross(m_list, between, a, axis) && OverlapAcross(m_list, between, b, axis))
                return false;
        }
        return true;
    }

    void Consider(int r, int q, int axis, bool rIsFar)
    {
        const int far = rIsFar ? r : q;
        const int nearer = rIsFar ? q : r;
        if (!FacesAcrossGap(far, nearer, axis))
            return;
        // Bits 0, 2, 4: the pair's first element (r) on the far side; 1, 3, 5: the second.
        const int bit = 1 << (2 * axis + (rIsFar ? 0 : 1));
        m_found.push_back(Found{q, bit, axis, rIsFar});
    }

    // The partners q >= from of r that may face it across a gap on the axis, checked for the
    // gap test's cheap conditions.
    void Collect(int r, int from, int axis)
    {
        const double limit = m_limit[axis];
        if (!(limit >= 0.0)) // a negative limit (or none) holds no distance
            return;
        const double rStart = Start(r, axis);
        const double rEnd = End(r, axis);
        if (std::isinf(limit) || !std::isfinite(rStart) || !std::isfinite(rEnd))
        {
            // Differences that are not finite defeat the ordered search: test every partner.
            for (int q = from; q < m_list.GetCount(); ++q)
            {
                Consider(r, q, axis, true);
                Consider(r, q, axis, false);
            }
            return;
        }
        // A partner whose start or end is not finite lies beyond any finite limit.
        for (int q : m_odd[axis])
            if (q >= from)
            {
                Consider(r, q, axis, true);
                Consider(r, q, axis, false);
            }

        // r on the far side: partners whose end lies within the limit of r's start. The
        // difference rStart - end falls as the end grows.
        const std::vector<int>& byEnd = m_byEnd[axis];
        auto first = std::partition_point(byEnd.begin(), byEnd.end(),
                                          [&](int q) { return rStart - End(q, axis) > limit; });
        auto last = std::partition_point(first, byEnd.end(),
                                         [&](int q) { return rStart - End(q, axis) >= -limit; });
        for (auto q = first; q != last; ++q)
            if (*q >= from)
                Consider(r, *q, axis, true);

        // r on the near side: partners whose start lies within the limit of r's end.
        const std::vector<int>& byStart = m_byStart[axis];
        first = std::partition_point(byStart.begin(), byStart.end(),
                                     [&](int q) { return Start(q, axis) - rEnd < -limit; });
        last = std::partition_point(first, byStart.end(),
                                    [&](int q) { return Start(q, axis) - rEnd <= limit; });
        for (auto q = first; q != last; ++q)
            if (*q >= from)
                Consider(r, *q, axis, false);
    }

    const TLayerList& m_list;
    double m_limit[3];
    std::vector<int> m_byStart[3]; // finite start and end, by start
    std::vector<int> m_byEnd[3];   // the same, by end
    std::vector<int> m_odd[3];     // a start or end that is not finite
    std::vector<int> m_starts[3];  // every start that is a number, ascending
    std::vector<Found> m_found;
};
} // namespace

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
    if (i >= n)
        return 0;
    // Pairs in row order from (i, j + 1): the first partner of each row that has a gap.
    GapFinder finder(elements, limits);
    for (int r = i; r < n; ++r)
    {
        const int from = r == i ? j + 1 : r + 1;
        if (from >= n)
            continue;
        const std::pair<int, int> found = finder.FirstPartner(r, from);
        if (found.first >= 0)
        {
            i = r;
            j = found.first;
            return found.second;
        }
    }
    i = n;
    j = n;
    return 0;
}
