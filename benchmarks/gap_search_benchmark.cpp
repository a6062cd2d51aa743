// Times the small-gap search (TModel::FindGap) on grids of 1 000 and 10 000 elements: a search
// through a grid of touching boxes, which has no gap (every pair is passed over), and a walk
// through a grid whose boxes lie 0.05 mm apart, from the first gap to the last, as the
// small-distance dialog walks it when every question is answered No.
//
// Usage: gap_search_benchmark [repetitions [largest]]
//   repetitions: default 3; the best time of the repetitions counts
//   largest: the largest grid to run (default 10000 elements)
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_clock.h"
#include "model.h"

namespace
{
using vexal_bench::Clock;
using vexal_bench::SecondsSince;

struct Grid
{
    int nx, ny, nz;
};

// A grid of 1 mm cubes with the given pitch, expanded and rebuilt as the dialog finds it.
void Fill(TModel& model, const Grid& grid, double pitch)
{
    model.Reset();
    TLayer* e = model.AddElement();
    e->dimensions.Set(1, 1, 1);
    e->countX = grid.nx;
    e->countY = grid.ny;
    e->countZ = grid.nz;
    e->distance.Set(pitch, pitch, pitch);
    model.GridSpacing()->Set(10, 10, 10);
    model.Rebuild();
}

void Measure(const Grid& grid, int repetitions)
{
    const TVector3 limits(0.1, 0.1, 0.1);
    TModel touching;
    Fill(touching, grid, 1.0);
    double search = 0.0;
    for (int r = 0; r < repetitions; ++r)
    {
        int i = 0, j = 0;
        const Clock::time_point start = Clock::now();
        const int mask = touching.FindGap(i, j, limits);
        const double seconds = SecondsSince(start);
        if (mask != 0)
        {
            std::fprintf(stderr, "a gap in a grid of touching boxes\n");
            std::exit(1);
        }
        search = r == 0 ? seconds : std::min(search, seconds);
    }

    TModel apart;
    Fill(apart, grid, 1.05);
    double walk = 0.0;
    int gaps = 0;
    for (int r = 0; r < repetitions; ++r)
    {
        int i = 0, j = 0;
        gaps = 0;
        const Clock::time_point start = Clock::now();
        while (apart.FindGap(i, j, limits) != 0)
            ++gaps;
        const double seconds = SecondsSince(start);
        walk = r == 0 ? seconds : std::min(walk, seconds);
    }
    std::printf("%9d %14.4f %8d %14.4f %14.6f\n", touching.GetElementCount(), search, gaps, walk,
                gaps > 0 ? walk / gaps : 0.0);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int largest = argc > 2 ? std::atoi(argv[2]) : 10000;
    const Grid grids[] = {{10, 10, 10}, {25, 20, 20}};
    std::printf("%9s %14s %8s %14s %14s\n", "elements", "no gap s", "gaps", "walk s", "per gap s");
    for (const Grid& g : grids)
        if (g.nx * g.ny * g.nz <= largest)
            Measure(g, repetitions);
    return 0;
}
