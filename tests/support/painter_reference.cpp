#include "painter_reference.h"

#include <cstddef>
#include <utility>

#include "model.h"

namespace vexal_test
{
std::vector<TLayer*> BubbleSorted(const TLayerList& list)
{
    std::vector<TLayer*> order(list.items, list.items + list.count);
    bool swapped = true;
    while (swapped)
    {
        swapped = false;
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            if (list.InFront(order[i], order[i + 1]) && !list.InFront(order[i + 1], order[i]))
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
        e->position.Set(2.0 * k, dy * k, dz * k);
        e->dimensions.Set(1, 1, 1);
        e->countX = nx;
        e->countY = ny;
        e->countZ = nz;
        e->distance.Set(4, pitchY, 1);
    }
    model.elements.ExpandArrays();
}
} // namespace vexal_test
