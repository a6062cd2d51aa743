#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TLayer* AddBox(TModel& m, const TVector3& pos, const TVector3& dim, const char* name = "")
{
    TLayer* e = m.AddElement();
    e->position = pos;
    e->dimensions = dim;
    e->name = name;
    return e;
}

std::vector<double> LinesX(const TModel& m)
{
    return std::vector<double>(m.grid.linesX, m.grid.linesX + m.grid.lineCountX);
}

void ExpectLines(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << "line " << i;
}

std::vector<double> Equidistant(double from, double to, int cells)
{
    std::vector<double> v;
    for (int i = 0; i <= cells; ++i)
        v.push_back(from + (to - from) * i / cells);
    return v;
}
} // namespace

TEST(CompareDoublesTest, SignOfDifference)
{
    struct Case
    {
        double p, q;
        int want;
    } cases[] = {
        {1.0, 2.0, -1}, {2.0, 1.0, 1},  {3.5, 3.5, 0},   {-kInf, 0.0, -1},
        {kNaN, 1.0, 0}, {1.0, kNaN, 0}, {kInf, kInf, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.p << " vs " << c.q);
        EXPECT_EQ(CompareDoubles(&c.p, &c.q), c.want);
    }
}

TEST(MeshTest, EmptyModelMeshes)
{
    TModel m;
    m.grid.linesX[0] = 7.0; // stale content is overwritten by the closing 0.0
    EXPECT_TRUE(m.Mesh());
    EXPECT_TRUE(m.meshed);
    EXPECT_EQ(m.grid.lineCountX, 0);
    EXPECT_EQ(m.grid.lineCountY, 0);
    EXPECT_EQ(m.grid.lineCountZ, 0);
    EXPECT_EQ(m.grid.linesX[0], 0.0);
    EXPECT_EQ(m.grid.linesY[0], 0.0);
    EXPECT_EQ(m.grid.linesZ[0], 0.0);
}

TEST(MeshTest, SingleElementSubdivision)
{
    struct Case
    {
        const char* what;
        double width;
        double spacing;
        int split;
        int cells;
    } cases[] = {
        {"2.5 at spacing 1: trunc(2.5) new lines", 2.5, 1.0, 1, 3},
        {"gap of exactly the spacing stays one cell", 1.0, 1.0, 1, 1},
        {"split 4 gives four cells", 2.5, 1.0, 4, 4},
        {"split 3 on half the spacing", 0.5, 1.0, 3, 3},
        {"1.005 lies within the relative margin", 1.005, 1.0, 1, 1},
        {"1.02 lies beyond the margin", 1.02, 1.0, 1, 2},
        {"split below what the spacing needs", 5.0, 1.0, 2, 6},
        {"exact multiple gets one cell more", 3.0, 1.0, 1, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        m.grid.maxSpacing.Set(c.spacing, 1.0, 1.0);
        m.splitX = c.split;
        AddBox(m, TVector3(0, 0, 0), TVector3(c.width, 1, 1));
        ASSERT_TRUE(m.Mesh());
        ExpectLines(LinesX(m), Equidistant(0.0, c.width, c.cells));
        EXPECT_EQ(m.grid.linesX[m.grid.lineCountX], 0.0);
        EXPECT_EQ(m.grid.lineCountY, 2);
        EXPECT_EQ(m.grid.lineCountZ, 2);
        const TLayer* e = m.GetElement(0);
        EXPECT_EQ(e->firstX, 0);
        EXPECT_EQ(e->lastX, c.cells - 1);
        EXPECT_EQ(e->firstY, 0);
        EXPECT_EQ(e->lastY, 0);
    }
}

TEST(MeshTest, WorkedExampleLines)
{
    TModel m;
    AddBox(m, TVector3(0, 0, 0), TVector3(2.5, 1, 1));
    ASSERT_TRUE(m.Mesh());
    ExpectLines(LinesX(m), {0.0, 2.5 / 3, 5.0 / 3, 2.5});
    EXPECT_EQ(m.grid.lineCountY, 2);
    EXPECT_EQ(m.grid.linesY[0], 0.0);
    EXPECT_EQ(m.grid.linesY[1], 1.0);
}

TEST(MeshTest, GapsBetweenElementsAreSubdivided)
{
    TModel m;
    AddBox(m, TVector3(3, 0, 0), TVector3(1, 1, 1));
    AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1));
    ASSERT_TRUE(m.Mesh());
    // Lines are sorted; the empty stretch 1..3 becomes three cells.
    ExpectLines(LinesX(m), {0.0, 1.0, 1.0 + 2.0 / 3, 1.0 + 4.0 / 3, 3.0, 4.0});
    EXPECT_EQ(m.GetElement(0)->firstX, 4);
    EXPECT_EQ(m.GetElement(0)->lastX, 4);
    EXPECT_EQ(m.GetElement(1)->firstX, 0);
    EXPECT_EQ(m.GetElement(1)->lastX, 0);
}

TEST(MeshTest, ToleranceMapsBoundariesOntoLines)
{
    // 0.008 lies within 0.01 of line 0.0: no new line, the element starts at cell 0.
    {
        TModel m;
        m.grid.maxSpacing.Set(10, 10, 10);
        AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1));
        AddBox(m, TVector3(0.008, 0, 0), TVector3(1.992, 1, 1));
        ASSERT_TRUE(m.Mesh());
        ExpectLines(LinesX(m), {0.0, 1.0, 2.0});
        EXPECT_EQ(m.GetElement(1)->firstX, 0);
        EXPECT_EQ(m.GetElement(1)->lastX, 1);
    }
    // A later line (0.016) also within 0.01 of 0.008: the element begins at that line.
    {
        TModel m;
        m.grid.maxSpacing.Set(10, 10, 10);
        AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1));
        AddBox(m, TVector3(0.016, 0, 0), TVector3(0.984, 1, 1));
        AddBox(m, TVector3(0.008, 0, 0), TVector3(0.992, 1, 1));
        ASSERT_TRUE(m.Mesh());
        ExpectLines(LinesX(m), {0.0, 0.016, 1.0});
        EXPECT_EQ(m.GetElement(2)->firstX, 1);
        EXPECT_EQ(m.GetElement(2)->lastX, 1);
    }
}

TEST(MeshTest, NarrowCellRule)
{
    struct Case
    {
        double distance;
        int split;
        bool ok;
    } cases[] = {
        {0.015, 1, true},  // one cell of 0.015
        {0.015, 2, false}, // 0.0075 <= 1.1 x 0.01
        {0.011, 1, true},  // an unsplit gap is never tested
        {0.022, 2, false}, // 0.011 is exactly 1.1 x tolerance: not wider, refused
        {0.0221, 2, true}, // 0.01105 is wider
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " split " << c.split);
        TModel m;
        m.splitX = c.split;
        AddBox(m, TVector3(0, 0, 0), TVector3(c.distance, 1, 1));
        EXPECT_EQ(m.Mesh(), c.ok);
        EXPECT_EQ(m.meshed, c.ok);
        if (c.ok)
            ExpectLines(LinesX(m), Equidistant(0.0, c.distance, c.split));
    }
}

// A gap only a few units in the last place wide has no room for the lines of a split: they
// would round onto its ends or onto each other. A powered block (0,0,0) of height h ends just
// above an unpowered block's face at b, so the gap between b and h is that narrow. Such a split
// is refused like one whose cells would be too narrow; a gap with room for its lines is split.
TEST(MeshTest, ASplitWithoutRoomForItsLinesIsRefused)
{
    struct Case
    {
        const char* what;
        double tolerance, spacing, b;
        int ulps; // h is this many doubles above b
        int splitZ;
        bool ok;
    };
    // Halfway between two doubles a line rounds to the one with an even last digit: in a gap of
    // one unit from 4, onto the gap's lower end; from 4 + one unit, onto its upper end.
    const double oddAbove4 = std::nextafter(4.0, kInf);
    // clang-format off
    const Case cases[] = {
        {"tolerance 0, a gap of one unit",            0.0,  1.0,  4.0,  1, 2, false},
        {"tolerance 0, one unit from an odd line",    0.0,  1.0,  oddAbove4, 1, 2, false},
        {"tolerance 1e-4, spacing 1e13, one unit",    1e-4, 1e13, 4e12, 1, 2, false},
        {"three cells in a gap of two units",         0.0,  1.0,  4.0,  2, 3, false},
        {"two cells in a gap of two units",           0.0,  1.0,  4.0,  2, 2, true},
        {"three cells in a gap of three units",       0.0,  1.0,  4.0,  3, 3, true},
        {"tolerance 1e-4, spacing 1e13, four units",  1e-4, 1e13, 4e12, 4, 2, true},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        double h = c.b;
        for (int i = 0; i < c.ulps; ++i)
            h = std::nextafter(h, kInf);
        TModel m;
        m.grid.tolerance = c.tolerance;
        m.grid.maxSpacing.Set(c.spacing, c.spacing, c.spacing);
        m.splitZ = c.splitZ;
        TLayer* chip = AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, h), "Chip");
        chip->powerText = "1";
        for (TLayer* e : {chip, AddBox(m, TVector3(2, 0, c.b), TVector3(1, 1, 1), "Block")})
        {
            // Aluminium.
            e->Lth = 0.237;
            e->Cth = 897;
            e->density = 2.7e-6;
        }
        EXPECT_EQ(m.Mesh(), c.ok);
        EXPECT_EQ(m.meshed, c.ok);
        if (!c.ok)
            continue;
        // The narrow gap holds its split count of cells, and no cell has width 0.
        const double* z = m.grid.linesZ;
        EXPECT_EQ(std::count_if(z, z + m.grid.lineCountZ,
                                [&](double line) { return c.b <= line && line <= h; }),
                  c.splitZ + 1);
        for (int i = 1; i < m.grid.lineCountZ; ++i)
            EXPECT_LT(z[i - 1], z[i]) << "lines " << i - 1 << ", " << i;
        // Nor does the netlist hold a resistor of 0.
        std::ostringstream netlist;
        long nodes = 0;
        ASSERT_EQ(m.WriteNetlist(netlist, &nodes, true), 0);
        std::istringstream lines(netlist.str());
        for (std::string line; std::getline(lines, line);)
        {
            if (line[0] == 'R' && line[1] != 'V')
            {
                EXPECT_GT(std::strtod(line.substr(line.rfind(' ') + 1).c_str(), nullptr), 0.0)
                    << line;
            }
        }
    }
}

TEST(MeshTest, LineLimitOf255)
{
    struct Case
    {
        const char* what;
        int boxes;    // unit boxes side by side on X
        double width; // or one box of this width
        int split;
        bool ok;
    } cases[] = {
        {"254 boxes: 255 boundary lines", 254, 0, 1, true},
        {"255 boxes: a 256th boundary line", 255, 0, 1, false},
        {"subdivision to exactly 255 lines", 0, 253.0, 1, true},
        {"subdivision to 256 lines", 0, 254.0, 1, false},
        {"split 254: 255 lines", 0, 10.0, 254, true},
        {"split 255: 256 lines", 0, 10.0, 255, false},
        {"split INT_MAX fails without looping", 0, 10.0, INT_MAX, false},
        {"quotient beyond any int", 0, 1e300, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        m.splitX = c.split;
        if (c.boxes > 0)
            for (int i = 0; i < c.boxes; ++i)
                AddBox(m, TVector3(i, 0, 0), TVector3(1, 1, 1));
        else
            AddBox(m, TVector3(0, 0, 0), TVector3(c.width, 1, 1));
        EXPECT_EQ(m.Mesh(), c.ok);
        EXPECT_EQ(m.meshed, c.ok);
        EXPECT_LE(m.grid.lineCountX, 255);
        if (c.ok)
        {
            EXPECT_EQ(m.grid.lineCountX, 255);
            EXPECT_EQ(m.grid.linesX[255], 0.0);
        }
    }
}

TEST(MeshTest, EmptyCellRanges)
{
    struct Case
    {
        const char* what;
        double otherStart, otherWidth; // a first element fixing lines, width 0 = none
        double start, end;
        int first, last;
    } cases[] = {
        {"start and end within tolerance on an empty axis", 0, 0, 0.0, 0.005, 1, 0},
        {"both near line 1 only", 0, 1, 1.002, 1.006, 1, 0},
        {"both near line 0 only: the single cell 0", 0, 1, 0.001, 0.003, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        if (c.otherWidth > 0)
            AddBox(m, TVector3(c.otherStart, 0, 0), TVector3(c.otherWidth, 1, 1));
        TLayer* e = AddBox(m, TVector3(c.start, 0, 0), TVector3(c.end - c.start, 1, 1));
        ASSERT_TRUE(m.Mesh());
        EXPECT_EQ(e->firstX, c.first);
        EXPECT_EQ(e->lastX, c.last);
    }
}

// No coordinate becomes a grid line twice: an element of no extent (size 0, or a size too small
// to change its position, such as 1e-300 at 5) brings one line, and the elements across it get
// no cell of width 0. It gets no cell itself, except on the lowest line, where it falls on the
// cell above as every element whose faces lie on one line there does; alone on an axis, where
// the single line has no cell above it, it gets none at all.
TEST(MeshTest, ACoordinateBecomesOneLineOnly)
{
    struct Case
    {
        const char* what;
        bool dotFirst;
        TVector3 dotPosition, dotSize;
        bool plate;
        int emptyAxes; // bits x 1, y 2, z 4: axes on which the dot's cell range is empty
    };
    const Case cases[] = {
        {"dot on the plate", false, {5, 5, 2}, {0, 0, 0}, true, 7},
        {"dot on the plate, meshed first", true, {5, 5, 2}, {0, 0, 0}, true, 7},
        {"size 1e-300 at x 5", false, {5, 5, 2}, {1e-300, 1e-300, 0}, true, 7},
        {"flat on x only", true, {5, 2, 0.5}, {0, 3, 1}, true, 1},
        {"on the lowest line of x", false, {0, 5, 2}, {0, 0, 0}, true, 6},
        {"alone", false, {5, 5, 2}, {0, 0, 0}, false, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        TLayer* dot = nullptr;
        if (c.dotFirst)
            dot = AddBox(m, c.dotPosition, c.dotSize, "Dot");
        if (c.plate)
            AddBox(m, TVector3(0, 0, 0), TVector3(10, 10, 2), "Plate");
        if (!c.dotFirst)
            dot = AddBox(m, c.dotPosition, c.dotSize, "Dot");
        ASSERT_TRUE(m.Mesh());

        const int counts[3] = {m.grid.lineCountX, m.grid.lineCountY, m.grid.lineCountZ};
        const double* lines[3] = {m.grid.linesX, m.grid.linesY, m.grid.linesZ};
        const int firsts[3] = {dot->firstX, dot->firstY, dot->firstZ};
        const int lasts[3] = {dot->lastX, dot->lastY, dot->lastZ};
        for (int axis = 0; axis < 3; ++axis)
        {
            SCOPED_TRACE("XYZ"[axis]);
            for (int i = 1; i < counts[axis]; ++i)
                EXPECT_LT(lines[axis][i - 1], lines[axis][i]) << "lines " << i - 1 << ", " << i;
            EXPECT_EQ(firsts[axis] > lasts[axis], (c.emptyAxes >> axis & 1) != 0)
                << firsts[axis] << ".." << lasts[axis];
            // Every range lies within the cells of the axis.
            EXPECT_LT(lasts[axis], std::max(counts[axis] - 1, 0));
        }
    }
}

TEST(MeshTest, AddBoundariesComparesEndOnlyWithEarlierLines)
{
    TModel m;
    double lines[256] = {};
    int count = 0;
    EXPECT_TRUE(m.AddBoundaries(count, 0.0, 0.005, lines));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(m.AddBoundaries(count, 0.009, -0.002, lines));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(m.AddBoundaries(count, 0.5, 0.0, lines));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lines[2], 0.5);

    // An end exactly equal to the start it just added adds no second line; an end within the
    // tolerance of that start, but not equal to it, does.
    count = 3;
    EXPECT_TRUE(m.AddBoundaries(count, 5.0, 5.0, lines));
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(m.AddBoundaries(count, 7.0, 7.004, lines));
    EXPECT_EQ(count, 6);

    count = 255;
    EXPECT_TRUE(m.AddBoundaries(count, 0.0, 0.5, lines));
    EXPECT_FALSE(m.AddBoundaries(count, 0.0, 9.0, lines));
    EXPECT_EQ(count, 255);
}

TEST(MeshTest, SubdivideGapAdvancesIndexPastNewLines)
{
    TModel m;
    double lines[256] = {0.0, 3.0, 4.0};
    int count = 3;
    int s = 0;
    ASSERT_TRUE(m.SubdivideGap(count, lines, 1.0, 3.0, s, 1));
    EXPECT_EQ(s, 3);
    EXPECT_EQ(count, 6);
    const double want[] = {0.0, 0.75, 1.5, 2.25, 3.0, 4.0};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(lines[i], want[i]);
}

TEST(MeshTest, SpacingAndSplitOutsideTheirRange)
{
    // A document may hold these: the spacing then sets no bound and the split count means 1.
    struct Case
    {
        double spacing;
        int split;
        int cells;
    } cases[] = {
        {0.0, 1, 1},  {-1.0, 1, 1}, {kNaN, 1, 1}, {-kInf, 1, 1}, {0.0, 3, 3},       {-2.0, 4, 4},
        {kNaN, 2, 2}, {1.0, 0, 3},  {1.0, -5, 3}, {0.0, 0, 1},   {1.0, INT_MIN, 3}, {kInf, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "spacing " << c.spacing << " split " << c.split);
        TModel m;
        m.grid.maxSpacing.Set(c.spacing, c.spacing, c.spacing);
        m.splitX = m.splitY = m.splitZ = c.split;
        AddBox(m, TVector3(0, 0, 0), TVector3(2.5, 2.5, 2.5));
        ASSERT_TRUE(m.Mesh());
        ExpectLines(LinesX(m), Equidistant(0.0, 2.5, c.cells));
        EXPECT_EQ(m.grid.lineCountY, c.cells + 1);
        EXPECT_EQ(m.grid.lineCountZ, c.cells + 1);
    }
}

TEST(MeshTest, NonFiniteCoordinatesFail)
{
    struct Case
    {
        const char* what;
        TVector3 pos, dim;
    } cases[] = {
        {"position x NaN", TVector3(kNaN, 0, 0), TVector3(1, 1, 1)},
        {"dimension y NaN", TVector3(0, 0, 0), TVector3(1, kNaN, 1)},
        {"position z +inf", TVector3(0, 0, kInf), TVector3(1, 1, 1)},
        {"dimension x -inf", TVector3(0, 0, 0), TVector3(-kInf, 1, 1)},
        {"end overflows to inf", TVector3(1e308, 0, 0), TVector3(1e308, 1, 1)},
        {"inf minus inf", TVector3(0, kInf, 0), TVector3(1, -kInf, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1));
        AddBox(m, c.pos, c.dim);
        EXPECT_FALSE(m.Mesh());
        EXPECT_FALSE(m.meshed);
        EXPECT_FALSE(m.Check());
        EXPECT_FALSE(m.Rebuild());
        EXPECT_LE(m.grid.lineCountX, 255);
        EXPECT_LE(m.grid.lineCountY, 255);
        EXPECT_LE(m.grid.lineCountZ, 255);
    }
}

// Two blocks whose faces lie exactly one tolerance apart, as typed in decimal (0.12 and 0.13
// with tolerance 0.01): the one listed second merges into the first one's line while the lines
// are collected, and must find that line again when its cells are matched. In floating point
// "one tolerance apart" lies on the edge of the tolerance, and only some pairs fall on the wrong
// side (0.12 and 0.13, 0.123 and 0.133 at 0.01; 0.0017 and 0.0027, 1.9993 and 2.0003 at 0.001),
// so every pair with one decimal place more than the tolerance up to 4.1 mm is tried, in both
// list orders. Each must mesh, and every face must fall on the uppermost line within the
// tolerance, compared as the lines were collected; the line it merged into is one of those.
TEST(MeshTest, FacesOneToleranceApartFindTheLineTheyMergedInto)
{
    struct Case
    {
        double tolerance;
        int digits; // decimal places of the coordinates: one more than the tolerance has
    } cases[] = {{0.01, 3}, {0.001, 4}};
    for (const Case& c : cases)
    {
        const double step = c.tolerance / 10;
        // From 2 tolerances on, only the two faces below come near each other.
        for (int k = 20; k * step < 4.1; ++k)
            for (bool lowerFirst : {true, false})
            {
                // The lower block runs from 0 to one tolerance above where the upper one starts.
                char text[32];
                std::snprintf(text, sizeof text, "%.*f", c.digits, k * step);
                const double start = std::strtod(text, nullptr);
                std::snprintf(text, sizeof text, "%.*f", c.digits, k * step + c.tolerance);
                const double end = std::strtod(text, nullptr);
                SCOPED_TRACE(testing::Message()
                             << "tolerance " << c.tolerance << ", lower block "
                             << "0.." << end << ", upper block from " << start
                             << (lowerFirst ? ", lower first" : ", upper first"));
                TModel m;
                m.grid.tolerance = c.tolerance;
                m.grid.maxSpacing.Set(10, 10, 10);
                const TVector3 lowerDim(end, 1, 1), upperDim(5 - start, 1, 1);
                if (lowerFirst)
                    AddBox(m, TVector3(0, 0, 0), lowerDim);
                AddBox(m, TVector3(start, 0, 0), upperDim);
                if (!lowerFirst)
                    AddBox(m, TVector3(0, 0, 0), lowerDim);
                if (!m.Mesh())
                {
                    ADD_FAILURE() << "not meshed";
                    continue;
                }
                for (int i = 0; i < m.GetElementCount(); ++i)
                {
                    const TLayer* e = m.GetElement(i);
                    const double faces[] = {e->position.x, e->EndPoint().x};
                    const int lines[] = {e->firstX, e->lastX + 1};
                    for (int f = 0; f < 2; ++f)
                    {
                        SCOPED_TRACE(testing::Message() << "face " << faces[f]);
                        ASSERT_GE(lines[f], 0);
                        ASSERT_LT(lines[f], m.grid.lineCountX);
                        EXPECT_TRUE(m.grid.IsNear(m.grid.linesX[lines[f]], faces[f]))
                            << "line " << m.grid.linesX[lines[f]];
                        for (int l = lines[f] + 1; l < m.grid.lineCountX; ++l)
                            EXPECT_FALSE(m.grid.IsNear(m.grid.linesX[l], faces[f]))
                                << "upper line " << m.grid.linesX[l];
                    }
                }
            }
    }
}

// Lines at both ends of a double's range: a gap between them is no finite number. Bounded by a
// spacing it needs too many lines; without a bound the model is refused as well, since its cell
// would be infinitely wide.
TEST(MeshTest, FiniteCoordinatesWhoseGapOverflowsFail)
{
    for (double spacing : {1.0, 0.0})
        for (int split : {1, 3})
        {
            SCOPED_TRACE(testing::Message() << "spacing " << spacing << " split " << split);
            TModel m;
            m.grid.maxSpacing.Set(spacing, spacing, spacing);
            m.splitX = split;
            AddBox(m, TVector3(-1e308, 0, 0), TVector3(1, 1, 1));
            AddBox(m, TVector3(1e308, 0, 0), TVector3(1, 1, 1));
            EXPECT_FALSE(m.Mesh());
            EXPECT_FALSE(m.meshed);
        }
}

// A finite element 1e308 high, split three times without a spacing bound: the lines between
// its faces are finite, equidistant and ascending.
TEST(MeshTest, SubdivisionNearADoublesLimitGivesFiniteLines)
{
    for (int split : {2, 3, 7})
    {
        SCOPED_TRACE(testing::Message() << "split " << split);
        TModel m;
        m.grid.maxSpacing.Set(0, 0, 0);
        m.splitZ = split;
        AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1e308));
        ASSERT_TRUE(m.Mesh());
        ASSERT_EQ(m.grid.lineCountZ, split + 1);
        for (int i = 0; i <= split; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_TRUE(std::isfinite(m.grid.linesZ[i]));
            EXPECT_NEAR(m.grid.linesZ[i], 1e308 / split * i, 1e294);
            if (i > 0)
            {
                EXPECT_LT(m.grid.linesZ[i - 1], m.grid.linesZ[i]);
            }
        }
    }
}

TEST(MeshTest, ToleranceOutsideItsRangeNeitherHangsNorOverflows)
{
    struct Case
    {
        double tolerance;
        bool ok;
    } cases[] = {
        {kNaN, false}, // no coordinate matches any line
        {-0.5, false}, // likewise
        {kInf, true},  // every coordinate matches every line: one cell per axis
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tolerance);
        TModel m;
        m.grid.tolerance = c.tolerance;
        AddBox(m, TVector3(0, 0, 0), TVector3(2.5, 1, 1));
        AddBox(m, TVector3(2.5, 0, 0), TVector3(1, 1, 1));
        EXPECT_EQ(m.Mesh(), c.ok);
        EXPECT_EQ(m.meshed, c.ok);
        EXPECT_LE(m.grid.lineCountX, 255);
    }
}

TEST(MeshTest, HiddenElementsAndArrayCopiesShapeTheGrid)
{
    TModel m;
    m.grid.maxSpacing.Set(10, 10, 10);
    TLayer* hidden = AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1));
    hidden->visible = false;
    TLayer* arr = AddBox(m, TVector3(2, 0, 0), TVector3(1, 1, 1));
    arr->countX = 2;
    arr->distance.Set(3, 0, 0);
    m.elements.ExpandArrays();
    ASSERT_EQ(m.GetElementCount(), 3);
    ASSERT_TRUE(m.Mesh());
    ExpectLines(LinesX(m), {0.0, 1.0, 2.0, 3.0, 5.0, 6.0});
    EXPECT_EQ(m.GetElement(2)->firstX, 4);
    EXPECT_EQ(m.GetElement(2)->lastX, 4);
}

TEST(MeshTest, MeshedFlagSkipsWork)
{
    TModel m;
    AddBox(m, TVector3(0, 0, 0), TVector3(2.5, 1, 1));
    ASSERT_TRUE(m.Mesh());
    m.GetElement(0)->dimensions.x = 9.0; // direct edit: flags stay set
    m.grid.lineCountX = 0;
    EXPECT_TRUE(m.Mesh());
    EXPECT_EQ(m.grid.lineCountX, 0);
    m.meshed = false;
    EXPECT_TRUE(m.Mesh());
    EXPECT_EQ(m.grid.lineCountX, 11);
}

TEST(MeshTest, FailedMeshIsRetriedOnEveryCall)
{
    TModel m;
    m.splitX = 2;
    AddBox(m, TVector3(0, 0, 0), TVector3(0.015, 1, 1));
    EXPECT_FALSE(m.Mesh());
    EXPECT_FALSE(m.Mesh());
    m.splitX = 1;
    EXPECT_TRUE(m.Mesh());
}

TEST(OccupancyTest, ViewClipAndVisibility)
{
    struct Case
    {
        const char* what;
        bool fromClip;
        int clipZ;
        int firstFilled, lastFilled; // z range of the element's column at x = 0, y = 0
    } cases[] = {
        {"no clip", false, 2, 0, 5},
        {"clip at z = 2", true, 2, 2, 5},
        {"clip at the last index", true, 5, 5, 5},
        {"clip beyond the last index", true, 6, -1, -1},
        {"negative clip", true, -3, 0, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 5.5));
        m.clipZ = c.clipZ;
        ASSERT_TRUE(m.Mesh());
        ASSERT_EQ(m.grid.lineCountZ, 7);
        const TOccupancyGuard occ(m, c.fromClip);
        for (int x = 0; x < m.grid.lineCountX; ++x)
            for (int y = 0; y < m.grid.lineCountY; ++y)
                for (int z = 0; z < m.grid.lineCountZ; ++z)
                {
                    const bool in = x == 0 && y == 0 && c.firstFilled >= 0 && z >= c.firstFilled &&
                                    z <= c.lastFilled;
                    EXPECT_EQ(occ.At(x, y, z), in ? 0 : -1) << x << "," << y << "," << z;
                }
    }
}

TEST(OccupancyTest, LaterElementOwnsSharedCellAndHiddenAreLeftOut)
{
    TModel m;
    AddBox(m, TVector3(0, 0, 0), TVector3(2, 1, 1));
    AddBox(m, TVector3(1, 0, 0), TVector3(2, 1, 1));
    TLayer* hidden = AddBox(m, TVector3(0, 0, 0), TVector3(3, 1, 1));
    hidden->visible = false;
    ASSERT_TRUE(m.Mesh());
    ASSERT_EQ(m.grid.lineCountX, 4);
    const TOccupancyGuard occ(m, false);
    EXPECT_EQ(occ.At(0, 0, 0), 0);
    EXPECT_EQ(occ.At(1, 0, 0), 1);
    EXPECT_EQ(occ.At(2, 0, 0), 1);
    EXPECT_EQ(occ.At(3, 0, 0), -1); // the slot one past the last cell
}

TEST(OccupancyTest, EmptyModelAndStaleRanges)
{
    TModel m;
    ASSERT_TRUE(m.Mesh());
    {
        const TOccupancyGuard empty(m, true);
        EXPECT_NE(empty.Get(), nullptr);
    }

    // Ranges left over from a larger mesh must not write outside the array.
    TModel n;
    TLayer* e = AddBox(n, TVector3(0, 0, 0), TVector3(1, 1, 1));
    ASSERT_TRUE(n.Mesh());
    e->lastX = 200;
    e->lastY = 300;
    e->lastZ = 1000;
    const TOccupancyGuard occ(n, false);
    EXPECT_EQ(occ.At(0, 0, 0), 0);
    EXPECT_EQ(occ.At(1, 1, 1), 0);
}

TEST(CheckTest, NotMeshedReturnsFalseWithoutSorting)
{
    TModel m;
    TLayer* a = AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1), "A");
    TLayer* b = AddBox(m, TVector3(0, 0, 5), TVector3(1, 1, 1), "B");
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetElement(0), a);
    EXPECT_EQ(m.GetElement(1), b);
    ASSERT_TRUE(m.Mesh());
    EXPECT_TRUE(m.Check());
    EXPECT_TRUE(m.checked);
    EXPECT_EQ(m.GetElement(0), b);
    EXPECT_EQ(m.GetElement(1), a);
}

TEST(CheckTest, OverlapLeavesModelMeshedSortedAndMarked)
{
    TModel m;
    TLayer* a = AddBox(m, TVector3(0, 0, 0), TVector3(2, 1, 1), "A");
    TLayer* b = AddBox(m, TVector3(1, 0, 0), TVector3(2, 1, 1), "B");
    TLayer* c = AddBox(m, TVector3(0, 0, 5), TVector3(1, 1, 1), "C");
    ASSERT_TRUE(m.Mesh());
    EXPECT_FALSE(m.Check());
    EXPECT_TRUE(m.meshed);
    EXPECT_FALSE(m.checked);
    EXPECT_EQ(m.GetElement(0), c);
    EXPECT_TRUE(a->overlap);
    EXPECT_TRUE(b->overlap);
    EXPECT_FALSE(c->overlap);

    // Until the model is meshed again, a second call answers from the first without sorting
    // and testing the same list again (every change through the model clears the flags).
    m.elements.Swap(0, 2);
    b->position.x = 2;
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetElement(2), c);
    EXPECT_TRUE(a->overlap);
    EXPECT_TRUE(m.overlapFound);

    // Meshed again, the model is sorted and tested afresh.
    m.meshed = false;
    ASSERT_TRUE(m.Mesh());
    EXPECT_FALSE(m.overlapFound);
    EXPECT_TRUE(m.Check());
    EXPECT_EQ(m.GetElement(0), c);
    EXPECT_FALSE(a->overlap);
    EXPECT_FALSE(b->overlap);

    // Every wrapper that changes the list clears the finding as well.
    b->position.x = 1;
    EXPECT_FALSE(m.Rebuild());
    EXPECT_TRUE(m.overlapFound);
    m.CopyElement(2);
    EXPECT_FALSE(m.overlapFound);
    EXPECT_FALSE(m.meshed);
}

TEST(CheckTest, CheckedFlagAnswersAtOnce)
{
    TModel m;
    AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1));
    AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1));
    m.meshed = true;
    m.checked = true;
    EXPECT_TRUE(m.Check());
    EXPECT_FALSE(m.GetElement(0)->overlap);
}

// The combined mesh and check of the drawing code: the check runs only on a meshed model, and the
// answer is true only when both succeed.
TEST(MeshAndCheckTest, ChecksOnlyAMeshedModel)
{
    struct Box
    {
        const char* name;
        TVector3 position, dimensions;
    };
    struct Case
    {
        const char* name;
        std::vector<Box> boxes;
        bool result, meshed, checked;
        std::vector<const char*> order; // names in list order afterwards
        std::vector<const char*> marked;
    };
    // clang-format off
    const Case cases[] = {
        {"Empty",       {}, true, true, true, {}, {}},
        // Meshed and checked: sorted into painter's order (z descending).
        {"Clean",       {{"A", {0, 0, 0}, {1, 1, 1}}, {"B", {0, 0, 5}, {1, 1, 1}}},
                        true, true, true, {"B", "A"}, {}},
        // Meshed, checked, sorted and marked, but the answer is false.
        {"Overlapping", {{"A", {0, 0, 0}, {2, 2, 2}}, {"B", {1, 1, 1}, {2, 2, 2}},
                         {"C", {0, 0, 5}, {1, 1, 1}}},
                        false, true, false, {"C", "A", "B"}, {"A", "B"}},
        // The mesh fails (a thousand cells on X): no check, so no sort and no marks.
        {"MeshFails",   {{"Long", {0, 0, 0}, {1000, 1, 1}}, {"B", {0, 0, 0}, {1, 1, 1}},
                         {"C", {0, 0, 5}, {1, 1, 1}}},
                        false, false, false, {"Long", "B", "C"}, {}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        for (const Box& b : c.boxes)
            AddBox(m, b.position, b.dimensions, b.name);
        EXPECT_EQ(m.MeshAndCheck(), c.result);
        EXPECT_EQ(m.meshed, c.meshed);
        EXPECT_EQ(m.checked, c.checked);
        ASSERT_EQ(m.GetElementCount(), static_cast<int>(c.order.size()));
        for (int i = 0; i < m.GetElementCount(); ++i)
        {
            const TLayer* e = m.GetElement(i);
            EXPECT_EQ(e->name, c.order[static_cast<std::size_t>(i)]) << "place " << i;
            const bool marked =
                std::find_if(c.marked.begin(), c.marked.end(),
                             [&](const char* name) { return e->name == name; }) != c.marked.end();
            EXPECT_EQ(e->overlap, marked) << e->name;
        }
        // A second call answers the same from the flags.
        EXPECT_EQ(m.MeshAndCheck(), c.result);
    }
}

TEST(RebuildTest, FlagsTellTheOutcome)
{
    struct Case
    {
        const char* what;
        TVector3 secondPos;
        int splitX;
        bool result, meshed, checked;
    } cases[] = {
        {"clean model", TVector3(0, 0, 1), 1, true, true, true},
        {"overlapping elements", TVector3(0.5, 0, 0), 1, false, true, false},
        {"mesh fails", TVector3(0, 0, 1), 300, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1));
        AddBox(m, c.secondPos, TVector3(1, 1, 1));
        m.splitX = c.splitX;
        // Stale flags from an earlier state are cleared before meshing.
        m.meshed = true;
        m.checked = true;
        EXPECT_EQ(m.Rebuild(), c.result);
        EXPECT_EQ(m.meshed, c.meshed);
        EXPECT_EQ(m.checked, c.checked);
    }
}

TEST(RebuildTest, ExpandsMeshesAndSortsInThatOrder)
{
    TModel m;
    TLayer* p = AddBox(m, TVector3(0, 0, 0), TVector3(1, 1, 1), "P");
    p->countZ = 3;
    p->distance.Set(0, 0, 2);
    TLayer* stale = m.elements.Duplicate(p); // an old copy, replaced by the expansion
    stale->master = p;
    stale->position.Set(50, 50, 50);
    ASSERT_TRUE(m.Rebuild());
    ASSERT_EQ(m.GetElementCount(), 3);
    // Painter's order: z descending. The copies were meshed (their cell ranges are set).
    const int wantFirstZ[] = {4, 2, 0};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const TLayer* e = m.GetElement(i);
        EXPECT_EQ(e->position.z, 4.0 - 2.0 * i);
        EXPECT_EQ(e->firstZ, wantFirstZ[i]);
        EXPECT_EQ(e->lastZ, wantFirstZ[i]);
        EXPECT_EQ(e->position.x, 0.0);
    }
    EXPECT_EQ(m.GetElement(2), p);
    EXPECT_EQ(m.grid.lineCountX, 2);
}
