// TLayerList: storage, array expansion, and the in-front and overlap tests of two elements. The
// painter's sort and the overlap check are in painter_order.cpp.
#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "painter_order.h"

namespace
{
// Resizes a pointer block to exactly n entries; an empty list holds no block.
TLayer** ResizeBlock(TLayer** block, int n)
{
    if (n == 0)
    {
        std::free(block);
        return nullptr;
    }
    return static_cast<TLayer**>(vexal_detail::GrowBlock(block, sizeof(TLayer*) * n));
}

// Where copy j of an array begins on an axis.
double CopyStart(double start, int j, double distance)
{
    return start + j * distance;
}

} // namespace

void TLayerList::Swap(int i, int j)
{
    TLayer* t = items[i];
    items[i] = items[j];
    items[j] = t;
}

TLayer* TLayerList::AddNew(TModel* owner)
{
    // Grow first, so a failed allocation leaves neither a leak nor a half-added element.
    items = ResizeBlock(items, count + 1);
    TLayer* element;
    try
    {
        element = new TLayer(TVector3(), TVector3(), 0.0, 0.0, 0.0, owner, nullptr, nullptr);
    }
    catch (...)
    {
        if (count == 0)
            items = ResizeBlock(items, 0);
        throw;
    }
    items[count++] = element;
    return element;
}

TLayer* TLayerList::Duplicate(TLayer* e)
{
    TLayer* c = AddNew(e->owner);
    c->name = e->name;
    c->powerText = e->powerText;
    c->position = e->position;
    c->dimensions = e->dimensions;
    c->Lth = e->Lth;
    c->Cth = e->Cth;
    c->density = e->density;
    c->visible = e->visible;
    c->countX = e->countX;
    c->countY = e->countY;
    c->countZ = e->countZ;
    c->distance = e->distance;
    return c;
}

bool TLayerList::RemoveAt(int i)
{
    if (i < 0 || i >= count)
        return false;
    // The copies of a removed primary stay in the list until the next expansion deletes them.
    // Until then each stands for itself: a master pointing at the deleted primary would let
    // the gap closing, the visibility switch or the drawing reach freed memory.
    TLayer* removed = items[i];
    if (removed->master == nullptr)
        for (int k = 0; k < count; ++k)
            if (items[k]->master == removed)
                items[k]->master = items[k];
    --count;
    delete removed;
    std::memmove(items + i, items + i + 1, sizeof(TLayer*) * (count - i));
    items = ResizeBlock(items, count);
    return true;
}

bool TLayerList::Remove(TLayer* element)
{
    for (int i = 0; i < count; ++i)
    {
        if (items[i] == element)
        {
            const bool removed = RemoveAt(i);
            ExpandArrays();
            return removed;
        }
    }
    return false;
}

void TLayerList::RemoveCopies()
{
    // One pass that deletes the copies and closes the gaps as it goes (removing them one at a
    // time would move the rest of the block once per copy).
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        if (items[i]->master != nullptr)
            delete items[i];
        else
            items[kept++] = items[i];
    }
    if (kept != count)
    {
        count = kept;
        items = ResizeBlock(items, count);
    }
}

long long TLayerList::ExpandedCount() const
{
    long long total = 0;
    for (int i = 0; i < count; ++i)
    {
        const TLayer* p = items[i];
        if (p->master != nullptr)
            continue;
        long long instances = 1;
        if (p->countX > 0 && p->countY > 0 && p->countZ > 0)
        {
            // Each factor is capped first so the product cannot overflow.
            for (int c : {p->countX, p->countY, p->countZ})
                instances = std::min<long long>(instances * c, kMaxElements + 1);
        }
        total += instances;
        if (total > kMaxElements)
            return total;
    }
    return total;
}

void TLayerList::ExpandArrays()
{
    RemoveCopies();
    // An array too large to handle keeps its primary only; meshing refuses such a list.
    if (ExpandedCount() > kMaxElements)
        return;
    const int n = count;
    for (int i = 0; i < n; ++i)
    {
        TLayer* p = items[i];
        // A count of 0 or below on any axis makes no copy at all; the loops below must not
        // run through the other axes then, whose counts may be in the billions.
        if (p->countX <= 0 || p->countY <= 0 || p->countZ <= 0)
            continue;
        for (int j = 0; j < p->countX; ++j)
            for (int k = 0; k < p->countY; ++k)
                for (int l = 0; l < p->countZ; ++l)
                {
                    if (j == 0 && k == 0 && l == 0)
                        continue;
                    TLayer* c = DuplicateAt(i);
                    c->master = p;
                    c->position.x = CopyStart(p->position.x, j, p->distance.x);
                    c->position.y = CopyStart(p->position.y, k, p->distance.y);
                    c->position.z = CopyStart(p->position.z, l, p->distance.z);
                }
    }
}

BeyondRange BeyondRangeOnAxis(const TVector3& position, const TVector3& dimensions,
                              const int counts[3], const TVector3& distance, int axis)
{
    const double start = position[axis];
    const double size = dimensions[axis];
    if (!std::isfinite(start + size))
        return BeyondRange::kElement;
    const bool copies = counts[0] > 0 && counts[1] > 0 && counts[2] > 0;
    if (!copies || counts[axis] < 2)
        return BeyondRange::kNothing;
    // Not finite when the copy's position is not, too.
    if (!std::isfinite(CopyStart(start, counts[axis] - 1, distance[axis]) + size))
        return BeyondRange::kLastCopy;
    return BeyondRange::kNothing;
}

int TLayerList::IndexOf(const TLayer* element, bool primariesOnly) const
{
    int primaries = 0;
    for (int i = 0; i < count; ++i)
    {
        if (items[i] == element)
            return primariesOnly ? primaries : i;
        if (items[i]->master == nullptr)
            ++primaries;
    }
    return -1;
}

void TLayerList::Clear()
{
    if (items != nullptr)
    {
        for (int i = 0; i < count; ++i)
            delete items[i];
        std::free(items);
    }
    items = nullptr;
    count = 0;
}

void TLayerList::Take(TLayerList& other, int i)
{
    items = ResizeBlock(items, count + 1);
    items[count++] = other.items[i];
    --other.count;
    std::memmove(other.items + i, other.items + i + 1, sizeof(TLayer*) * (other.count - i));
    other.items = ResizeBlock(other.items, other.count);
}

void TLayerList::TakeAll(TLayerList& other)
{
    while (other.count > 0)
        Take(other, 0);
}

bool TLayerList::OverlapX(const TLayer* a, const TLayer* b) const
{
    return OverlapOnAxis(a->position.x, a->position.x + a->dimensions.x, b->position.x,
                         b->position.x + b->dimensions.x, a->owner->grid.tolerance);
}

bool TLayerList::OverlapY(const TLayer* a, const TLayer* b) const
{
    return OverlapOnAxis(a->position.y, a->position.y + a->dimensions.y, b->position.y,
                         b->position.y + b->dimensions.y, a->owner->grid.tolerance);
}

bool TLayerList::OverlapZ(const TLayer* a, const TLayer* b) const
{
    return OverlapOnAxis(a->position.z, a->position.z + a->dimensions.z, b->position.z,
                         b->position.z + b->dimensions.z, a->owner->grid.tolerance);
}
