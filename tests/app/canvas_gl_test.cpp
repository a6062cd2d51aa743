// The canvas's OpenGL view on a canvas of the started program: the frame read back from GL
// (model, legend, time text and axis cross in real pixels), the two projections as numbers,
// the one-time GL set-up, the 2-D / OpenGL switch with its menu item and tool, and the print
// path leaving the OpenGL view.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/print.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <GL/gl.h>

#include "app_test_support.h"
#include "main_frame.h"
#include "scripted_prompter.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// A colour channel as it lands in the 8-bit frame buffer after GL got it as c / 256.
int Stored(int c)
{
    return static_cast<int>(std::lround(c / 256.0 * 255.0));
}

// The pixel is the wxColour as drawn by GL, give or take one step of rounding.
bool IsDrawn(const wxImage& image, int x, int y, const wxColour& c, int tolerance = 1)
{
    return std::abs(image.GetRed(x, y) - Stored(c.Red())) <= tolerance &&
           std::abs(image.GetGreen(x, y) - Stored(c.Green())) <= tolerance &&
           std::abs(image.GetBlue(x, y) - Stored(c.Blue())) <= tolerance;
}

int CountDrawn(const wxImage& image, const wxColour& c, const wxRect& area)
{
    int n = 0;
    for (int y = std::max(0, area.GetTop()); y <= std::min(area.GetBottom(), image.GetHeight() - 1);
         ++y)
        for (int x = std::max(0, area.GetLeft());
             x <= std::min(area.GetRight(), image.GetWidth() - 1); ++x)
            if (IsDrawn(image, x, y, c))
                ++n;
    return n;
}

// Exactly black pixels (the text and the axis cross) in the area.
int CountBlack(const wxImage& image, const wxRect& area)
{
    int n = 0;
    const wxRect clipped = area.Intersect(wxRect(image.GetSize()));
    for (int y = clipped.GetTop(); y <= clipped.GetBottom(); ++y)
        for (int x = clipped.GetLeft(); x <= clipped.GetRight(); ++x)
            if (image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0)
                ++n;
    return n;
}

// Window coordinates (x right, y down) of an overlay point at depth 0 on a canvas of w x h,
// wider than tall: the overlay spans +-0.99 across and +-0.99 h / w from top to bottom.
wxPoint OverlayPoint(double gx, double gy, int w, int h)
{
    const double halfWidth = 0.99;
    const double halfHeight = 0.99 * h / w;
    return wxPoint(static_cast<int>(std::lround(w / 2.0 * (1 + gx / halfWidth))),
                   static_cast<int>(std::lround(h / 2.0 * (1 - gy / halfHeight))));
}

struct CanvasGL : AppFixture
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        ResizeCanvas(800, 600);
        ASSERT_TRUE(canvas->IsShownOnScreen());
    }
    void TearDown() override
    {
        DestroyOtherWindows();
        AppFixture::TearDown();
    }

    // Two elements side by side in x; after the painter's sort they wear palette colours 0
    // (black) and 1.
    void TwoElements()
    {
        AddElement(canvas->model, "Left", TVector3(0, 0, 0), TVector3(10, 10, 4), 8.9e-6);
        AddElement(canvas->model, "Right", TVector3(10, 0, 0), TVector3(10, 10, 4), 8.9e-6);
        canvas->Invalidate(false);
        ASSERT_TRUE(canvas->model.MeshAndCheck());
        if (!canvas->model.IsOpenGL())
            canvas->model.ToggleOpenGL();
    }

    // Node values rising with the node number: corners of different temperatures.
    void RampResults()
    {
        std::ostringstream netlist;
        long nodes = 0;
        ASSERT_EQ(0, canvas->model.WriteNetlist(netlist, &nodes, true));
        TResults& results = canvas->model.results;
        results.values.Add(2.5); // the time
        for (long n = 1; n <= nodes; ++n)
            results.values.Add(100.0 * n / nodes);
        results.minimum = 0.0;
        results.maximum = 100.0;
    }

    wxImage Frame()
    {
        const wxImage image = canvas->ReadGLFrame();
        EXPECT_TRUE(image.IsOk());
        return image;
    }

    // The central part of the canvas, where only the model is drawn.
    wxRect ModelArea() const
    {
        const wxSize size = canvas->GetClientSize();
        return wxRect(size.x * 3 / 10, size.y / 4, size.x * 4 / 10, size.y / 2);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame in pixels

TEST_F(CanvasGL, FrameShowsTheModelInPaletteColoursWithLegendTimeAndAxes)
{
    TwoElements();
    canvas->tableShown = 1; // the OpenGL frame has no table
    const wxImage image = Frame();
    ASSERT_EQ(wxSize(800, 600), image.GetSize());

    // Both palette colours in the middle, where nothing but the model is drawn.
    const wxRect model = ModelArea();
    EXPECT_GT(CountDrawn(image, wxColour(0, 0, 0), model), 500);
    EXPECT_GT(CountDrawn(image, wxColour(128, 0, 0), model), 500);
    // The show-grid flag is on: light-grey wire boxes around the cells.
    EXPECT_GT(CountDrawn(image, *wxLIGHT_GREY, model), 100);

    // No table and no title: the top rows stay white.
    int white = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            white += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 &&
                     image.GetBlue(x, y) == 255;
    EXPECT_EQ(90 * image.GetWidth(), white);

    // The legend at x = 0.75, from 0 % at the bottom to 100 % at the top: the middle of each
    // of the 21 quads shows a colour between those of its lower and its upper edge, close to
    // halfway (the shading runs several steps per pixel).
    const double s = 0.9 / 21;
    for (int i = 0; i < 21; ++i)
    {
        SCOPED_TRACE(i);
        const wxPoint p = OverlayPoint(0.75, (i + 0.5) * s - 0.45, 800, 600);
        const wxColour low = canvas->model.TemperatureColour(5 * i, false);
        const wxColour high = canvas->model.TemperatureColour(std::min(5 * i + 5, 100), false);
        const wxColour mid((low.Red() + high.Red()) / 2, (low.Green() + high.Green()) / 2,
                           (low.Blue() + high.Blue()) / 2);
        EXPECT_TRUE(IsDrawn(image, p.x, p.y, mid, 8))
            << "(" << int(image.GetRed(p.x, p.y)) << ", " << int(image.GetGreen(p.x, p.y)) << ", "
            << int(image.GetBlue(p.x, p.y)) << ")";
        const int got[3] = {image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y),
                            image.GetBlue(p.x, p.y)};
        const int from[3] = {Stored(low.Red()), Stored(low.Green()), Stored(low.Blue())};
        const int to[3] = {Stored(high.Red()), Stored(high.Green()), Stored(high.Blue())};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(got[k], std::min(from[k], to[k]) - 1) << k;
            EXPECT_LE(got[k], std::max(from[k], to[k]) + 1) << k;
        }
    }
    // Its labels in black to the right of the strip.
    const wxPoint legendTop = OverlayPoint(0.75 + s, 0.45, 800, 600);
    const wxPoint legendBottom = OverlayPoint(0.99, -0.45, 800, 600);
    EXPECT_GT(CountBlack(image, wxRect(legendTop, legendBottom)), 300);

    // The time text above the axis cross at the left, both in black.
    const wxPoint time = OverlayPoint(-0.85, 0.45, 800, 600);
    EXPECT_GT(CountBlack(image, wxRect(time.x, time.y - 12, 80, 14)), 30);
    const wxPoint cross = OverlayPoint(-0.85, 0.0, 800, 600);
    EXPECT_GT(CountBlack(image, wxRect(cross.x - 40, cross.y - 40, 80, 80)), 30);
    EXPECT_EQ(0, CountBlack(image, wxRect(cross.x - 50, time.y + 20, 100, 40)));
}

TEST_F(CanvasGL, ResultsShowHotAndColdCornersAndTheGridChangesTheWireBoxes)
{
    TwoElements();
    const wxRect model = ModelArea();
    canvas->model.showGrid = false;
    const int outlineGrey = CountDrawn(Frame(), *wxLIGHT_GREY, model);
    canvas->model.showGrid = true;
    const int gridGrey = CountDrawn(Frame(), *wxLIGHT_GREY, model);
    // The cells' wire boxes add many grey pixels to the two outlines.
    EXPECT_GT(gridGrey, 2 * outlineGrey + 200);

    RampResults();
    const wxImage image = Frame();
    // Neither palette colour is left; cold corners are dark blue, hot ones red to magenta.
    EXPECT_EQ(0, CountDrawn(image, wxColour(128, 0, 0), model));
    int cold = 0, hot = 0;
    std::set<long> colours;
    for (int y = model.GetTop(); y <= model.GetBottom(); ++y)
        for (int x = model.GetLeft(); x <= model.GetRight(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            cold += r < 20 && g < 60 && b > 60;
            hot += r > 200 && g < 100;
            colours.insert((r << 16) | (g << 8) | b);
        }
    EXPECT_GT(cold, 50);
    EXPECT_GT(hot, 50);
    EXPECT_GT(colours.size(), 100u);
}

TEST_F(CanvasGL, EdgeCasesDrawTheOverlayAlone)
{
    struct Case
    {
        const char* name;
        int model; // 0 empty, 1 unmeshable, 2 hidden elements
    };
    for (const Case& c : {Case{"Empty", 0}, Case{"Unmeshable", 1}, Case{"Hidden", 2}})
    {
        SCOPED_TRACE(c.name);
        canvas->model.Reset();
        if (c.model == 1)
            AddElement(canvas->model, "Long", TVector3(0, 0, 0), TVector3(300, 1, 1), 8.9e-6);
        if (c.model == 2)
            AddElement(canvas->model, "Hidden", TVector3(0, 0, 0), TVector3(5, 5, 5), 8.9e-6)
                ->visible = false;
        canvas->Invalidate(false);
        if (!canvas->model.IsOpenGL())
            canvas->model.ToggleOpenGL();
        const wxImage image = Frame();
        // Nothing in the middle, the overlay still there.
        int ink = 0;
        const wxRect model = ModelArea();
        for (int y = model.GetTop(); y <= model.GetBottom(); ++y)
            for (int x = model.GetLeft(); x <= model.GetRight(); ++x)
                ink += image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 ||
                       image.GetBlue(x, y) != 255;
        EXPECT_EQ(0, ink);
        const wxPoint top = OverlayPoint(0.75, 0.43, 800, 600);
        EXPECT_TRUE(IsDrawn(image, top.x, top.y, canvas->model.TemperatureColour(100, false)));
        const wxPoint cross = OverlayPoint(-0.85, 0.0, 800, 600);
        EXPECT_GT(CountBlack(image, wxRect(cross.x - 40, cross.y - 40, 80, 80)), 30);
    }
}

TEST_F(CanvasGL, APlateHidesTheFinsUnderItFromTheTop)
{
    // A plate over an array of fins, seen from the top: the fins' side faces, which the
    // perspective shows next to each fin, are drawn after the plate cells beside them and
    // must stay behind the plate.
    TModel& model = canvas->model;
    AddElement(model, "Plate", TVector3(0, 0, 0), TVector3(20, 20, 1), 8.9e-6);
    TLayer* fins = AddElement(model, "Fins", TVector3(1, 0, 1), TVector3(2, 20, 10), 2.7e-6);
    fins->countX = 5;
    fins->distance = TVector3(4, 0, 0);
    canvas->Invalidate(false);
    ASSERT_TRUE(model.MeshAndCheck());
    model.SetViewType(ViewType::Top);
    if (!model.IsOpenGL())
        model.ToggleOpenGL();

    const TLayer* plate = nullptr;
    for (int i = 0; i < model.GetElementCount(); ++i)
        if (model.GetElement(i)->name == "Plate")
            plate = model.GetElement(i);
    ASSERT_NE(plate, nullptr);
    const wxColour plateColour = ElementPalette(model.IndexOf(plate, false) % 10);
    const wxColour finColour = ElementPalette(model.IndexOf(fins, false) % 10);
    ASSERT_NE(plateColour, finColour);
    ASSERT_NE(*wxLIGHT_GREY, finColour);

    struct Case
    {
        const char* name;
        bool showGrid;
        double zoom;
    };
    // clang-format off
    const Case cases[] = {
        {"Grid",           true,  1.0},
        {"NoGrid",         false, 1.0},
        {"GridZoomedIn",   true,  0.3},
        {"NoGridZoomedIn", false, 0.3},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        model.showGrid = c.showGrid;
        canvas->zoom = c.zoom;
        const wxImage image = Frame();
        const wxRect area = ModelArea();
        EXPECT_EQ(0, CountDrawn(image, finColour, area));
        EXPECT_GT(CountDrawn(image, plateColour, area), area.GetWidth() * area.GetHeight() / 4);
    }
    canvas->zoom = 1.0;
}

namespace
{
// Where the model pass puts a model point on an unpanned, unzoomed canvas of w x h, wider than
// tall: the point in GL coordinates, turned by a about the vertical (GL y) and tilted by b
// about the horizontal (GL x), or with the two turns the other way round; then 1.5 in front of
// the eye, whose frustum spans +-0.1 across at the near plane 0.1.
wxRealPoint ModelPointOnScreen(const TModel& model, const TVector3& p, bool turnFirst, int w, int h)
{
    const double degree = std::acos(-1.0) / 180.0;
    const double ca = std::cos(model.angleA * degree), sa = std::sin(model.angleA * degree);
    const double cb = std::cos(model.angleB * degree), sb = std::sin(model.angleB * degree);
    const double s = model.glScale;
    double x = (p.x + model.glCentre.x) / s;
    double y = -(p.z + model.glCentre.z) / s;
    double z = (p.y + model.glCentre.y) / s;
    auto turn = [&]
    {
        const double tx = x * ca + z * sa;
        z = -x * sa + z * ca;
        x = tx;
    };
    auto tilt = [&]
    {
        const double ty = y * cb - z * sb;
        z = y * sb + z * cb;
        y = ty;
    };
    if (turnFirst)
    {
        turn();
        tilt();
    }
    else
    {
        tilt();
        turn();
    }
    z -= 1.5;
    const double halfWidth = 0.1;
    const double halfHeight = 0.1 * h / w;
    const double nx = 0.1 / halfWidth * x / -z;
    const double ny = 0.1 / halfHeight * y / -z;
    return wxRealPoint(w / 2.0 * (1 + nx), h / 2.0 * (1 - ny));
}
} // namespace

TEST_F(CanvasGL, ModelIsTurnedByAThenTiltedByB)
{
    // A plate with a small cube floating above one of its corners: where the cube lands tells
    // the order of the two rotations, which only shows when both angles are not 0. Seen from
    // above (b > 0), the plate hides nothing of the cube.
    TModel& model = canvas->model;
    AddElement(model, "Plate", TVector3(0, 0, 10), TVector3(20, 20, 2), 8.9e-6);
    TLayer* cube = AddElement(model, "Cube", TVector3(16, 0, 0), TVector3(4, 4, 4), 2.7e-6);
    canvas->Invalidate(false);
    ASSERT_TRUE(model.MeshAndCheck());
    if (!model.IsOpenGL())
        model.ToggleOpenGL();
    model.showGrid = false;
    const wxColour cubeColour = ElementPalette(model.IndexOf(cube, false) % 10);
    ASSERT_NE(*wxLIGHT_GREY, cubeColour);
    const TVector3 cubeCentre(18, 2, 2);

    struct Case
    {
        const char* name;
        int a, b;
    };
    // clang-format off
    const Case cases[] = {
        {"Turned",          60,  50},
        {"TurnedBack",      -45, 60},
        {"TurnedFar",       150, 35},
        {"TurnedPastAHalf", 200, 30},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        model.SetAngles(c.a, c.b);
        const wxImage image = Frame();
        ASSERT_EQ(wxSize(800, 600), image.GetSize());

        // The cube's pixels between the axis cross and the legend, and their centre.
        double sumX = 0, sumY = 0;
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 120; x < 680; ++x)
                if (IsDrawn(image, x, y, cubeColour))
                {
                    sumX += x;
                    sumY += y;
                    ++n;
                }
        ASSERT_GT(n, 300);
        const wxRealPoint seen(sumX / n, sumY / n);
        const wxRealPoint expected = ModelPointOnScreen(model, cubeCentre, true, 800, 600);
        const wxRealPoint swapped = ModelPointOnScreen(model, cubeCentre, false, 800, 600);
        // The case tells the two orders apart.
        ASSERT_GT(std::hypot(expected.x - swapped.x, expected.y - swapped.y), 40.0);
        EXPECT_NEAR(expected.x, seen.x, 5.0);
        EXPECT_NEAR(expected.y, seen.y, 5.0);
    }
}

TEST_F(CanvasGL, TheVisualFallsBackToWhatTheDisplayOffers)
{
    // A display that refuses the first `refused` visuals asked for: the canvas still comes up,
    // with the deepest depth buffer among those left.
    struct Case
    {
        const char* name;
        int refused;
        int minimumDepthBits;
    };
    // clang-format off
    const Case cases[] = {
        {"All",          0, 24},
        {"No24Bits",     1, 16},
        {"NoDepthAsked", 2, 0},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int asked = 0;
        const wxGLAttributes attributes = vxWindow::ChooseDisplayAttributes(
            [&](const wxGLAttributes& a)
            { return ++asked > c.refused && wxGLCanvas::IsDisplaySupported(a); });
        EXPECT_EQ(std::min(c.refused + 1, 2), asked);

        auto* window = new wxFrame(nullptr, wxID_ANY, "visual");
        auto* glCanvas = new wxGLCanvas(window, attributes);
        window->SetClientSize(100, 100);
        window->Show();
        for (int i = 0; i < 1000 && !glCanvas->IsShownOnScreen(); ++i)
        {
            Pump();
            wxMilliSleep(1);
        }
        {
            wxGLContext context(glCanvas);
            ASSERT_TRUE(context.IsOK());
            ASSERT_TRUE(glCanvas->SetCurrent(context));
            GLint depthBits = -1;
            glGetIntegerv(GL_DEPTH_BITS, &depthBits);
            EXPECT_GE(depthBits, c.minimumDepthBits);
            GLint doubleBuffered = GL_FALSE;
            glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
            EXPECT_TRUE(doubleBuffered);
        }
        delete window;
    }
}

TEST_F(CanvasGL, CopiedFrameIsTheModelNotTheScreen)
{
    TwoElements();
    canvas->Refresh();
    canvas->Update();
    Pump();
    // A window over the canvas: reading the screen would copy it.
    const wxPoint origin = canvas->ClientToScreen(wxPoint(0, 0));
    auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", origin, wxSize(800, 600),
                              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE);
    auto* panel = new wxPanel(cover);
    panel->SetBackgroundColour(wxColour(255, 255, 0));
    cover->Show();
    cover->Raise();
    for (int i = 0; i < 20; ++i)
        Pump();

    const wxImage image = Frame();
    ASSERT_EQ(canvas->GetClientSize(), image.GetSize());
    int yellow = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            yellow += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 &&
                      image.GetBlue(x, y) == 0;
    EXPECT_EQ(0, yellow);
    EXPECT_GT(CountDrawn(image, wxColour(128, 0, 0), ModelArea()), 500);
    // Read twice, the same picture.
    const wxImage again = Frame();
    EXPECT_EQ(0,
              memcmp(image.GetData(), again.GetData(), image.GetWidth() * image.GetHeight() * 3));
    cover->Destroy();
    Pump();
}

// ---------------------------------------------------------------------------------------------
// Projections and set-up as numbers

TEST_F(CanvasGL, FrustumKeepsTheAspectAndWidensWithTheZoom)
{
    struct Case
    {
        const char* name;
        int w, h;
    };
    // clang-format off
    const Case cases[] = {
        {"Wide",   600, 300},
        {"Tall",   300, 600},
        {"Square", 400, 400},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResizeCanvas(c.w, c.h);
        const wxSize size = canvas->GetClientSize();
        ASSERT_EQ(wxSize(c.w, c.h), size);
        for (bool model : {false, true})
            for (double zoom : {1.0, 2.0})
            {
                SCOPED_TRACE(std::string(model ? "model" : "overlay") + " zoom " +
                             std::to_string(zoom));
                canvas->zoom = zoom;
                canvas->SetupProjection(model);
                GLdouble p[16];
                glGetDoublev(GL_PROJECTION_MATRIX, p);
                const double nearPlane = model ? 0.1 : 0.5;
                const double farPlane = model ? 10.0 : 3.0;
                // glFrustum's near-plane half-extents, back from the matrix.
                const double hx = nearPlane / p[0];
                const double hy = nearPlane / p[5];
                const double b = (model ? 0.1 : 0.33) * (model ? zoom : 1.0);
                const double longer = b;
                const double shorter = b * std::min(c.w, c.h) / std::max(c.w, c.h);
                // GL keeps its matrices in single precision.
                EXPECT_NEAR(c.w >= c.h ? longer : shorter, hx, 1e-6);
                EXPECT_NEAR(c.h >= c.w ? longer : shorter, hy, 1e-6);
                EXPECT_NEAR(-(farPlane + nearPlane) / (farPlane - nearPlane), p[10], 1e-6);
                // The eye stands 1.5 in front of the plane z = 0.
                const double translated =
                    p[10] * -1.5 - 2 * farPlane * nearPlane / (farPlane - nearPlane);
                EXPECT_NEAR(translated, p[14], 1e-6);

                GLdouble m[16];
                glGetDoublev(GL_MODELVIEW_MATRIX, m);
                for (int k = 0; k < 16; ++k)
                    EXPECT_EQ(k % 5 == 0 ? 1.0 : 0.0, m[k]);
                GLint viewport[4];
                glGetIntegerv(GL_VIEWPORT, viewport);
                EXPECT_EQ(0, viewport[0]);
                EXPECT_EQ(0, viewport[1]);
                EXPECT_EQ(c.w, viewport[2]);
                EXPECT_EQ(c.h, viewport[3]);
            }
        canvas->zoom = 1.0;
    }
}

TEST_F(CanvasGL, ZoomShrinksTheModelAndPanShiftsItButNotTheOverlay)
{
    TwoElements();
    auto extent = [](const wxImage& image, const wxRect& area, int* left, int* right)
    {
        *left = area.GetRight();
        *right = area.GetLeft();
        for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
            for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
                if (IsDrawn(image, x, y, wxColour(128, 0, 0)))
                {
                    *left = std::min(*left, x);
                    *right = std::max(*right, x);
                }
    };
    const wxRect middle(150, 100, 500, 400);
    int left1 = 0, right1 = 0, left2 = 0, right2 = 0, left3 = 0, right3 = 0;
    const wxImage plain = Frame();
    extent(plain, middle, &left1, &right1);
    canvas->zoom = 2.0;
    const wxImage zoomed = Frame();
    extent(zoomed, middle, &left2, &right2);
    ASSERT_GT(right1 - left1, 20);
    EXPECT_NEAR((right1 - left1) / 2.0, right2 - left2, 3);

    canvas->zoom = 1.0;
    canvas->panX = 0.2;
    const wxImage panned = Frame();
    extent(panned, middle, &left3, &right3);
    EXPECT_GT(left3, left1 + 20);
    // The overlay stays where it was: the time text and the axis cross at the left, which the
    // model, panned to the right, keeps away from.
    const wxRect overlay(wxPoint(0, 0), OverlayPoint(-0.7, -0.7, 800, 600));
    ASSERT_GT(CountBlack(plain, overlay), 60);
    for (int y = overlay.GetTop(); y <= overlay.GetBottom(); ++y)
    {
        const size_t row = static_cast<size_t>(y) * plain.GetWidth() * 3;
        ASSERT_EQ(0, memcmp(plain.GetData() + row, panned.GetData() + row, overlay.GetWidth() * 3))
            << "row " << y;
    }
}

TEST_F(CanvasGL, FirstFrameSetsUpGLOnceWithTheGlyphLists)
{
    TwoElements();
    EXPECT_FALSE(canvas->glInitialised);
    EXPECT_EQ(0, canvas->glListBase);
    // A paint in OpenGL mode draws the frame through the context.
    canvas->Refresh();
    canvas->Update();
    Pump();
    ASSERT_TRUE(canvas->glInitialised);
    const int base = canvas->glListBase;
    ASSERT_NE(0, base);
    for (int c = 0; c < 256; ++c)
        EXPECT_TRUE(glIsList(static_cast<GLuint>(base + c))) << c;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(GL_LEQUAL, depthFunc);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(1.0f, clear[0]);
    EXPECT_EQ(1.0f, clear[1]);
    EXPECT_EQ(1.0f, clear[2]);
    EXPECT_EQ(0.0f, clear[3]);

    // Later frames keep the lists.
    ASSERT_TRUE(canvas->DrawGLFrame());
    EXPECT_EQ(base, canvas->glListBase);

    // The background is never erased on its own.
    wxEraseEvent erase(canvas->GetId(), nullptr);
    erase.SetEventObject(canvas);
    EXPECT_TRUE(canvas->GetEventHandler()->ProcessEvent(erase));
    EXPECT_FALSE(erase.GetSkipped());
}

// ---------------------------------------------------------------------------------------------
// The switch and the print path

TEST_F(CanvasGL, OpenGLCommandSwitchesAndMenuItemAndToolAgree)
{
    TwoElements();
    canvas->model.ToggleOpenGL(); // back to 2-D
    canvas->panX = 0.3;
    canvas->panY = -0.1;
    canvas->zoom = 1.7;
    EXPECT_FALSE(Checked("IDS_OPENGL", true));

    Command("IDS_OPENGL");
    EXPECT_TRUE(canvas->model.IsOpenGL());
    EXPECT_TRUE(Checked("IDS_OPENGL", true));

    // A click on the tool: the tool bar toggles its own state first, then sends the command.
    wxToolBar* tools = frame->GetToolBar();
    const int id = XRCID("IDS_OPENGL");
    tools->ToggleTool(id, !tools->GetToolState(id));
    wxCommandEvent click(wxEVT_TOOL, id);
    click.SetEventObject(tools);
    click.SetInt(tools->GetToolState(id));
    frame->HandleWindowEvent(click);
    Pump();
    EXPECT_FALSE(canvas->model.IsOpenGL());
    EXPECT_FALSE(Checked("IDS_OPENGL", true));

    // Pan and zoom survive the round trip; the document is not changed.
    Command("IDS_OPENGL");
    EXPECT_TRUE(Checked("IDS_OPENGL", true));
    EXPECT_EQ(0.3, canvas->panX);
    EXPECT_EQ(-0.1, canvas->panY);
    EXPECT_EQ(1.7, canvas->zoom);
    EXPECT_FALSE(canvas->modified);

    // Always enabled.
    wxUpdateUIEvent update(id);
    canvas->OnUpdateOpenGL(update);
    EXPECT_TRUE(update.GetSetEnabled());
    EXPECT_TRUE(update.GetEnabled());
    EXPECT_TRUE(update.GetSetChecked());
}

TEST_F(CanvasGL, PreviewFromTheOpenGLViewLeavesItIn2D)
{
    TwoElements();
    canvas->model.SetAngles(200, -30);
    EXPECT_TRUE(Checked("IDS_OPENGL", true));
    Command("IDS_OPENGL"); // off
    Command("IDS_OPENGL"); // and on again
    ASSERT_TRUE(canvas->model.IsOpenGL());
    canvas->model.SetAngles(200, -30);

    wxCommandEvent preview(wxEVT_MENU, wxID_PREVIEW);
    frame->ProcessWindowEvent(preview);
    for (int i = 0; i < 10 && canvas->model.IsOpenGL(); ++i)
        Pump();
    wxPreviewFrame* shown = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* p = wxDynamicCast(window, wxPreviewFrame))
            shown = p;
    ASSERT_NE(shown, nullptr) << "the printing system offered no preview";
    // The page was drawn in 2-D; the canvas stays there, with angles back in 0..90.
    EXPECT_FALSE(canvas->model.IsOpenGL());
    EXPECT_FALSE(Checked("IDS_OPENGL", true));
    EXPECT_EQ(90, canvas->model.angleA);
    EXPECT_EQ(0, canvas->model.angleB);
}
