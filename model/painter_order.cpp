// TLayerList: the in-front test, the painter's sort and the overlap check.
//
// The sort and the check are defined pair by pair: the order as the one a bubble sort over the
// in-front test reaches, the check as a test of every pair. Here they give the same results with
// less work: the sort, where the elements fall into classes (see painter_order.h), by sorting the
// classes axis by axis, and otherwise by making the bubble sort's own swaps with fewer and cheaper
// tests; the check by a sweep along one axis that tests only pairs whose boxes meet on that axis.
#include "painter_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <queue>
#include <utility>
#include <vector>

#include "model.h"

namespace
{
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;

// One axis of an element's box as the in-front and overlap tests read it.
struct AxisBox
{
    double start; // the position on the axis
    double end;   // position + dimension, computed as the tests compute it
    double key;   // what the in-front test compares: the start on X and Z, the end on Y
    double Low() const { return std::min(start, end); }
    double High() const { return std::max(start, end); }
};

AxisBox BoxOn(const TLayer* e, int axis)
{
    switch (axis)
    {
    case kAxisX:
        return {e->position.x, e->position.x + e->dimensions.x, e->position.x};
    case kAxisY:
    {
        const double end = e->position.y + e->dimensions.y;
        return {e->position.y, end, end};
    }
    default:
        return {e->position.z, e->position.z + e->dimensions.z, e->position.z};
    }
}

// What the in-front and overlap tests read of one element, kept side by side for the sort's
// passes and the check's sweep: start and end on each axis, computed as the tests compute them,
// and the tolerance of its model (the tests of a and b take a's).
struct ElementBox
{
    double start[3];
    double end[3];
    double tolerance;
};

ElementBox ElementBoxOf(const TLayer* e)
{
    ElementBox box;
    for (int axis = 0; axis < 3; ++axis)
    {
        const AxisBox b = BoxOn(e, axis);
        box.start[axis] = b.start;
        box.end[axis] = b.end;
    }
    box.tolerance = e->owner->grid.tolerance;
    return box;
}

// ---------------------------------------------------------------------------------------------
// Painter's order by classes
// ---------------------------------------------------------------------------------------------
//
// The in-front test compares z, then the end in y, then x, and passes to the next axis where two
// elements tie or overlap on one. When on an axis every pair inside a class ties or overlaps (in
// both directions) and no pair of different classes does, the test orders elements of different
// classes by the classes' keys alone, and two elements that share all three classes answer true
// in both directions. The bubble sort then ends in the one order in which the classes follow
// each other (z descending, y end ascending, x descending) and elements of the same classes keep
// their order in the list: it only ever swaps two neighbours that stand the wrong way round, so
// elements that answer true in both directions never pass each other, and it stops only when no
// neighbours stand the wrong way round.
class ClassSorter
{
public:
    ClassSorter(const TLayerList& list, double tolerance) : m_list(list), m_t(tolerance) {}

    // Orders order[first, last) by the classes of the level's axis (0: z, 1: y, 2: x) and each
    // class by the next level; the elements of one class on every axis by list index.
    bool Sort(std::vector<int>& order, std::size_t first, std::size_t last, int level)
    {
        if (last - first < 2)
            return true;
        if (level == 3)
        {
            std::sort(order.begin() + first, order.begin() + last);
            return true;
        }
        const int axis = level == 0 ? kAxisZ : (level == 1 ? kAxisY : kAxisX);
        std::vector<std::pair<AxisBox, int>> boxes;
        boxes.reserve(last - first);
        for (std::size_t k = first; k < last; ++k)
            boxes.emplace_back(BoxOn(m_list.Item(order[k]), axis), order[k]);
        std::sort(boxes.begin(), boxes.end(),
                  [](const auto& a, const auto& b) { return a.first.key < b.first.key; });

        // A class ends between two neighbours in key order when their keys differ and every box
        // before lies apart from every box after: apart means no overlap in either direction.
        const std::size_t n = boxes.size();
        std::vector<double> lowAfter(n);
        lowAfter[n - 1] = boxes[n - 1].first.Low();
        for (std::size_t k = n - 1; k-- > 0;)
            lowAfter[k] = std::min(lowAfter[k + 1], boxes[k].first.Low());
        std::vector<std::size_t> ends; // one past each class
        double highBefore = boxes[0].first.High();
        for (std::size_t k = 0; k + 1 < n; ++k)
        {
            highBefore = std::max(highBefore, boxes[k].first.High());
            if (boxes[k].first.key < boxes[k + 1].first.key && Apart(highBefore, lowAfter[k + 1]))
                ends.push_back(k + 1);
        }
        ends.push_back(n);

        std::size_t begin = 0;
        for (std::size_t end : ends)
        {
            if (!AllTie(boxes, begin, end))
                return false;
            begin = end;
        }

        // Y keys ascend; Z and X descend, so their classes are taken from the back.
        const bool descending = axis != kAxisY;
        std::size_t at = first;
        for (std::size_t c = 0; c < ends.size(); ++c)
        {
            const std::size_t k = descending ? ends.size() - 1 - c : c;
            const std::size_t from = k == 0 ? 0 : ends[k - 1];
            const std::size_t classStart = at;
            for (std::size_t i = from; i < ends[k]; ++i)
                order[at++] = boxes[i].second;
            if (!Sort(order, classStart, at, level + 1))
                return false;
        }
        return true;
    }

private:
    // No box with high end at most `high` overlaps, in either direction, a box with low end at
    // least `low`. The overlap test a0 - t >= b0 and b1 >= a1 + t, or b1 >= a0 + t and
    // a1 - t >= b0, needs b's low end at most (a's high end - t) and b's high end at least
    // (a's low end + t); rounding keeps the order of the sums.
    bool Apart(double high, double low) const { return low > high - m_t && high < low + m_t; }

    // Every pair in boxes[begin, end) ties or overlaps in both directions: all keys are equal,
    // or the overlap test's second clause holds for every ordered pair.
    bool AllTie(const std::vector<std::pair<AxisBox, int>>& boxes, std::size_t begin,
                std::size_t end) const
    {
        if (boxes[begin].first.key == boxes[end - 1].first.key)
            return true;
        double maxStart = boxes[begin].first.start;
        double minEnd = boxes[begin].first.end;
        for (std::size_t k = begin + 1; k < end; ++k)
        {
            maxStart = std::max(maxStart, boxes[k].first.start);
            minEnd = std::min(minEnd, boxes[k].first.end);
        }
        return minEnd >= maxStart + m_t && minEnd - m_t >= maxStart;
    }

    const TLayerList& m_list;
    const double m_t;
};

// ---------------------------------------------------------------------------------------------
// Painter's order by the bubble sort's passes
// ---------------------------------------------------------------------------------------------
//
// Where the elements do not fall into classes the in-front test need not be transitive: where
// overlaps on z chain, three elements can each stand in front of the next in a circle, and the
// order that the bubble sort reaches depends on the way it goes. PassSorter goes the same way,
// swap for swap, and leaves out only tests whose answers are known:
// - A test depends on the two elements alone. Each element remembers the neighbour behind it
//   that it was last found not to pass, or that has just passed it, and is not tested against
//   it again while they stand side by side.
// - A pass whose first swap is at pair f (the elements at f and f + 1) and whose last is at
//   pair l is followed by one that can swap only at pairs f - 1 .. l - 1. Before f nothing has
//   changed. After a pass, each element that it carried (or left where it was) stands behind
//   the elements that it passed, and these stand behind the element carried before it, which
//   did not pass it. Going from the front, the element that the next pass carries up to it is
//   one of these, and does not pass it: so nothing is carried to place l + 1, where the last
//   element carried stands, or beyond, where nothing has changed.
// - The tests read a flat block of numbers instead of the element objects, and most swaps in a
//   chain, those of elements that z or y alone tells apart, are told by quick tests.
// The work still grows with the number of swaps, which is the number of pairs whose order the
// sort reverses: for a list far from its order, about a quarter of the square of its length.

// The in-front test, the one definition of it: a stands in front of b (the viewer faces -z, +y
// and -x) when a starts lower on z without overlapping b there; on a tie or an overlap on z, when
// a ends higher on y without overlapping b there; on a tie or an overlap on y as well, when a
// starts lower on x without overlapping b there, ties with it on x or overlaps it. The overlap on
// an axis is tested only when the answer depends on it.
bool InFrontOf(const ElementBox& a, const ElementBox& b)
{
    const bool oz =
        OverlapOnAxis(a.start[kAxisZ], a.end[kAxisZ], b.start[kAxisZ], b.end[kAxisZ], a.tolerance);
    if (a.start[kAxisZ] < b.start[kAxisZ] && !oz)
        return true;
    if (!(a.start[kAxisZ] == b.start[kAxisZ] || oz))
        return false;
    const bool oy =
        OverlapOnAxis(a.start[kAxisY], a.end[kAxisY], b.start[kAxisY], b.end[kAxisY], a.tolerance);
    if (a.end[kAxisY] > b.end[kAxisY] && !oy)
        return true;
    if (!(a.end[kAxisY] == b.end[kAxisY] || oy))
        return false;
    const bool ox =
        OverlapOnAxis(a.start[kAxisX], a.end[kAxisX], b.start[kAxisX], b.end[kAxisX], a.tolerance);
    return (a.start[kAxisX] < b.start[kAxisX] && !ox) || a.start[kAxisX] == b.start[kAxisX] || ox;
}

// Quick tests of the two commonest swaps in a chain: c passes g (c stands in front of g and g
// does not stand in front of c) when the in-front test decides both ways on the same axis, by
// the order on it and with no overlap on it in either direction. Below, c lies from c0 to c1 on an
// axis with tolerance t, g from g0 to g1 with tolerance u.
// - On z, when g0 > c0: c's overlap test (c0 - t >= g0 and ..., or ... and c1 - t >= g0) fails
//   when g0 lies above c0 - t and c1 - t; g's (g0 - u >= c0 and c1 >= g1 + u, or c1 >= g0 + u
//   and ...) fails when g0 + u and g1 + u lie above c1.
// - On y, when both start at the same z (the in-front test then goes on to y both ways) and
//   g1 < c1: c's test (... and g1 >= c1 + t, or g1 >= c0 + t and ...) fails when g1 lies below
//   c0 + t and c1 + t; g's (g0 - u >= c0 and ..., or ... and g1 - u >= c0) fails when g0 - u and
//   g1 - u lie below c0.
// A bound is NaN when one of its terms is, and then fails every comparison: the full test
// decides.
struct QuickBounds
{
    // As the element behind (g):
    double zStart; // g0 on z (also c0 as the carried element)
    double zReach; // the least of g0 + u and g1 + u on z
    double yEnd;   // g1 on y
    double yReach; // the greatest of g0 - u and g1 - u on y
    // As the carried element (c):
    double zLimit; // the greatest of c0, c0 - t and c1 - t on z
    double zEnd;   // c1 on z
    double yLimit; // the least of c1, c0 + t and c1 + t on y
    double yStart; // c0 on y
};

double Least(std::initializer_list<double> terms)
{
    for (double term : terms)
        if (std::isnan(term))
            return term;
    return std::min(terms);
}

double Greatest(std::initializer_list<double> terms)
{
    for (double term : terms)
        if (std::isnan(term))
            return term;
    return std::max(terms);
}

QuickBounds QuickBoundsOf(const ElementBox& b)
{
    const double t = b.tolerance;
    const double z0 = b.start[kAxisZ];
    const double z1 = b.end[kAxisZ];
    const double y0 = b.start[kAxisY];
    const double y1 = b.end[kAxisY];
    QuickBounds q;
    q.zStart = z0;
    q.zReach = Least({z0 + t, z1 + t});
    q.yEnd = y1;
    q.yReach = Greatest({y0 - t, y1 - t});
    q.zLimit = Greatest({z0, z0 - t, z1 - t});
    q.zEnd = z1;
    q.yLimit = Least({y1, y0 + t, y1 + t});
    q.yStart = y0;
    return q;
}

class PassSorter
{
public:
    explicit PassSorter(const TLayerList& list)
    {
        const std::size_t n = static_cast<std::size_t>(list.GetCount());
        m_boxes.reserve(n);
        m_quick.reserve(n);
        for (int i = 0; i < list.GetCount(); ++i)
        {
            m_boxes.push_back(ElementBoxOf(list.Item(i)));
            m_quick.push_back(QuickBoundsOf(m_boxes.back()));
            m_order.push_back(i);
        }
        m_notPassed.assign(n, -1);
    }

    // Makes the passes until one swaps nothing; Order() then holds the list index of the element
    // at each place.
    void Sort()
    {
        int first = 0;                                   // the first pair that a pass tests
        int last = static_cast<int>(m_order.size()) - 2; // the last one
        while (first <= last)
        {
            int firstSwap = -1;
            int lastSwap = -1;
            int carried = m_order[static_cast<std::size_t>(first)];
            for (int i = first; i <= last; ++i)
            {
                const int next = m_order[static_cast<std::size_t>(i) + 1];
                if (m_notPassed[static_cast<std::size_t>(carried)] != next && Passes(carried, next))
                {
                    m_order[static_cast<std::size_t>(i)] = next;
                    m_notPassed[static_cast<std::size_t>(next)] = carried;
                    if (firstSwap < 0)
                        firstSwap = i;
                    lastSwap = i;
                }
                else
                {
                    m_notPassed[static_cast<std::size_t>(carried)] = next;
                    m_order[static_cast<std::size_t>(i)] = carried;
                    carried = next;
                }
            }
            m_order[static_cast<std::size_t>(last) + 1] = carried;
            if (firstSwap < 0)
                break;
            first = std::max(0, firstSwap - 1);
            last = lastSwap - 1;
        }
    }

    const std::vector<int>& Order() const { return m_order; }

private:
    // The pair swaps: the carried element c stands in front of the element g behind it, and g
    // does not stand in front of c.
    bool Passes(int c, int g) const
    {
        const QuickBounds& qc = m_quick[static_cast<std::size_t>(c)];
        const QuickBounds& qg = m_quick[static_cast<std::size_t>(g)];
        if (qg.zStart > qc.zLimit && qg.zReach > qc.zEnd)
            return true;
        if (qg.zStart == qc.zStart && qg.yEnd < qc.yLimit && qg.yReach < qc.yStart)
            return true;
        const ElementBox& bc = m_boxes[static_cast<std::size_t>(c)];
        const ElementBox& bg = m_boxes[static_cast<std::size_t>(g)];
        return InFrontOf(bc, bg) && !InFrontOf(bg, bc);
    }

    std::vector<ElementBox> m_boxes;  // by list index
    std::vector<QuickBounds> m_quick; // by list index
    std::vector<int> m_order;         // list index of the element at each place
    // By list index: the element that the element was last found not to pass (or that passed
    // it), -1 for none. Only compared while the two stand side by side, in this order.
    std::vector<int> m_notPassed;
};

// ---------------------------------------------------------------------------------------------
// Overlap check
// ---------------------------------------------------------------------------------------------

// The pair test of the check for the elements at list indices i < j: TLayerList::OverlapXAt,
// OverlapYAt and OverlapZAt on the same numbers.
bool PairOverlaps(const ElementBox& a, const ElementBox& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!OverlapOnAxis(a.start[axis], a.end[axis], b.start[axis], b.end[axis], a.tolerance))
            return false;
    return true;
}

// Elements at exactly the same position overlap whatever their size.
void MarkEqualPositions(TLayerList& list)
{
    std::vector<TLayer*> byPosition;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const TVector3& p = list.Item(i)->position;
        if (!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z)) // NaN equals nothing
            byPosition.push_back(list.Item(i));
    }
    std::sort(byPosition.begin(), byPosition.end(),
              [](const TLayer* a, const TLayer* b)
              {
                  const TVector3& p = a->position;
                  const TVector3& q = b->position;
                  return p.x < q.x || (p.x == q.x && (p.y < q.y || (p.y == q.y && p.z < q.z)));
              });
    for (std::size_t k = 0; k < byPosition.size();)
    {
        std::size_t end = k + 1;
        while (end < byPosition.size() && byPosition[end]->position == byPosition[k]->position)
            ++end;
        if (end - k > 1)
            for (std::size_t i = k; i < end; ++i)
                byPosition[i]->overlap = true;
        k = end;
    }
}

// An element's box on the sweep axis, from low to high, with its list index.
struct Extent
{
    double low, high;
    int element;
};

// How two extents must lie for their elements to be tested. Two elements overlap on an axis
// only where b's low end is at most (a's high end - t) and b's high end at least (a's low end +
// t), t being a's tolerance (rounding keeps the order of the sums). Where every tolerance is
// large enough to change every end it is added to, that puts each box's low end strictly below
// the other's high end: boxes that only touch are never tested. Otherwise boxes are widened by
// the most negative tolerance (if any) and tested wherever they meet, ends included.
struct ExtentRule
{
    bool strict = true;
    double reach = 0.0;

    bool EndedBefore(double high, double low) const { return strict ? high <= low : high < low; }
};

ExtentRule RuleFor(const std::vector<ElementBox>& boxes, const std::vector<int>& elements)
{
    ExtentRule rule;
    for (int i : elements)
    {
        const ElementBox& b = boxes[static_cast<std::size_t>(i)];
        const double t = b.tolerance;
        if (-t > rule.reach) // NaN lets nothing overlap and widens nothing
            rule.reach = -t;
        for (int axis = 0; axis < 3 && rule.strict; ++axis)
        {
            const double low = std::min(b.start[axis], b.end[axis]);
            const double high = std::max(b.start[axis], b.end[axis]);
            rule.strict = high - t < high && low + t > low;
        }
    }
    if (rule.reach > 0.0)
        rule.strict = false;
    return rule;
}

std::vector<Extent> ExtentsOn(const std::vector<ElementBox>& boxes,
                              const std::vector<int>& elements, int axis, const ExtentRule& rule)
{
    std::vector<Extent> extents;
    extents.reserve(elements.size());
    for (int i : elements)
    {
        const ElementBox& b = boxes[static_cast<std::size_t>(i)];
        Extent e{std::min(b.start[axis], b.end[axis]) - rule.reach,
                 std::max(b.start[axis], b.end[axis]) + rule.reach, i};
        if (std::isnan(e.low) || std::isnan(e.high)) // an infinite box widened infinitely
        {
            e.low = -INFINITY;
            e.high = INFINITY;
        }
        extents.push_back(e);
    }
    std::sort(extents.begin(), extents.end(),
              [](const Extent& a, const Extent& b) { return a.low < b.low; });
    return extents;
}

// Pairs of extents (sorted by low end) that the sweep would test, counted without listing them.
long long TestedPairs(const std::vector<Extent>& extents, const ExtentRule& rule)
{
    std::vector<double> highs;
    highs.reserve(extents.size());
    for (const Extent& e : extents)
        highs.push_back(e.high);
    std::sort(highs.begin(), highs.end());
    long long pairs = 0;
    for (std::size_t k = 0; k < extents.size(); ++k)
    {
        const double low = extents[k].low;
        const auto ended = rule.strict ? std::upper_bound(highs.begin(), highs.end(), low)
                                       : std::lower_bound(highs.begin(), highs.end(), low);
        pairs += std::max<long long>(0, static_cast<long long>(k) - (ended - highs.begin()));
    }
    return pairs;
}

// The boxes of all elements, by list index, and the list indices of those that take part: an
// element with a coordinate that is not a number overlaps nothing and stays out.
void CollectBoxes(const TLayerList& list, std::vector<ElementBox>& boxes,
                  std::vector<int>& candidates)
{
    boxes.reserve(static_cast<std::size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i)
    {
        boxes.push_back(ElementBoxOf(list.Item(i)));
        const ElementBox& b = boxes.back();
        bool numbers = true;
        for (int axis = 0; axis < 3; ++axis)
            numbers = numbers && !std::isnan(b.start[axis]) && !std::isnan(b.end[axis]);
        if (numbers)
            candidates.push_back(i);
    }
}

// The extents on the axis on which the sweep tests the fewest pairs, sorted by low end.
std::vector<Extent> SweepExtents(const std::vector<ElementBox>& boxes,
                                 const std::vector<int>& candidates, const ExtentRule& rule)
{
    std::vector<Extent> sweep;
    long long fewest = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        std::vector<Extent> extents = ExtentsOn(boxes, candidates, axis, rule);
        const long long pairs = TestedPairs(extents, rule);
        if (axis == 0 || pairs < fewest)
        {
            fewest = pairs;
            sweep.swap(extents);
        }
    }
    return sweep;
}

// The front of the sweep: the elements met so far whose extent still reaches the current one,
// kept apart by their mark. A new element is tested against every unmarked one (each may be
// marked now), but against the marked ones only until it is marked itself.
class SweepFront
{
public:
    SweepFront(TLayerList& list, const std::vector<ElementBox>& boxes, const ExtentRule& rule)
        : m_list(list), m_boxes(boxes), m_rule(rule),
          m_slot(static_cast<std::size_t>(list.GetCount()))
    {
    }

    // Tests the element of the extent against the front, marks it and every element it
    // overlaps, and adds it to the front.
    void Meet(const Extent& current)
    {
        DropEndedBefore(current.low);
        const int c = current.element;
        for (std::size_t u = 0; u < m_unmarked.size();)
        {
            const int other = m_unmarked[u];
            if (Overlap(other, c))
            {
                Mark(c);
                Remove(m_unmarked, other); // the last one takes its place: look at u again
                Mark(other);
                Add(other);
            }
            else
                ++u;
        }
        if (!Marked(c))
            for (int other : m_marked)
                if (Overlap(other, c))
                {
                    Mark(c);
                    break;
                }
        Add(c);
        m_expiries.emplace(current.high, c);
    }

private:
    // The pair test with the element earlier in the list first, as the check defines it.
    bool Overlap(int i, int j) const
    {
        const ElementBox& a = m_boxes[static_cast<std::size_t>(i)];
        const ElementBox& b = m_boxes[static_cast<std::size_t>(j)];
        return i < j ? PairOverlaps(a, b) : PairOverlaps(b, a);
    }

    bool Marked(int i) const { return m_list.Item(i)->overlap; }
    void Mark(int i) { m_list.Item(i)->overlap = true; }

    // Leaves out the elements whose extent ended before low.
    void DropEndedBefore(double low)
    {
        while (!m_expiries.empty() && m_rule.EndedBefore(m_expiries.top().first, low))
        {
            const int i = m_expiries.top().second;
            Remove(Marked(i) ? m_marked : m_unmarked, i);
            m_expiries.pop();
        }
    }

    void Add(int i)
    {
        std::vector<int>& list = Marked(i) ? m_marked : m_unmarked;
        m_slot[static_cast<std::size_t>(i)] = static_cast<int>(list.size());
        list.push_back(i);
    }

    void Remove(std::vector<int>& list, int i)
    {
        const int at = m_slot[static_cast<std::size_t>(i)];
        list[static_cast<std::size_t>(at)] = list.back();
        m_slot[static_cast<std::size_t>(list.back())] = at;
        list.pop_back();
    }

    TLayerList& m_list;
    const std::vector<ElementBox>& m_boxes;
    const ExtentRule& m_rule;
    std::vector<int> m_unmarked, m_marked; // list indices
    std::vector<int> m_slot;               // list index -> place in its list
    using Expiry = std::pair<double, int>; // high end, list index
    std::priority_queue<Expiry, std::vector<Expiry>, std::greater<Expiry>> m_expiries;
};
} // namespace

bool SortByClasses(TLayerList& list)
{
    const int n = list.GetCount();
    if (n < 2)
        return true;
    const TModel* owner = list.Item(0)->owner;
    const double t = owner->grid.tolerance;
    if (!std::isfinite(t))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const TLayer* e = list.Item(i);
        if (e->owner != owner)
            return false;
        for (int axis = 0; axis < 3; ++axis)
        {
            const AxisBox b = BoxOn(e, axis);
            if (!std::isfinite(b.start) || !std::isfinite(b.end))
                return false;
        }
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    ClassSorter sorter(list, t);
    if (!sorter.Sort(order, 0, order.size(), 0))
        return false;
    std::vector<TLayer*> sorted(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        sorted[static_cast<std::size_t>(i)] = list.Item(order[static_cast<std::size_t>(i)]);
    for (int i = 0; i < n; ++i)
        list.items[i] = sorted[static_cast<std::size_t>(i)];
    return true;
}

void SortByPasses(TLayerList& list)
{
    const int n = list.GetCount();
    if (n < 2)
        return;
    PassSorter sorter(list);
    sorter.Sort();
    std::vector<TLayer*> sorted;
    sorted.reserve(static_cast<std::size_t>(n));
    for (int i : sorter.Order())
        sorted.push_back(list.Item(i));
    std::copy(sorted.begin(), sorted.end(), list.items);
}

bool TLayerList::InFront(const TLayer* a, const TLayer* b) const
{
    return InFrontOf(ElementBoxOf(a), ElementBoxOf(b));
}

void TLayerList::SortForDrawing()
{
    // The bubble sort ends even where the in-front test is not transitive: each swap puts one
    // pair into the order that the test asks for, a pair that has swapped never swaps back, and
    // no other pair changes.
    if (!SortByClasses(*this))
        SortByPasses(*this);
}

bool TLayerList::CheckOverlap()
{
    for (int i = 0; i < count; ++i)
        items[i]->overlap = false;
    if (count < 2)
        return false;
    MarkEqualPositions(*this);

    std::vector<ElementBox> boxes;
    std::vector<int> candidates;
    CollectBoxes(*this, boxes, candidates);
    const ExtentRule rule = RuleFor(boxes, candidates);
    SweepFront front(*this, boxes, rule);
    for (const Extent& current : SweepExtents(boxes, candidates, rule))
        front.Meet(current);

    for (int i = 0; i < count; ++i)
        if (items[i]->overlap)
            return true;
    return false;
}
