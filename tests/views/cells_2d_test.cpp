// Two-dimensional cell drawing: palette colours and temperature quarters in real pixels, the
// back-to-front walk and the edges counted in an SVG recording.
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <wx/dcsvg.h>

#include <cstdio>

namespace
{
// Draws the model into an SVG file fitted to 400 x 400 and answers the file's text.
std::string RecordSvg(TModel& model)
{
    const ScratchDir dir;
    const std::string path = dir.File("cells.svg");
    {
        wxSVGFileDC dc(path, 400, 400);
        model.Fit2D(0, 0, 400, 400);
        model.Draw2D(&dc);
    }
    return ReadFile(path);
}

std::string Hex(const wxColour& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.Red(), c.Green(), c.Blue());
    return text;
}

// One element of 2 x 2 x 2 cells: a gap of 2 with spacing 1.5 splits once.
void TwoByTwoByTwo(TModel& m)
{
    *m.GridSpacing() = TVector3(1.5, 1.5, 1.5);
    AddBox(m, "Cube", TVector3(0, 0, 0), TVector3(2, 2, 2));
    ASSERT_TRUE(m.MeshAndCheck());
    ASSERT_EQ(3, m.grid.lineCountX);
}

// The primary element of that name.
const TLayer* Named(const TModel& m, const std::string& name)
{
    for (int i = 0; i < m.GetElementCount(); ++i)
        if (m.GetElement(i)->name == name && m.GetElement(i)->master == nullptr)
            return m.GetElement(i);
    return nullptr;
}

TVector3 Centre(const TLayer* e)
{
    return TVector3(e->position.x + e->dimensions.x / 2, e->position.y + e->dimensions.y / 2,
                    e->position.z + e->dimensions.z / 2);
}
} // namespace

TEST(ElementPalette, TenColoursModulo10)
{
    // clang-format off
    const int expected[10][3] = {
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {0, 0, 160}, {255, 128, 128},
        {0, 128, 255}, {128, 0, 128}, {128, 0, 255}, {0, 128, 128}, {128, 128, 0},
    };
    // clang-format on
    for (int i = 0; i < 30; ++i)
    {
        SCOPED_TRACE(i);
        const int* e = expected[i % 10];
        EXPECT_EQ(ColourText(wxColour(e[0], e[1], e[2])), ColourText(ElementPalette(i)));
    }
    EXPECT_EQ(ColourText(ElementPalette(3)), ColourText(ElementPalette(13)));
}

namespace
{
struct PaletteCase
{
    const char* name;
    int viewType;
    int rotateA, rotateB; // applied after the preset when viewType is 5
    const char* probe;    // the element whose centre is looked at
    const char* shown;    // the element painted there
};

// clang-format off
const PaletteCase kPaletteCases[] = {
    {"ObliqueA",  1, 0, 0,    "A", "A"},
    {"ObliqueB",  1, 0, 0,    "B", "B"},
    {"ObliqueC",  1, 0, 0,    "C", "C"},
    {"FrontA",    2, 0, 0,    "A", "A"},
    {"FrontC",    2, 0, 0,    "C", "C"},
    {"TopB",      3, 0, 0,    "B", "B"},
    {"TopC",      3, 0, 0,    "C", "C"},
    // In the side view the three lie behind each other; -x faces the viewer.
    {"SideCoversAll", 4, 0, 0, "C", "A"},
    {"FreeA",     5, -10, -20, "A", "A"},
    {"FreeC",     5, -10, -20, "C", "C"},
};
// clang-format on
} // namespace

TEST(Draw2D, CellsInTheirPaletteColours)
{
    for (const PaletteCase& c : kPaletteCases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.showGrid = false;
        AddBox(m, "A", TVector3(0, 0, 0), TVector3(10, 10, 10));
        AddBox(m, "B", TVector3(20, 0, 0), TVector3(10, 10, 10));
        AddBox(m, "C", TVector3(40, 0, 0), TVector3(10, 10, 10));
        *m.GridSpacing() = TVector3(5, 5, 5);
        ASSERT_TRUE(m.MeshAndCheck());
        if (c.viewType == 5)
        {
            m.SetViewType(1);
            m.Rotate(c.rotateA, c.rotateB);
        }
        else
        {
            m.SetViewType(c.viewType);
        }
        Picture picture(500, 400);
        m.Fit2D(0, 0, 500, 400);
        m.Draw2D(picture.Dc());
        EXPECT_FALSE(picture.Dc()->GetPen().IsOk());
        EXPECT_FALSE(picture.Dc()->GetBrush().IsOk());
        const wxImage image = picture.Image();

        const TLayer* probe = Named(m, c.probe);
        const TLayer* shown = Named(m, c.shown);
        const wxPoint p = m.Project(Centre(probe));
        const wxColour expected = ElementPalette(m.IndexOf(shown, false));
        EXPECT_EQ(ColourText(expected), ColourText(PixelAt(image, p.x, p.y)));
        // Painter's order puts the element with the smallest x last: A gets index 2.
        EXPECT_EQ(2, m.IndexOf(Named(m, "A"), false));
    }
}

TEST(Draw2D, ArrayCopyWearsItsMastersColour)
{
    TModel m;
    m.SetViewType(3);
    m.showGrid = false;
    *m.GridSpacing() = TVector3(5, 5, 5);
    AddBox(m, "Single", TVector3(0, 30, 0), TVector3(10, 10, 5));
    TLayer* row = AddBox(m, "Row", TVector3(0, 0, 0), TVector3(10, 10, 5));
    row->countX = 3;
    row->distance = TVector3(20, 0, 0);
    m.elements.ExpandArrays();
    ASSERT_TRUE(m.MeshAndCheck());
    const TLayer* master = Named(m, "Row");
    ASSERT_NE(nullptr, master);
    ASSERT_EQ(nullptr, master->master);
    const wxColour expected = ElementPalette(m.IndexOf(master, false));
    ASSERT_NE(ColourText(expected),
              ColourText(ElementPalette(m.IndexOf(Named(m, "Single"), false))));

    Picture picture(500, 400);
    m.Fit2D(0, 0, 500, 400);
    m.Draw2D(picture.Dc());
    const wxImage image = picture.Image();
    for (double x : {5.0, 25.0, 45.0})
    {
        SCOPED_TRACE(x);
        const wxPoint p = m.Project(TVector3(x, 5, 0));
        EXPECT_EQ(ColourText(expected), ColourText(PixelAt(image, p.x, p.y)));
    }
}

TEST(Draw2D, FrontCellsOnlyAndTheirOutlines)
{
    TModel m;
    m.showGrid = false;
    TwoByTwoByTwo(m);
    const std::string svg = RecordSvg(m);
    // Of eight cells, (1, 0, 1) is covered on its -x, +y and -z sides.
    const std::vector<int> points = SvgPolygonPointCounts(svg);
    ASSERT_EQ(7u, points.size());
    // Cells on the first x or the last y show their side faces (7 points), the cell (1, 0, 0)
    // only its -z face (5 points). Visit order: y 0 (x 1, 0), then y 1.
    const std::vector<int> expected = {5, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(expected, points);
    // Without the grid each of the element's nine visible edges is drawn by its two cells.
    EXPECT_EQ(18, SvgLineCount(svg));
    // Every polygon in the element's palette colour (index 0: black).
    for (const std::string& fill : SvgPolygonFills(svg))
        EXPECT_EQ("#000000", fill);
}

TEST(Draw2D, GridShowsEveryCellsNineEdges)
{
    TModel m;
    m.showGrid = true;
    TwoByTwoByTwo(m);
    EXPECT_EQ(7 * 9, SvgLineCount(RecordSvg(m)));
}

TEST(Draw2D, GridLinesAreLightGrey)
{
    auto greyPixels = [](bool grid)
    {
        TModel m;
        m.showGrid = grid;
        m.SetViewType(3);
        *m.GridSpacing() = TVector3(1, 1, 1);
        AddBox(m, "Plate", TVector3(0, 0, 0), TVector3(8, 8, 1));
        EXPECT_TRUE(m.MeshAndCheck());
        Picture picture(300, 300);
        m.Fit2D(0, 0, 300, 300);
        m.Draw2D(picture.Dc());
        const wxImage image = picture.Image();
        int n = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
            {
                const wxColour c = PixelAt(image, x, y);
                if (c.Red() > 60 && c.Red() == c.Green() && c.Green() == c.Blue() && c.Red() < 250)
                    ++n;
            }
        return n;
    };
    const int outline = greyPixels(false);
    const int grid = greyPixels(true);
    EXPECT_GT(outline, 100);
    EXPECT_GT(grid, 3 * outline);
}

TEST(Draw2D, ViewClipCutsTheModelOpen)
{
    TModel m;
    m.showGrid = false;
    TwoByTwoByTwo(m);
    m.clipZ = 1;
    // Only the layer z = 1 remains; all four of its cells show their -z face as the cut.
    EXPECT_EQ(4u, SvgPolygonPointCounts(RecordSvg(m)).size());
}

TEST(Draw2D, OverlappingModelIsDrawn)
{
    TModel m;
    AddBox(m, "A", TVector3(0, 0, 0), TVector3(2, 2, 2));
    AddBox(m, "B", TVector3(1, 1, 1), TVector3(2, 2, 2));
    EXPECT_FALSE(m.MeshAndCheck());
    EXPECT_FALSE(SvgPolygonPointCounts(RecordSvg(m)).empty());
}

TEST(Draw2D, FailedMeshAndEmptyModelDrawNothing)
{
    struct Case
    {
        const char* name;
        bool failing;
    };
    for (const Case& c : {Case{"FailedMesh", true}, Case{"Empty", false}})
    {
        SCOPED_TRACE(c.name);
        TModel m;
        if (c.failing)
            AddBox(m, "Long", TVector3(0, 0, 0), TVector3(1000, 1, 1));
        EXPECT_EQ(!c.failing, m.MeshAndCheck());
        Picture picture(200, 200);
        m.Fit2D(0, 0, 200, 200);
        m.Draw2D(picture.Dc());
        const wxImage image = picture.Image();
        EXPECT_EQ(200 * 200, CountColour(image, *wxWHITE, 0, 0, 200, 200));
    }
}

namespace
{
// One cell with hand-made corner nodes: corner (x, y) node 1, (x, y + 1) node 2, (x + 1, y)
// node 3, (x + 1, y + 1) node 4, at 0, 50, 100 and 25 % of a scale 0..100.
void OneCellWithResults(TModel& m)
{
    m.showGrid = false;
    TLayer* e = AddBox(m, "Die", TVector3(0, 0, 0), TVector3(1, 1, 1));
    ASSERT_TRUE(m.MeshAndCheck());
    ASSERT_EQ(0, e->CornerIndex(0, 0, 0));
    // Positions p, p + 1, p + nY, p + nY + 1 hold (x+1, y), (x+1, y+1), (x, y), (x, y+1).
    for (long node : {3L, 4L, 1L, 2L})
        e->cornerNodes.Add(node);
    for (double v : {0.5, 0.0, 50.0, 100.0, 25.0})
        m.results.values.Add(v);
    m.results.minimum = 0.0;
    m.results.maximum = 100.0;
}
} // namespace

TEST(Draw2D, QuartersInCornerColoursWithResults)
{
    TModel m;
    OneCellWithResults(m);
    const std::vector<std::string> fills = SvgPolygonFills(RecordSvg(m));
    // Quarters 2 (100 %), 3 (25 %), 0 (0 %), 1 (50 %), in this order.
    const std::vector<std::string> expected = {
        Hex(m.TemperatureColour(100, true)), Hex(m.TemperatureColour(25, true)),
        Hex(m.TemperatureColour(0, true)), Hex(m.TemperatureColour(50, true))};
    EXPECT_EQ(expected, fills);
    EXPECT_EQ("#FF00FA", fills[0]);

    // Only the quarters on the -x half or the +y half show side faces.
    const std::vector<int> points = SvgPolygonPointCounts(RecordSvg(m));
    EXPECT_EQ((std::vector<int>{5, 7, 7, 7}), points);
}

TEST(Draw2D, QuarterPixelsInTheTopView)
{
    TModel m;
    OneCellWithResults(m);
    m.SetViewType(3);
    Picture picture(400, 400);
    m.Fit2D(0, 0, 400, 400);
    m.Draw2D(picture.Dc());
    const wxImage image = picture.Image();
    struct Probe
    {
        double x, y;
        int percent;
    };
    for (const Probe& p : {Probe{0.25, 0.25, 0}, Probe{0.25, 0.75, 50}, Probe{0.75, 0.25, 100},
                           Probe{0.75, 0.75, 25}})
    {
        SCOPED_TRACE(p.percent);
        const wxPoint d = m.Project(TVector3(p.x, p.y, 0));
        EXPECT_EQ(ColourText(m.TemperatureColour(p.percent, true)),
                  ColourText(PixelAt(image, d.x, d.y)));
    }
}

TEST(CornerColours, UserMaximumStretchesTheScale)
{
    TModel m;
    OneCellWithResults(m);
    m.scaleMax = 200;
    wxColour out[4];
    m.GetElement(0)->CornerColours(0, out);
    // 100 % of the results is 50 % of a scale up to 200.
    EXPECT_EQ(ColourText(m.TemperatureColour(50, false)), ColourText(out[2]));
    EXPECT_EQ(ColourText(m.TemperatureColour(0, false)), ColourText(out[0]));
}

TEST(CornerColours, BelowTheMinimumIsBlack)
{
    TModel m;
    OneCellWithResults(m);
    m.results.minimum = 10.0; // node 1 holds 0, below the scale
    wxColour out[4];
    m.GetElement(0)->CornerColours(0, out);
    EXPECT_EQ(ColourText(*wxBLACK), ColourText(out[0]));
}

TEST(CornerColours, FarCornersAtAmbientAreBlack)
{
    TModel m;
    OneCellWithResults(m);
    TLayer* e = m.GetElement(0);
    for (int i = 0; i < 4; ++i)
        e->topNodes.Add(0);
    wxColour out[4];
    e->FarCornerColours(0, out);
    for (const wxColour& c : out)
        EXPECT_EQ(ColourText(*wxBLACK), ColourText(c));

    // A node above a corner gives that node's colour.
    e->topNodes.Set(0, 3); // position p: corner (x + 1, y), node 3 at 100 %
    e->FarCornerColours(0, out);
    EXPECT_EQ(ColourText(m.TemperatureColour(100, true)), ColourText(out[2]));
}

TEST(CornerColours, FarCornersBelowTheTopLayerUseTheNextPlane)
{
    TModel m;
    m.showGrid = false;
    *m.GridSpacing() = TVector3(5, 5, 1.5);
    TLayer* e = AddBox(m, "Stack", TVector3(0, 0, 0), TVector3(1, 1, 2));
    ASSERT_TRUE(m.MeshAndCheck());
    ASSERT_EQ(3, m.grid.lineCountZ);
    // Two planes of four corners; the lower z plane (z = 0) comes last in the list.
    const int p = e->CornerIndex(0, 0, 0);
    ASSERT_EQ(4, p);
    for (long node : {1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L})
        e->cornerNodes.Add(node);
    m.results.values.Add(0.0);
    for (double v : {0.0, 0.0, 0.0, 0.0, 100.0, 100.0, 100.0, 100.0})
        m.results.values.Add(v);
    m.results.maximum = 100.0;
    wxColour out[4];
    e->FarCornerColours(p, out);
    // p' = p - nX * nY = 0: the plane z = 1, nodes 1..4 at 0 %.
    for (const wxColour& c : out)
        EXPECT_EQ(ColourText(m.TemperatureColour(0, true)), ColourText(c));
    e->CornerColours(p, out);
    for (const wxColour& c : out)
        EXPECT_EQ(ColourText(m.TemperatureColour(100, true)), ColourText(c));
}
