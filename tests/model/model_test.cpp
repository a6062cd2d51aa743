/*
 * Checks the model classes through their public members: the defaults of a new TModel, what Reset
 * keeps and what it drops, that every element-list wrapper clears the meshed and checked flags
 * even when it fails, how visibility follows expanded array copies, how TLayer maps a cell corner
 * to a node number and a temperature, how TResults derives its display scale, and the TGrid cell
 * geometry. Each test builds its own TModel or TResults, so no state passes between tests. A
 * corner temperature reads as the ambient plus the result value at the node's index, and result
 * entry 0 holds the time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model.h"

// Pins every default of a fresh model, so a changed initialiser shows up here; the results start
// empty and the grid's maximum spacing is one unit on each axis.
TEST(TModelTest, NewModelDefaults)
{
    TModel m;
    EXPECT_EQ(m.GetElementCount(), 0);
    EXPECT_EQ(m.viewType, 1);
    EXPECT_EQ(m.angleA, 45);
    EXPECT_EQ(m.angleB, 45);
    EXPECT_FALSE(m.openGL);
    EXPECT_TRUE(m.showGrid);
    EXPECT_EQ(m.grid.tolerance, 0.01);
    EXPECT_TRUE(m.grid.maxSpacing == TVector3(1, 1, 1));
    EXPECT_EQ(m.splitX, 1);
    EXPECT_EQ(m.splitY, 1);
    EXPECT_EQ(m.splitZ, 1);
    EXPECT_EQ(m.ambient, 0.0);
    EXPECT_EQ(m.timeRange, "100u 1");
    EXPECT_EQ(m.options, "");
    EXPECT_EQ(m.clipX + m.clipY + m.clipZ, 0);
    EXPECT_EQ(m.scaleMax, 0);
    EXPECT_EQ(m.results.GetValueCount(), 0);
}

// Settings (grid tolerance, options) and the view (type, OpenGL) survive Reset, while the
// elements, nodes, results, time range, splits, ambient, clip planes, scale limit and grid spacing
// return to their defaults.
TEST(TModelTest, ResetKeepsSettingsAndViewButDropsDocument)
{
    TModel m;
    m.grid.tolerance = 0.001;
    m.options = "TRTOL=7";
    m.viewType = 3;
    m.openGL = true;
    m.AddElement()->name = "x";
    m.nodes.FindOrAdd(5);
    m.results.values.Add(1.0);
    // NextSource raises the source count to one; the check after Reset shows that this count is
    // kept.
    m.results.NextSource();
    m.timeRange = "1m 10";
    m.splitZ = 4;
    m.ambient = 25.0;
    m.clipX = 2;
    m.scaleMax = 40;
    m.grid.maxSpacing.Set(0.5, 0.5, 0.5);
    m.Reset();
    EXPECT_EQ(m.grid.tolerance, 0.001);
    EXPECT_EQ(m.options, "TRTOL=7");
    EXPECT_EQ(m.viewType, 3);
    EXPECT_TRUE(m.openGL);
    EXPECT_EQ(m.GetElementCount(), 0);
    EXPECT_EQ(m.NodeCount(), 0);
    EXPECT_EQ(m.results.GetValueCount(), 0);
    EXPECT_EQ(m.results.GetSourceCount(), 1);
    EXPECT_EQ(m.timeRange, "100u 1");
    EXPECT_EQ(m.splitZ, 1);
    EXPECT_EQ(m.ambient, 0.0);
    EXPECT_EQ(m.clipX, 0);
    EXPECT_EQ(m.scaleMax, 0);
    EXPECT_TRUE(m.grid.maxSpacing == TVector3(1, 1, 1));
}

// Adding an element must clear meshed and checked, and the new element starts at the origin with
// zero size and material values, unnamed, unpowered, visible, a single instance with no master
// that points back at its model.
TEST(TModelTest, WrappersClearFlagsAndNewElementIsDefault)
{
    TModel m;
    m.meshed = m.checked = true;
    TLayer* e = m.AddElement();
    EXPECT_FALSE(m.meshed);
    EXPECT_FALSE(m.checked);
    EXPECT_TRUE(e->position == TVector3());
    EXPECT_TRUE(e->dimensions == TVector3());
    EXPECT_EQ(e->Lth + e->Cth + e->density, 0.0);
    EXPECT_TRUE(e->name.empty());
    EXPECT_TRUE(e->powerText.empty());
    EXPECT_TRUE(e->visible);
    EXPECT_EQ(e->countX * e->countY * e->countZ, 1);
    EXPECT_EQ(e->master, nullptr);
    EXPECT_EQ(e->GetModel(), &m);

    m.meshed = m.checked = true;
    // The index equals the count, one past the last element, so the call fails and the list keeps
    // its one element, yet meshed is still cleared.
    EXPECT_FALSE(m.RemoveElementAt(m.GetElementCount()));
    EXPECT_FALSE(m.meshed);
    EXPECT_EQ(m.GetElementCount(), 1);
}

TEST(TModelTest, ToggleVisibleFollowsArrayCopies)
{
    TModel m;
    TLayer* p = m.AddElement();
    p->countX = 2;
    p->countZ = 2;
    TLayer* lone = m.AddElement();
    lone->position.x = 100;
    // p is a 2 x 1 x 2 array, so expanding gives four instances of it, which with lone makes the
    // five checked below.
    m.elements.ExpandArrays();
    ASSERT_EQ(m.GetElementCount(), 5);
    // Toggling the array's original must hide it together with all its copies and leave only lone
    // visible.
    m.ToggleVisible(0);
    for (int i = 0; i < m.GetElementCount(); ++i)
        EXPECT_EQ(m.GetElement(i)->visible, m.GetElement(i) == lone) << i;
    // Index 1 must still reach lone: toggling it hides lone and leaves p hidden.
    m.ToggleVisible(1);
    EXPECT_FALSE(lone->visible);
    EXPECT_FALSE(p->visible);
}

TEST(TLayerTest, CornerTemperatureReadsCornerListAndLabels)
{
    TModel m;
    TLayer* e = m.AddElement();
    e->name = "Chip";
    e->firstX = 2;
    e->lastX = 4;
    e->firstY = 0;
    e->lastY = 0;
    e->firstZ = e->lastZ = 0;
    // Cells 2..4 along x are three cells and so four corner planes; the single y cell gives two.
    EXPECT_EQ(e->CornerCountX(), 4);
    EXPECT_EQ(e->CornerCountY(), 2);
    EXPECT_TRUE(e->ContainsCell(2, 0, 0));
    EXPECT_TRUE(e->ContainsCell(4, 0, 0));
    EXPECT_FALSE(e->ContainsCell(5, 0, 0));
    // A corner id is the packed cell of that corner plus one, so the origin corner gets 1 and no
    // corner id is 0.
    EXPECT_EQ(e->CornerId(e->PackCell(0, 0, 0), 0, 0, 0), 1);

    m.ambient = 20.0;
    // Before results are loaded every corner reads the ambient temperature.
    EXPECT_EQ(e->CornerTemperature(e->PackCell(2, 0, 0), 3, nullptr), 20.0);

    // Fills the corner list with node numbers 100 to 119; the entry one past CornerIndexOf, which
    // corner 3 of cell (2, 0, 0) reads, is then pointed at node 17.
    for (int i = 0; i < 20; ++i)
        e->cornerNodes.Add(100 + i);
    const CellId cell = e->PackCell(2, 0, 0);
    const int at = e->CornerIndexOf(cell);
    e->cornerNodes.Set(at + 1, 17);
    for (int n = 0; n <= 17; ++n)
        m.results.values.Add(n * 0.5);
    std::string label;
    // Result entries are indexed by node number, so node 17 reads 17 * 0.5 = 8.5 and the
    // temperature is the ambient 20 plus 8.5; the label names the element and the node.
    EXPECT_EQ(e->CornerTemperature(cell, 3, &label), 20.0 + 8.5);
    EXPECT_EQ(label, "Chip (17)");
}

// With two sources the entries after the time are the source values 5 and 7, then the node values
// 3 and 2.5; only node values decide the scale, so the maximum is 3 and the minimum stays 0.
TEST(TResultsTest, ScaleSkipsTimeAndSources)
{
    TResults r;
    r.NextSource();
    r.NextSource();
    for (double v : {0.001, 5.0, 7.0, 3.0, 2.5})
        r.values.Add(v);
    r.ComputeScale();
    EXPECT_EQ(r.GetMinimum(), 0.0);
    EXPECT_EQ(r.GetMaximum(), 3.0);

    r.values.Clear();
    for (double v : {0.001, 5.0, 7.0, -3.0, 0.0})
        r.values.Add(v);
    r.ComputeScale();
    // The node values -3 and 0 give no positive maximum, so the scale falls back to 100.
    EXPECT_EQ(r.GetMaximum(), 100.0);

    r.values.Clear();
    for (double v : {0.001, 5.0, 7.0})
        r.values.Add(v);
    r.ComputeScale();
    // Only the time and the two source values are loaded, no node value at all, which also yields
    // the default 100.
    EXPECT_EQ(r.GetMaximum(), 100.0);

    // Reset keeps the source count, empties the values so any index reads 0, and puts the current
    // point back to 1.
    r.Reset();
    EXPECT_EQ(r.GetSourceCount(), 2);
    EXPECT_EQ(r.GetValue(5), 0.0);
    EXPECT_EQ(r.GetCurrentPoint(), 1);
}

TEST(TResultsTest, ConstructionAndResetDefaults)
{
    TResults r;
    EXPECT_EQ(r.variableMap.GetCount(), 0);
    EXPECT_EQ(r.GetValueCount(), 0);
    EXPECT_EQ(r.positions.GetCount(), 0);
    EXPECT_EQ(r.times.GetCount(), 0);
    EXPECT_EQ(r.GetTimes(), nullptr);
    EXPECT_FALSE(r.binary);
    EXPECT_FALSE(r.crlfRepair);
    EXPECT_EQ(r.variableCount, 0);
    EXPECT_EQ(r.columnCount, 0);
    EXPECT_EQ(r.GetPointCount(), 0);
    EXPECT_EQ(r.GetMinimum(), 0.0);
    EXPECT_EQ(r.GetMaximum(), 100.0);
    EXPECT_EQ(r.GetCurrentPoint(), 1);
    EXPECT_EQ(r.largestNode, 0);
    EXPECT_EQ(r.GetSourceCount(), 0);

    // Fill every field, then reset: all back to the defaults except the source count and the
    // separator lines.
    r.variableMap.Add(0);
    r.values.Add(1.0);
    r.positions.Add(100);
    r.times.Add(0.5);
    r.binary = r.crlfRepair = true;
    r.variableCount = 4;
    r.separatorLines = 2;
    r.columnCount = 5;
    r.pointCount = 6;
    r.minimum = -1.0;
    r.maximum = 7.0;
    r.currentPoint = 3;
    r.largestNode = 9;
    r.NextSource();
    r.NextSource();
    r.NextSource();
    // Both passes check the same state on the same object, first after Reset and then after Clear.
    for (int clear = 0; clear < 2; ++clear)
    {
        SCOPED_TRACE(clear ? "Clear" : "Reset");
        if (clear)
            r.Clear();
        else
            r.Reset();
        EXPECT_EQ(r.variableMap.GetCount(), 0);
        EXPECT_EQ(r.GetValueCount(), 0);
        EXPECT_EQ(r.positions.GetCount(), 0);
        EXPECT_EQ(r.GetTimes(), nullptr);
        EXPECT_FALSE(r.binary);
        EXPECT_FALSE(r.crlfRepair);
        EXPECT_EQ(r.variableCount, 0);
        EXPECT_EQ(r.columnCount, 0);
        EXPECT_EQ(r.GetPointCount(), 0);
        EXPECT_EQ(r.GetMinimum(), 0.0);
        EXPECT_EQ(r.GetMaximum(), 100.0);
        EXPECT_EQ(r.GetCurrentPoint(), 1);
        EXPECT_EQ(r.largestNode, 0);
        EXPECT_EQ(r.GetSourceCount(), 3);
        EXPECT_EQ(r.separatorLines, 2);
    }
    // Only ResetSourceCount brings the source count back to zero.
    r.ResetSourceCount();
    EXPECT_EQ(r.GetSourceCount(), 0);
}

TEST(TResultsTest, ScaleCases)
{
    struct Case
    {
        const char* what;
        int sources;
        std::vector<double> values; // entry 0 is the time
        double maximum;
    };
    // Each case lists the time first, then one value per source, then the node values; a maximum
    // that is not above zero, or that no node value supplies, falls back to 100.
    const Case cases[] = {
        {"no values", 0, {}, 100.0},
        {"two sources skipped", 2, {0.001, 5.0, 7.0, 3.0, 2.5}, 3.0},
        {"three sources skipped", 3, {0.001, 50.0, 70.0, 90.0, 3.0, 4.5}, 4.5},
        {"time never counts", 0, {99.0, 1.0, 2.0}, 2.0},
        {"first node is the largest", 0, {0.0, 8.0, 2.0}, 8.0},
        {"all nodes below zero", 0, {0.0, -8.0, -2.0}, 100.0},
        {"maximum exactly zero", 1, {0.0, 5.0, 0.0, -1.0}, 100.0},
        {"no node beyond the sources", 3, {0.0, 5.0, 6.0, 7.0}, 100.0},
        {"more sources than values", 5, {0.0, 5.0}, 100.0},
        // What a simulator without a solution leaves does not set the scale.
        {"values beyond any temperature", 0, {0.0, 4.89522e14, 3.0, -4.89522e14}, 3.0},
        {"not a number first", 0, {0.0, std::nan(""), 2.0}, 2.0},
        {"infinity", 1, {0.0, 5.0, HUGE_VAL, 1.5}, 1.5},
        {"nothing but such values", 0, {0.0, std::nan(""), 1.5e12}, 100.0},
        {"largest temperature still taken", 0, {0.0, 1e12, 2.0}, 1e12},
    };
    // 1e12 still counts while 1.5e12 and 4.89522e14 do not, so the cut-off for usable values lies
    // between 1e12 and 1.5e12; NaN and infinity are skipped as well.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TResults r;
        // Sources are counted by the netlist writer and survive the reset before loading.
        for (int i = 0; i < c.sources; ++i)
            r.NextSource();
        r.Reset();
        // Both limits start at -3 so the test sees ComputeScale set the minimum to 0 and derive
        // the maximum itself instead of keeping old values.
        r.minimum = -3.0;
        r.maximum = -3.0;
        for (double v : c.values)
            r.values.Add(v);
        r.ComputeScale();
        EXPECT_EQ(r.GetMinimum(), 0.0);
        EXPECT_EQ(r.GetMaximum(), c.maximum);
    }
}

// GetValue reads 0 for any index outside the loaded values, below zero or far past the end.
TEST(TResultsTest, ValueOutsideTheLoadedPointIsZero)
{
    TResults r;
    for (double v : {0.25, 1.5, 2.5})
        r.values.Add(v);
    EXPECT_EQ(r.GetValue(0), 0.25);
    EXPECT_EQ(r.GetValue(2), 2.5);
    EXPECT_EQ(r.GetValue(-1), 0.0);
    EXPECT_EQ(r.GetValue(3), 0.0);
    EXPECT_EQ(r.GetValue(1 << 30), 0.0);
}

TEST(TModelTest, EveryListWrapperClearsTheFlags)
{
    struct Case
    {
        const char* what;
        int (*run)(TModel& m); // answers 1 for a true or non-null result, else 0
        int result;
        int countAfter;
    };
    // The model starts with elements a and b, so copying adds a third, removing leaves one, index
    // 2 is one past the end, and an element of another model is refused; every case must still
    // clear both flags.
    const Case cases[] = {
        {"AddElement", [](TModel& m) { return m.AddElement() != nullptr ? 1 : 0; }, 1, 3},
        {"CopyElement", [](TModel& m) { return m.CopyElement(1) != nullptr ? 1 : 0; }, 1, 3},
        {"RemoveElementAt", [](TModel& m) { return m.RemoveElementAt(0) ? 1 : 0; }, 1, 1},
        {"RemoveElementAt outside", [](TModel& m) { return m.RemoveElementAt(2) ? 1 : 0; }, 0, 2},
        {"RemoveElement", [](TModel& m) { return m.RemoveElement(m.GetElement(1)) ? 1 : 0; }, 1, 1},
        {"RemoveElement of a stranger",
         [](TModel& m)
         {
             // other lives only for the call, so the element passed was created in a different
             // model and is not in m's list.
             TModel other;
             return m.RemoveElement(other.AddElement()) ? 1 : 0;
         },
         0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        m.AddElement()->name = "a";
        m.AddElement()->name = "b";
        m.meshed = m.checked = true;
        EXPECT_EQ(c.run(m), c.result);
        EXPECT_FALSE(m.meshed);
        EXPECT_FALSE(m.checked);
        EXPECT_EQ(m.GetElementCount(), c.countAfter);
    }
}

// Reset leaves the 2D and 3D view state and the grid lines as they were, so the grid may still
// describe the previous document, while meshed, checked and the remaining clip planes are cleared.
TEST(TModelTest, ResetKeepsViewStateAndStaleGrid)
{
    TModel m;
    m.scale2D = 2.5;
    m.originX = 11;
    m.originY = 12;
    m.angleA = 30;
    m.angleB = 60;
    m.showGrid = false;
    m.glCentre.Set(1, 2, 3);
    m.glScale = 4.5;
    m.grid.lineCountX = 3;
    m.grid.linesX[1] = 0.75;
    m.meshed = m.checked = true;
    m.clipY = 4;
    m.clipZ = 5;
    m.Reset();
    EXPECT_EQ(m.scale2D, 2.5);
    EXPECT_EQ(m.originX, 11);
    EXPECT_EQ(m.originY, 12);
    EXPECT_EQ(m.angleA, 30);
    EXPECT_EQ(m.angleB, 60);
    EXPECT_FALSE(m.showGrid);
    EXPECT_TRUE(m.glCentre == TVector3(1, 2, 3));
    EXPECT_EQ(m.glScale, 4.5);
    EXPECT_EQ(m.grid.lineCountX, 3);
    EXPECT_EQ(m.grid.linesX[1], 0.75);
    EXPECT_FALSE(m.meshed);
    EXPECT_FALSE(m.checked);
    EXPECT_EQ(m.clipY, 0);
    EXPECT_EQ(m.clipZ, 0);
}

TEST(TLayerTest, CornerTemperatureCornerTable)
{
    // Cell (3, 1, 0) of an element covering x 2..4, y 0..1, z 0..0: three corners on y.
    struct Case
    {
        int corner;
        int offset;  // added to CornerIndexOf: 0 or 1 along y
        bool plusNY; // and one row of corners further along x
    };
    // The four corners of the cell's lower face: corners 0 and 1 lie one x-row further,
    // CornerCountY entries on, and corners 1 and 3 one step further along y.
    const Case cases[] = {{0, 0, true}, {1, 1, true}, {2, 0, false}, {3, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.corner);
        TModel m;
        TLayer* e = m.AddElement();
        e->name = "E";
        e->firstX = 2;
        e->lastX = 4;
        e->firstY = 0;
        e->lastY = 1;
        e->firstZ = e->lastZ = 0;
        // The y cells 0..1 give three corners on y, so one x step in the corner list skips three
        // entries.
        ASSERT_EQ(e->CornerCountY(), 3);
        // Entry i of the corner list holds node i + 1 and node n has the value 10 n, so with
        // ambient 0.5 a corner reads ten times its node number plus 0.5.
        for (int i = 0; i < 40; ++i)
            e->cornerNodes.Add(i + 1);
        for (int n = 0; n <= 41; ++n)
            m.results.values.Add(n * 10.0);
        m.ambient = 0.5;
        const CellId cell = e->PackCell(3, 1, 0);
        const int at = e->CornerIndexOf(cell) + c.offset + (c.plusNY ? e->CornerCountY() : 0);
        const long node = e->cornerNodes.Get(at);
        std::string label;
        EXPECT_EQ(e->CornerTemperature(cell, c.corner, &label), node * 10.0 + 0.5);
        EXPECT_EQ(label, "E (" + std::to_string(node) + ")");
    }
}

TEST(TGridTest, CellAccessors)
{
    TModel m;
    TGrid& g = m.grid;
    const double xs[] = {0.0, 0.5, 2.0, 2.25};
    const double ys[] = {-1.0, 1.0, 4.0};
    const double zs[] = {10.0, 10.125, 11.0};
    for (int i = 0; i < 4; ++i)
        g.linesX[i] = xs[i];
    for (int i = 0; i < 3; ++i)
    {
        g.linesY[i] = ys[i];
        g.linesZ[i] = zs[i];
    }
    g.lineCountX = 4;
    g.lineCountY = 3;
    g.lineCountZ = 3;
    // Widths are differences of neighbouring lines: 2.0 - 0.5 = 1.5 on x, 1.0 - (-1.0) = 2.0 on y
    // and 11.0 - 10.125 = 0.875 on z.
    EXPECT_EQ(g.CellWidthX(1), 1.5);
    EXPECT_EQ(g.CellWidthY(0), 2.0);
    EXPECT_EQ(g.CellWidthZ(1), 0.875);
    EXPECT_EQ(g.LineX(3), 2.25);
    EXPECT_EQ(g.LineY(2), 4.0);
    EXPECT_EQ(g.LineZ(1), 10.125);
    TLayer* e = m.AddElement();
    const CellId cell = e->PackCell(2, 1, 0);
    // Cell (2, 1, 0) spans x 2.0..2.25, y 1.0..4.0 and z 10.0..10.125, so its size is (0.25, 3.0,
    // 0.125), its area 0.75 and its origin the lower lines (2.0, 1.0, 10.0).
    EXPECT_EQ(g.CellAreaXY(cell), 0.25 * 3.0);
    EXPECT_TRUE(e->CellSize(cell) == TVector3(0.25, 3.0, 0.125));
    EXPECT_TRUE(e->CellOrigin(cell) == TVector3(2.0, 1.0, 10.0));

    e->position.Set(1, -2, 0.5);
    e->dimensions.Set(2, 3, -0.25);
    // EndPoint adds the dimensions to the position, a negative size included: (1 + 2, -2 + 3, 0.5
    // - 0.25).
    EXPECT_TRUE(e->EndPoint() == TVector3(3, 1, 0.25));

    e->firstZ = 2;
    e->lastZ = 5;
    EXPECT_TRUE(e->IsFirstZ(e->PackCell(7, 7, 2)));
    EXPECT_FALSE(e->IsFirstZ(e->PackCell(2, 2, 3)));
    EXPECT_TRUE(e->IsLastZ(e->PackCell(0, 0, 5)));
    EXPECT_FALSE(e->IsLastZ(e->PackCell(5, 5, 2)));
    const CellId c = e->PackCell(3, 4, 5);
    // Z0 and Z1 pick the lower or upper z plane of the cell, and each id is the packed neighbour
    // cell plus one, as with CornerId.
    EXPECT_EQ(e->CornerIdZ0(c, 1, 1), e->PackCell(4, 5, 5) + 1);
    EXPECT_EQ(e->CornerIdZ1(c, 0, 1), e->PackCell(3, 5, 6) + 1);
    EXPECT_EQ(e->CornerId(c, 1, 0, 1), e->PackCell(4, 4, 6) + 1);
}
