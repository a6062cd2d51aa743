// The canvas on a scaled desktop: GL counts physical pixels, the window and the mouse logical
// ones. These tests run twice, at the display's own scale and in a second program started with
// GDK_SCALE=2 (tests/app/CMakeLists.txt): both views fill the canvas, the 2-D view also when it
// goes through the GL buffers after a visit to OpenGL, and the mouse (picking, the element
// table) hits what is drawn.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include <GL/gl.h>

#include "app_test_support.h"
#include "main_frame.h"
#include "render.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// A colour channel as it lands in the 8-bit frame buffer after GL got it as c / 256.
int Stored(int c)
{
    return static_cast<int>(std::lround(c / 256.0 * 255.0));
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

bool Is(const wxImage& image, int x, int y, const wxColour& c)
{
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() &&
           image.GetBlue(x, y) == c.Blue();
}

int CountColour(const wxImage& image, const wxColour& c)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += Is(image, x, y, c);
    return n;
}

struct ContentScale : AppFixture
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        ResizeCanvas(400, 300);
        ASSERT_EQ(wxSize(400, 300), canvas->GetClientSize());
        ASSERT_TRUE(canvas->IsShownOnScreen());
        scale = canvas->GetContentScaleFactor();
        // The second run must really see the scale it was started with.
        if (const char* wanted = std::getenv("GDK_SCALE"))
        {
            ASSERT_EQ(std::atof(wanted), scale);
        }
        physical = wxSize(static_cast<int>(std::lround(400 * scale)),
                          static_cast<int>(std::lround(300 * scale)));

        canvas->decimalSep = ".";
        canvas->tableShown = 1;
        TModel& model = canvas->model;
        // Palette colours 0 and 1 after the painter's sort; the chip has an array copy.
        AddBaseAndChipWithCopy(model);
        canvas->Invalidate(false);
        canvas->modified = false;
        ASSERT_TRUE(model.MeshAndCheck());
        model.SetViewType(ViewType::Top);
        Pump();
    }

    void TearDown() override
    {
        vxWindow::editElementFromTable = nullptr;
        if (canvas != nullptr)
        {
            canvas->hoverTimer.Stop();
            if (canvas->HasCapture())
                canvas->ReleaseMouse();
        }
        AppFixture::TearDown();
    }

    void SetOpenGL(bool on)
    {
        if (canvas->model.IsOpenGL() != on)
            canvas->model.ToggleOpenGL();
    }

    TLayer* Primary(const char* name) const
    {
        const TModel& model = canvas->model;
        for (int i = 0; i < model.GetElementCount(); ++i)
            if (model.GetElement(i)->name == name && model.GetElement(i)->master == nullptr)
                return model.GetElement(i);
        return nullptr;
    }

    wxColour PaletteOf(const TLayer* e) const
    {
        return ElementPalette(canvas->model.IndexOf(e, false) % 10);
    }

    // The physical pixel in the middle of the logical pixel p.
    wxPoint Phys(const wxPoint& p) const
    {
        return wxPoint(static_cast<int>((p.x + 0.5) * scale),
                       static_cast<int>((p.y + 0.5) * scale));
    }

    // The 2-D picture as the paint handler makes it; it fixes the projection that picking uses.
    wxImage Picture()
    {
        const wxBitmap bitmap = DrawOffScreen(canvas);
        EXPECT_TRUE(bitmap.IsOk());
        return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
    }

    bool Mouse(wxEventType type, const wxPoint& at)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(canvas);
        event.SetId(canvas->GetId());
        return canvas->ProcessWindowEvent(event);
    }

    double scale = 1.0;
    wxSize physical;
};

} // namespace

TEST_F(ContentScale, TheOpenGLFrameFillsTheCanvas)
{
    SetOpenGL(true);
    const wxImage image = canvas->ReadGLFrame();
    ASSERT_EQ(physical, image.GetSize());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(0, viewport[1]);
    EXPECT_EQ(physical.x, viewport[2]);
    EXPECT_EQ(physical.y, viewport[3]);

    // The model, centred in the top view, between the axis cross and the legend.
    const int W = physical.x, H = physical.y;
    int left = W, right = -1, top = H, bottom = -1;
    for (int y = 0; y < H; ++y)
        for (int x = W * 20 / 100; x < W * 80 / 100; ++x)
            if (!IsWhite(image, x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right - left, W / 5);
    EXPECT_NEAR(W / 2.0, (left + right) / 2.0, W * 0.02);
    EXPECT_NEAR(H / 2.0, (top + bottom) / 2.0, H * 0.02);

    // The legend's top quad near the right edge, in the upper half: the overlay spans +-0.99
    // across the wider side and +-0.99 H / W from bottom to top.
    const wxColour hottest = canvas->model.TemperatureColour(100, false);
    const int lx = static_cast<int>(std::lround(W / 2.0 * (1 + 0.75 / 0.99)));
    const int ly = static_cast<int>(std::lround(H / 2.0 * (1 - 0.43 / (0.99 * H / W))));
    EXPECT_NEAR(Stored(hottest.Red()), image.GetRed(lx, ly), 1);
    EXPECT_NEAR(Stored(hottest.Green()), image.GetGreen(lx, ly), 1);
    EXPECT_NEAR(Stored(hottest.Blue()), image.GetBlue(lx, ly), 1);

    // The time text at the upper left is as tall as the window system draws the 8-point font:
    // its capitals and digits cover about 8 rows of logical pixels.
    const int tx = static_cast<int>(std::lround(W / 2.0 * (1 - 0.85 / 0.99)));
    const int ty = static_cast<int>(std::lround(H / 2.0 * (1 - 0.45 / (0.99 * H / W))));
    std::set<int> inkedRows;
    for (int y = std::max(0, ty - static_cast<int>(16 * scale)); y <= ty + 2 * scale; ++y)
        for (int x = tx; x < std::min(W, tx + static_cast<int>(60 * scale)); ++x)
            if (image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0)
                inkedRows.insert(y);
    EXPECT_GE(static_cast<double>(inkedRows.size()), 6 * scale);
    EXPECT_LE(static_cast<double>(inkedRows.size()), 14 * scale);
}

TEST_F(ContentScale, TheTwoDViewFillsTheCanvasAlsoThroughGLAfterAVisitToOpenGL)
{
    const wxImage picture = Picture();
    ASSERT_EQ(physical, picture.GetSize());
    // The same layout as in logical pixels, every logical pixel scale x scale physical ones:
    // the base's cells cover as many physical pixels as in a picture of the logical size.
    const TLayer* chip = Primary("Chip");
    ASSERT_NE(chip, nullptr);
    const wxColour chipColour = PaletteOf(chip);
    ASSERT_NE(wxColour(0, 0, 0), chipColour);
    wxBitmap logical(400, 300, -1);
    {
        wxMemoryDC dc(logical);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        canvas->Render(&dc, 0, 0, false);
    }
    const int logicalCount = CountColour(logical.ConvertToImage(), chipColour);
    ASSERT_GT(logicalCount, 100);
    EXPECT_NEAR(logicalCount * scale * scale, CountColour(picture, chipColour),
                logicalCount * scale * scale * 0.15);
    // The legend reaches the right edge and the bottom of the canvas.
    int legendInk = 0;
    for (int y = physical.y * 9 / 10; y < physical.y; ++y)
        for (int x = physical.x * 9 / 10; x < physical.x; ++x)
            legendInk += !IsWhite(picture, x, y);
    EXPECT_GT(legendInk, 0);

    // After the OpenGL view the picture reaches the window through the GL buffers, pixel for
    // pixel over the whole canvas.
    SetOpenGL(true);
    ASSERT_TRUE(canvas->DrawGLFrame());
    SetOpenGL(false);
    const wxBitmap bitmap = DrawOffScreen(canvas);
    ASSERT_TRUE(canvas->DrawPictureThroughGL(bitmap, false));
    std::vector<unsigned char> rows(static_cast<size_t>(physical.x) * physical.y * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, physical.x, physical.y, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    const wxImage expected = bitmap.ConvertToImage();
    const size_t rowBytes = static_cast<size_t>(physical.x) * 3;
    int differing = 0;
    for (int y = 0; y < physical.y; ++y)
        differing += std::memcmp(expected.GetData() + rowBytes * y,
                                 rows.data() + rowBytes * (physical.y - 1 - y), rowBytes) != 0;
    EXPECT_EQ(0, differing);
    // A picture of another size is refused; so is one of the logical size on a scaled canvas.
    EXPECT_FALSE(canvas->DrawPictureThroughGL(wxBitmap(10, 10, 24), false));
    if (scale != 1.0)
    {
        EXPECT_FALSE(canvas->DrawPictureThroughGL(wxBitmap(400, 300, 24), false));
    }
}

TEST_F(ContentScale, TheMouseNamesTheElementThatIsDrawnUnderIt)
{
    const wxImage picture = Picture();
    ASSERT_EQ(physical, picture.GetSize());
    canvas->SetFocus();
    ASSERT_EQ(wxWindow::FindFocus(), canvas);
    for (const char* name : {"Base", "Chip"})
    {
        SCOPED_TRACE(name);
        const TLayer* e = Primary(name);
        ASSERT_NE(e, nullptr);
        // Inside one quarter of a cell of the -z face, which faces the viewer from the top.
        const wxPoint at = canvas->model.Project(TVector3(e->position.x + e->dimensions.x / 2 + 0.2,
                                                          e->position.y + e->dimensions.y / 2 + 0.2,
                                                          e->position.z));
        const wxPoint p = Phys(at);
        EXPECT_TRUE(Is(picture, p.x, p.y, PaletteOf(e)))
            << at.x << ", " << at.y << ": (" << int(picture.GetRed(p.x, p.y)) << ", "
            << int(picture.GetGreen(p.x, p.y)) << ", " << int(picture.GetBlue(p.x, p.y)) << ")";
        canvas->hoverPoint = wxPoint(-100, -100);
        Mouse(wxEVT_MOTION, at);
        ASSERT_TRUE(canvas->hoverTimer.IsRunning());
        wxTimerEvent tick(canvas->hoverTimer);
        canvas->ProcessWindowEvent(tick);
        EXPECT_EQ(wxString("Element name: ") + name, frame->GetStatusBar()->GetStatusText(0));
    }
}

TEST_F(ContentScale, AClickOnADrawnCheckBoxTogglesThatRow)
{
    vxWindow::editElementFromTable = [](vxWindow&, TLayer*) { return wxID_CANCEL; };
    // The check boxes' left edges in the picture: one dark run per row along the logical
    // line x = 5, which covers the physical columns from 4.5 to 5.5 logical units.
    auto boxes = [this]
    {
        const wxImage picture = Picture();
        std::vector<std::pair<int, int>> runs; // physical rows, first and last
        const int x0 = static_cast<int>(std::lround(4.5 * scale));
        const int x1 = static_cast<int>(std::lround(5.5 * scale));
        auto dark = [&](int y)
        {
            for (int x = x0; x < x1; ++x)
                if (picture.GetRed(x, y) < 128 && picture.GetGreen(x, y) < 128)
                    return true;
            return false;
        };
        for (int y = 0; y < picture.GetHeight(); ++y)
            if (dark(y))
            {
                if (!runs.empty() && runs.back().second == y - 1)
                    runs.back().second = y;
                else
                    runs.emplace_back(y, y);
            }
        return std::make_pair(picture, runs);
    };
    // Whether the box of the run is crossed: its middle, where the two diagonals meet.
    auto crossed = [this](const wxImage& picture, const std::pair<int, int>& run)
    {
        const int cx = Phys(wxPoint(10, 0)).x;
        const int cy = (run.first + run.second) / 2;
        for (int y = cy - static_cast<int>(scale); y <= cy + scale; ++y)
            for (int x = cx - static_cast<int>(scale); x <= cx + scale; ++x)
                if (picture.GetRed(x, y) < 128)
                    return true;
        return false;
    };

    const auto [before, runs] = boxes();
    // Base and Chip have rows; the array copy has none.
    ASSERT_EQ(2u, runs.size());
    std::set<const TLayer*> toggled;
    for (size_t k = 0; k < runs.size(); ++k)
    {
        SCOPED_TRACE(k);
        ASSERT_TRUE(crossed(before, runs[k]));
        // Logical units: the middle of the drawn box, well inside the check-box column.
        const wxPoint at(10, static_cast<int>((runs[k].first + runs[k].second) / 2 / scale));
        std::vector<bool> visible;
        for (int i = 0; i < canvas->model.GetElementCount(); ++i)
            visible.push_back(canvas->model.GetElement(i)->visible);
        Mouse(wxEVT_LEFT_DOWN, at);
        Mouse(wxEVT_LEFT_UP, at);
        const TLayer* hit = nullptr;
        for (int i = 0; i < canvas->model.GetElementCount(); ++i)
            if (canvas->model.GetElement(i)->visible != visible[i] &&
                canvas->model.GetElement(i)->master == nullptr)
                hit = canvas->model.GetElement(i);
        ASSERT_NE(hit, nullptr) << "the click toggled nothing";
        toggled.insert(hit);
        // That very box lost its cross; the other rows kept theirs.
        const auto [after, again] = boxes();
        ASSERT_EQ(runs.size(), again.size());
        for (size_t j = 0; j < again.size(); ++j)
            EXPECT_EQ(j > k ? true : false, crossed(after, again[j])) << j;
    }
    EXPECT_EQ(2u, toggled.size());
}
