#include <gtest/gtest.h>

#include "model.h"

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
    m.elements.ExpandArrays();
    ASSERT_EQ(m.GetElementCount(), 5);
    m.ToggleVisible(0);
    for (int i = 0; i < m.GetElementCount(); ++i)
        EXPECT_EQ(m.GetElement(i)->visible, m.GetElement(i) == lone) << i;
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
    EXPECT_EQ(e->CornerCountX(), 4);
    EXPECT_EQ(e->CornerCountY(), 2);
    EXPECT_TRUE(e->ContainsCell(2, 0, 0));
    EXPECT_TRUE(e->ContainsCell(4, 0, 0));
    EXPECT_FALSE(e->ContainsCell(5, 0, 0));
    EXPECT_EQ(e->CornerId(e->PackCell(0, 0, 0), 0, 0, 0), 1);

    m.ambient = 20.0;
    // Before results are loaded every corner reads the ambient temperature.
    EXPECT_EQ(e->CornerTemperature(e->PackCell(2, 0, 0), 3, nullptr), 20.0);

    for (int i = 0; i < 20; ++i)
        e->cornerNodes.Add(100 + i);
    const CellId cell = e->PackCell(2, 0, 0);
    const int at = e->CornerIndexOf(cell);
    e->cornerNodes.Set(at + 1, 17);
    for (int n = 0; n <= 17; ++n)
        m.results.values.Add(n * 0.5);
    std::string label;
    EXPECT_EQ(e->CornerTemperature(cell, 3, &label), 20.0 + 8.5);
    EXPECT_EQ(label, "Chip (17)");
}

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
    EXPECT_EQ(r.GetMaximum(), 100.0);

    r.values.Clear();
    for (double v : {0.001, 5.0, 7.0})
        r.values.Add(v);
    r.ComputeScale();
    EXPECT_EQ(r.GetMaximum(), 100.0);

    r.Reset();
    EXPECT_EQ(r.GetSourceCount(), 2);
    EXPECT_EQ(r.GetValue(5), 0.0);
    EXPECT_EQ(r.GetCurrentPoint(), 1);
}
