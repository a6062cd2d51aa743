// Times the painter's order of lists that chain on z, where the sort by classes does not apply,
// against the plain bubble sort over the in-front test, and checks that both reach the same
// order.
//
// Each list is two interleaved arrays of 1 mm cubes, the second moved by 2 mm on x and by half a
// cube on z: nothing overlaps, but every layer of one array overlaps two layers of the other on
// z, so the layers chain from the bottom to the top. A last list chains on y instead, in one
// layer: there the in-front test always goes on to y. Both sorts start from the order that the
// array expansion leaves, as the rebuild does.
//
// Usage: painter_order_benchmark
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_clock.h"
#include "model.h"
#include "painter_order.h"
#include "painter_reference.h"

namespace
{
using vexal_bench::Clock;
using vexal_bench::SecondsSince;

struct Layout
{
    const char* what;
    int nx, ny, nz; // array counts of each of the two arrays
    double dy, dz;  // the second array's shift on y and z (on x it is 2 mm)
    double pitchY;  // array distance on y; on x it is 4 mm, on z 1 mm
};

void Measure(const Layout& layout)
{
    TModel model;
    vexal_test::AddInterleavedArrays(model, layout.nx, layout.ny, layout.nz, layout.dy, layout.dz,
                                     layout.pitchY);
    TLayerList& list = model.elements;
    const std::vector<TLayer*> start(list.items, list.items + list.count);
    const bool byClasses = SortByClasses(list);
    std::copy(start.begin(), start.end(), list.items);

    Clock::time_point begin = Clock::now();
    const std::vector<TLayer*> plainOrder = vexal_test::BubbleSorted(list);
    const double plain = SecondsSince(begin);

    std::copy(start.begin(), start.end(), list.items);
    begin = Clock::now();
    list.SortForDrawing();
    const double sorted = SecondsSince(begin);
    const bool same = std::equal(plainOrder.begin(), plainOrder.end(), list.items);

    std::printf("%-12s %8d %8s %12.3f %12.3f %8.1f %10s\n", layout.what, list.GetCount(),
                byClasses ? "yes" : "no", plain, sorted, plain / sorted, same ? "yes" : "NO");
    std::fflush(stdout);
}
} // namespace

int main()
{
    std::printf("%-12s %8s %8s %12s %12s %8s %10s\n", "list", "elements", "classes", "bubble [s]",
                "sort [s]", "ratio", "same order");
    const Layout layouts[] = {
        {"chain on z", 20, 30, 10, 0.0, 0.5, 2.0},
        {"chain on z", 30, 60, 10, 0.0, 0.5, 2.0},
        // As many elements as a model may have.
        {"chain on z", 32, 64, 16, 0.0, 0.5, 2.0},
        {"chain on y", 20, 300, 1, 0.5, 0.0, 1.0},
    };
    for (const Layout& layout : layouts)
        Measure(layout);
    return 0;
}
