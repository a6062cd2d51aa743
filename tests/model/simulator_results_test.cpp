// The readers on real simulator output: small thermal networks in the netlist writer's form are
// simulated by ngspice with the command lines of the simulator types "WinSpice3, SPICE3f4,
// SPICE3f5" (binary raw file) and "SPICE3, OUT files" (listing), and with SPICE_ASCIIRAWFILE=1
// for an ASCII raw file. The three readers must load the same points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "ngspice_runner.h"
#include "results.h"
#include "scratch_dir.h"
#include "worked_example.h"

using vexal_test::ScratchDir;

namespace
{
// ".print tran" lines as the writer puts them: three nodes per line, nodes 1..count.
std::string PrintLines(int nodes)
{
    std::string out;
    for (int n = 1; n <= nodes; ++n)
    {
        if ((n - 1) % 3 == 0)
            out += (n > 1 ? "\n" : "") + std::string(".print tran");
        out += " V(" + std::to_string(n) + ")";
    }
    return out + "\n";
}

// A chain of corner nodes in the writer's form: the sources come first (nodes 1..sources), one
// following PWL(0 1 1 1) and one ramping up, each feeding corners through a voltage-controlled
// current source; the corners have capacitors to ground, resistors between neighbours, and
// both ends of the chain are tied to ambient.
std::string ChainNetlist(int sources, int corners)
{
    const char* power[] = {"PWL(0 1 1 1)", "PWL(0 0 0.5 2 1 2)"};
    std::string out = "VEXAL NETZLISTE\n";
    for (int k = 1; k <= sources; ++k)
    {
        const std::string n = std::to_string(k);
        out += "V" + n + " 0 " + n + " DC 0 " + power[(k - 1) % 2] + "\n";
        out += "RV" + n + " " + n + " 0 1Meg\n";
    }
    int r = 0;
    const int first = sources + 1;
    const int last = sources + corners;
    for (int c = first; c < last; ++c)
        out += "R" + std::to_string(++r) + " " + std::to_string(c + 1) + " " + std::to_string(c) +
               " 2.5\n";
    out += "R" + std::to_string(++r) + " " + std::to_string(first) + " 0 10\n";
    out += "R" + std::to_string(++r) + " " + std::to_string(last) + " 0 10\n";
    for (int c = first; c <= last; ++c)
        out += "C" + std::to_string(c - sources) + " " + std::to_string(c) + " 0 0.05\n";
    int g = 0;
    for (int k = 1; k <= sources; ++k)
    {
        const int a = k % 2 ? first : last;
        const int b = k % 2 ? first + 1 : last - 1;
        for (int c : {a, b})
            out += "G" + std::to_string(++g) + " " + std::to_string(c) + " 0 " + std::to_string(k) +
                   " 0 0.5\n";
    }
    return out + ".tran 5m 1\n\n";
}

struct SimCase
{
    const char* name;
    std::string network; // title to the empty line after ".tran"
    int nodes;
    int sources;
};

std::vector<SimCase> SimCases()
{
    return {
        {"WorkedExampleFiveNodes", kWorkedExampleNetwork, 5, 1},
        {"SixNodesTwoFullTables", ChainNetlist(1, 5), 6, 1},
        {"SevenNodesShortLastTable", ChainNetlist(2, 5), 7, 2},
    };
}

bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b)) + 1e-15;
}

struct Outputs
{
    std::string binaryRaw;
    std::string asciiRaw;
    std::string listing;
};

// Writes the netlists (raw form without ".print" lines, listing form with them) and runs the
// simulator three times.
Outputs Simulate(const ScratchDir& dir, const SimCase& c)
{
    dir.Write("bin.cir", c.network + ".end\n");
    dir.Write("ascii.cir", c.network + ".end\n");
    dir.Write("list.cir", c.network + PrintLines(c.nodes) + ".end\n");

    const auto runs = {
        vexal_test::RunNgspice(vexal_test::RawFileArguments(dir.File("bin")), dir.Path()),
        vexal_test::RunNgspice(vexal_test::RawFileArguments(dir.File("ascii")), dir.Path(),
                               {"SPICE_ASCIIRAWFILE=1"}),
        vexal_test::RunNgspice(vexal_test::ListingArguments(dir.File("list")), dir.Path()),
    };
    for (const vexal_test::SimulatorRun& run : runs)
    {
        EXPECT_TRUE(run.started) << "simulator " << vexal_test::SimulatorProgram() << " not found";
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << vexal_test::ReadFile(dir.File("ngspice.log"));
    }
    return {dir.File("bin.raw"), dir.File("ascii.raw"), dir.File("list.out")};
}
} // namespace

TEST(SimulatorResults, RawBinaryRawAsciiAndListingAgree)
{
    for (const SimCase& c : SimCases())
    {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const Outputs files = Simulate(dir, c);
        if (HasFailure())
            return;

        std::ifstream binIn(files.binaryRaw, std::ios::binary);
        std::ifstream ascIn(files.asciiRaw, std::ios::binary);
        std::ifstream outIn(files.listing, std::ios::binary);
        ASSERT_TRUE(binIn && ascIn && outIn);
        TResults bin;
        TResults asc;
        TResults out;
        bin.ReadRawHeader(binIn);
        asc.ReadRawHeader(ascIn);
        out.ReadOutHeader(outIn);

        EXPECT_TRUE(bin.binary);
        EXPECT_FALSE(bin.crlfRepair);
        EXPECT_FALSE(asc.binary);
        EXPECT_EQ(asc.separatorLines, 0);
        EXPECT_EQ(bin.largestNode, c.nodes);
        EXPECT_EQ(out.columnCount, 4);
        EXPECT_EQ(out.positions.GetCount(), (c.nodes + 2) / 3);

        const int points = bin.GetPointCount();
        ASSERT_GT(points, 10);
        ASSERT_EQ(asc.GetPointCount(), points);
        ASSERT_EQ(out.GetPointCount(), points);
        for (int i = 0; i < points; ++i)
        {
            EXPECT_TRUE(Near(asc.GetTimes()[i], bin.GetTimes()[i], 1e-13)) << i;
            EXPECT_TRUE(Near(out.GetTimes()[i], bin.GetTimes()[i], 1e-6)) << i;
        }
        EXPECT_DOUBLE_EQ(bin.GetTimes()[points - 1], 1.0);

        for (int n : {0, 1, 2, points / 2, points - 1, points})
        {
            SCOPED_TRACE(n);
            binIn.clear();
            ascIn.clear();
            outIn.clear();
            bin.LoadRawPoint(binIn, n, true);
            asc.LoadRawPoint(ascIn, n, true);
            out.LoadOutPoint(outIn, n, true);
            // The canvas's check: node count + 1 values.
            ASSERT_EQ(bin.GetValueCount(), c.nodes + 1);
            ASSERT_EQ(asc.GetValueCount(), c.nodes + 1);
            ASSERT_EQ(out.GetValueCount(), c.nodes + 1);
            for (int i = 0; i <= c.nodes; ++i)
            {
                EXPECT_TRUE(Near(asc.GetValue(i), bin.GetValue(i), 1e-13))
                    << "value " << i << ": " << asc.GetValue(i) << " vs " << bin.GetValue(i);
                EXPECT_TRUE(Near(out.GetValue(i), bin.GetValue(i), 1e-5))
                    << "value " << i << ": " << out.GetValue(i) << " vs " << bin.GetValue(i);
            }
            // Sources hold minus their power; at t = 1 s the second source is at 2 W.
            if (n == 0 || n == points)
            {
                EXPECT_NEAR(bin.GetValue(1), -1.0, 1e-9);
                if (c.sources > 1)
                {
                    EXPECT_NEAR(bin.GetValue(2), -2.0, 1e-9);
                }
            }
            EXPECT_EQ(bin.GetCurrentPoint(), n == 0 ? points : n);
            EXPECT_EQ(out.GetCurrentPoint(), n == 0 ? points : n);
        }
    }
}

TEST(SimulatorResults, WorkedExampleMatchesHandPhysics)
{
    // 1 W enters the four corners of the cell through 0.25 each; every corner sees 16 K/W to
    // ambient and, by symmetry, no current through the resistors between corners: 4 K.
    const SimCase c = SimCases()[0];
    ScratchDir dir;
    const Outputs files = Simulate(dir, c);
    if (HasFailure())
        return;
    for (bool raw : {true, false})
    {
        SCOPED_TRACE(raw ? "raw" : "listing");
        std::ifstream in(raw ? files.binaryRaw : files.listing, std::ios::binary);
        TResults r;
        r.NextSource();
        if (raw)
            r.ReadRawHeader(in);
        else
            r.ReadOutHeader(in);
        in.clear();
        if (raw)
            r.LoadRawPoint(in, 0, true);
        else
            r.LoadOutPoint(in, 0, true);
        ASSERT_EQ(r.GetValueCount(), 6);
        EXPECT_NEAR(r.GetValue(0), 1.0, 1e-9);
        EXPECT_NEAR(r.GetValue(1), -1.0, 1e-6);
        for (int node = 2; node <= 5; ++node)
            EXPECT_NEAR(r.GetValue(node), 4.0, 1e-5) << node;
        EXPECT_NEAR(r.GetMaximum(), 4.0, 1e-5);
    }
}

TEST(SimulatorResults, ListingHasPageBreaksTheReaderSkips)
{
    // The listing of ".tran 100u 1" runs over many pages; every page header must be skipped.
    const SimCase c = SimCases()[0];
    ScratchDir dir;
    const Outputs files = Simulate(dir, c);
    if (HasFailure())
        return;
    const std::string text = vexal_test::ReadFile(files.listing);
    ASSERT_GT(std::count(text.begin(), text.end(), '\f'), 10);

    std::ifstream binIn(files.binaryRaw, std::ios::binary);
    std::ifstream outIn(files.listing, std::ios::binary);
    TResults bin;
    TResults out;
    bin.ReadRawHeader(binIn);
    out.ReadOutHeader(outIn);
    ASSERT_EQ(out.GetPointCount(), bin.GetPointCount());
    for (int i = 0; i < bin.GetPointCount(); ++i)
        ASSERT_TRUE(Near(out.GetTimes()[i], bin.GetTimes()[i], 1e-6)) << i;
}
