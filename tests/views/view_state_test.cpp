// View state, projection, bounding box and fit, checked as numbers.
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <limits>

#include <wx/gdicmn.h>

namespace
{
struct AngleCase
{
    const char* name;
    bool openGL;
    int a, b;
    int expectA, expectB;
};

// clang-format off
const AngleCase kAngleCases[] = {
    {"InsideRangeKept",        false, 30,  60,  30, 60},
    {"BelowZeroClampedTo0",    false, -10, -1,  0,  0},
    {"AboveNinetyClampedTo90", false, 91,  120, 90, 90},
    {"Mixed",                  false, -10, 120, 0,  90},
    {"OpenGLStoresAnyValue",   true,  -10, 120, -10, 120},
    {"OpenGLFullTurn",         true,  370, -45, 370, -45},
};
// clang-format on
} // namespace

TEST(ViewState, SetAnglesClampsUnlessOpenGL)
{
    for (const AngleCase& c : kAngleCases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.openGL = c.openGL;
        m.SetAngles(c.a, c.b);
        EXPECT_EQ(c.expectA, m.angleA);
        EXPECT_EQ(c.expectB, m.angleB);
    }
}

TEST(ViewState, LeavingOpenGLClampsTheAngles)
{
    TModel m;
    m.ToggleOpenGL();
    EXPECT_TRUE(m.IsOpenGL());
    m.SetAngles(-10, 120);
    EXPECT_EQ(-10, m.angleA);
    EXPECT_EQ(120, m.angleB);
    m.viewType = 3;
    m.ToggleOpenGL();
    EXPECT_FALSE(m.IsOpenGL());
    EXPECT_EQ(0, m.angleA);
    EXPECT_EQ(90, m.angleB);
    EXPECT_EQ(3, m.GetViewType()); // the view type stays
}

TEST(ViewState, EnteringOpenGLKeepsTheAngles)
{
    TModel m;
    m.SetAngles(10, 20);
    m.ToggleOpenGL();
    EXPECT_EQ(10, m.angleA);
    EXPECT_EQ(20, m.angleB);
}

TEST(ViewState, ViewTypePresets)
{
    struct Case
    {
        const char* name;
        int type;
        int a, b;
    };
    // clang-format off
    const Case cases[] = {
        {"Oblique", 1, 45, 45},
        {"Front",   2, 0,  0},
        {"Top",     3, 0,  90},
        {"Side",    4, 90, 0},
        {"FreeKeepsAngles",  5, 12, 34},
        {"UnknownKeepsAngles", 9, 12, 34},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.SetAngles(12, 34);
        m.SetViewType(c.type);
        EXPECT_EQ(c.type, m.GetViewType());
        EXPECT_EQ(c.a, m.angleA);
        EXPECT_EQ(c.b, m.angleB);
    }
}

TEST(ViewState, RotateAlwaysLeavesFreeRotation)
{
    TModel m;
    m.SetViewType(2);
    m.Rotate(0, 0);
    EXPECT_EQ(5, m.GetViewType());
    EXPECT_EQ(0, m.angleA);
    EXPECT_EQ(0, m.angleB);
    m.Rotate(100, -5);
    EXPECT_EQ(90, m.angleA);
    EXPECT_EQ(0, m.angleB);
}

TEST(ViewState, ResetKeepsTheViewState)
{
    TModel m;
    m.SetViewType(4);
    m.scale2D = 3.5;
    m.originX = 7;
    m.originY = 9;
    m.Reset();
    EXPECT_EQ(4, m.GetViewType());
    EXPECT_EQ(90, m.angleA);
    EXPECT_DOUBLE_EQ(3.5, m.scale2D);
    EXPECT_EQ(7, m.originX);
    EXPECT_EQ(9, m.originY);
}

namespace
{
struct ProjectCase
{
    const char* name;
    int viewType;
    int a, b;
    double scale;
    int ox, oy;
    TVector3 p;
    int u, v;
};

// clang-format off
const ProjectCase kProjectCases[] = {
    {"ObliqueHalfOfY",          1, 45, 45, 1.0, 0,   0,   {2, 4, 6},        4,   8},
    {"ObliqueTruncatesToZero",  1, 45, 45, 1.0, -10, -10, {2, 3, 2},        -6,  -6},
    {"Front",                   2, 0, 0,   2.0, 10,  20,  {1.5, 9, 2.25},   13,  24},
    {"FrontNegativeToZero",     2, 0, 0,   10.0, 0,  0,   {-0.37, 0, -0.99}, -3, -9},
    {"Top",                     3, 0, 90,  2.0, 10,  20,  {1.5, 2.25, 9},   13,  24},
    {"Side",                    4, 90, 0,  2.0, 10,  20,  {9, 1.5, 2.25},   13,  24},
    {"FreeRotation",            5, 30, 60, 1.0, 0,   0,   {10, 20, 30},     18,  32},
    {"FreeRotationOrigin",      5, 30, 60, 1.0, 100, 50,  {10, 20, 30},     118, 82},
    // 90 / 57.29578 is a little below pi / 2, so cos A is not quite 0.
    {"DegreeConstantNotPi",     5, 90, 0,  1.0, 0,   0,   {1e9, 0, 0},      13,  0},
    {"UnknownTypeGivesZero",    7, 45, 45, 1.0, 5,   5,   {1, 2, 3},        0,   0},
    {"ZeroTypeGivesZero",       0, 45, 45, 1.0, 5,   5,   {1, 2, 3},        0,   0},
};
// clang-format on
} // namespace

TEST(Projection, FormulasPerViewType)
{
    for (const ProjectCase& c : kProjectCases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.viewType = c.viewType;
        m.angleA = c.a;
        m.angleB = c.b;
        m.scale2D = c.scale;
        m.originX = c.ox;
        m.originY = c.oy;
        const wxPoint p = m.Project(c.p);
        EXPECT_EQ(c.u, p.x);
        EXPECT_EQ(c.v, p.y);
    }
}

TEST(Projection, RotatedTopViewMatchesTopView)
{
    TModel m;
    m.scale2D = 3.0;
    m.originX = 5;
    m.originY = 5;
    m.SetViewType(3);
    const TVector3 p(12.3, 45.6, 7.8);
    const wxPoint top = m.Project(p);
    m.Rotate(0, 0);
    ASSERT_EQ(5, m.GetViewType());
    const wxPoint free = m.Project(p);
    EXPECT_EQ(top, free);
    EXPECT_EQ(wxPoint(41, 141), top);
}

TEST(Projection, HugeValuesDoNotOverflow)
{
    TModel m;
    m.viewType = 2;
    m.scale2D = 1e300;
    m.originX = 0;
    m.originY = 0;
    const wxPoint p = m.Project(TVector3(1e10, 0, -1e10));
    EXPECT_EQ(INT_MAX, p.x);
    EXPECT_EQ(INT_MIN, p.y);
}

TEST(BoundingBox, NoVisibleElementGivesZeros)
{
    TModel m;
    TLayer* e = AddBox(m, "Hidden", TVector3(5, 6, 7), TVector3(1, 1, 1));
    e->visible = false;
    double v[6] = {1, 1, 1, 1, 1, 1};
    m.GetBoundingBox(v[0], v[1], v[2], v[3], v[4], v[5]);
    for (double d : v)
        EXPECT_EQ(0.0, d);
}

TEST(BoundingBox, VisibleElementsOnly)
{
    TModel m;
    AddBox(m, "A", TVector3(1, 2, 3), TVector3(4, 5, 6));
    AddBox(m, "B", TVector3(-1, 3, 4), TVector3(1, 10, 1));
    TLayer* hidden = AddBox(m, "Far", TVector3(-100, -100, -100), TVector3(500, 500, 500));
    hidden->visible = false;
    double minX, maxX, minY, maxY, minZ, maxZ;
    m.GetBoundingBox(minX, maxX, minY, maxY, minZ, maxZ);
    EXPECT_EQ(-1.0, minX);
    EXPECT_EQ(5.0, maxX);
    EXPECT_EQ(2.0, minY);
    EXPECT_EQ(13.0, maxY);
    EXPECT_EQ(3.0, minZ);
    EXPECT_EQ(9.0, maxZ);
}

TEST(BoundingBox, ArrayCopiesCount)
{
    TModel m;
    TLayer* e = AddBox(m, "Row", TVector3(0, 0, 0), TVector3(1, 1, 1));
    e->countX = 3;
    e->distance = TVector3(2, 0, 0);
    m.elements.ExpandArrays();
    double minX, maxX, minY, maxY, minZ, maxZ;
    m.GetBoundingBox(minX, maxX, minY, maxY, minZ, maxZ);
    EXPECT_EQ(0.0, minX);
    EXPECT_EQ(5.0, maxX);
}

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct FitCase
{
    const char* name;
    int viewType;
    TVector3 position, dimensions;
    bool visible;
    int x0, y0, x1, y1;
    double scale;
    int ox, oy;
};

// clang-format off
const FitCase kFitCases[] = {
    // Nothing visible: ratios 1, scale 10, (0, 0, 0) lands 5 % inside the corner.
    {"NothingVisible", 1, {5, 5, 5}, {1, 1, 1}, false, 10, 20, 210, 120, 10.0, 20, 25},
    // Front view, extent at scale 10 is 100 x 50, times 1.1 gives 110 x 55; x is tighter.
    {"FrontWidthBound", 2, {0, 0, 0}, {10, 0, 5}, true, 0, 0, 400, 300, 10.0 * (400.0 / 110), 20, 15},
    // Height bound: 1.1 x 50 = 55 against a low rectangle.
    {"FrontHeightBound", 2, {0, 0, 0}, {10, 0, 5}, true, 0, 0, 400, 100, 10.0 * (100.0 / 55), 20, 5},
    // Oblique: u -20..100 and v -30..50 at scale 10 give 132 x 88; the minimum corner
    // projects to (-60, -90) at the new scale.
    {"ObliqueNegativeCorner", 1, {-2, 0, -3}, {10, 4, 6}, true, 100, 50, 500, 350, 10.0 * (400.0 / 132), 180, 155},
    // Zero height seen edge-on: ratio 1 on that axis keeps the scale at 10.
    {"FlatEdgeOnNeverAbove10", 2, {0, 0, 0}, {10, 5, 0}, true, 0, 0, 400, 300, 10.0, 20, 15},
    // An empty rectangle collapses the picture without failing.
    {"EmptyRectangle", 2, {0, 0, 0}, {10, 5, 5}, true, 0, 0, 0, 0, 0.0, 0, 0},
    // 1.1 x 105 is 115.5 and counts as 115 units.
    {"FrontExtentNotWhole", 2, {0, 0, 0}, {10.5, 0, 5}, true, 0, 0, 400, 300, 10.0 * (400.0 / 115), 20, 15},
    // Away from the origin: u -30..70 and v 10..60 at scale 10 give 110 x 55; at the new scale
    // the minimum corner projects to (-109.09, 36.36), cut to (-109, 36).
    {"FrontAwayFromTheOrigin", 2, {-3, 0, 1}, {10, 0, 5}, true, 0, 0, 400, 300, 10.0 * (400.0 / 110), 129, -21},
    // Magnified: 11 x 11 at scale 10; the minimum corner projects to 100 x 272.73 = 27272.73.
    {"MagnifiedAwayFromTheOrigin", 2, {100, 0, 100}, {1, 0, 1}, true, 0, 0, 400, 300, 10.0 * (300.0 / 11), -27252, -27257},
    // Small: u and v 0..1.9 at scale 10 span 1.9 units, too few to measure in whole units, so
    // the model is measured at scale 10 * 2^6: 0..121.6, cut to 121, times 1.1 gives 133.
    {"FrontSmallModel", 2, {0, 0, 0}, {0.19, 0, 0.19}, true, 50, 40, 450, 340, 10.0 * 64 * (300.0 / 133), 70, 55},
    // Small and flat seen edge-on: v spans 0 units at any scale and takes ratio 1.
    {"SmallFlatEdgeOnNeverAbove10", 2, {0, 0, 0}, {0.19, 0.19, 0}, true, 0, 0, 400, 300, 10.0, 20, 15},
    // Below a double's normal range: measured at the finest scale, 10 * 2^960, where it still
    // spans no whole unit, it keeps a finite scale.
    {"SubnormalModel", 1, {0, 0, 0}, {1e-310, 1e-310, 1e-310}, true, 0, 0, 400, 300, 10.0, 20, 15},
    // A bound that is not a finite number: fitted as a model without visible elements.
    {"PositionNotANumber", 2, {kNaN, 3, 5}, {1, 1, 1}, true, 10, 20, 210, 120, 10.0, 20, 25},
    {"InfiniteDimension", 1, {0, 3, 5}, {kInf, 1, 1}, true, 10, 20, 210, 120, 10.0, 20, 25},
    {"EndNotANumber", 5, {-kInf, 3, 5}, {kInf, 1, 1}, true, 10, 20, 210, 120, 10.0, 20, 25},
};
// clang-format on
} // namespace

TEST(Fit2D, ScaleAndOrigin)
{
    for (const FitCase& c : kFitCases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.SetViewType(c.viewType);
        TLayer* e = AddBox(m, "Box", c.position, c.dimensions);
        e->visible = c.visible;
        m.Fit2D(c.x0, c.y0, c.x1, c.y1);
        EXPECT_DOUBLE_EQ(c.scale, m.scale2D);
        EXPECT_EQ(c.ox, m.originX);
        EXPECT_EQ(c.oy, m.originY);
    }
}

TEST(Fit2D, FittedModelStaysInsideTheRectangle)
{
    for (int type = 1; type <= 5; ++type)
    {
        SCOPED_TRACE(type);
        TModel m;
        m.SetViewType(type);
        if (type == 5)
            m.Rotate(-15, -30);
        AddBox(m, "A", TVector3(-3, 2, 1), TVector3(7, 4, 2));
        AddBox(m, "B", TVector3(4, 0, 3), TVector3(2, 9, 5));
        m.Fit2D(50, 40, 450, 340);
        double lo[3], hi[3];
        m.GetBoundingBox(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
        for (int i = 0; i < 8; ++i)
        {
            const wxPoint p = m.Project(
                TVector3(i & 4 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 1 ? hi[2] : lo[2]));
            EXPECT_GE(p.x, 50 + 20 - 1); // a negative sum truncates up
            EXPECT_LE(p.x, 450);
            EXPECT_GE(p.y, 40 + 15 - 1);
            EXPECT_LE(p.y, 340);
        }
    }
}

// A model larger than an int's range of device units at the measuring scale (a few hundred km and
// more) is fitted by its true extent: it fills the rectangle and stays inside it, as a small one
// does, instead of being measured at the saturated bounds and drawn far over the rectangle. So is
// one that reaches a double's largest value, on one side of the origin or on both (two boxes
// then meet at the origin), where the projection at scale 10 is beyond a double.
TEST(Fit2D, AHugeModelFitsLikeASmallOne)
{
    struct Model
    {
        TVector3 low, high;
    };
    const Model models[] = {
        {{0, 0, 0}, {15, 20, 10}},
        {{0, 0, 0}, {1.5e9, 2e9, 1e9}},
        {{0, 0, 0}, {1.5e15, 2e15, 1}},
        {{0, 0, 0}, {1.5e154, 2e154, 1}},
        {{0, 0, 0}, {3, 1e300, 2e299}},
        {{0, 0, 0}, {1e307, 1e307, 1e307}},
        {{0, 0, 0}, {DBL_MAX, DBL_MAX, DBL_MAX}},
        {{0, 0, 0}, {DBL_MAX, 1, DBL_MAX}},
        {{-DBL_MAX, -DBL_MAX, -DBL_MAX}, {DBL_MAX, DBL_MAX, DBL_MAX}},
    };
    for (const Model& model : models)
        for (int type = 1; type <= 5; ++type)
        {
            const TVector3& lo = model.low;
            const TVector3& hi = model.high;
            SCOPED_TRACE(testing::Message()
                         << lo.x << ", " << lo.y << ", " << lo.z << " to " << hi.x << ", " << hi.y
                         << ", " << hi.z << ", view type " << type);
            TModel m;
            m.SetViewType(type);
            if (type == 5)
                m.Rotate(-15, -30);
            if (!(lo == TVector3(0, 0, 0)))
                AddBox(m, "Below", lo, TVector3(-lo.x, -lo.y, -lo.z));
            AddBox(m, "Huge", TVector3(0, 0, 0), hi);
            m.Fit2D(50, 40, 450, 340);
            int uMin = INT_MAX, uMax = INT_MIN, vMin = INT_MAX, vMax = INT_MIN;
            for (int i = 0; i < 8; ++i)
            {
                const wxPoint p = m.Project(
                    TVector3(i & 4 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 1 ? hi.z : lo.z));
                uMin = std::min(uMin, p.x);
                uMax = std::max(uMax, p.x);
                vMin = std::min(vMin, p.y);
                vMax = std::max(vMax, p.y);
            }
            EXPECT_GE(uMin, 50 + 20 - 1);
            EXPECT_LE(uMax, 450);
            EXPECT_GE(vMin, 40 + 15 - 1);
            EXPECT_LE(vMax, 340);
            // One side of the picture fills most of the rectangle: 1 / 1.1 of it, less the
            // units lost to truncation.
            EXPECT_TRUE(uMax - uMin >= 400 / 1.1 - 3 || vMax - vMin >= 300 / 1.1 - 3)
                << uMax - uMin << " x " << vMax - vMin;
        }
}

// A model of a few micrometres to a few millimetres (chip-level parts) is fitted by its true
// extent as well: it lies inside the rectangle with the 5 % margin and fills 1 / 1.1 of it on the
// tighter side, instead of being measured a unit short at scale 10 and drawn past the rectangle,
// or measured as 0 and drawn as a dot. So is one that straddles the origin and one far from it.
TEST(Fit2D, ASmallModelFitsLikeALargeOne)
{
    const double sizes[] = {0.005, 0.01, 0.19, 0.5, 1, 2};
    struct Place
    {
        const char* name;
        TVector3 low; // in units of the model's size
        TVector3 offset;
    };
    const Place places[] = {
        {"AtTheOrigin", {0, 0, 0}, {0, 0, 0}},
        {"AcrossTheOrigin", {-0.37, -0.61, -0.23}, {0, 0, 0}},
        {"FarFromTheOrigin", {0, 0, 0}, {1000, 200, -300}},
    };
    for (double size : sizes)
        for (const Place& place : places)
            for (int type = 1; type <= 5; ++type)
            {
                SCOPED_TRACE(testing::Message()
                             << size << " mm " << place.name << ", view type " << type);
                const TVector3 lo(place.offset.x + place.low.x * size,
                                  place.offset.y + place.low.y * size,
                                  place.offset.z + place.low.z * size);
                TModel m;
                m.SetViewType(type);
                if (type == 5)
                    m.Rotate(-15, -30);
                AddBox(m, "Die", lo, TVector3(size, size, size));
                m.Fit2D(50, 40, 450, 340);
                double l[3], h[3];
                m.GetBoundingBox(l[0], h[0], l[1], h[1], l[2], h[2]);
                int uMin = INT_MAX, uMax = INT_MIN, vMin = INT_MAX, vMax = INT_MIN;
                for (int i = 0; i < 8; ++i)
                {
                    const wxPoint p = m.Project(
                        TVector3(i & 4 ? h[0] : l[0], i & 2 ? h[1] : l[1], i & 1 ? h[2] : l[2]));
                    uMin = std::min(uMin, p.x);
                    uMax = std::max(uMax, p.x);
                    vMin = std::min(vMin, p.y);
                    vMax = std::max(vMax, p.y);
                }
                // The picture starts 5 % inside the top-left corner, less the unit a truncation
                // of a negative sum can take, and ends inside the rectangle.
                EXPECT_GE(uMin, 50 + 20 - 1);
                EXPECT_LE(uMin, 50 + 20 + 1);
                EXPECT_GE(vMin, 40 + 15 - 1);
                EXPECT_LE(vMin, 40 + 15 + 1);
                EXPECT_LE(uMax, 450);
                EXPECT_LE(vMax, 340);
                // On the tighter side it fills 1 / 1.1 of the rectangle, within the 3 % that whole
                // units of the measure may lose.
                const double fill = std::max((uMax - uMin) / 400.0, (vMax - vMin) / 300.0);
                EXPECT_NEAR(1 / 1.1, fill, 0.03 / 1.1) << uMax - uMin << " x " << vMax - vMin;
            }
}
