// Loads time points from simulator listings of about 1 MB and prints the time of the header pass
// and of loading the first and the last point: a listing as a simulator writes it (tables of
// three nodes, page breaks), and a crafted one of many short tables that begin among the rows
// of the tables before them.
//
// Usage: listing_benchmark [repetitions [file]]
//   repetitions: default 3; the best time of the repetitions counts
//   file: where the listings are written (default listing_benchmark.out in the current folder;
//         it is removed at the end)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "results.h"

namespace
{
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

void Measure(const char* what, const std::string& text, const std::string& path, int repetitions)
{
    {
        std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    double header = 0.0, first = 0.0, last = 0.0;
    int points = 0, tables = 0, values = 0;
    for (int r = 0; r < repetitions; ++r)
    {
        std::ifstream in(path, std::ios::in | std::ios::binary);
        TResults results;
        Clock::time_point start = Clock::now();
        results.ReadOutHeader(in);
        const double h = SecondsSince(start);
        in.clear();
        start = Clock::now();
        results.LoadOutPoint(in, 1, true);
        const double f = SecondsSince(start);
        in.clear();
        start = Clock::now();
        results.LoadOutPoint(in, 0, true);
        const double l = SecondsSince(start);
        header = r == 0 ? h : std::min(header, h);
        first = r == 0 ? f : std::min(first, f);
        last = r == 0 ? l : std::min(last, l);
        points = results.GetPointCount();
        tables = results.positions.GetCount();
        values = results.GetValueCount();
    }
    std::printf("%-10s %9zu %7d %7d %7d %10.4f %10.4f %10.4f\n", what, text.size(), tables, points,
                values, header, first, last);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string path = argc > 2 ? argv[2] : "listing_benchmark.out";
    std::printf("%-10s %9s %7s %7s %7s %10s %10s %10s\n", "listing", "bytes", "tables", "points",
                "values", "header s", "first s", "last s");
    Measure("sane", SaneListing(90, 550), path, repetitions);
    Measure("crafted", CraftedListing(15000), path, repetitions);
    std::remove(path.c_str());
    return 0;
}
