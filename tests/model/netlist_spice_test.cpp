// End to end: the netlist writer's text simulated by the real ngspice and read back by the result
// readers. A single block held at ambient on its top face with its power fed at its lowest face
// must settle at a rise of P h / (k A) at the bottom, falling linearly to the top.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "model.h"
#include "ngspice_runner.h"
#include "scratch_dir.h"

using vexal_test::ScratchDir;

namespace
{
constexpr double kLth = 0.02;     // W/(mm K)
constexpr double kHeight = 2.0;   // mm
constexpr double kLengthX = 3.0;  // mm
constexpr double kLengthY = 2.0;  // mm
constexpr double kPower = 0.5;    // W
constexpr double kCth = 1.0;      // J/(kg K)
constexpr double kDensity = 1e-6; // kg/mm^3
// R = h / (k A) = 16.7 K/W and C = 12 uJ/K: a time constant of about 0.2 ms, so 20 ms is
// steady state by far.
const char kTimeRange[] = "100u 20m";

void BuildBlock(TModel& m)
{
    TLayer* e = m.AddElement();
    e->position.Set(0, 0, 0);
    e->dimensions.Set(kLengthX, kLengthY, kHeight);
    e->Lth = kLth;
    e->Cth = kCth;
    e->density = kDensity;
    // A bare number after "DC 0 " is not accepted by ngspice; a source function is.
    e->powerText = "PWL(0 0.5 1 0.5)";
    m.timeRange = kTimeRange;
    m.splitZ = 3; // three cell layers: the temperature falls linearly through them
}

enum class Mode
{
    BinaryRaw,
    AsciiRaw,
    Listing
};

struct ModeCase
{
    const char* name;
    Mode mode;
};

TEST(NetlistSimulation, SingleBlockSettlesAtHandPhysics)
{
    const ModeCase cases[] = {
        {"BinaryRaw", Mode::BinaryRaw}, {"AsciiRaw", Mode::AsciiRaw}, {"Listing", Mode::Listing}};
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        TModel m;
        BuildBlock(m);
        const bool raw = c.mode != Mode::Listing;
        long nodeCount = 0;
        {
            std::ofstream out(dir.File("x.cir"));
            ASSERT_EQ(m.WriteNetlist(out, &nodeCount, raw), 0);
        }
        ASSERT_EQ(nodeCount, m.NodeCount());
        ASSERT_EQ(m.results.GetSourceCount(), 1);

        const vexal_test::SimulatorRun run =
            raw ? vexal_test::RunNgspice(vexal_test::RawFileArguments(dir.File("x")), dir.Path(),
                                         c.mode == Mode::AsciiRaw
                                             ? std::vector<std::string>{"SPICE_ASCIIRAWFILE=1"}
                                             : std::vector<std::string>{})
                : vexal_test::RunNgspice(vexal_test::ListingArguments(dir.File("x")), dir.Path());
        ASSERT_TRUE(run.started) << "simulator " << vexal_test::SimulatorProgram() << " not found";
        ASSERT_FALSE(run.timedOut);
        ASSERT_EQ(run.exitStatus, 0) << vexal_test::ReadFile(dir.File("ngspice.log"));

        std::ifstream in(dir.File(raw ? "x.raw" : "x.out"), std::ios::binary);
        ASSERT_TRUE(in);
        TResults& r = m.results;
        if (raw)
            r.ReadRawHeader(in);
        else
            r.ReadOutHeader(in);
        ASSERT_GT(r.GetPointCount(), 10);
        in.clear();
        if (raw)
            r.LoadRawPoint(in, r.GetPointCount(), true);
        else
            r.LoadOutPoint(in, r.GetPointCount(), true);

        // The canvas's check: one value per circuit node plus the time.
        ASSERT_EQ(r.GetValueCount(), nodeCount + 1);
        EXPECT_NEAR(r.GetValue(0), 0.02, 1e-9);
        EXPECT_NEAR(r.GetValue(1), -kPower, 1e-6) << "the source node holds minus the power";

        // Every corner of the block: rise = P (h - z) / (k A); the bottom (z = 0) P h / (k A).
        const double area = kLengthX * kLengthY;
        const double bottomRise = kPower * kHeight / (kLth * area);
        const TLayer* e = m.GetElement(0);
        const int perPlane = e->CornerCountX() * e->CornerCountY();
        ASSERT_EQ(e->cornerNodes.GetCount(), perPlane * (e->lastZ - e->firstZ + 1));
        int bottomCorners = 0;
        for (int i = 0; i < e->cornerNodes.GetCount(); ++i)
        {
            const int plane = e->lastZ - i / perPlane; // the list runs from the top plane down
            const double z = m.grid.LineZ(plane);
            const double expected = kPower * (kHeight - z) / (kLth * area);
            const long node = e->cornerNodes[i];
            EXPECT_NEAR(r.GetValue(static_cast<int>(node)), expected, 2e-3 * bottomRise)
                << "corner " << i << " node " << node << " z " << z;
            if (plane == e->firstZ)
            {
                ++bottomCorners;
                EXPECT_NEAR(r.GetValue(static_cast<int>(node)), bottomRise, 2e-3 * bottomRise);
            }
        }
        EXPECT_EQ(bottomCorners, perPlane);
        // The colour scale skips the source node: its maximum is the bottom rise.
        EXPECT_NEAR(r.GetMaximum(), bottomRise, 2e-3 * bottomRise);
        // The drawing code's corner temperature adds the ambient temperature.
        m.ambient = 25.0;
        const CellId bottomCell = e->PackCell(e->firstX, e->firstY, e->firstZ);
        EXPECT_NEAR(e->CornerTemperature(bottomCell, 0, nullptr), 25.0 + bottomRise,
                    2e-3 * bottomRise);
    }
}

// The power text's heat is what reaches the ambient in the steady state, also where the mesh has
// snapped a face of the powered element: a 0.02 mm chip whose end snaps onto the face of a
// block meshed before it (0.028 mm of cells), each with its top face at ambient. The heat
// leaving through the Z resistors to ground is V / R summed over them; in the steady state no
// heat is stored any more.
TEST(NetlistSimulation, HeatReachingTheAmbientIsThePowerText)
{
    ScratchDir dir;
    TModel m;
    TLayer* block = m.AddElement();
    block->position.Set(1.028, -5, 0);
    block->dimensions.Set(1, 1, 1);
    TLayer* chip = m.AddElement();
    chip->position.Set(1, 0, 0);
    chip->dimensions.Set(0.02, 1, 1);
    chip->powerText = "PWL(0 1 1 1)";
    for (TLayer* e : {block, chip})
    {
        e->Lth = kLth;
        e->Cth = kCth;
        e->density = kDensity;
    }
    m.timeRange = kTimeRange;
    ASSERT_TRUE(m.Rebuild());
    ASSERT_NEAR(m.grid.linesX[chip->lastX + 1] - m.grid.linesX[chip->firstX], 0.028, 1e-12);

    long nodeCount = 0;
    std::ostringstream text;
    ASSERT_EQ(m.WriteNetlist(text, &nodeCount, true), 0);
    {
        std::ofstream out(dir.File("x.cir"));
        out << text.str();
    }
    const vexal_test::SimulatorRun run =
        vexal_test::RunNgspice(vexal_test::RawFileArguments(dir.File("x")), dir.Path());
    ASSERT_TRUE(run.started) << "simulator " << vexal_test::SimulatorProgram() << " not found";
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << vexal_test::ReadFile(dir.File("ngspice.log"));

    std::ifstream in(dir.File("x.raw"), std::ios::binary);
    ASSERT_TRUE(in);
    TResults& r = m.results;
    r.ReadRawHeader(in);
    ASSERT_GT(r.GetPointCount(), 10);
    in.clear();
    r.LoadRawPoint(in, r.GetPointCount(), true);
    ASSERT_EQ(r.GetValueCount(), nodeCount + 1);

    double toAmbient = 0.0;
    std::istringstream lines(text.str());
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] != 'R' || line.compare(0, 2, "RV") == 0)
            continue;
        std::istringstream fields(line);
        std::string name;
        long a = 0, b = -1;
        double value = 0.0;
        fields >> name >> a >> b >> value;
        if (b == 0)
            toAmbient += r.GetValue(static_cast<int>(a)) / value;
    }
    EXPECT_NEAR(toAmbient, 1.0, 1e-3);
}
} // namespace
