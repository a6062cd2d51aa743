// Writes binary raw files of 64 MB, as a simulator leaves them after a long run, and compares
// the header pass of the raw-file reader (which records the time and position of every point)
// with reading the same file once from start to end: through a small buffer ("ratio"), and into
// memory of the file's size ("ratio 2"). Files of few variables have the most points and show
// the cost per point best.
//
// Usage: raw_header_benchmark [repetitions [file]]
//   repetitions: default 3; the best time of the repetitions counts
//   file: where the raw file is written (default raw_header_benchmark.raw in the current
//         folder; it is removed at the end)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "results.h"

namespace
{
using vexal_bench::Clock;
using vexal_bench::SecondsSince;

constexpr long kFileBytes = 64L << 20;

// A binary raw file of about 64 MB: the time and variables - 1 node voltages per point.
// Returns the number of points.
int WriteRawFile(const std::string& path, int variables)
{
    const int points = static_cast<int>(kFileBytes / (8L * variables));
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    out << "Title: vexal netzliste\nDate: Mon Jan  1 00:00:00 2024\n"
           "Plotname: Transient Analysis\nFlags: real\nNo. Variables: "
        << variables << "\nNo. Points: " << points << "\nVariables:\n";
    out << "\t0\ttime\ttime\n";
    for (int k = 1; k < variables; ++k)
        out << '\t' << k << "\tV(" << k << ")\tvoltage\n";
    out << "Binary:\n";
    std::vector<unsigned char> block(static_cast<std::size_t>(8 * variables));
    for (int j = 0; j < points; ++j)
    {
        for (int k = 0; k < variables; ++k)
        {
            const double v = k == 0 ? j * 1e-6 : 0.001 * k + j * 1e-9;
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            for (int b = 0; b < 8; ++b)
                block[static_cast<std::size_t>(8 * k + b)] =
                    static_cast<unsigned char>(bits >> (8 * b));
        }
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(block.size()));
    }
    if (!out)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return points;
}

// Reading the file once, start to end, through a stream as the reader gets it.
double ReadOnce(const std::string& path)
{
    std::ifstream in(path, std::ios::in | std::ios::binary);
    std::vector<char> buffer(1 << 16);
    const Clock::time_point start = Clock::now();
    unsigned sum = 0;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    {
        sum += static_cast<unsigned char>(buffer[0]);
        if (in.eof())
            break;
    }
    const double seconds = SecondsSince(start);
    if (sum == 1) // keeps the loop from being optimised away
        std::printf(" ");
    return seconds;
}

// Reading the file once into memory of its own size: the same reading, plus the cost of
// filling fresh memory, which the header pass pays for the arrays it keeps (for files of few
// variables they are nearly as large as the file).
double ReadIntoMemory(const std::string& path)
{
    std::ifstream in(path, std::ios::in | std::ios::binary | std::ios::ate);
    const std::streamsize size = in.tellg();
    in.seekg(0);
    const Clock::time_point start = Clock::now();
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    const double seconds = SecondsSince(start);
    if (bytes[static_cast<std::size_t>(size) / 2] == 1) // keeps the read from being dropped
        std::printf(" ");
    return seconds;
}

double HeaderPass(const std::string& path, int expectedPoints)
{
    std::ifstream in(path, std::ios::in | std::ios::binary);
    TResults results;
    const Clock::time_point start = Clock::now();
    results.ReadRawHeader(in);
    const double seconds = SecondsSince(start);
    if (results.GetPointCount() != expectedPoints)
    {
        std::fprintf(stderr, "header pass found %d points instead of %d\n", results.GetPointCount(),
                     expectedPoints);
        std::exit(1);
    }
    return seconds;
}
} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string path = argc > 2 ? argv[2] : "raw_header_benchmark.raw";
    const int variableCounts[] = {2, 11, 101};
    std::printf("%10s %10s %12s %12s %12s %8s %8s\n", "variables", "points", "read once s",
                "into mem s", "header s", "ratio", "ratio 2");
    for (int variables : variableCounts)
    {
        const int points = WriteRawFile(path, variables);
        double once = 0.0;
        double memory = 0.0;
        double header = 0.0;
        for (int r = 0; r < repetitions; ++r)
        {
            const double a = ReadOnce(path);
            const double m = ReadIntoMemory(path);
            const double b = HeaderPass(path, points);
            once = r == 0 ? a : std::min(once, a);
            memory = r == 0 ? m : std::min(memory, m);
            header = r == 0 ? b : std::min(header, b);
        }
        std::printf("%10d %10d %12.4f %12.4f %12.4f %8.2f %8.2f\n", variables, points, once, memory,
                    header, header / once, header / memory);
        std::fflush(stdout);
    }
    std::remove(path.c_str());
    return 0;
}
