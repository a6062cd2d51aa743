// Writes the netlists of single blocks of about 25 000, 100 000 and 400 000 cells and prints,
// for each, the cells, the branches (R, C and G lines), the bytes of the text and the time per
// branch, and the time of the network check that runs before every netlist. Writing should cost
// about the same per branch at every size.
//
// Usage: netlist_benchmark [repetitions [file]]
//   repetitions: default 5; the best time of the repetitions counts
//   file: where the netlists are written, as the program writes them (default
//         netlist_benchmark.cir in the current folder; it is removed at the end)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_clock.h"
#include "model.h"

namespace
{
struct Figures
{
    long cells = 0;
    long branches = 0;
    std::size_t bytes = 0;
    double seconds = 0.0;
    double checkSeconds = 0.0; // TModel::CheckNetwork
};

// One block of n x n x n cells, powered at its lowest face.
Figures Measure(int n, int repetitions, const std::string& path)
{
    Figures f;
    TModel model;
    TLayer* block = model.AddElement();
    block->position.Set(0, 0, 0);
    block->dimensions.Set(n, n, n);
    block->Lth = 0.15;
    block->Cth = 700;
    block->density = 2.33e-6;
    block->powerText = "PWL(0 0 1m 10)";
    // The whole block is one gap per axis; the split count cuts it into n cells.
    model.GridSpacing()->Set(n, n, n);
    model.splitX = model.splitY = model.splitZ = n;
    if (!model.Rebuild())
    {
        std::fprintf(stderr, "meshing a block of %d^3 cells failed\n", n);
        std::exit(1);
    }
    f.cells = static_cast<long>(model.grid.lineCountX - 1) * (model.grid.lineCountY - 1) *
              (model.grid.lineCountZ - 1);

    for (int r = 0; r < repetitions; ++r)
    {
        std::ofstream out(path, std::ios::out | std::ios::trunc);
        if (!out)
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        const vexal_bench::Clock::time_point checkStart = vexal_bench::Clock::now();
        if (!model.CheckNetwork().empty())
        {
            std::fprintf(stderr, "the network check of %d^3 cells found a problem\n", n);
            std::exit(1);
        }
        const double checkSeconds = vexal_bench::SecondsSince(checkStart);
        if (r == 0 || checkSeconds < f.checkSeconds)
            f.checkSeconds = checkSeconds;

        long nodes = 0;
        const vexal_bench::Clock::time_point start = vexal_bench::Clock::now();
        const int result = model.WriteNetlist(out, &nodes, false);
        out.close();
        const double seconds = vexal_bench::SecondsSince(start);
        if (result != 0)
        {
            std::fprintf(stderr, "netlist of %d^3 cells failed with %d\n", n, result);
            std::exit(1);
        }
        if (r == 0 || seconds < f.seconds)
            f.seconds = seconds;
        if (r == 0)
        {
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            f.bytes = text.size();
            f.branches = 0;
            for (std::size_t i = 0; i < text.size(); ++i)
                if (i == 0 || text[i - 1] == '\n')
                {
                    const char c = text[i];
                    if ((c == 'R' && text.compare(i, 2, "RV") != 0) || c == 'C' || c == 'G')
                        ++f.branches;
                }
        }
    }
    return f;
}
} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string path = argc > 2 ? argv[2] : "netlist_benchmark.cir";
    const int sizes[] = {29, 46, 74}; // 24 389, 97 336 and 405 224 cells
    std::printf("%10s %10s %12s %12s %14s %14s\n", "cells", "branches", "bytes", "seconds",
                "ns per branch", "check seconds");
    double first = 0.0;
    double last = 0.0;
    for (int n : sizes)
    {
        const Figures f = Measure(n, repetitions, path);
        const double perBranch = 1e9 * f.seconds / static_cast<double>(f.branches);
        std::printf("%10ld %10ld %12zu %12.4f %14.1f %14.4f\n", f.cells, f.branches, f.bytes,
                    f.seconds, perBranch, f.checkSeconds);
        if (first == 0.0)
            first = perBranch;
        last = perBranch;
    }
    std::remove(path.c_str());
    std::printf("growth of the time per branch, largest over smallest: %.2f\n", last / first);
    return 0;
}
