// Rebuilds models of 1 000, 10 000 and 65 536 elements, as the canvas does after every edit
// (array copies, mesh, painter's order, overlap check), and prints the time of each. For a model
// that passes the overlap check it also prints the time of the network check's search for
// elements that share cells (FindSharedCells) and the pairs it found.
//
// Each model is one element with an array: a three-dimensional grid of boxes with small gaps
// between them (nothing overlaps), or the same grid with its boxes touching. A last model puts
// 65 536 copies in one place (all of them overlap): its rebuild, and the netlist writer that is
// then refused, show what an overlapping model costs. Two blocks that fill the largest grid
// (254 x 254 x 254 cells) under a film whose cells they share show the search at its most
// cells.
//
// Usage: rebuild_benchmark [repetitions]
//   repetitions: default 3; the best time of the repetitions counts
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bench_clock.h"
#include "model.h"
#include "network_check.h"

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

// The search for shared cells on the rebuilt, clean model: the best time of the repetitions,
// and the pairs found.
void MeasureSharedCells(const TModel& model, int repetitions)
{
    double best = 0.0;
    std::size_t pairs = 0;
    for (int r = 0; r < repetitions; ++r)
    {
        const Clock::time_point start = Clock::now();
        pairs = FindSharedCells(model).size();
        const double seconds = SecondsSince(start);
        if (r == 0 || seconds < best)
            best = seconds;
    }
    std::printf("   shared cells %.4f s, %zu pairs", best, pairs);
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

    if (result)
        MeasureSharedCells(model, repetitions);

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

// Two blocks side by side that fill the largest grid, and a film meshed before them that reaches
// 0.007 mm into their top faces (tolerance 0.01): their top faces fall on the film's top line, so
// each shares cells with the film. Every layer of cells is covered by two elements or more.
void MeasureFullGrid(int repetitions)
{
    TModel model;
    model.Reset();
    TLayer* film = model.AddElement();
    film->name = "Film";
    film->position.Set(0, 0, 252.993);
    film->dimensions.Set(253, 253, 0.015);
    TLayer* left = model.AddElement();
    left->name = "Left";
    left->dimensions.Set(126.5, 253, 253);
    TLayer* right = model.AddElement();
    right->name = "Right";
    right->position.Set(126.5, 0, 0);
    right->dimensions.Set(126.5, 253, 253);
    for (TLayer* e : {film, left, right})
    {
        e->Lth = 0.15;
        e->Cth = 700;
        e->density = 2.33e-6;
    }
    const Clock::time_point start = Clock::now();
    const bool result = model.Rebuild();
    const double seconds = SecondsSince(start);
    const long long cells = static_cast<long long>(model.grid.lineCountX - 1) *
                            (model.grid.lineCountY - 1) * (model.grid.lineCountZ - 1);
    std::printf("%-28s %8d %10.4f %9s %8d", "blocks filling the grid", model.GetElementCount(),
                seconds, result ? "clean" : "refused", 0);
    if (result)
        MeasureSharedCells(model, repetitions);
    std::printf("   (%lld cells)\n", cells);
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
    MeasureFullGrid(repetitions);
    return 0;
}
