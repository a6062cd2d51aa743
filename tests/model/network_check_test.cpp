// The network check: what keeps a model's network from giving temperatures, judged before the
// simulator runs, the value of a power text at time 0, and the loaded values that cannot be
// temperatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "painter_reference.h"

namespace
{

// ---------------------------------------------------------------------------------------------
// Power texts
// ---------------------------------------------------------------------------------------------

struct PowerCase
{
    const char* text;
    PowerStart start;
    bool powered;
};

const char* StartName(PowerStart s)
{
    switch (s)
    {
    case PowerStart::Zero:
        return "Zero";
    case PowerStart::NotZero:
        return "NotZero";
    case PowerStart::Unknown:
        break;
    }
    return "Unknown";
}

TEST(PowerText, ValueAtTimeZeroAndWhetherItPowers)
{
    // clang-format off
    const PowerCase cases[] = {
        {"",                              PowerStart::Zero,    false},
        {"   ",                           PowerStart::Zero,    false},
        {"0",                             PowerStart::Zero,    false},
        {" -0.000 ",                      PowerStart::Zero,    false},
        {"0m",                            PowerStart::Zero,    false},
        {"0e5",                           PowerStart::Zero,    false},
        {"1",                             PowerStart::NotZero, true},
        {".5",                            PowerStart::NotZero, true},
        {"-2.5e-3",                       PowerStart::NotZero, true},
        {"1k",                            PowerStart::NotZero, true},
        {"0.001meg",                      PowerStart::NotZero, true},
        // A source function starts at its first value.
        {"PWL(0 0 1 1)",                  PowerStart::Zero,    true},
        {"PWL(0 1 1 1)",                  PowerStart::NotZero, true},
        {"pwl (0,0,1u,1)",                PowerStart::Zero,    true},
        {"PWL(0 0.000 1 1) r=0",          PowerStart::Zero,    true},
        {"PWL(0 1m 1 1)",                 PowerStart::NotZero, true},
        // Before its first time PWL holds its first value.
        {"PWL(1m 1 2m 1)",                PowerStart::NotZero, true},
        {"PWL(1m 0 2m 1)",                PowerStart::Zero,    true},
        {"PULSE(0 1 0 1u 1u 1 2)",        PowerStart::Zero,    true},
        {"Pulse(1 0 0 1u 1u 1 2)",        PowerStart::NotZero, true},
        {"EXP(0 1 0 1m)",                 PowerStart::Zero,    true},
        {"EXP(2 1 0 1m)",                 PowerStart::NotZero, true},
        {"SIN(0 1 10)",                   PowerStart::Zero,    true},
        {"SIN(1 1 10)",                   PowerStart::NotZero, true},
        {"SIN(0 0 10 0 0 90)",            PowerStart::Zero,    true},
        {"SIN(0 1 10 0 0 0)",             PowerStart::Zero,    true},
        {"SIN(0 1 10 0 0 90)",            PowerStart::Unknown, true},
        // What the text alone does not settle.
        {"PWL(0 {p} 1 1)",                PowerStart::Unknown, true},
        {"{P*2}",                         PowerStart::Unknown, true},
        {"PWL(0",                         PowerStart::Unknown, true},
        {"PWL()",                         PowerStart::Unknown, true},
        {"PWL(0)",                        PowerStart::Unknown, true},
        {"SFFM(0 1 1k)",                  PowerStart::Unknown, true},
        {"1 2",                           PowerStart::Unknown, true},
        {"0 AC 1",                        PowerStart::Unknown, true},
        {"banana",                        PowerStart::Unknown, true},
        {"0x10",                          PowerStart::Unknown, true},
    };
    // clang-format on
    for (const PowerCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(StartName(PowerAtTimeZero(c.text)), StartName(c.start));
        EXPECT_EQ(IsPowered(c.text), c.powered);
    }
}

TEST(TimeRange, UicSkipsTheOperatingPoint)
{
    struct Case
    {
        const char* text;
        bool skips;
    };
    // clang-format off
    const Case cases[] = {
        {"10m 0.1 uic",     true},
        {"10m 0.1 UIC",     true},
        {"10m 0.1 0 1m Uic", true},
        {"10m,0.1,uic",     true},
        {"10m 0.1\tuic",    true},
        {"10m 0.1 uic=1",   true},
        {"10m 0.1 (uic)",   true},
        {"uic",             true},
        {"100u 1",          false},
        {"",                false},
        {"10m 0.1 uics",    false},
        {"10m 0.1 fuic",    false},
        {"10m 0.1 u_ic",    false},
        {"10m 0.1 ui",      false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(SkipsOperatingPoint(c.text), c.skips) << c.text;
}

TEST(PowerText, TemperatureValues)
{
    for (double v : {0.0, -273.15, 85.5, 1e12, -1e12})
        EXPECT_TRUE(IsTemperatureValue(v)) << v;
    for (double v : {1.000001e12, -4.89522e14, std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_FALSE(IsTemperatureValue(v)) << v;
}

// ---------------------------------------------------------------------------------------------
// The check
// ---------------------------------------------------------------------------------------------

TLayer* Add(TModel& m, const char* name, TVector3 pos, TVector3 dims, const char* power = "")
{
    TLayer* e = m.AddElement();
    e->name = name;
    e->position = pos;
    e->dimensions = dims;
    e->Lth = 0.237;
    e->Cth = 900.0;
    e->density = 2.7e-6;
    e->powerText = power;
    return e;
}

// A 10 x 10 x 2 mm plate at the origin; its top face is at ambient.
TLayer* AddPlate(TModel& m)
{
    return Add(m, "Plate", TVector3(0, 0, 0), TVector3(10, 10, 2));
}

struct Expected
{
    NetworkProblem problem;
    const char* element;
    PowerStart start;
    bool error;
    int axes = 0;           // Thin and SharedCells only
    const char* other = ""; // SharedCells only
};

struct CheckCase
{
    const char* name;
    void (*build)(TModel&);
    std::vector<Expected> findings;
};

const char* ProblemName(NetworkProblem p)
{
    switch (p)
    {
    case NetworkProblem::AmbientNotFinite:
        return "AmbientNotFinite";
    case NetworkProblem::BadMaterial:
        return "BadMaterial";
    case NetworkProblem::Thin:
        return "Thin";
    case NetworkProblem::SharedCells:
        return "SharedCells";
    case NetworkProblem::NoAmbientPath:
        break;
    }
    return "NoAmbientPath";
}

std::string Describe(NetworkProblem p, const std::string& element, PowerStart s, bool error,
                     int axes, const std::string& other = "")
{
    std::string text = ProblemName(p);
    text += " " + element;
    if (p == NetworkProblem::NoAmbientPath)
        text += std::string(" ") + StartName(s);
    if (p == NetworkProblem::SharedCells)
        text += " with " + other;
    if (p == NetworkProblem::Thin || p == NetworkProblem::SharedCells)
    {
        text += " on";
        for (int axis = 0; axis < 3; ++axis)
            if (axes & (1 << axis))
                text += std::string(" ") + "XYZ"[axis];
    }
    return text + (error ? " error" : " warning");
}

// clang-format off
const CheckCase kCheckCases[] = {
    {"PoweredChipOnPlate", [](TModel& m) {
         AddPlate(m);
         Add(m, "Chip", TVector3(4, 4, 2), TVector3(2, 2, 0.5), "PWL(0 1 1 1)");
     }, {}},
    // The chip's top is at ambient; the plate under it hangs on the chip.
    {"PoweredPlateUnderChip", [](TModel& m) {
         Add(m, "Plate", TVector3(0, 0, 0), TVector3(10, 10, 2), "PWL(0 1 1 1)");
         Add(m, "Chip", TVector3(4, 4, 2), TVector3(2, 2, 0.5));
     }, {}},
    {"ZeroConductivity", [](TModel& m) {
         AddPlate(m)->Lth = 0.0;
     }, {{NetworkProblem::BadMaterial, "Plate", PowerStart::Unknown, true}}},
    {"NegativeDensity", [](TModel& m) {
         AddPlate(m)->density = -2.7e-6;
     }, {{NetworkProblem::BadMaterial, "Plate", PowerStart::Unknown, true}}},
    {"HeatCapacityNotANumber", [](TModel& m) {
         AddPlate(m)->Cth = std::nan("");
     }, {{NetworkProblem::BadMaterial, "Plate", PowerStart::Unknown, true}}},
    // A foil thinner than the grid tolerance on a block, meshed after the block: both of its
    // faces fall on the block's top line, so it covers no cell. It is named as thin, with the
    // axis, and for nothing else.
    {"PoweredFoilThinnerThanTheTolerance", [](TModel& m) {
         Add(m, "Block", TVector3(0, 0, 0), TVector3(1, 1, 1));
         Add(m, "Foil", TVector3(0, 0, 1), TVector3(1, 1, 0.0005), "PWL(0 1 1 1)");
     }, {{NetworkProblem::Thin, "Foil", PowerStart::Unknown, true, kThinZ}}},
    {"PoweredElementOfSizeZero", [](TModel& m) {
         AddPlate(m);
         Add(m, "Dot", TVector3(5, 5, 2), TVector3(0, 0, 0), "PWL(0 0 1 1)");
     }, {{NetworkProblem::Thin, "Dot", PowerStart::Unknown, true, kThinX | kThinY | kThinZ}}},
    // A power of 0 is no power: the foil's heat capacity still goes where it is not.
    {"FoilWithPowerZero", [](TModel& m) {
         Add(m, "Block", TVector3(0, 0, 0), TVector3(1, 1, 1));
         Add(m, "Foil", TVector3(0, 0, 1), TVector3(1, 1, 0.0005), "0");
     }, {{NetworkProblem::Thin, "Foil", PowerStart::Unknown, false, kThinZ}}},
    // 0.5 mm beside the plate and below its top: neither touches the plate nor reaches the
    // faces held at ambient.
    {"IsolatedBlockPoweredAtTimeZero", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
     }, {{NetworkProblem::NoAmbientPath, "Block", PowerStart::NotZero, true}}},
    {"IsolatedBlockStartingAtZero", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 0 1 1)");
     }, {}},
    {"IsolatedBlockWithAnExpression", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "{P}");
     }, {{NetworkProblem::NoAmbientPath, "Block", PowerStart::Unknown, false}}},
    {"IsolatedBlockWithoutPower", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1));
     }, {}},
    // Sharing the plate's side face joins the block to it.
    {"BlockTouchingThePlate", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
     }, {}},
    // Touching only along an edge still shares the corner nodes of that edge.
    {"BlockTouchingThePlateAlongAnEdge", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10, 10, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
     }, {}},
    // Two isolated blocks joined to each other: the unpowered one gives no path either.
    {"IsolatedPairOfBlocks", [](TModel& m) {
         AddPlate(m);
         Add(m, "Heater", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
         Add(m, "Spreader", TVector3(12.5, 0, 0), TVector3(2, 2, 1));
     }, {{NetworkProblem::NoAmbientPath, "Heater", PowerStart::NotZero, true}}},
    // Every copy of an array is isolated; the primary is named once.
    {"ArrayOfIsolatedBlocks", [](TModel& m) {
         AddPlate(m);
         TLayer* e = Add(m, "Pins", TVector3(10.5, 0, 0), TVector3(1, 1, 1), "PWL(0 1 1 1)");
         e->countY = 3;
         e->distance.Set(0, 3, 0);
     }, {{NetworkProblem::NoAmbientPath, "Pins", PowerStart::NotZero, true}}},
    // Hidden elements are part of the network all the same.
    {"HiddenIsolatedBlock", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)")->visible = false;
     }, {{NetworkProblem::NoAmbientPath, "Block", PowerStart::NotZero, true}}},
    {"SeveralProblems", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "SIN(0 1 10 0 0 90)");
         Add(m, "Dot", TVector3(5, 5, 2), TVector3(0, 0, 0), "1");
         Add(m, "Lid", TVector3(0, 0, 2), TVector3(2, 2, 1))->Cth = 0.0;
     }, {{NetworkProblem::BadMaterial, "Lid", PowerStart::Unknown, true},
         {NetworkProblem::NoAmbientPath, "Block", PowerStart::Unknown, false},
         {NetworkProblem::Thin, "Dot", PowerStart::Unknown, true, kThinX | kThinY | kThinZ}}},
    // A 0.001 mm powered film under a 4 x 4 x 1 mm block. Meshed after the block, the film falls
    // into the block's lowest cell and doubles its capacitance; meshed first, it covers no cell.
    // Either way it is named, whatever order the list has.
    {"PoweredFilmUnderABlockMeshedAfterIt", [](TModel& m) {
         Add(m, "Block", TVector3(0, 0, 0.001), TVector3(4, 4, 1));
         Add(m, "Film", TVector3(0, 0, 0), TVector3(4, 4, 0.001), "PWL(0 1 1 1)");
     }, {{NetworkProblem::Thin, "Film", PowerStart::Unknown, true, kThinZ}}},
    {"PoweredFilmUnderABlockMeshedBeforeIt", [](TModel& m) {
         Add(m, "Film", TVector3(0, 0, 0), TVector3(4, 4, 0.001), "PWL(0 1 1 1)");
         Add(m, "Block", TVector3(0, 0, 0.001), TVector3(4, 4, 1));
     }, {{NetworkProblem::Thin, "Film", PowerStart::Unknown, true, kThinZ}}},
    {"PoweredFilmOnTopOfABlock", [](TModel& m) {
         Add(m, "Block", TVector3(0, 0, 0), TVector3(4, 4, 1));
         Add(m, "Film", TVector3(0, 0, 1), TVector3(4, 4, 0.001), "PWL(0 1 1 1)");
     }, {{NetworkProblem::Thin, "Film", PowerStart::Unknown, true, kThinZ}}},
    // Without power the film is a question for the user, not an error.
    {"FilmWithoutPowerUnderABlock", [](TModel& m) {
         Add(m, "Block", TVector3(0, 0, 0.001), TVector3(4, 4, 1));
         Add(m, "Film", TVector3(0, 0, 0), TVector3(4, 4, 0.001));
     }, {{NetworkProblem::Thin, "Film", PowerStart::Unknown, false, kThinZ}}},
    // Every axis on which it is thin is named.
    {"WireThinOnTwoAxes", [](TModel& m) {
         AddPlate(m);
         Add(m, "Wire", TVector3(5, 0, 2), TVector3(0.005, 10, 0.008));
     }, {{NetworkProblem::Thin, "Wire", PowerStart::Unknown, false, kThinX | kThinZ}}},
    // The tolerance's bounds count as one line, as the mesh has it: a sheet exactly as thick
    // covers no cell, one a little thicker does.
    {"SheetAsThickAsTheTolerance", [](TModel& m) {
         Add(m, "Sheet", TVector3(0, 0, 0), TVector3(10, 10, 0.01));
     }, {{NetworkProblem::Thin, "Sheet", PowerStart::Unknown, false, kThinZ}}},
    {"SheetThickerThanTheTolerance", [](TModel& m) {
         Add(m, "Sheet", TVector3(0, 0, 0), TVector3(10, 10, 0.011), "PWL(0 1 1 1)");
     }, {}},
    // Every copy of an array of foils is as thin as its primary, which is named once.
    {"ArrayOfThinFoils", [](TModel& m) {
         AddPlate(m);
         TLayer* e = Add(m, "Foils", TVector3(0, 0, 2), TVector3(1, 1, 0.002), "PWL(0 1 1 1)");
         e->countX = 4;
         e->distance.Set(2, 0, 0);
     }, {{NetworkProblem::Thin, "Foils", PowerStart::Unknown, true, kThinZ}}},
    {"ThinElementWithBadMaterial", [](TModel& m) {
         AddPlate(m);
         Add(m, "Foil", TVector3(0, 0, 2), TVector3(1, 1, 0.002))->Lth = 0.0;
     }, {{NetworkProblem::BadMaterial, "Foil", PowerStart::Unknown, true},
         {NetworkProblem::Thin, "Foil", PowerStart::Unknown, false, kThinZ}}},
    // With "uic" in the time range the simulator starts every node at the ambient temperature
    // and skips the operating point, which has no solution here: the isolated block heats up.
    {"IsolatedBlockPoweredAtTimeZeroWithUic", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
         m.timeRange = "10m 0.1 uic";
     }, {}},
    {"IsolatedBlockWithAnExpressionWithUic", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "{P}");
         m.timeRange = "10m 0.1 UIC";
     }, {}},
    // "uic" changes nothing about the other findings.
    {"UicLeavesTheOtherProblems", [](TModel& m) {
         AddPlate(m);
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
         Add(m, "Dot", TVector3(5, 5, 2), TVector3(0, 0, 0), "1");
         Add(m, "Lid", TVector3(0, 0, 2), TVector3(2, 2, 1))->Cth = 0.0;
         m.timeRange = "10m 0.1 uic";
     }, {{NetworkProblem::BadMaterial, "Lid", PowerStart::Unknown, true},
         {NetworkProblem::Thin, "Dot", PowerStart::Unknown, true, kThinX | kThinY | kThinZ}}},
    // An ambient temperature that is no finite number is refused for the whole model.
    {"InfiniteAmbient", [](TModel& m) {
         AddPlate(m);
         m.ambient = HUGE_VAL;
     }, {{NetworkProblem::AmbientNotFinite, "", PowerStart::Unknown, true}}},
    {"NegativeInfiniteAmbient", [](TModel& m) {
         AddPlate(m);
         m.ambient = -HUGE_VAL;
     }, {{NetworkProblem::AmbientNotFinite, "", PowerStart::Unknown, true}}},
    {"AmbientNotANumber", [](TModel& m) {
         AddPlate(m);
         m.ambient = std::nan("");
     }, {{NetworkProblem::AmbientNotFinite, "", PowerStart::Unknown, true}}},
    {"LargeFiniteAmbient", [](TModel& m) {
         AddPlate(m);
         m.ambient = -1e300;
     }, {}},
    // The writer refuses overlapping elements itself; the material and the mesh are judged, the
    // power is not.
    {"OverlapGetsNoPowerFinding", [](TModel& m) {
         AddPlate(m)->Lth = -1.0;
         Add(m, "Chip", TVector3(4, 4, 1), TVector3(2, 2, 2), "PWL(0 1 1 1)");
         Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
         Add(m, "Foil", TVector3(0, 0, 2), TVector3(1, 1, 0.002));
     }, {{NetworkProblem::BadMaterial, "Plate", PowerStart::Unknown, true},
         {NetworkProblem::Thin, "Foil", PowerStart::Unknown, false, kThinZ}}},
    // A position or size that is no finite number: the mesh refuses the model (and the writer
    // says so), and the element is not thin.
    {"PositionBeyondEveryNumber", [](TModel& m) {
         AddPlate(m);
         Add(m, "Far", TVector3(0, 0, HUGE_VAL), TVector3(1, 1, 0), "PWL(0 1 1 1)");
     }, {}},
    {"SizeNotANumber", [](TModel& m) {
         AddPlate(m);
         Add(m, "Odd", TVector3(0, 0, 2), TVector3(std::nan(""), 1, 1), "PWL(0 1 1 1)");
     }, {}},
    {"PositionAndSizeInfinite", [](TModel& m) {
         AddPlate(m);
         Add(m, "Endless", TVector3(-HUGE_VAL, 0, 2), TVector3(HUGE_VAL, 1, 1));
     }, {}},
    // A size below 0 (a document may hold one) puts the end's line below the start's: no cell.
    {"NegativeSize", [](TModel& m) {
         AddPlate(m);
         Add(m, "Upside", TVector3(0, 0, 3), TVector3(1, 1, -0.5));
     }, {{NetworkProblem::Thin, "Upside", PowerStart::Unknown, false, kThinZ}}},
    // Copies of an array lie in different places. A 2 x 2 array of 0.015 mm pins whose copies
    // at x = 5 fall onto the mark's X line at 5.007 and those at y = 5 onto its Y line: the
    // primary is named once with both axes.
    {"ArrayCopiesThinOnDifferentAxes", [](TModel& m) {
         Add(m, "Mark", TVector3(5.007, 5.007, 2), TVector3(1, 1, 1));
         TLayer* e = Add(m, "Pins", TVector3(0, 0, 0), TVector3(0.015, 0.015, 3));
         e->countX = 2;
         e->countY = 2;
         e->distance.Set(5, 5, 0);
     }, {{NetworkProblem::Thin, "Pins", PowerStart::Unknown, false, kThinX | kThinY}}},
    // A powered film whose faces both fall on the lowest line is stamped into the cell above
    // that line, beside the block that brought the line, where no path leads to the ambient
    // (the lid's top is the model's top). It is named as thin, and not a second time for the
    // path of that cell's heat.
    {"PoweredFilmOnTheLowestLineAwayFromTheRest", [](TModel& m) {
         Add(m, "Block", TVector3(0, 0, 0), TVector3(4, 4, 1));
         Add(m, "Lid", TVector3(0, 0, 1), TVector3(4, 4, 1));
         Add(m, "Film", TVector3(10, 0, -0.004), TVector3(4, 4, 0.008), "PWL(0 1 1 1)");
     }, {{NetworkProblem::Thin, "Film", PowerStart::Unknown, true, kThinZ}}},
    // Shared cells (tolerance 0.01). A 0.015 mm film at z 0.993 on a plate from z 0 to 1, the
    // film meshed first: the plate's top face lies within the tolerance of both of the film's
    // lines and falls on the upper one, so the plate covers the film's only cell. The two reach
    // into each other by 0.007 on Z only, less than the tolerance: no overlap.
    {"FilmMeshedBeforeThePlateSharesItsCell", [](TModel& m) {
         Add(m, "Film", TVector3(0, 0, 0.993), TVector3(4, 4, 0.015));
         Add(m, "Plate", TVector3(0, 0, 0), TVector3(4, 4, 1));
     }, {{NetworkProblem::SharedCells, "Film", PowerStart::Unknown, false, kThinZ, "Plate"}}},
    // The other order: both of the film's faces fall on the plate's top line, so the film has no
    // cell of its own, and is named as thin instead.
    {"FilmMeshedAfterThePlateIsThin", [](TModel& m) {
         Add(m, "Plate", TVector3(0, 0, 0), TVector3(4, 4, 1));
         Add(m, "Film", TVector3(0, 0, 0.993), TVector3(4, 4, 0.015));
     }, {{NetworkProblem::Thin, "Film", PowerStart::Unknown, false, kThinZ}}},
    // A powered film is asked about as well: no power is lost, it enters the film's cell.
    {"PoweredFilmSharingItsCell", [](TModel& m) {
         Add(m, "Film", TVector3(0, 0, 0.993), TVector3(4, 4, 0.015), "PWL(0 1 1 1)");
         Add(m, "Plate", TVector3(0, 0, 0), TVector3(4, 4, 1));
     }, {{NetworkProblem::SharedCells, "Film", PowerStart::Unknown, false, kThinZ, "Plate"}}},
    // One film over two plates side by side shares cells with each: two pairs.
    {"FilmOverTwoPlates", [](TModel& m) {
         Add(m, "Film", TVector3(0, 0, 0.993), TVector3(8, 4, 0.015));
         Add(m, "Left", TVector3(0, 0, 0), TVector3(4, 4, 1));
         Add(m, "Right", TVector3(4, 0, 0), TVector3(4, 4, 1));
     }, {{NetworkProblem::SharedCells, "Film", PowerStart::Unknown, false, kThinZ, "Left"},
         {NetworkProblem::SharedCells, "Film", PowerStart::Unknown, false, kThinZ, "Right"}}},
    // A film laid exactly on the plate, or a little above it, shares nothing.
    {"FilmOnThePlateSharesNothing", [](TModel& m) {
         Add(m, "Film", TVector3(0, 0, 1), TVector3(4, 4, 0.015));
         Add(m, "Plate", TVector3(0, 0, 0), TVector3(4, 4, 1));
     }, {}},
    {"FilmAboveThePlateSharesNothing", [](TModel& m) {
         Add(m, "Film", TVector3(0, 0, 1.004), TVector3(4, 4, 0.015));
         Add(m, "Plate", TVector3(0, 0, 0), TVector3(4, 4, 1));
     }, {}},
    // Every copy of an array of films shares its cell with the plate: the pair is named once.
    // Hidden, the plate still takes its part.
    {"ArrayOfFilmsSharingCellsWithOnePlate", [](TModel& m) {
         TLayer* e = Add(m, "Films", TVector3(0, 0, 0.993), TVector3(1, 1, 0.015));
         e->countX = 3;
         e->countY = 2;
         e->distance.Set(2, 2, 0);
         Add(m, "Plate", TVector3(0, 0, 0), TVector3(6, 4, 1))->visible = false;
     }, {{NetworkProblem::SharedCells, "Films", PowerStart::Unknown, false, kThinZ, "Plate"}}},
    // Copies of one array that share cells with each other. The bars reach 0.005 into each
    // other on X; the mark, meshed first, brings a line at 1.008, within the tolerance of the
    // first bar's end (1.0) but not of the second bar's start (0.995), which brings its own
    // line: the first bar's end falls on 1.008, beyond the second bar's start.
    {"CopiesOfOneArraySharingCells", [](TModel& m) {
         Add(m, "Mark", TVector3(1.008, 5, 0), TVector3(0.992, 1, 1));
         TLayer* e = Add(m, "Bars", TVector3(0, 0, 0), TVector3(1, 1, 1));
         e->countX = 2;
         e->distance.Set(0.995, 0, 0);
     }, {{NetworkProblem::SharedCells, "Bars", PowerStart::Unknown, false, kThinX, "Bars"}}},
    // A rib beside the plate and the film, meshed first, whose side face the plate's and the
    // film's fall onto: three pairs, and along the corner cells that all three share. Every pair
    // is named, with the axis on which the two reach into each other by less than the tolerance.
    {"ThreePairsAndCellsSharedByThree", [](TModel& m) {
         Add(m, "Rib", TVector3(3.993, 0, 0), TVector3(0.015, 4, 1.008));
         Add(m, "Film", TVector3(0, 0, 0.993), TVector3(4, 4, 0.015));
         Add(m, "Plate", TVector3(0, 0, 0), TVector3(4, 4, 1));
     }, {{NetworkProblem::SharedCells, "Film", PowerStart::Unknown, false, kThinZ, "Plate"},
         {NetworkProblem::SharedCells, "Rib", PowerStart::Unknown, false, kThinX, "Film"},
         {NetworkProblem::SharedCells, "Rib", PowerStart::Unknown, false, kThinX, "Plate"}}},
};
// clang-format on

TEST(NetworkCheck, FindsWhatKeepsTheNetworkFromGivingTemperatures)
{
    for (const CheckCase& c : kCheckCases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        c.build(m);
        m.Rebuild();
        std::vector<std::string> found, expected;
        for (const TNetworkFinding& f : m.CheckNetwork())
        {
            // Only the ambient temperature is no element's.
            ASSERT_EQ(f.element == nullptr, f.problem == NetworkProblem::AmbientNotFinite);
            if (f.element != nullptr)
            {
                ASSERT_EQ(f.element->master, nullptr);
            }
            // Only a shared-cells finding names a second element, a primary as well.
            ASSERT_EQ(f.other != nullptr, f.problem == NetworkProblem::SharedCells);
            if (f.other != nullptr)
            {
                ASSERT_EQ(f.other->master, nullptr);
            }
            found.push_back(Describe(f.problem, f.element ? f.element->name : "", f.start,
                                     f.IsError(), f.axes, f.other ? f.other->name : ""));
        }
        for (const Expected& e : c.findings)
            expected.push_back(Describe(e.problem, e.element, e.start, e.error, e.axes, e.other));
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

// Whether an element gets a cell of its own is judged on the lines of the mesh, whatever its
// size: a 0.015 mm film (tolerance 0.01) whose two faces fall on one line that another element
// brought covers no cell of its own. On the lowest line it is stamped into the plate's cell 0,
// on a line higher up into no cell at all. The check names it exactly when the mesh gives it no
// cell of its own.
TEST(NetworkCheck, ElementWithoutACellOfItsOwnIsJudgedByTheMesh)
{
    struct Case
    {
        const char* name;
        bool filmFirst; // the film is meshed before the plate and the lid
        TVector3 position, dimensions;
        const char* power;
        int axes;   // thin axes expected, 0 for none
        bool error; // a powered thin film keeps the netlist from being written
    };
    // clang-format off
    const Case cases[] = {
        // Both faces within 0.01 of the plate's bottom face at z 0.
        {"OnTheLowestLine",           false, {0, 0, -0.007}, {4, 4, 0.015}, "1", kThinZ, true},
        {"OnTheLowestLineUnpowered",  false, {0, 0, -0.007}, {4, 4, 0.015}, "",  kThinZ, false},
        // Both faces within 0.01 of the line at z 1 between the plate and the lid.
        {"OnALineHigherUp",           false, {0, 0, 0.993},  {4, 4, 0.015}, "1", kThinZ, true},
        {"OnALineHigherUpUnpowered",  false, {0, 0, 0.993},  {4, 4, 0.015}, "",  kThinZ, false},
        {"ThinnerThanTheTolerance",   false, {0, 0, 2},      {4, 4, 0.005}, "1", kThinZ, true},
        // Meshed first, the film brings its own two lines; the plate's face matches the upper.
        {"OwnBlockMeshedFirst",       true,  {0, 0, -0.007}, {4, 4, 0.015}, "1", 0,      false},
        // Beside the plate, away from every line: its faces bring two lines of their own.
        {"OwnBlockAwayFromLines",     false, {4, 0, 0.4},    {4, 4, 0.015}, "1", 0,      false},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        TLayer* film = nullptr;
        if (c.filmFirst)
            film = Add(m, "Film", c.position, c.dimensions, c.power);
        const TLayer* plate = Add(m, "Plate", TVector3(0, 0, 0), TVector3(4, 4, 1));
        Add(m, "Lid", TVector3(0, 0, 1), TVector3(4, 4, 1));
        if (!c.filmFirst)
            film = Add(m, "Film", c.position, c.dimensions, c.power);
        m.Rebuild();
        ASSERT_TRUE(m.checked);

        // What the mesh made of the film: cells of its own, or an empty range, or the plate's.
        const bool ownCells = film->firstZ <= film->lastZ && film->firstZ != plate->firstZ;
        EXPECT_EQ(ownCells, c.axes == 0);

        std::vector<std::string> found, expected;
        for (const TNetworkFinding& f : m.CheckNetwork())
            found.push_back(Describe(f.problem, f.element->name, f.start, f.IsError(), f.axes));
        if (c.axes != 0)
            expected.push_back(
                Describe(NetworkProblem::Thin, "Film", PowerStart::Unknown, c.error, c.axes));
        EXPECT_EQ(found, expected);
    }
}

// A dot of no extent on the plate brings one line per axis, not two equal ones: the plate gets no
// cell of width 0, the dot gets no cell and is told as thin (a question, since it has no power),
// and the netlist is written with finite values, in either list order.
TEST(NetworkCheck, ADotOfNoExtentIsThinAndTheNetlistIsWritten)
{
    struct Case
    {
        const char* name;
        bool dotFirst;
        TVector3 size;
    };
    const Case cases[] = {
        {"PlateFirst", false, {0, 0, 0}},
        {"DotFirst", true, {0, 0, 0}},
        {"SizeBelowTheResolution", false, {1e-300, 1e-300, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        if (c.dotFirst)
            Add(m, "Dot", TVector3(5, 5, 2), c.size);
        AddPlate(m);
        if (!c.dotFirst)
            Add(m, "Dot", TVector3(5, 5, 2), c.size);
        m.Rebuild();
        ASSERT_TRUE(m.checked);

        std::vector<std::string> found;
        for (const TNetworkFinding& f : m.CheckNetwork())
            found.push_back(Describe(f.problem, f.element->name, f.start, f.IsError(), f.axes));
        EXPECT_EQ(found, std::vector<std::string>{Describe(NetworkProblem::Thin, "Dot",
                                                           PowerStart::Unknown, false,
                                                           kThinX | kThinY | kThinZ)});

        std::ostringstream out;
        long nodes = 0;
        ASSERT_EQ(m.WriteNetlist(out, &nodes, true), 0);
        // The plate's corners alone: the dot's line at 5 parts x and y into two halves of six
        // cells each, z has three cells, and the top plane is the ambient.
        EXPECT_EQ(nodes, 13 * 13 * 3);
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.empty() || (line[0] != 'R' && line[0] != 'C'))
                continue;
            std::istringstream fields(line);
            std::string name;
            long a = 0, b = 0;
            double value = 0.0;
            fields >> name >> a >> b >> value;
            EXPECT_TRUE(std::isfinite(value) && value > 0.0) << line;
        }
    }
}

// The shared-cell findings as a test of every pair of elements gives them, each described as the
// check's findings are ("SharedCells A with B on X Z warning"): two elements with cells of their
// own (on every axis the end's line lies above the start's) share cells when their cell ranges
// meet on all three axes. One finding per pair of primaries, the one earlier in the list first,
// with every axis on which any two of their elements that share cells reach into each other by less
// than the tolerance (the earlier element's test, as the overlap check takes the pair); in list
// order of the first primary, then of the other.
std::vector<std::string> SharedCellsOfEveryPair(const TModel& m)
{
    const TGrid& g = m.grid;
    auto ownCells = [&](const TLayer* e)
    {
        const TVector3 end = e->EndPoint();
        return g.LineOf(g.lineCountX, g.linesX, end.x) >
                   g.LineOf(g.lineCountX, g.linesX, e->position.x) &&
               g.LineOf(g.lineCountY, g.linesY, end.y) >
                   g.LineOf(g.lineCountY, g.linesY, e->position.y) &&
               g.LineOf(g.lineCountZ, g.linesZ, end.z) >
                   g.LineOf(g.lineCountZ, g.linesZ, e->position.z);
    };
    auto meet = [](int f0, int l0, int f1, int l1) { return f0 <= l1 && f1 <= l0; };
    auto place = [&](const TLayer* e)
    {
        const TLayer* primary = e->master ? e->master : e;
        for (int i = 0; i < m.GetElementCount(); ++i)
            if (m.GetElement(i) == primary)
                return i;
        return -1;
    };
    std::map<std::pair<int, int>, int> pairs; // primaries' places, earlier first: axes
    for (int i = 0; i < m.GetElementCount(); ++i)
        for (int j = i + 1; j < m.GetElementCount(); ++j)
        {
            const TLayer* a = m.GetElement(i);
            const TLayer* b = m.GetElement(j);
            if (!ownCells(a) || !ownCells(b) || !meet(a->firstX, a->lastX, b->firstX, b->lastX) ||
                !meet(a->firstY, a->lastY, b->firstY, b->lastY) ||
                !meet(a->firstZ, a->lastZ, b->firstZ, b->lastZ))
                continue;
            int axes = 0;
            const vexal_test::Axis kAxes[] = {vexal_test::Axis::X, vexal_test::Axis::Y,
                                              vexal_test::Axis::Z};
            for (int axis = 0; axis < 3; ++axis)
                if (!vexal_test::OverlapByRule(a, b, kAxes[axis]))
                    axes |= 1 << axis;
            pairs[{std::min(place(a), place(b)), std::max(place(a), place(b))}] |= axes;
        }
    std::vector<std::string> findings;
    for (const auto& pair : pairs)
        findings.push_back(Describe(NetworkProblem::SharedCells,
                                    m.GetElement(pair.first.first)->name, PowerStart::Unknown,
                                    false, pair.second, m.GetElement(pair.first.second)->name));
    return findings;
}

// FindSharedCells' findings, described as SharedCellsOfEveryPair describes them, in the order
// given.
std::vector<std::string> SharedCellFindings(const TModel& m)
{
    std::vector<std::string> findings;
    for (const TNetworkFinding& f : FindSharedCells(m))
        findings.push_back(
            Describe(f.problem, f.element->name, f.start, f.IsError(), f.axes, f.other->name));
    return findings;
}

// The sweep over the cells finds exactly the findings that a test of every pair gives, each once,
// in the same order, with the same axes. Models of a few elements and arrays whose faces lie
// within the tolerance of each other (the random numbers come from a fixed seed, so every run
// tries the same models), kept when they pass the overlap check.
TEST(NetworkCheck, SharedCellsAreThoseOfEveryPairTestedAlone)
{
    std::mt19937 random(25);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const double offsets[] = {0.0, 0.004, -0.004, 0.007, -0.007, 0.01, 0.015};
    auto coordinate = [&]() { return 0.5 * pick(4) + offsets[pick(7)]; };
    int models = 0, modelsSharing = 0;
    for (int trial = 0; trial < 20000; ++trial)
    {
        TModel m;
        m.grid.maxSpacing.Set(10, 10, 10);
        const int count = 2 + pick(4);
        for (int k = 0; k < count; ++k)
        {
            double start[3], size[3];
            for (int axis = 0; axis < 3; ++axis)
            {
                start[axis] = coordinate();
                size[axis] = 0.5 * (1 + pick(2)) + offsets[pick(7)];
            }
            TLayer* e = Add(m, "", TVector3(start[0], start[1], start[2]),
                            TVector3(size[0], size[1], size[2]));
            e->name = std::string(1, static_cast<char>('A' + k));
            if (pick(4) == 0)
            {
                e->countX = 2;
                e->distance.Set(size[0] + offsets[pick(7)], 0, 0);
            }
        }
        m.Rebuild();
        if (!m.checked)
            continue;
        ++models;
        SCOPED_TRACE(testing::Message() << "trial " << trial);

        const std::vector<std::string> expected = SharedCellsOfEveryPair(m);
        EXPECT_EQ(SharedCellFindings(m), expected);
        if (!expected.empty())
            ++modelsSharing;
    }
    // The models are of the kind looked for: most pass the check, and many share cells.
    EXPECT_GT(models, 5000);
    EXPECT_GT(modelsSharing, 100);
}

// What the shared-cells finding tells the user: the shared cell takes the material of both
// elements. The plate, meshed after the film, reaches up to the film's top line (1.008), and
// both stamp the film's cell: its capacitances and the conductances of its Z edges are the
// plate's and the film's added up.
// Three bars of 0.015 mm, far from the rest of a model and meshed before it, that bring the
// lines 0.993 and 1.008 on x and y and 1.993 and 2.008 on z. Where one element ends at 1 (2 on
// z), its face falls on the upper line, 0.007 past the lower; where another begins at 0.992
// (1.992), its face falls on the lower line. The two reach into each other by 0.008, less than
// the tolerance, and both fill the cell between the lines.
void AddLineBars(TModel& m)
{
    m.grid.maxSpacing.Set(10, 10, 10);
    Add(m, "Bx", TVector3(0.993, 10, 10), TVector3(0.015, 1, 1));
    Add(m, "By", TVector3(10, 0.993, 10), TVector3(1, 0.015, 1));
    Add(m, "Bz", TVector3(20, 20, 1.993), TVector3(1, 1, 0.015));
}

// Eight elements can fill one cell: the cell between the bars' lines. Around it lies one block
// in each chosen octant, low (ending at 1, or 2 on z) or high (beginning at 0.992, or 1.992) on
// each axis. Blocks of different octants reach into each other by 0.008 at most, so the overlap
// check passes, and every block fills the cell. Blocks of opposite octants meet in that cell only:
// every pair must be found, however many elements the cell holds.
TEST(NetworkCheck, SharedCellsOfACellThatManyElementsFill)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> octants; // "lhl": low or high on x, y and z
    };
    const Case cases[] = {
        {"FourInTheCell", {"lll", "hhh", "llh", "hhl"}},
        {"FiveInTheCell", {"lll", "hhh", "lhh", "hll", "hlh"}},
        {"EightInTheCell", {"lll", "hhh", "llh", "hhl", "lhl", "hlh", "lhh", "hll"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        AddLineBars(m);
        for (const char* octant : c.octants)
        {
            double start[3], size[3];
            const double face[3] = {1, 1, 2};
            for (int axis = 0; axis < 3; ++axis)
            {
                start[axis] = octant[axis] == 'l' ? face[axis] - 1 : face[axis] - 0.008;
                size[axis] = 1;
            }
            Add(m, octant, TVector3(start[0], start[1], start[2]),
                TVector3(size[0], size[1], size[2]));
        }
        m.Rebuild();
        ASSERT_TRUE(m.checked);
        // The cell above the lines at 0.993, 0.993 and 1.993.
        auto lineAt = [](const double* lines, int count, double at)
        { return static_cast<int>(std::find(lines, lines + count, at) - lines); };
        const int x = lineAt(m.grid.linesX, m.grid.lineCountX, 0.993);
        const int y = lineAt(m.grid.linesY, m.grid.lineCountY, 0.993);
        const int z = lineAt(m.grid.linesZ, m.grid.lineCountZ, 1.993);
        int inTheCell = 0;
        for (int i = 0; i < m.GetElementCount(); ++i)
            if (m.GetElement(i)->ContainsCell(x, y, z))
                ++inTheCell;
        ASSERT_EQ(inTheCell, static_cast<int>(c.octants.size()));

        const std::vector<std::string> expected = SharedCellsOfEveryPair(m);
        EXPECT_EQ(expected.size(), c.octants.size() * (c.octants.size() - 1) / 2);
        EXPECT_EQ(SharedCellFindings(m), expected);
    }
}

// A pair is named by its primaries, the one earlier in the list first, even where the copy that
// shares cells stands before the other primary and its own primary after it; its axes are those
// of all its elements that share cells, joined. The bars bring the lines of the shared cells.
TEST(NetworkCheck, SharedCellsOfArrayCopiesAreNamedByTheirPrimaries)
{
    struct Case
    {
        const char* name;
        TVector3 arrayAt;
        int countY, countZ;
        TVector3 distance;
        TVector3 blockAt, blockSize;
        std::vector<std::string> findings;
    };
    // clang-format off
    const Case cases[] = {
        // The copy, 5 mm up beside the block, comes before the block in the painter's order, the
        // primary below after it.
        {"CopyBeforeTheOtherPrimary", {0.992, 0, 0}, 1, 2, {0, 0, 5}, {0, 0, 5}, {1, 1, 1},
         {"SharedCells Block with Array on X warning"}},
        // The primary meets the block on x, its copy 0.992 up on y meets it on x and y; primary
        // and copy reach into each other on y.
        {"AxesOfPrimaryAndCopy", {0.992, 0, 0}, 2, 1, {0, 0.992, 0}, {0, 0, 0}, {1, 1, 1},
         {"SharedCells Array with Array on Y warning",
          "SharedCells Array with Block on X Y warning"}},
        {"AxesOfCopyAndPrimary", {0.992, 0.992, 0}, 2, 1, {0, -0.992, 0}, {0, 0, 0}, {1, 1, 1},
         {"SharedCells Block with Array on X Y warning",
          "SharedCells Array with Array on Y warning"}},
        // A tower from 1.992 up: the primary ends at 2, in the tower's lowest cell (x and z);
        // the copy, higher up, meets it on x only, in layers the sweep visits later.
        {"AxesOfALowerLayerFirst", {0, 0, 1}, 1, 2, {0, 0, 2}, {0.992, 0, 1.992}, {1, 1, 3},
         {"SharedCells Block with Array on X Z warning"}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        AddLineBars(m);
        TLayer* array = Add(m, "Array", c.arrayAt, TVector3(1, 1, 1));
        array->countY = c.countY;
        array->countZ = c.countZ;
        array->distance = c.distance;
        Add(m, "Block", c.blockAt, c.blockSize);
        m.Rebuild();
        ASSERT_TRUE(m.checked);
        EXPECT_EQ(SharedCellsOfEveryPair(m), c.findings);
        EXPECT_EQ(SharedCellFindings(m), c.findings);
    }
}

TEST(NetworkCheck, SharedCellsTakeTheMaterialOfBoth)
{
    TModel m;
    m.grid.maxSpacing.Set(10, 10, 10);
    TLayer* film = Add(m, "Film", TVector3(0, 0, 0.993), TVector3(4, 4, 0.015));
    film->Lth = 0.4;
    film->Cth = 385.0;
    film->density = 8.9e-6;
    const TLayer* plate = Add(m, "Plate", TVector3(0, 0, 0), TVector3(4, 4, 1));
    m.Rebuild();
    ASSERT_EQ(m.CheckNetwork().size(), 1u);
    ASSERT_EQ(m.grid.lineCountZ, 3);
    EXPECT_EQ(plate->lastZ, 1);
    EXPECT_EQ(film->firstZ, 1);

    std::ostringstream out;
    long nodes = 0;
    ASSERT_EQ(m.WriteNetlist(out, &nodes, true), 0);
    double capacity = 0.0;
    double topConductance = 0.0; // the Z edges of the shared top cell, all to the ambient
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string name;
        long a = 0, b = 0;
        double value = 0.0;
        fields >> name >> a >> b >> value;
        if (name[0] == 'C')
            capacity += value;
        if (name[0] == 'R' && name[1] != 'V' && b == 0)
            topConductance += 1.0 / value;
    }
    // The shared cell is the model's top cell: its upper corners are the ambient, so the lower
    // four carry half of its capacitance.
    const double plateBelow = plate->Cth * plate->density * 4 * 4 * 0.993;
    const double shared = (plate->Cth * plate->density + film->Cth * film->density) * 4 * 4 * 0.015;
    EXPECT_NEAR(capacity, plateBelow + shared / 2, 1e-5 * capacity);
    const double cellConductance = (plate->Lth + film->Lth) * 4 * 4 / 0.015;
    EXPECT_NEAR(topConductance, cellConductance, 1e-5 * cellConductance);
}

// The findings come by kind: the ambient temperature, then material values, then elements
// without a cell of their own, then elements that share cells, then powered elements, whatever
// the order of the elements.
TEST(NetworkCheck, FindingsComeInTheOrderOfTheirKinds)
{
    TModel m;
    Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
    // Meshed before the plate, 0.007 into its top: the plate's top face falls on the sheet's.
    Add(m, "Sheet", TVector3(5, 5, 1.993), TVector3(2, 2, 0.015));
    AddPlate(m);
    Add(m, "Film", TVector3(0, 0, -0.007), TVector3(10, 10, 0.015), "PWL(0 1 1 1)");
    Add(m, "Lid", TVector3(0, 0, 2), TVector3(2, 2, 1))->Cth = 0.0;
    m.ambient = HUGE_VAL;
    std::vector<std::string> found;
    for (const TNetworkFinding& f : m.CheckNetwork())
        found.push_back(Describe(f.problem, f.element ? f.element->name : "", f.start, f.IsError(),
                                 f.axes, f.other ? f.other->name : ""));
    const std::vector<std::string> expected = {
        "AmbientNotFinite  error",
        "BadMaterial Lid error",
        "Thin Film on Z error",
        "SharedCells Sheet with Plate on Z warning",
        "NoAmbientPath Block NotZero error",
    };
    EXPECT_EQ(found, expected);
}

// The check meshes a model that is not meshed yet, and a powered element it finds without a path
// is one whose nodes the netlist writer indeed ties to nothing but each other.
TEST(NetworkCheck, AgreesWithTheNetlistOfAnUnmeshedModel)
{
    TModel m;
    AddPlate(m);
    TLayer* block = Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
    ASSERT_FALSE(m.meshed);
    const std::vector<TNetworkFinding> findings = m.CheckNetwork();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].element, block);
    EXPECT_TRUE(m.meshed);
    EXPECT_TRUE(m.checked);

    std::ostringstream out;
    long nodes = 0;
    ASSERT_EQ(m.WriteNetlist(out, &nodes, true), 0);
    // No resistor line joins a node of the block to ground or to a node outside the block.
    std::vector<long> own(block->cornerNodes.data,
                          block->cornerNodes.data + block->cornerNodes.GetCount());
    own.insert(own.end(), block->topNodes.data, block->topNodes.data + block->topNodes.GetCount());
    auto isOwn = [&](long n) { return std::find(own.begin(), own.end(), n) != own.end(); };
    std::istringstream lines(out.str());
    std::string line;
    int blockResistors = 0;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] != 'R' || line.compare(0, 2, "RV") == 0)
            continue;
        std::istringstream fields(line);
        std::string name;
        long a = 0, b = 0;
        fields >> name >> a >> b;
        if (isOwn(a) || isOwn(b))
        {
            ++blockResistors;
            EXPECT_TRUE(isOwn(a) && isOwn(b)) << line;
        }
    }
    EXPECT_GT(blockResistors, 0);
}

// The check builds its own network: the numbering of the last netlist, which loaded results
// are read against, stays as it was.
TEST(NetworkCheck, LeavesTheLastNetlistsNumbering)
{
    TModel m;
    AddPlate(m);
    Add(m, "Chip", TVector3(4, 4, 2), TVector3(2, 2, 0.5), "PWL(0 1 1 1)");
    m.Rebuild();
    std::ostringstream first;
    long nodes = 0;
    ASSERT_EQ(m.WriteNetlist(first, &nodes, false), 0);
    const TLayer* chip = m.GetElement(m.GetElement(0)->name == "Chip" ? 0 : 1);
    const std::vector<long> chipNodes(chip->cornerNodes.data,
                                      chip->cornerNodes.data + chip->cornerNodes.GetCount());

    // An isolated powered block added since: the check finds it, the numbering stays.
    Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
    m.Rebuild();
    EXPECT_EQ(m.CheckNetwork().size(), 1u);
    EXPECT_EQ(m.NodeCount(), nodes);
    EXPECT_EQ(m.results.GetSourceCount(), 1);
    EXPECT_EQ(std::vector<long>(chip->cornerNodes.data,
                                chip->cornerNodes.data + chip->cornerNodes.GetCount()),
              chipNodes);
}

// ---------------------------------------------------------------------------------------------
// Loaded values
// ---------------------------------------------------------------------------------------------

TEST(NetworkCheck, ElementsWhoseLoadedValuesAreNoTemperatures)
{
    TModel m;
    AddPlate(m);
    Add(m, "Block", TVector3(10.5, 0, 0), TVector3(2, 2, 1), "PWL(0 1 1 1)");
    TLayer* pins = Add(m, "Pins", TVector3(14, 0, 0), TVector3(1, 1, 1));
    pins->countY = 2;
    pins->distance.Set(0, 3, 0);
    m.Rebuild();
    std::ostringstream out;
    long nodes = 0;
    ASSERT_EQ(m.WriteNetlist(out, &nodes, true), 0);
    EXPECT_TRUE(m.ElementsWithoutTemperatures().empty()) << "no results loaded";

    struct Case
    {
        const char* name;
        const char* element; // whose first corner gets the value
        bool copy;           // in an array copy of that element
        double value;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"AllTemperatures", "Block", false, 12.5, {}},
        {"FarBelowZero", "Block", false, -4.89522e14, {"Block"}},
        {"NotANumber", "Plate", false, std::nan(""), {"Plate"}},
        {"Infinite", "Block", false, HUGE_VAL, {"Block"}},
        // A copy's value names its primary.
        {"InACopy", "Pins", true, -1e13, {"Pins"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m.results.values.Clear();
        for (long n = 0; n <= nodes; ++n)
            m.results.values.Add(n == 0 ? 0.1 : 1.0);
        const TLayer* target = nullptr;
        for (int i = 0; i < m.GetElementCount(); ++i)
        {
            const TLayer* e = m.GetElement(i);
            if (e->name == c.element && (e->master != nullptr) == c.copy)
                target = e;
        }
        ASSERT_NE(target, nullptr);
        m.results.values.Set(static_cast<int>(target->cornerNodes.Get(0)), c.value);
        std::vector<std::string> found;
        for (const TLayer* e : m.ElementsWithoutTemperatures())
        {
            EXPECT_EQ(e->master, nullptr);
            found.push_back(e->name);
        }
        EXPECT_EQ(found, c.found);
    }
}

} // namespace
