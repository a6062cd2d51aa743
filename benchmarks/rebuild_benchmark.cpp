// Rebuilds models of 1 000, 10 000 and 65 536 elements, as the canvas does after every edit
// (array copies, mesh, painter's order, overlap check), and prints the time of each.
//
// Each model is one element with an array: a three-dimensional grid of boxes with small gaps
// between them (nothing overlaps), or the same grid with its boxes touching. A last model puts
// 65 536 copies in one place (all of them overlap): its rebuild, and the netlist writer that is
// then refused, show what an overlapping model costs.
//
// Usage: rebuild_benchmark [repetitions]
//   repetitions: default 3; the best time of the repetitions counts
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bench_clock.h"
#include "model.h"

namespace
{
using vexal_bench::Clock;
using vexal_bench::SecondsSince;

struct Layout
{
    const char* what;
    int nx, ny, nz; // array counts
    double pitch;   // array distance on every axis; the boxes are 1 mm cubes
};

// One primary with the given array, on a fresh model.
void Fill(TModel& model, const Layout& layout)
{
    model.Reset();
    TLayer* e = model.AddElement();
    e->name = "Chip";
    e->dimensions.Set(1, 1, 1);
    e->Lth = 0.15;
    e->Cth = 700;
    e->density = 2.33e-6;
    e->countX = layout.nx;
    e->countY = layout.ny;
    e->countZ = layout.nz;
    e->distance.Set(layout.pitch, layout.pitch, layout.pitch);
    model.GridSpacing()->Set(10, 10, 10);
}

void Measure(const Layout& layout, int repetitions)
{
    TModel model;
    Fill(model, layout);
    double best = 0.0;
    bool result = false;
    for (int r = 0; r < repetitions; ++r)
    {
        // Every rebuild after the first replaces the copies that the one before made.
        const Clock::time_point start = Clock::now();
        result = model.Rebuild();
        const double seconds = SecondsSince(start);
        if (r == 0 || seconds < best)
            best = seconds;
    }
    int marked = 0;
    for (int i = 0; i < model.GetElementCount(); ++i)
        if (model.GetElement(i)->overlap)
            ++marked;
    std::printf("%-28s %8d %10.4f %9s %8d", layout.what, model.GetElementCount(), best,
                result ? "clean" : "refused", marked);

    // The netlist writer meshes and checks on its own; after the rebuild that costs nothing
    // more for a clean model, and an overlapping one is refused at once.
    if (!result)
    {
        std::ostringstream out;
        long nodes = 0;
        const Clock::time_point start = Clock::now();
        const int written = model.WriteNetlist(out, &nodes, false);
        std::printf("   netlist %d after %.4f s", written, SecondsSince(start));
    }
    std::printf("\n");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const Layout layouts[] = {
        {"grid with gaps", 10, 10, 10, 1.5},   {"grid with gaps", 25, 20, 20, 1.5},
        {"grid with gaps", 64, 32, 32, 1.5},   {"touching grid", 10, 10, 10, 1.0},
        {"touching grid", 25, 20, 20, 1.0},    {"touching grid", 64, 32, 32, 1.0},
        {"all in one place", 64, 32, 32, 0.0},
    };
    std::printf("%-28s %8s %10s %9s %8s\n", "model", "elements", "seconds", "check", "marked");
    for (const Layout& layout : layouts)
        Measure(layout, repetitions);
    return 0;
}
