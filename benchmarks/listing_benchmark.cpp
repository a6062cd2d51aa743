// Loads time points from simulator listings of about 1 MB and prints the time of the header pass
// and of loading the first and the last point: a listing as a simulator writes it (tables of
// three nodes, page breaks), and a crafted one of many short tables that begin among the rows
// of the tables before them. For a listing of 10 000 points it also steps through every point,
// one after another, as the animation does, and prints the time of the whole walk.
//
// Usage: listing_benchmark [repetitions [file]]
//   repetitions: default 3; the best time of the repetitions counts
//   file: where the listings are written (default listing_benchmark.out in the current folder;
//         it is removed at the end)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_clock.h"
#include "results.h"

namespace
{
using vexal_bench::Clock;
using vexal_bench::SecondsSince;

// Tables of three nodes with an index column and a page break every 50 rows.
std::string SaneListing(int nodes, int rows)
{
    std::string text = "Circuit: vexal netzliste\n\n";
    char buffer[64];
    for (int first = 1; first <= nodes; first += 3)
    {
        const int last = std::min(nodes, first + 2);
        std::string titles = "Index   time            ";
        for (int n = first; n <= last; ++n)
            titles += "v(" + std::to_string(n) + ")          ";
        text += "                Transient Analysis\n" + std::string(60, '-') + "\n" + titles +
                "\n" + std::string(60, '-') + "\n";
        for (int r = 0; r < rows; ++r)
        {
            if (r > 0 && r % 50 == 0)
                text += "\f\n" + titles + "\n" + std::string(60, '-') + "\n";
            std::snprintf(buffer, sizeof buffer, "%d\t%e\t", r, r * 1e-4);
            text += buffer;
            for (int n = first; n <= last; ++n)
            {
                std::snprintf(buffer, sizeof buffer, "%e\t", n + r * 1e-3);
                text += buffer;
            }
            text += "\n";
        }
        text += "\n";
    }
    return text;
}

// A first table of many rows, then lines that are table headers and rows at once: a table
// begins at every other line, each among the rows that the tables before it need.
std::string CraftedListing(int rows)
{
    std::string text = "TRANSIENT ANALYSIS\nIndex time v(1)\n--\n";
    for (int i = 0; i < rows; ++i)
        text += std::to_string(i) + "\t" + std::to_string(i) + ".5e-3\t1.25\n";
    text += "\n";
    for (int t = 0; t < 2 * rows; ++t)
        text += "0\t1.0e-3\t" + std::to_string(t) + ".75\tIndex\n";
    return text;
}

// Times of one repetition: the header pass, the first point, the last point and, when asked
// for, the walk through every point from the first to the last, one after another.
struct Figures
{
    double header = 0.0, first = 0.0, last = 0.0, walk = 0.0;
    int points = 0, tables = 0, values = 0;
};

Figures LoadOnce(const std::string& path, bool walk)
{
    Figures f;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    TResults results;
    Clock::time_point start = Clock::now();
    results.ReadOutHeader(in);
    f.header = SecondsSince(start);
    in.clear();
    start = Clock::now();
    results.LoadOutPoint(in, 1, true);
    f.first = SecondsSince(start);
    in.clear();
    start = Clock::now();
    results.LoadOutPoint(in, 0, true);
    f.last = SecondsSince(start);
    if (walk)
    {
        start = Clock::now();
        for (int n = 1; n <= results.GetPointCount(); ++n)
        {
            in.clear();
            results.LoadOutPoint(in, n, true);
        }
        f.walk = SecondsSince(start);
    }
    f.points = results.GetPointCount();
    f.tables = results.positions.GetCount();
    f.values = results.GetValueCount();
    return f;
}

void Measure(const char* what, const std::string& text, const std::string& path, int repetitions,
             bool walk)
{
    {
        std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    Figures best;
    for (int r = 0; r < repetitions; ++r)
    {
        const Figures f = LoadOnce(path, walk);
        best.header = r == 0 ? f.header : std::min(best.header, f.header);
        best.first = r == 0 ? f.first : std::min(best.first, f.first);
        best.last = r == 0 ? f.last : std::min(best.last, f.last);
        best.walk = r == 0 ? f.walk : std::min(best.walk, f.walk);
        best.points = f.points;
        best.tables = f.tables;
        best.values = f.values;
    }
    std::printf("%-10s %9zu %7d %7d %7d %10.4f %10.4f %10.4f", what, text.size(), best.tables,
                best.points, best.values, best.header, best.first, best.last);
    if (walk)
        std::printf(" %12.4f\n", best.walk);
    else
        std::printf(" %12s\n", "-");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string path = argc > 2 ? argv[2] : "listing_benchmark.out";
    std::printf("%-10s %9s %7s %7s %7s %10s %10s %10s %12s\n", "listing", "bytes", "tables",
                "points", "values", "header s", "first s", "last s", "all points s");
    Measure("sane", SaneListing(90, 550), path, repetitions, false);
    Measure("crafted", CraftedListing(15000), path, repetitions, false);
    Measure("10k points", SaneListing(30, 10000), path, repetitions, true);
    std::remove(path.c_str());
    return 0;
}
