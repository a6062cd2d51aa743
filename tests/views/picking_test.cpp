// Picking: the element, cell and quarter under a device point of the last 2-D picture.
#include "view_test_support.h"

#include <gtest/gtest.h>

namespace
{
// One element of one cell, 10 mm on each side, drawn at scale 10 from (100, 100).
TLayer* OneCube(TModel& m, int viewType)
{
    *m.GridSpacing() = TVector3(20, 20, 20);
    TLayer* e = AddBox(m, "Die", TVector3(0, 0, 0), TVector3(10, 10, 10));
    EXPECT_TRUE(m.MeshAndCheck());
    m.SetViewType(viewType);
    m.scale2D = 10.0;
    m.originX = 100;
    m.originY = 100;
    return e;
}
} // namespace

TEST(Pick2D, EmptySpaceLeavesTheCell)
{
    TModel m;
    OneCube(m, 3);
    int cell = 1234;
    EXPECT_EQ(-1, m.Pick2D(50, 50, &cell));
    EXPECT_EQ(1234, cell);

    double temperature = 5.0;
    std::string text = "unchanged";
    EXPECT_FALSE(m.PickInfo(50, 50, &cell, &temperature, &text));
    EXPECT_EQ(-1, cell);
    EXPECT_EQ(-1.0, temperature);
    EXPECT_EQ("unchanged", text);
}

TEST(Pick2D, TopViewRectangleBordersIncluded)
{
    TModel m;
    OneCube(m, 3);
    struct Case
    {
        const char* name;
        int px, py;
        bool hit;
    };
    // clang-format off
    const Case cases[] = {
        {"TopLeft",      100, 100, true},
        {"BottomRight",  200, 200, true},
        {"TopRight",     200, 100, true},
        {"BottomLeft",   100, 200, true},
        {"Inside",       150, 150, true},
        {"RightOutside", 201, 150, false},
        {"AboveOutside", 150, 99,  false},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int cell = -7;
        EXPECT_EQ(c.hit ? 0 : -1, m.Pick2D(c.px, c.py, &cell));
        EXPECT_EQ(c.hit ? 0 : -7, cell);
    }
}

TEST(Pick2D, ObliqueViewCutsTheCornerTriangles)
{
    TModel m;
    OneCube(m, 1);
    // Rectangle (100, 100) .. (250, 250); slanted edges (200, 100)-(250, 150) and
    // (100, 200)-(150, 250).
    struct Case
    {
        const char* name;
        int px, py;
        bool hit;
    };
    // clang-format off
    const Case cases[] = {
        {"Centre",                175, 175, true},
        {"UpperRightTriangle",    240, 110, false},
        {"OnUpperRightEdge",      220, 120, false},
        {"JustLeftOfUpperEdge",   219, 120, true},
        {"LowerLeftTriangle",     110, 240, false},
        {"OnLowerLeftEdge",       140, 240, false},
        {"JustRightOfLowerEdge",  141, 240, true},
        {"RectangleCorner",       100, 100, true},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int cell = -7;
        EXPECT_EQ(c.hit ? 0 : -1, m.Pick2D(c.px, c.py, &cell));
    }
}

TEST(Pick2D, FrontmostCellAndLaterElementWin)
{
    TModel m;
    *m.GridSpacing() = TVector3(1.5, 1.5, 1.5);
    AddBox(m, "Cube", TVector3(0, 0, 0), TVector3(2, 2, 2));
    ASSERT_TRUE(m.MeshAndCheck());
    m.SetViewType(3);
    m.scale2D = 100.0;
    m.originX = 0;
    m.originY = 0;
    int cell = -1;
    // Over x cell 0, y cell 1: the z = 0 cell lies in front.
    ASSERT_EQ(0, m.Pick2D(50, 150, &cell));
    const TLayer* e = m.GetElement(0);
    EXPECT_EQ(e->PackCell(0, 1, 0), cell);

    // A cell cut away by the view clip is still found.
    m.clipZ = 5;
    cell = -1;
    EXPECT_EQ(0, m.Pick2D(50, 150, &cell));
    EXPECT_EQ(e->PackCell(0, 1, 0), cell);

    // Hidden elements are not picked.
    m.ToggleVisible(0);
    cell = -1;
    EXPECT_EQ(-1, m.Pick2D(50, 150, &cell));
}

TEST(Pick2D, OverlappingElementsAnswerTheLaterOne)
{
    TModel m;
    AddBox(m, "A", TVector3(0, 0, 0), TVector3(1, 1, 1));
    AddBox(m, "B", TVector3(0, 0, 0), TVector3(1, 1, 1));
    EXPECT_FALSE(m.MeshAndCheck());
    m.SetViewType(3);
    m.scale2D = 100.0;
    m.originX = 0;
    m.originY = 0;
    int cell = -1;
    EXPECT_EQ(1, m.Pick2D(50, 50, &cell));
}

TEST(PickQuarter, NumberingFollowsTheCorners)
{
    TModel m;
    TLayer* e = OneCube(m, 3);
    struct Case
    {
        int px, py;
        int quarter;
    };
    // x across, y down: quarter q * 2 + r lies next to corner (x + q, y + r).
    for (const Case& c : {Case{120, 120, 0}, Case{120, 180, 1}, Case{180, 120, 2},
                          Case{180, 180, 3}, Case{300, 300, -1}})
    {
        SCOPED_TRACE(c.quarter);
        EXPECT_EQ(c.quarter, e->PickQuarter(e->PackCell(0, 0, 0), c.px, c.py));
        EXPECT_EQ(c.quarter != -1, e->HitCell(0, 0, 0, c.px, c.py));
    }
    // On the middle lines the quarter painted last wins: x high first, then x low.
    EXPECT_EQ(1, e->PickQuarter(e->PackCell(0, 0, 0), 150, 150));
}

TEST(PickInfo, NameWithoutResults)
{
    TModel m;
    OneCube(m, 3);
    int cell = -7;
    double temperature = 0;
    std::string text;
    EXPECT_TRUE(m.PickInfo(150, 150, &cell, &temperature, &text));
    EXPECT_EQ(0, cell);
    EXPECT_EQ(-1.0, temperature);
    EXPECT_EQ("Die", text);
}

TEST(PickInfo, CornerTemperatureAndNodeWithResults)
{
    TModel m;
    TLayer* e = OneCube(m, 3);
    m.ambient = 20.0;
    // Positions p, p + 1, p + nY, p + nY + 1: corners (x+1, y), (x+1, y+1), (x, y), (x, y+1).
    for (long node : {3L, 4L, 1L, 2L})
        e->cornerNodes.Add(node);
    for (double v : {0.5, 1.0, 2.0, 3.0, 4.0})
        m.results.values.Add(v);
    struct Case
    {
        int px, py;
        double temperature;
        const char* text;
    };
    for (const Case& c : {Case{120, 120, 21.0, "Die (1)"}, Case{120, 180, 22.0, "Die (2)"},
                          Case{180, 120, 23.0, "Die (3)"}, Case{180, 180, 24.0, "Die (4)"}})
    {
        SCOPED_TRACE(c.text);
        int cell = -7;
        double temperature = 0;
        std::string text;
        EXPECT_TRUE(m.PickInfo(c.px, c.py, &cell, &temperature, &text));
        EXPECT_DOUBLE_EQ(c.temperature, temperature);
        EXPECT_EQ(c.text, text);
    }
}
