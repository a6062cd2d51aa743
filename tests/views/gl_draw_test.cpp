// The OpenGL view's drawing members, seen through GL's feedback mode (the primitives as GL
// received them, in window coordinates with their colours) and through pixels read back from a
// real GL canvas. The projection is the identity unless a test sets its own, so that window
// coordinates give the GL coordinates back.
#include "gl_test_window.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace
{
constexpr int kWidth = 400;
constexpr int kHeight = 300;

struct GLView : testing::Test
{
    void SetUp() override
    {
        window = std::make_unique<GLTestWindow>(kWidth, kHeight);
        ASSERT_TRUE(window->IsOk()) << "no OpenGL context on this display";
    }
    void TearDown() override { window.reset(); }

    // GL coordinates of a window point under the identity projection.
    double GLX(float wx) const { return 2.0 * wx / window->Width() - 1.0; }
    double GLY(float wy) const { return 2.0 * wy / window->Height() - 1.0; }
    static double GLZ(float wz) { return 2.0 * wz - 1.0; }

    std::unique_ptr<GLTestWindow> window;
};

// A colour as GL gets it from a wxColour.
struct GLColour
{
    float r, g, b;
};
GLColour ToGL(const wxColour& c)
{
    return GLColour{c.Red() / 256.0f, c.Green() / 256.0f, c.Blue() / 256.0f};
}
bool Same(const FeedbackVertex& v, const GLColour& c)
{
    return v.r == c.r && v.g == c.g && v.b == c.b;
}
std::string Text(const FeedbackVertex& v)
{
    std::ostringstream s;
    s << "(" << v.r * 256 << ", " << v.g * 256 << ", " << v.b * 256 << ")";
    return s.str();
}

// A block of nx x ny x nz cells of 1 mm: one gap per axis, cut by the split counts.
TLayer* Block(TModel& m, const char* name, const TVector3& at, int nx, int ny, int nz)
{
    TLayer* e = AddBox(m, name, at, TVector3(nx, ny, nz));
    m.GridSpacing()->Set(nx, ny, nz);
    m.splitX = nx;
    m.splitY = ny;
    m.splitZ = nz;
    return e;
}

std::vector<FeedbackItem> RecordModelPass(TModel& m)
{
    m.GLCentreAndScale();
    return RecordFeedback([&] { m.GLDraw(0.0, 0.0, 1.0); });
}

int Triangles(const std::vector<FeedbackItem>& items)
{
    int n = 0;
    for (const FeedbackItem& item : items)
        if (item.kind == FeedbackItem::Polygon && item.vertices.size() == 3)
            ++n;
    return n;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Centre and scale

TEST(GLCentreAndScale, CentresTheVisibleBoxAndScalesItsDiagonal)
{
    struct Case
    {
        const char* name;
        std::vector<std::tuple<TVector3, TVector3, bool>> boxes; // position, size, visible
        TVector3 centre;
        double scale;
    };
    const double diagonal = std::sqrt(10.0 * 10 + 20 * 20 + 30 * 30);
    const Case cases[] = {
        {"NoElement", {}, TVector3(0, 0, 0), 1.0},
        {"OnlyHidden", {{TVector3(5, 5, 5), TVector3(1, 1, 1), false}}, TVector3(0, 0, 0), 1.0},
        {"OneBox",
         {{TVector3(0, 0, 0), TVector3(10, 20, 30), true}},
         TVector3(-5, -10, -15),
         0.8 * diagonal},
        {"TwoBoxesAndAHiddenOne",
         {{TVector3(-4, 0, 2), TVector3(4, 10, 10), true},
          {TVector3(0, 10, 12), TVector3(6, 10, 20), true},
          {TVector3(100, 100, 100), TVector3(1, 1, 1), false}},
         TVector3(-1, -10, -17),
         0.8 * std::sqrt(10.0 * 10 + 20 * 20 + 30 * 30)},
        {"FlatPointStaysUnit",
         {{TVector3(3, 4, 5), TVector3(0, 0, 0), true}},
         TVector3(-3, -4, -5),
         1.0},
        // The squares of its sides are beyond a double, its diagonal is not.
        {"HugeBox",
         {{TVector3(0, 0, 0), TVector3(1.5e154, 2e154, 0), true}},
         TVector3(-0.75e154, -1e154, 0),
         0.8 * 2.5e154},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        for (const auto& [position, size, visible] : c.boxes)
            AddBox(m, "E", position, size)->visible = visible;
        m.GLCentreAndScale();
        EXPECT_DOUBLE_EQ(c.centre.x, m.glCentre.x);
        EXPECT_DOUBLE_EQ(c.centre.y, m.glCentre.y);
        EXPECT_DOUBLE_EQ(c.centre.z, m.glCentre.z);
        EXPECT_DOUBLE_EQ(c.scale, m.glScale);
    }
}

// ---------------------------------------------------------------------------------------------
// Faces and boxes

TEST_F(GLView, ColoursAreChannelsOver256)
{
    TModel m;
    TLayer* e = AddBox(m, "E", TVector3(0, 0, 0), TVector3(1, 1, 1));
    const TVector3 corners[4] = {TVector3(-0.5, 0, -0.5), TVector3(0.5, 0, -0.5),
                                 TVector3(0.5, 0, 0.5), TVector3(-0.5, 0, 0.5)};
    const wxColour colours[4] = {wxColour(255, 255, 255), *wxLIGHT_GREY, wxColour(128, 64, 1),
                                 wxColour(0, 0, 0)};
    const auto items = RecordFeedback([&] { e->GLShadedQuad(corners, colours); });
    ASSERT_EQ(2, Triangles(items));
    std::set<std::tuple<float, float, float>> seen;
    for (const FeedbackItem& item : items)
        for (const FeedbackVertex& v : item.vertices)
            seen.insert({v.r, v.g, v.b});
    // 255 gives 255/256, not 1; light grey (192) gives 0.75.
    EXPECT_TRUE(seen.count({255 / 256.0f, 255 / 256.0f, 255 / 256.0f}));
    EXPECT_TRUE(seen.count({0.75f, 0.75f, 0.75f}));
    EXPECT_TRUE(seen.count({0.5f, 0.25f, 1 / 256.0f}));
    EXPECT_TRUE(seen.count({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(4u, seen.size());
}

TEST_F(GLView, ShadedQuadSplitsAlongTheDiagonalWhoseColoursDifferLess)
{
    struct Case
    {
        const char* name;
        wxColour c[4];
        int s; // first corner of the diagonal: triangles s, s+1, s+2 and s+2, s+3, s
    };
    const Case cases[] = {
        {"AllEqualTakes02", {*wxRED, *wxRED, *wxRED, *wxRED}, 0},
        {"TieTakes02",
         {wxColour(0, 0, 0), wxColour(0, 0, 0), wxColour(10, 0, 0), wxColour(0, 10, 0)},
         0},
        {"Closer02", {wxColour(0, 0, 0), wxColour(0, 0, 0), wxColour(1, 1, 1), *wxWHITE}, 0},
        {"Closer13", {wxColour(0, 0, 0), wxColour(50, 50, 50), *wxWHITE, wxColour(50, 50, 51)}, 1},
    };
    // Corners in model coordinates: the quad lies in the plane y = 0, which GL sees head-on.
    const TVector3 corners[4] = {TVector3(-0.5, 0, -0.5), TVector3(0.5, 0, -0.5),
                                 TVector3(0.5, 0, 0.5), TVector3(-0.5, 0, 0.5)};
    TModel m;
    TLayer* e = AddBox(m, "E", TVector3(0, 0, 0), TVector3(1, 1, 1));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto items = RecordFeedback([&] { e->GLShadedQuad(corners, c.c); });
        ASSERT_EQ(2u, items.size());
        std::vector<int> order;
        for (const FeedbackItem& item : items)
        {
            ASSERT_EQ(FeedbackItem::Polygon, item.kind);
            for (const FeedbackVertex& v : item.vertices)
            {
                // Model x is GL x, model z is GL -y.
                int corner = -1;
                for (int k = 0; k < 4; ++k)
                    if (std::fabs(GLX(v.x) - corners[k].x) < 1e-3 &&
                        std::fabs(-GLY(v.y) - corners[k].z) < 1e-3)
                        corner = k;
                ASSERT_NE(-1, corner);
                EXPECT_TRUE(Same(v, ToGL(c.c[corner]))) << "corner " << corner;
                order.push_back(corner);
            }
        }
        const int s = c.s;
        EXPECT_EQ((std::vector<int>{s, s + 1, s + 2, s + 2, (s + 3) % 4, s}), order);
    }
}

TEST_F(GLView, BoxSendsSixFacesWithEachCornerInItsColour)
{
    TModel m;
    TLayer* e = AddBox(m, "E", TVector3(0, 0, 0), TVector3(1, 1, 1));
    const TVector3 lo(-0.5, -0.4, -0.3);
    const TVector3 hi(0.5, 0.4, 0.3);
    wxColour colours[8];
    for (int i = 0; i < 8; ++i)
        colours[i] = ElementPalette(i + 1);

    const auto shaded = RecordFeedback([&] { e->GLDrawBox(lo, hi, colours, false); });
    ASSERT_EQ(12, Triangles(shaded));
    ASSERT_EQ(12u, shaded.size());
    std::map<std::string, int> facesSeen;
    for (const FeedbackItem& item : shaded)
    {
        std::set<std::string> planes[3];
        for (const FeedbackVertex& v : item.vertices)
        {
            // Back from (x, -z, y) to the model axes.
            const double x = GLX(v.x), y = GLZ(v.z), z = -GLY(v.y);
            const bool xHigh = std::fabs(x - hi.x) < 1e-3;
            const bool yHigh = std::fabs(y - hi.y) < 1e-3;
            const bool zHigh = std::fabs(z - hi.z) < 1e-3;
            ASSERT_TRUE(xHigh || std::fabs(x - lo.x) < 1e-3);
            ASSERT_TRUE(yHigh || std::fabs(y - lo.y) < 1e-3);
            ASSERT_TRUE(zHigh || std::fabs(z - lo.z) < 1e-3);
            const int index = 4 * zHigh + 2 * xHigh + yHigh;
            EXPECT_TRUE(Same(v, ToGL(colours[index]))) << "corner " << index << " " << Text(v);
            planes[0].insert(xHigh ? "x1" : "x0");
            planes[1].insert(yHigh ? "y1" : "y0");
            planes[2].insert(zHigh ? "z1" : "z0");
        }
        // Each triangle lies in one face: one coordinate is the same at its three corners.
        int constant = 0;
        for (const auto& p : planes)
            if (p.size() == 1)
            {
                ++constant;
                ++facesSeen[*p.begin()];
            }
        EXPECT_EQ(1, constant);
    }
    // Two triangles on each of the six faces.
    EXPECT_EQ((std::map<std::string, int>{
                  {"x0", 2}, {"x1", 2}, {"y0", 2}, {"y1", 2}, {"z0", 2}, {"z1", 2}}),
              facesSeen);

    // As wire: six open strips of three edges in light grey, together all twelve edges.
    for (const wxColour* given :
         {static_cast<const wxColour*>(colours), static_cast<const wxColour*>(nullptr)})
    {
        const auto wire = RecordFeedback([&] { e->GLDrawBox(lo, hi, given, true); });
        ASSERT_EQ(18u, wire.size());
        ASSERT_EQ(18, CountKind(wire, FeedbackItem::Line));
        std::set<std::vector<long>> edges;
        for (size_t k = 0; k < wire.size(); ++k)
        {
            const FeedbackItem& item = wire[k];
            // Three segments per strip, each starting where the one before ended.
            if (k % 3 != 0)
            {
                EXPECT_EQ(wire[k - 1].vertices[1].x, item.vertices[0].x);
                EXPECT_EQ(wire[k - 1].vertices[1].y, item.vertices[0].y);
                EXPECT_EQ(wire[k - 1].vertices[1].z, item.vertices[0].z);
            }
            std::vector<long> ends;
            for (const FeedbackVertex& v : item.vertices)
            {
                EXPECT_TRUE(Same(v, GLColour{0.75f, 0.75f, 0.75f})) << Text(v);
                ends.push_back(std::lround(GLX(v.x) * 10) * 10000 +
                               std::lround(GLY(v.y) * 10) * 100 + std::lround(GLZ(v.z) * 10));
            }
            std::sort(ends.begin(), ends.end());
            edges.insert(ends);
        }
        EXPECT_EQ(12u, edges.size());
    }
}

// ---------------------------------------------------------------------------------------------
// The model pass

TEST_F(GLView, OnlySurfaceCellsAreSent)
{
    struct Case
    {
        const char* name;
        int n;     // cells per axis of the block
        int clipZ; // view clip
        int cells; // cells sent
    };
    // clang-format off
    const Case cases[] = {
        {"InnerCellOf3x3x3Skipped",   3, 0, 26},
        {"InnerCellsOf4x4x4Skipped",  4, 0, 56},
        {"ClippedLayerOpensTheBlock", 3, 1, 18},
        {"SingleCell",                1, 0, 1},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        Block(m, "Block", TVector3(0, 0, 0), c.n, c.n, c.n);
        ASSERT_TRUE(m.MeshAndCheck());
        ASSERT_EQ(c.n + 1, m.grid.lineCountX);
        m.clipZ = c.clipZ;
        m.showGrid = false;
        const auto items = RecordModelPass(m);
        // Twelve triangles per cell. The cells at the last index of an axis count as surface
        // cells on that side (the slot beyond them is empty); without that rule the 3 x 3 x 3
        // block would send fewer.
        EXPECT_EQ(12 * c.cells, Triangles(items));
        // The element's outline: one wire box.
        EXPECT_EQ(18, CountKind(items, FeedbackItem::Line));

        m.showGrid = true;
        const auto grid = RecordModelPass(m);
        EXPECT_EQ(12 * c.cells, Triangles(grid));
        EXPECT_EQ(18 * c.cells, CountKind(grid, FeedbackItem::Line));
    }
}

TEST_F(GLView, OutlinesOfVisibleElementsOnlyWithoutTheGrid)
{
    TModel m;
    Block(m, "A", TVector3(0, 0, 0), 2, 2, 2);
    AddBox(m, "B", TVector3(3, 0, 0), TVector3(2, 2, 2));
    AddBox(m, "C", TVector3(6, 0, 0), TVector3(2, 2, 2));
    ASSERT_TRUE(m.MeshAndCheck());
    m.showGrid = false;
    EXPECT_EQ(3 * 18, CountKind(RecordModelPass(m), FeedbackItem::Line));
    m.GetElement(1)->visible = false;
    const auto items = RecordModelPass(m);
    EXPECT_EQ(2 * 18, CountKind(items, FeedbackItem::Line));
    // Every outline is light grey.
    for (const FeedbackItem& item : items)
    {
        if (item.kind != FeedbackItem::Line)
            continue;
        for (const FeedbackVertex& v : item.vertices)
            EXPECT_TRUE(Same(v, GLColour{0.75f, 0.75f, 0.75f}));
    }
}

TEST_F(GLView, CellsWearTheirElementsPaletteColourAndCopiesTheirMasters)
{
    TModel m;
    m.showGrid = false;
    *m.GridSpacing() = TVector3(10, 10, 10);
    AddBox(m, "Base", TVector3(0, 0, 2), TVector3(10, 10, 1));
    TLayer* pillar = AddBox(m, "Pillar", TVector3(0, 0, 0), TVector3(1, 1, 2));
    pillar->countX = 3;
    pillar->distance = TVector3(3, 0, 0);
    ASSERT_TRUE(m.Rebuild());
    ASSERT_TRUE(m.MeshAndCheck());
    ASSERT_EQ(4, m.GetElementCount());

    // The colour each element should show: its own list index, or its master's.
    std::set<std::tuple<float, float, float>> expected;
    for (int i = 0; i < m.GetElementCount(); ++i)
    {
        const TLayer* e = m.GetElement(i);
        const TLayer* coloured = e->master ? e->master : e;
        const GLColour c = ToGL(ElementPalette(m.IndexOf(coloured, false)));
        expected.insert({c.r, c.g, c.b});
    }
    std::set<std::tuple<float, float, float>> seen;
    for (const FeedbackItem& item : RecordModelPass(m))
        if (item.kind == FeedbackItem::Polygon)
            for (const FeedbackVertex& v : item.vertices)
                seen.insert({v.r, v.g, v.b});
    // The base and the pillar row: two colours, the copies taking their master's.
    EXPECT_EQ(2u, expected.size());
    EXPECT_EQ(expected, seen);
}

namespace
{
// One cell with hand-made corner nodes: the four corners at the cell's minimum z are nodes
// 1..4, the four above its maximum z (the top-face list) nodes 5..8, at eight different
// percentages of a scale 0..100.
TLayer* OneCellWithResults(TModel& m)
{
    m.showGrid = false;
    TLayer* e = AddBox(m, "Die", TVector3(0, 0, 0), TVector3(1, 1, 1));
    EXPECT_TRUE(m.MeshAndCheck());
    // Positions p, p + 1, p + nY, p + nY + 1 hold (x+1, y), (x+1, y+1), (x, y), (x, y+1).
    for (long node : {3L, 4L, 1L, 2L})
        e->cornerNodes.Add(node);
    for (long node : {7L, 8L, 5L, 6L})
        e->topNodes.Add(node);
    m.results.values.Add(0.5); // the time
    for (double v : {0.0, 15.0, 30.0, 45.0, 60.0, 75.0, 90.0, 100.0})
        m.results.values.Add(v);
    m.results.minimum = 0.0;
    m.results.maximum = 100.0;
    return e;
}
} // namespace

TEST_F(GLView, WithResultsEveryCornerHasItsTemperatureColour)
{
    TModel m;
    OneCellWithResults(m);
    // Corner (x + xHigh, y + yHigh) at the minimum z is node 1 + 2 * xHigh + yHigh, at the
    // maximum z node 5 + 2 * xHigh + yHigh; node n holds 15 * (n - 1) %, node 8 100 %.
    const int percent[8] = {0, 15, 30, 45, 60, 75, 90, 100};
    m.angleA = 0;
    m.angleB = 0;
    m.openGL = true;
    m.GLCentreAndScale();
    const auto items = RecordModelPass(m);
    ASSERT_EQ(12, Triangles(items));
    for (const FeedbackItem& item : items)
    {
        if (item.kind != FeedbackItem::Polygon)
            continue;
        for (const FeedbackVertex& v : item.vertices)
        {
            const bool xHigh = GLX(v.x) > 0;
            const bool zHigh = GLY(v.y) < 0; // model z points down
            const bool yHigh = GLZ(v.z) > 0; // the identity projection keeps GL z as depth
            const int node = (zHigh ? 4 : 0) + 2 * xHigh + yHigh;
            EXPECT_TRUE(Same(v, ToGL(m.TemperatureColour(percent[node], true))))
                << "corner " << node << " " << Text(v);
        }
    }

    // A user maximum of twice the results' maximum halves every percentage.
    m.scaleMax = 200;
    const auto stretched = RecordModelPass(m);
    std::set<std::tuple<float, float, float>> seen;
    for (const FeedbackItem& item : stretched)
        for (const FeedbackVertex& v : item.vertices)
            if (item.kind == FeedbackItem::Polygon)
                seen.insert({v.r, v.g, v.b});
    const GLColour top = ToGL(m.TemperatureColour(50, false));
    EXPECT_TRUE(seen.count({top.r, top.g, top.b}));
    const GLColour magenta = ToGL(m.TemperatureColour(100, false));
    EXPECT_FALSE(seen.count({magenta.r, magenta.g, magenta.b}));
}

TEST_F(GLView, NothingIsSentWithoutAMeshOrAVisibleElement)
{
    struct Case
    {
        const char* name;
        int model; // 0 empty, 1 unmeshable, 2 all hidden
    };
    for (const Case& c : {Case{"Empty", 0}, Case{"Unmeshable", 1}, Case{"AllHidden", 2}})
    {
        SCOPED_TRACE(c.name);
        TModel m;
        if (c.model == 1)
            AddBox(m, "Long", TVector3(0, 0, 0), TVector3(300, 1, 1));
        if (c.model == 2)
            AddBox(m, "Hidden", TVector3(0, 0, 0), TVector3(2, 2, 2))->visible = false;
        EXPECT_EQ(c.model != 1, m.MeshAndCheck());
        for (bool grid : {true, false})
        {
            m.showGrid = grid;
            EXPECT_TRUE(RecordModelPass(m).empty());
        }
        if (c.model != 1)
        {
            EXPECT_DOUBLE_EQ(1.0, m.glScale);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The overlay

TEST_F(GLView, LegendShadesUpwardsWithLabelsInTheUsersSeparator)
{
    struct Case
    {
        const char* name;
        double ambient;
        int scaleMax;
        double resultsMax; // 0: no results loaded (the store's 0..100)
        char separator;
        const char* bottom;
        const char* second;
        const char* top;
    };
    // clang-format off
    const Case cases[] = {
        {"NoResults",          20.0, 0,  0,    '.', "20 C ",   "25 C ",   "120 C "},
        {"CommaSeparator",     22.5, 0,  0,    ',', "22,5 C ", "27,5 C ", "122,5 C "},
        {"UserMaximumAbove",   25.0, 80, 50.0, '.', "25 C ",   "29 C ",   "105 C "},
        {"UserMaximumBelow",   25.0, 30, 50.0, ',', "25 C ",   "27,5 C ", "75 C "},
    };
    // clang-format on
    RecordingGlyphs glyphs;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.ambient = c.ambient;
        m.scaleMax = c.scaleMax;
        if (c.resultsMax > 0)
        {
            m.results.values.Add(1.0);
            m.results.values.Add(c.resultsMax);
            m.results.maximum = c.resultsMax;
        }
        const auto items = RecordFeedback([&] { m.GLDrawLegend(glyphs.Base(), c.separator); });

        // 21 quads stacked upwards from 0 % to 100 %, each reaching GL as two triangles.
        std::vector<const FeedbackItem*> triangles;
        for (const FeedbackItem& item : items)
            if (item.kind == FeedbackItem::Polygon)
                triangles.push_back(&item);
        ASSERT_EQ(42u, triangles.size());
        const double s = 0.9 / 21;
        for (int i = 0; i < 21; ++i)
        {
            SCOPED_TRACE(i);
            const GLColour low = ToGL(m.TemperatureColour(5 * i, false));
            const GLColour high = ToGL(m.TemperatureColour(std::min(5 * (i + 1), 100), false));
            std::set<std::pair<long, long>> corners;
            for (const FeedbackItem* t : {triangles[2 * i], triangles[2 * i + 1]})
            {
                ASSERT_EQ(3u, t->vertices.size());
                for (const FeedbackVertex& v : t->vertices)
                {
                    const bool upper = std::fabs(GLY(v.y) - ((i + 1) * s - 0.45)) < 1e-4;
                    EXPECT_TRUE(upper || std::fabs(GLY(v.y) - (i * s - 0.45)) < 1e-4);
                    EXPECT_NEAR(s / 2, std::fabs(GLX(v.x) - 0.75), 1e-4);
                    EXPECT_TRUE(Same(v, upper ? high : low)) << Text(v);
                    corners.insert({std::lround(v.x), std::lround(v.y)});
                }
            }
            EXPECT_EQ(4u, corners.size());
        }

        // One label per quad, right of the strip at the quad's middle height.
        const std::vector<RecordedText> labels = TextsOf(items);
        ASSERT_EQ(21u, labels.size());
        EXPECT_EQ(c.bottom, labels[0].text);
        EXPECT_EQ(c.second, labels[1].text);
        EXPECT_EQ(c.top, labels[20].text);
        for (int i = 0; i < 21; ++i)
        {
            EXPECT_NEAR(0.75 + 0.9 / 21, GLX(labels[i].x), 1e-3);
            EXPECT_NEAR((i + 0.5) * 0.9 / 21 - 0.45, GLY(labels[i].y), 1e-2);
        }
    }
}

TEST_F(GLView, TimeTextAndAxisCrossTurningWithTheModel)
{
    RecordingGlyphs glyphs;
    TModel m;
    m.ToggleOpenGL();
    m.SetAngles(0, 0);
    auto items = RecordFeedback([&] { m.GLDrawTimeAndAxes(glyphs.Base(), ','); });
    std::vector<RecordedText> texts = TextsOf(items);
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ("Time: 0s", texts[0].text);
    EXPECT_NEAR(-0.85, GLX(texts[0].x), 1e-3);
    EXPECT_NEAR(0.45, GLY(texts[0].y), 1e-3);
    // Shafts and heads of X, Z and Y, each letter after its shaft; a head of seven points
    // reaches GL as five triangles.
    EXPECT_EQ(3, CountKind(items, FeedbackItem::Line));
    EXPECT_EQ(15, CountKind(items, FeedbackItem::Polygon));
    EXPECT_EQ("X", texts[1].text);
    EXPECT_EQ("Z", texts[2].text);
    EXPECT_EQ("Y", texts[3].text);
    // Unturned: X to the right of the cross's centre, Z below it, Y towards the viewer.
    EXPECT_NEAR(-0.85 + 0.12, GLX(texts[1].x), 1e-3);
    EXPECT_NEAR(0.0, GLY(texts[1].y), 1e-3);
    EXPECT_NEAR(-0.85, GLX(texts[2].x), 1e-3);
    EXPECT_NEAR(-0.12, GLY(texts[2].y), 1e-3);
    EXPECT_NEAR(-0.85, GLX(texts[3].x), 1e-3);
    EXPECT_NEAR(0.0, GLY(texts[3].y), 1e-3);
    for (const FeedbackItem& item : items)
        for (const FeedbackVertex& v : item.vertices)
            EXPECT_TRUE(Same(v, GLColour{0, 0, 0}));

    // Turned by a = 90 about the vertical: Y now points right, X away from the viewer.
    m.SetAngles(90, 0);
    m.results.values.Add(0.125);
    m.results.values.Add(7.0);
    texts = TextsOf(RecordFeedback([&] { m.GLDrawTimeAndAxes(glyphs.Base(), ','); }));
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ("Time: 0,125s", texts[0].text);
    EXPECT_NEAR(-0.85, GLX(texts[1].x), 1e-3);
    EXPECT_NEAR(-0.85 + 0.12, GLX(texts[3].x), 1e-3);
    // Turned by b = 90 about the horizontal: Z points away from the viewer and Y down the
    // screen, as in the top view.
    m.SetAngles(0, 90);
    texts = TextsOf(RecordFeedback([&] { m.GLDrawTimeAndAxes(glyphs.Base(), '.'); }));
    ASSERT_EQ(4u, texts.size());
    EXPECT_NEAR(0.0, GLY(texts[2].y), 1e-3);
    EXPECT_NEAR(-0.12, GLY(texts[3].y), 1e-3);
}

namespace
{
// A point of the axis cross as GL draws it: turned by a about the vertical (GL y), then tilted
// by b about the horizontal (GL x), then moved to the cross's place at the left.
struct Point3
{
    double x, y, z;
};
Point3 AxisCrossPoint(const Point3& p, int a, int b)
{
    const double degree = std::acos(-1.0) / 180.0;
    const double ra = a * degree;
    const double rb = b * degree;
    const Point3 turned{p.x * std::cos(ra) + p.z * std::sin(ra), p.y,
                        -p.x * std::sin(ra) + p.z * std::cos(ra)};
    const Point3 tilted{turned.x, turned.y * std::cos(rb) - turned.z * std::sin(rb),
                        turned.y * std::sin(rb) + turned.z * std::cos(rb)};
    return Point3{tilted.x - 0.85, tilted.y, tilted.z};
}

// Every vertex lies on one of the points, and every point is met by a vertex.
void ExpectSamePoints(const std::vector<Point3>& expected, const std::vector<Point3>& seen)
{
    const double tolerance = 2e-4;
    auto near = [&](const Point3& p, const Point3& q)
    {
        return std::fabs(p.x - q.x) < tolerance && std::fabs(p.y - q.y) < tolerance &&
               std::fabs(p.z - q.z) < tolerance;
    };
    for (const Point3& v : seen)
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                [&](const Point3& p) { return near(p, v); }))
            << "unexpected vertex (" << v.x << ", " << v.y << ", " << v.z << ")";
    for (const Point3& p : expected)
        EXPECT_TRUE(
            std::any_of(seen.begin(), seen.end(), [&](const Point3& v) { return near(p, v); }))
            << "no vertex at (" << p.x << ", " << p.y << ", " << p.z << ")";
}
} // namespace

TEST_F(GLView, AxisArrowsEndInSquarePyramidsPointingAlongTheirAxes)
{
    struct Case
    {
        const char* name;
        int a, b;
    };
    // clang-format off
    const Case cases[] = {
        {"Unturned",         0,    0},
        {"TurnedAndTilted",  30,   60},
        {"NegativeTurn",     -50,  25},
        {"BeyondAHalfTurn",  200,  -30},
    };
    // clang-format on
    const double L = 0.1;
    RecordingGlyphs glyphs;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.ToggleOpenGL();
        m.SetAngles(c.a, c.b);
        const auto items = RecordFeedback([&] { m.GLDrawTimeAndAxes(glyphs.Base(), '.'); });

        // Each axis is one shaft from the cross's centre to its tip, followed by its head: the
        // lines and the head's polygons of X, Z and Y in this order.
        std::vector<Point3> shafts[3];
        std::vector<Point3> heads[3];
        int axis = -1;
        for (const FeedbackItem& item : items)
        {
            if (item.kind == FeedbackItem::Line)
                ++axis;
            if (axis < 0 || axis > 2 ||
                (item.kind != FeedbackItem::Line && item.kind != FeedbackItem::Polygon))
                continue;
            for (const FeedbackVertex& v : item.vertices)
                (item.kind == FeedbackItem::Line ? shafts : heads)[axis].push_back(
                    Point3{GLX(v.x), GLY(v.y), GLZ(v.z)});
        }
        ASSERT_EQ(2, axis);

        // Model X, Z and Y in GL coordinates (z points down, y towards the viewer): the tip at
        // L along the axis, the head's square base 0.9 L along it, 0.05 L to either side along
        // the two other axes.
        struct Arrow
        {
            const char* label;
            Point3 tip, side1, side2;
        };
        const Arrow arrows[3] = {
            {"X", {L, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            {"Z", {0, -L, 0}, {1, 0, 0}, {0, 0, 1}},
            {"Y", {0, 0, L}, {1, 0, 0}, {0, 1, 0}},
        };
        for (int k = 0; k < 3; ++k)
        {
            SCOPED_TRACE(arrows[k].label);
            const Arrow& arrow = arrows[k];
            const Point3 tip = AxisCrossPoint(arrow.tip, c.a, c.b);
            ExpectSamePoints({AxisCrossPoint(Point3{0, 0, 0}, c.a, c.b), tip}, shafts[k]);
            std::vector<Point3> head = {tip};
            for (double p : {0.05 * L, -0.05 * L})
                for (double q : {0.05 * L, -0.05 * L})
                    head.push_back(AxisCrossPoint(
                        Point3{0.9 * arrow.tip.x + p * arrow.side1.x + q * arrow.side2.x,
                               0.9 * arrow.tip.y + p * arrow.side1.y + q * arrow.side2.y,
                               0.9 * arrow.tip.z + p * arrow.side1.z + q * arrow.side2.z},
                        c.a, c.b));
            ExpectSamePoints(head, heads[k]);
        }
    }
}
