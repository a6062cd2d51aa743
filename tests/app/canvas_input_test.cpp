// The canvas's keyboard, mouse, focus and hover handlers on the canvas of the started program:
// real key, mouse, focus and timer events sent to the canvas's event table, then the time
// point, the view angles, pan and zoom, the element table, the popup's target and the status
// bar are checked.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "foreign_texts.h"
#include "main_frame.h"
#include "render.h"
#include "scripted_prompter.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// An ASCII raw file with the given number of time points (time k * 1e-3 for point k + 1) and
// one variable per node, node n of point k holding value(n, k).
template <typename Value> std::string AsciiRawFile(int points, int nodes, Value value)
{
    std::string text = "Title: vexal\nDate: today\nPlotname: Transient Analysis\nFlags: real\n";
    text += "No. Variables: " + std::to_string(nodes + 1) + "\n";
    text += "No. Points: " + std::to_string(points) + "\nVariables:\n\t0\ttime\ttime\n";
    for (int n = 1; n <= nodes; ++n)
        text += "\t" + std::to_string(n) + "\tv(" + std::to_string(n) + ")\tvoltage\n";
    text += "Values:\n";
    char buffer[64];
    for (int k = 0; k < points; ++k)
    {
        std::snprintf(buffer, sizeof buffer, "%.15e", (k + 1) * 1e-3);
        text += std::to_string(k) + "\t\t" + buffer + "\n";
        for (int n = 1; n <= nodes; ++n)
        {
            std::snprintf(buffer, sizeof buffer, "%.15e", value(n, k));
            text += std::string("\t") + buffer + "\n";
        }
    }
    return text;
}

// The menu items of the element popup as the popup showed them, and the element they were for.
struct PopupSeen
{
    int shown = 0;
    int picked = -2;
    wxPoint position;
    std::vector<int> items;
};

struct CanvasInput : AppFixture
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        canvas->decimalSep = ".";
        canvas->tableShown = 1;

        // Two elements side by side and an array copy of the second.
        TModel& model = canvas->model;
        AddBaseAndChipWithCopy(model);
        canvas->Invalidate(false);
        canvas->modified = false;
        model.SetViewType(ViewType::Top);
        Pump();
        Draw();
        // The keyboard focus as the library reports it right after SetFocus. The window
        // system's focus is not waited for: tests running side by side on one display take
        // it from each other, so no test lets events in between.
        canvas->SetFocus();
        ASSERT_EQ(wxWindow::FindFocus(), canvas);

        vxWindow::showPopupMenu = [this](vxWindow& c, wxMenu& menu, const wxPoint& at)
        {
            ++popup.shown;
            popup.picked = c.picked;
            popup.position = at;
            popup.items.clear();
            for (wxMenuItem* item : menu.GetMenuItems())
                popup.items.push_back(item->GetId());
            if (popupChoice != wxID_NONE)
            {
                // As the library's popup does: the chosen item's command goes to the menu's
                // invoking window.
                menu.SetInvokingWindow(&c);
                menu.SendEvent(popupChoice);
                menu.SetInvokingWindow(nullptr);
            }
        };
        vxWindow::editElementFromTable = [this](vxWindow& c, TLayer* element)
        {
            edited.push_back(c.model.IndexOf(element, false));
            return editAnswer;
        };
    }

    void TearDown() override
    {
        vxWindow::showPopupMenu = nullptr;
        vxWindow::editElementFromTable = nullptr;
        if (canvas != nullptr)
        {
            canvas->animTimer.Stop();
            canvas->hoverTimer.Stop();
            if (canvas->HasCapture())
                canvas->ReleaseMouse();
            canvas->process = nullptr;
        }
        AppFixture::TearDown();
    }

    // The 2-D picture as the paint handler draws it, which fixes the projection that picking
    // uses.
    void Draw() { DrawOffScreen(canvas); }

    TLayer* Element(const char* name, bool copy = false) const
    {
        const TModel& model = canvas->model;
        for (int i = 0; i < model.GetElementCount(); ++i)
        {
            TLayer* e = model.GetElement(i);
            if (e->name == name && (e->master != nullptr) == copy)
                return e;
        }
        return nullptr;
    }
    int IndexOf(const TLayer* e) const { return canvas->model.IndexOf(e, false); }

    // A device point on an element's -z face in the last picture: near its middle, and inside
    // one quarter of a cell rather than on a border between two.
    wxPoint PointOn(const TLayer* e) const
    {
        const TVector3 p(e->position.x + e->dimensions.x / 2 + 0.2,
                         e->position.y + e->dimensions.y / 2 + 0.2, e->position.z);
        return canvas->model.Project(p);
    }
    // A point in the view that no element covers.
    wxPoint EmptyPoint() const
    {
        const wxSize size = canvas->GetClientSize();
        return wxPoint(size.x / 2, size.y - 3);
    }

    // The top of an element's table row, found by the full drawing of the table.
    int RowTop(const TLayer* e)
    {
        wxBitmap bitmap(1000, 400);
        wxMemoryDC dc(bitmap);
        const int wanted = IndexOf(e);
        for (int y = 0; y < 400; ++y)
        {
            int top = 0;
            if (canvas->model.DrawTable(&dc, 0, &top, y, '.', false) == wanted)
                return y;
        }
        ADD_FAILURE() << "no table row for " << e->name;
        return -1;
    }

    bool Mouse(wxEventType type, const wxPoint& at, int wheelRotation = 0)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(canvas);
        event.SetId(canvas->GetId());
        event.m_wheelRotation = wheelRotation;
        event.m_wheelDelta = 120;
        return canvas->ProcessWindowEvent(event);
    }
    // A press here and a release there, with a motion to the release point between.
    void LeftDrag(const wxPoint& from, const wxPoint& to)
    {
        Mouse(wxEVT_LEFT_DOWN, from);
        Mouse(wxEVT_MOTION, to);
        Mouse(wxEVT_LEFT_UP, to);
    }
    void LeftClick(const wxPoint& at) { LeftDrag(at, at); }
    void RightClick(const wxPoint& at)
    {
        Mouse(wxEVT_RIGHT_DOWN, at);
        Mouse(wxEVT_RIGHT_UP, at);
    }
    // Returns whether the handler let the event go on (skipped it).
    bool Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(canvas);
        event.SetId(canvas->GetId());
        return !canvas->ProcessWindowEvent(event);
    }
    // The pointer comes to rest at a point: a motion there, then the hover timer's event.
    void RestAt(const wxPoint& at)
    {
        canvas->hoverPoint = wxPoint(-100, -100);
        Mouse(wxEVT_MOTION, at);
        ASSERT_TRUE(canvas->hoverTimer.IsRunning());
        wxTimerEvent tick(canvas->hoverTimer);
        canvas->ProcessWindowEvent(tick);
        EXPECT_FALSE(canvas->hoverTimer.IsRunning());
    }
    wxString StatusText() const { return frame->GetStatusBar()->GetStatusText(0); }
    // The pointer comes to rest on a point of an element after a rest on empty space; answers
    // the "name (node)" label the pick gives there.
    std::string RestOnCorner(const wxPoint& at)
    {
        int cell = -1;
        double temperature = 0;
        std::string label;
        EXPECT_TRUE(canvas->model.PickInfo(at.x, at.y, &cell, &temperature, &label));
        RestAt(EmptyPoint());
        RestAt(at);
        return label;
    }

    // Results of the given time points from a raw file on disk, loaded as the canvas loads them,
    // with point `loaded` in memory. nodes 0 gives the node count of the model's netlist.
    template <typename Value> void LoadResults(int points, int loaded, int nodes, Value value)
    {
        const std::string path = scratch.File("model.raw");
        WriteFile(path, AsciiRawFile(points, nodes, value));
        canvas->settings.type.spice3RawFile = true;
        canvas->settings.type.ltSpiceRawFile = false;
        canvas->settings.type.outFile = false;
        canvas->resultStream =
            std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
        TResults& results = canvas->model.results;
        results.ReadRawHeader(*canvas->resultStream);
        canvas->resultStream->clear();
        if (loaded > 0)
            results.LoadRawPoint(*canvas->resultStream, loaded, true);
    }
    void LoadTimePoints(int points, int loaded)
    {
        LoadResults(points, loaded, 2, [](int n, int k) { return n + k * 0.5; });
    }
    void LoadPoint(int n)
    {
        canvas->resultStream->clear();
        canvas->model.results.LoadRawPoint(*canvas->resultStream, n, true);
        ASSERT_EQ(canvas->model.results.GetCurrentPoint(), n);
    }

    // Whether the element table's highlight is on this element's row (-1: on no row). The
    // canvas draws the highlight on the window, which tests side by side on one display may
    // cover; the table itself tells: drawing only the changed rows for a pointer on a row draws
    // no row text when that row is highlighted already. The probe leaves the highlight there.
    bool HighlightOn(const TLayer* e)
    {
        const int y = e != nullptr ? RowTop(e) + 2 : 0;
        wxBitmap bitmap(1000, 400, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        int top = 0;
        canvas->model.DrawTable(&dc, 0, &top, y, '.', true);
        dc.SelectObject(wxNullBitmap);
        // Right of the check boxes, which every such drawing repeats.
        const wxImage image = bitmap.ConvertToImage();
        for (int py = 0; py < image.GetHeight(); ++py)
            for (int px = 20; px < image.GetWidth(); ++px)
                if (image.GetRed(px, py) != 255 || image.GetGreen(px, py) != 255 ||
                    image.GetBlue(px, py) != 255)
                    return false;
        return true;
    }

    ScratchDir scratch;
    PopupSeen popup;
    int popupChoice = wxID_NONE;
    std::vector<int> edited;
    int editAnswer = wxID_CANCEL;
};

struct KeyCase
{
    const char* name;
    int key;
    int from;
    int expected;
};

struct DragCase
{
    const char* name;
    wxPoint move;
    int da;
    int db;
};

struct TableClickCase
{
    int x;
    bool toggles;
    bool edits;
};

} // namespace

TEST_F(CanvasInput, StepKeysMoveThroughTheTimePointsWithinOneAndTheCount)
{
    LoadTimePoints(5, 3);
    // clang-format off
    const KeyCase cases[] = {
        {"PageUpBeyondTheLast",   WXK_PAGEUP,   3, 5},
        {"PageDownBelowTheFirst", WXK_PAGEDOWN, 3, 1},
        {"End",                   WXK_END,      3, 5},
        {"Home",                  WXK_HOME,     3, 1},
        {"Up",                    WXK_UP,       3, 4},
        {"Down",                  WXK_DOWN,     3, 2},
        {"UpAtTheLast",           WXK_UP,       5, 5},
        {"DownAtTheFirst",        WXK_DOWN,     1, 1},
        {"LetterReloads",         'A',          3, 3},
        {"ShiftReloads",          WXK_SHIFT,    2, 2},
    };
    // clang-format on
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadPoint(c.from);
        EXPECT_TRUE(Key(c.key)) << "the key goes on to the library";
        EXPECT_EQ(canvas->model.results.GetCurrentPoint(), c.expected);
        EXPECT_NE(canvas->model.results.GetValueCount(), 0);
    }
    EXPECT_FALSE(canvas->modified);
}

TEST_F(CanvasInput, StepKeysDoNothingWithoutLoadedResults)
{
    // The result file is open, but no point is in memory.
    LoadTimePoints(5, 0);
    ASSERT_EQ(canvas->model.results.GetValueCount(), 0);
    const int before = canvas->model.results.GetCurrentPoint();
    for (int key : {WXK_PAGEUP, WXK_END, WXK_UP, WXK_HOME})
    {
        EXPECT_TRUE(Key(key));
        EXPECT_EQ(canvas->model.results.GetCurrentPoint(), before);
        EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    }
}

TEST_F(CanvasInput, AKeyDuringTheAnimationOnlyStopsIt)
{
    LoadTimePoints(5, 3);
    canvas->animTimer.Start(1000000);
    EXPECT_FALSE(Key(WXK_UP)) << "a key that stopped the animation is used up";
    EXPECT_FALSE(canvas->animTimer.IsRunning());
    EXPECT_EQ(canvas->model.results.GetCurrentPoint(), 3);

    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(canvas->model.results.GetCurrentPoint(), 4);
}

TEST_F(CanvasInput, APressDuringTheAnimationOnlyStopsIt)
{
    const wxPoint at = EmptyPoint();
    canvas->model.SetViewType(ViewType::Oblique);

    // Left button, in both views.
    for (bool openGL : {false, true})
    {
        SCOPED_TRACE(openGL ? "OpenGL" : "2-D");
        if (canvas->model.IsOpenGL() != openGL)
            canvas->model.ToggleOpenGL();
        canvas->animTimer.Start(1000000);
        Mouse(wxEVT_LEFT_DOWN, at);
        EXPECT_FALSE(canvas->animTimer.IsRunning());
        EXPECT_FALSE(canvas->leftDrag);
        EXPECT_FALSE(canvas->HasCapture());
        Mouse(wxEVT_MOTION, at + wxPoint(40, 0));
        Mouse(wxEVT_LEFT_UP, at + wxPoint(40, 0));
        EXPECT_EQ(canvas->model.GetViewType(), ViewType::Oblique) << "no rotation";
        EXPECT_EQ(canvas->model.angleA, 45);
    }

    // The right button stops it in OpenGL mode and starts no pan.
    canvas->animTimer.Start(1000000);
    Mouse(wxEVT_RIGHT_DOWN, at);
    EXPECT_FALSE(canvas->animTimer.IsRunning());
    EXPECT_FALSE(canvas->rightDrag);
    Mouse(wxEVT_MOTION, at + wxPoint(100, 0));
    Mouse(wxEVT_RIGHT_UP, at + wxPoint(100, 0));
    EXPECT_EQ(canvas->panX, 0.0);

    // In the 2-D view the right button leaves the animation alone.
    canvas->model.ToggleOpenGL();
    canvas->animTimer.Start(1000000);
    Mouse(wxEVT_RIGHT_DOWN, at);
    EXPECT_TRUE(canvas->animTimer.IsRunning());
}

// Between two frames the animation waits for the event loop to go idle, with its timer
// stopped. A key, a left press, or in OpenGL mode a right press that comes then stops the
// animation as well and does nothing else; the idle loop starts no further point. Motions
// start no hover timer meanwhile.
TEST_F(CanvasInput, AKeyOrAPressBetweenTwoFramesStopsTheAnimation)
{
    const wxPoint at = EmptyPoint();
    LoadTimePoints(5, 3);
    const TResults& results = canvas->model.results;
    for (int gesture = 0; gesture < 3; ++gesture)
    {
        SCOPED_TRACE(gesture == 0 ? "key" : gesture == 1 ? "left press" : "right press");
        const bool openGL = gesture == 2;
        if (canvas->model.IsOpenGL() != openGL)
            canvas->model.ToggleOpenGL();
        Command(XRCID("IDS_ANIMATE"), false);
        ASSERT_EQ(results.GetCurrentPoint(), 1);
        wxTimerEvent tick(canvas->animTimer);
        canvas->ProcessWindowEvent(tick);
        ASSERT_EQ(results.GetCurrentPoint(), 2);
        ASSERT_FALSE(canvas->animTimer.IsRunning());
        ASSERT_TRUE(canvas->AnimationRuns());

        canvas->hoverPoint = wxPoint(-100, -100);
        Mouse(wxEVT_MOTION, at);
        EXPECT_FALSE(canvas->hoverTimer.IsRunning());

        if (gesture == 0)
            EXPECT_FALSE(Key(WXK_UP)) << "a key that stopped the animation is used up";
        else
            Mouse(gesture == 1 ? wxEVT_LEFT_DOWN : wxEVT_RIGHT_DOWN, at);
        EXPECT_FALSE(canvas->AnimationRuns());
        EXPECT_FALSE(canvas->leftDrag);
        EXPECT_FALSE(canvas->rightDrag);
        EXPECT_FALSE(canvas->HasCapture());
        wxTheApp->ProcessIdle();
        EXPECT_FALSE(canvas->animTimer.IsRunning());
        EXPECT_EQ(results.GetCurrentPoint(), 2);
        if (gesture != 0)
            Mouse(gesture == 1 ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP, at);
    }
}

TEST_F(CanvasInput, TwoDimensionalDragTurnsTheViewOnceAtTheRelease)
{
    // clang-format off
    const DragCase cases[] = {
        {"Right25",     wxPoint(25, 0),   2,  0},
        {"Right3",      wxPoint(3, 0),    1,  0},
        {"Left3",       wxPoint(-3, 0),  -1,  0},
        {"Left25",      wxPoint(-25, 0), -2,  0},
        {"Down9",       wxPoint(0, 9),    0,  1},
        {"Up31",        wxPoint(0, -31),  0, -3},
        {"Diagonal",    wxPoint(19, -7),  1, -1},
        {"ClickOnly",   wxPoint(0, 0),    0,  0},
    };
    // clang-format on
    for (bool table : {true, false})
    {
        canvas->tableShown = table ? 1 : 0;
        for (const DragCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (table ? " with table" : " without table"));
            canvas->model.SetViewType(ViewType::Oblique);
            const wxPoint from = EmptyPoint() - wxPoint(0, 40);
            Mouse(wxEVT_LEFT_DOWN, from);
            EXPECT_TRUE(canvas->leftDrag);
            EXPECT_TRUE(canvas->HasCapture());
            // Motion in the 2-D view does not turn anything yet.
            Mouse(wxEVT_MOTION, from + wxPoint(c.move.x / 2, c.move.y / 2));
            Mouse(wxEVT_MOTION, from + c.move);
            EXPECT_EQ(canvas->model.angleA, 45);
            EXPECT_EQ(canvas->model.angleB, 45);
            Mouse(wxEVT_LEFT_UP, from + c.move);

            EXPECT_EQ(canvas->model.angleA, 45 + c.da);
            EXPECT_EQ(canvas->model.angleB, 45 + c.db);
            // Even a click without movement leaves the presets for the free view.
            EXPECT_EQ(canvas->model.GetViewType(), ViewType::Free);
            EXPECT_FALSE(canvas->leftDrag);
            EXPECT_FALSE(canvas->HasCapture());
            EXPECT_EQ(canvas->pressRow, -1);
            EXPECT_FALSE(canvas->modified);
        }
    }
}

TEST_F(CanvasInput, OpenGLDragTurnsAtEveryMotion)
{
    canvas->model.SetViewType(ViewType::Oblique);
    canvas->model.ToggleOpenGL();
    wxPoint at = EmptyPoint() - wxPoint(100, 40);
    Mouse(wxEVT_LEFT_DOWN, at);
    for (int i = 0; i < 25; ++i)
    {
        at.x += 1;
        Mouse(wxEVT_MOTION, at);
        EXPECT_EQ(canvas->model.angleA, 45 + i + 1);
    }
    EXPECT_EQ(canvas->lastMouse, at);
    // The release adds only the movement since the last motion.
    Mouse(wxEVT_LEFT_UP, at + wxPoint(0, 25));
    EXPECT_EQ(canvas->model.angleA, 70);
    EXPECT_EQ(canvas->model.angleB, 47);
    EXPECT_EQ(canvas->model.GetViewType(), ViewType::Free);
    EXPECT_FALSE(canvas->leftDrag);
    EXPECT_FALSE(canvas->HasCapture());

    // Without a press, motion turns nothing.
    Mouse(wxEVT_MOTION, at + wxPoint(50, 50));
    EXPECT_EQ(canvas->model.angleA, 70);
}

TEST_F(CanvasInput, OpenGLRightDragPansByTheMovementTimesTheZoom)
{
    canvas->model.ToggleOpenGL();
    const wxPoint start(200, 200);
    Mouse(wxEVT_RIGHT_DOWN, start);
    EXPECT_TRUE(canvas->rightDrag);
    EXPECT_TRUE(canvas->HasCapture());
    Mouse(wxEVT_MOTION, start + wxPoint(100, 0));
    EXPECT_DOUBLE_EQ(canvas->panX, 0.2);
    EXPECT_DOUBLE_EQ(canvas->panY, 0.0);
    Mouse(wxEVT_MOTION, start + wxPoint(100, 100));
    EXPECT_DOUBLE_EQ(canvas->panY, -0.2);
    EXPECT_TRUE(Mouse(wxEVT_RIGHT_UP, start + wxPoint(100, 100))) << "not skipped in OpenGL";
    EXPECT_FALSE(canvas->rightDrag);
    EXPECT_FALSE(canvas->HasCapture());
    EXPECT_EQ(canvas->pressRow, -1);
    EXPECT_DOUBLE_EQ(canvas->panX, 0.2);
    EXPECT_DOUBLE_EQ(canvas->panY, -0.2);
    EXPECT_EQ(popup.shown, 0) << "no popup menu in OpenGL mode";

    // The release pans by what the last motion left; at zoom 2 every pixel counts double.
    canvas->panX = canvas->panY = 0.0;
    canvas->zoom = 2.0;
    Mouse(wxEVT_RIGHT_DOWN, start);
    Mouse(wxEVT_RIGHT_UP, start + wxPoint(-50, 0));
    EXPECT_DOUBLE_EQ(canvas->panX, -0.2);
    EXPECT_DOUBLE_EQ(canvas->panY, 0.0);

    // The 2-D view does not pan.
    canvas->model.ToggleOpenGL();
    canvas->panX = 0.0;
    Mouse(wxEVT_RIGHT_DOWN, start);
    EXPECT_FALSE(canvas->rightDrag);
    Mouse(wxEVT_MOTION, start + wxPoint(100, 0));
    EXPECT_EQ(canvas->panX, 0.0);
}

TEST_F(CanvasInput, WheelZoomsOnlyTheOpenGLViewAndKeepsTheZoomPositive)
{
    const wxPoint at(300, 300);
    Mouse(wxEVT_MOUSEWHEEL, at, 120);
    EXPECT_EQ(canvas->zoom, 1.0) << "the 2-D view has no zoom";

    canvas->model.ToggleOpenGL();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Mouse(wxEVT_MOUSEWHEEL, at, 120)) << "the wheel event goes on";
    EXPECT_DOUBLE_EQ(canvas->zoom, 1.331);
    Mouse(wxEVT_MOUSEWHEEL, at, -120);
    EXPECT_DOUBLE_EQ(canvas->zoom, 1.331 * 0.9);

    // Ten notches back in one event would reach zero; many forward grow without end.
    Mouse(wxEVT_MOUSEWHEEL, at, -1200);
    EXPECT_DOUBLE_EQ(canvas->zoom, vxWindow::kMinZoom);
    Mouse(wxEVT_MOUSEWHEEL, at, -2400);
    EXPECT_DOUBLE_EQ(canvas->zoom, vxWindow::kMinZoom);
    Mouse(wxEVT_MOUSEWHEEL, at, 120);
    EXPECT_DOUBLE_EQ(canvas->zoom, vxWindow::kMinZoom * 1.1);
    for (int i = 0; i < 20; ++i)
        Mouse(wxEVT_MOUSEWHEEL, at, 1200);
    EXPECT_DOUBLE_EQ(canvas->zoom, vxWindow::kMaxZoom);
}

TEST_F(CanvasInput, ClickOnTheTableRowTogglesTheCheckBoxOrEditsTheElement)
{
    TLayer* chip = Element("Chip");
    TLayer* copy = Element("Chip", true);
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(copy, nullptr);
    const int rowY = RowTop(chip) + 3;
    // clang-format off
    const TableClickCase cases[] = {
        {5,  true,  false},
        {10, true,  false},
        {15, true,  false},
        {4,  false, true},
        {16, false, true},
        {200, false, true},
    };
    // clang-format on
    for (const TableClickCase& c : cases)
    {
        SCOPED_TRACE(c.x);
        canvas->model.SetViewType(ViewType::Top);
        canvas->modified = false;
        edited.clear();
        const bool visible = chip->visible;
        LeftClick(wxPoint(c.x, rowY));
        if (c.toggles)
        {
            EXPECT_EQ(chip->visible, !visible);
            EXPECT_EQ(copy->visible, chip->visible) << "the copies follow their master";
            EXPECT_TRUE(canvas->modified);
            EXPECT_EQ(canvas->model.GetViewType(), ViewType::Top) << "no rotation";
        }
        else
        {
            EXPECT_EQ(chip->visible, visible);
            EXPECT_FALSE(canvas->modified);
        }
        EXPECT_EQ(edited, c.edits ? std::vector<int>{IndexOf(chip)} : std::vector<int>{});
        if (c.edits)
        {
            // The dialog was cancelled: the click counts as a rotation.
            EXPECT_EQ(canvas->model.GetViewType(), ViewType::Free);
        }
        EXPECT_EQ(canvas->pressRow, -1);
        EXPECT_FALSE(canvas->leftDrag);
    }
}

TEST_F(CanvasInput, AConfirmedElementDialogRebuildsInsteadOfRotating)
{
    LoadTimePoints(5, 3);
    TLayer* base = Element("Base");
    editAnswer = wxID_OK;
    LeftClick(wxPoint(60, RowTop(base) + 3));
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(canvas->model.GetViewType(), ViewType::Top);
    EXPECT_TRUE(canvas->modified);
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0) << "the edit drops the results";
    EXPECT_EQ(canvas->resultStream, nullptr);
}

TEST_F(CanvasInput, PressAndReleaseOnDifferentRowsRotate)
{
    TLayer* base = Element("Base");
    TLayer* chip = Element("Chip");
    canvas->model.SetViewType(ViewType::Oblique);
    const wxPoint from(10, RowTop(base) + 3);
    const wxPoint to(10, RowTop(chip) + 3);
    Mouse(wxEVT_LEFT_DOWN, from);
    EXPECT_EQ(canvas->pressRow, IndexOf(base));
    Mouse(wxEVT_MOTION, to);
    Mouse(wxEVT_LEFT_UP, to);
    EXPECT_TRUE(base->visible);
    EXPECT_TRUE(chip->visible);
    EXPECT_TRUE(edited.empty());
    EXPECT_FALSE(canvas->modified);
    EXPECT_EQ(canvas->model.GetViewType(), ViewType::Free);
    const int dy = to.y - from.y;
    ASSERT_NE(dy, 0);
    const int degrees = dy / 10 != 0 ? dy / 10 : (dy > 0 ? 1 : -1);
    EXPECT_EQ(canvas->model.angleB, 45 + degrees);
}

TEST_F(CanvasInput, WhileTheSimulatorRunsTheCheckBoxStillTogglesButNoDialogOpens)
{
    wxProcess running;
    canvas->process = &running;
    TLayer* chip = Element("Chip");
    const int rowY = RowTop(chip) + 3;

    LeftClick(wxPoint(15, rowY));
    EXPECT_FALSE(chip->visible);
    EXPECT_TRUE(canvas->modified);

    LeftClick(wxPoint(60, rowY));
    EXPECT_TRUE(edited.empty());
    EXPECT_EQ(canvas->model.GetViewType(), ViewType::Free) << "the click rotates instead";
    canvas->process = nullptr;
}

TEST_F(CanvasInput, TheTableTakesNoClicksWhenHiddenOrInOpenGLMode)
{
    TLayer* chip = Element("Chip");
    const int rowY = RowTop(chip) + 3;
    for (bool openGL : {false, true})
    {
        SCOPED_TRACE(openGL ? "OpenGL" : "hidden table");
        canvas->tableShown = openGL ? 1 : 0;
        if (canvas->model.IsOpenGL() != openGL)
            canvas->model.ToggleOpenGL();
        canvas->pressRow = 7;
        Mouse(wxEVT_LEFT_DOWN, wxPoint(10, rowY));
        EXPECT_EQ(canvas->pressRow, 7) << "the row of the press is not looked up";
        Mouse(wxEVT_LEFT_UP, wxPoint(10, rowY));
        Mouse(wxEVT_LEFT_DOWN, wxPoint(60, rowY));
        Mouse(wxEVT_LEFT_UP, wxPoint(60, rowY));
        EXPECT_TRUE(chip->visible);
        EXPECT_TRUE(edited.empty());
        EXPECT_FALSE(canvas->modified);
    }
}

TEST_F(CanvasInput, RightClickOpensThePopupForTheElementOrItsMaster)
{
    TLayer* base = Element("Base");
    TLayer* chip = Element("Chip");
    TLayer* copy = Element("Chip", true);
    ASSERT_NE(copy, nullptr);
    const std::vector<int> items = {XRCID("IDS_ALIGNLAYERS"), XRCID("IDS_DELLAYER"),
                                    XRCID("IDS_COPYLAYER"), XRCID("IDS_MODIFYLAYER")};
    int cell = -1;
    for (TLayer* e : {base, chip, copy})
    {
        SCOPED_TRACE(e->master ? "copy" : e->name);
        const wxPoint at = PointOn(e);
        ASSERT_EQ(canvas->model.Pick2D(at.x, at.y, &cell), IndexOf(e));
        popup = PopupSeen();
        EXPECT_TRUE(Mouse(wxEVT_RIGHT_DOWN, at)) << "nothing else sees the right press";
        EXPECT_FALSE(Mouse(wxEVT_RIGHT_UP, at)) << "the right release goes on";
        EXPECT_EQ(popup.shown, 1);
        const int target = IndexOf(e->master ? e->master : e);
        EXPECT_EQ(popup.picked, target);
        EXPECT_EQ(canvas->picked, target) << "a dismissed popup leaves the target chosen";
        EXPECT_EQ(popup.position, at);
        EXPECT_EQ(popup.items, items);
    }

    // A table row that no element covers names its element.
    popup = PopupSeen();
    Mouse(wxEVT_RIGHT_UP, wxPoint(300, RowTop(chip) + 3));
    EXPECT_EQ(popup.shown, 1);
    EXPECT_EQ(popup.picked, IndexOf(chip));

    // Empty space: no popup, and the target is forgotten.
    const wxPoint empty = EmptyPoint();
    ASSERT_EQ(canvas->model.Pick2D(empty.x, empty.y, &cell), -1);
    popup = PopupSeen();
    Mouse(wxEVT_RIGHT_UP, empty);
    EXPECT_EQ(popup.shown, 0);
    EXPECT_EQ(canvas->picked, -1);

    // With the table hidden its rows are empty space too.
    canvas->picked = 0;
    canvas->tableShown = 0;
    Mouse(wxEVT_RIGHT_UP, wxPoint(300, RowTop(chip) + 3));
    EXPECT_EQ(popup.shown, 0);
    EXPECT_EQ(canvas->picked, -1);
}

TEST_F(CanvasInput, APopupCommandOnAnArrayCopyReachesTheCanvasForItsMaster)
{
    TLayer* chip = Element("Chip");
    TLayer* copy = Element("Chip", true);
    const int master = IndexOf(chip);
    int pickedAtCommand = -2;
    const int deleteId = XRCID("IDS_DELLAYER");
    canvas->Bind(
        wxEVT_MENU,
        [&](wxCommandEvent& event)
        {
            pickedAtCommand = canvas->picked;
            event.Skip();
        },
        deleteId);

    popupChoice = deleteId;
    Mouse(wxEVT_RIGHT_UP, PointOn(copy));
    EXPECT_EQ(popup.shown, 1);
    EXPECT_EQ(pickedAtCommand, master);
}

TEST_F(CanvasInput, RestingPointerNamesTheElementInTheStatusBar)
{
    TLayer* base = Element("Base");
    TLayer* copy = Element("Chip", true);
    RestAt(PointOn(base));
    EXPECT_EQ(StatusText(), "Element name: Base");
    // An array copy is named as such: it carries its master's name.
    RestAt(PointOn(copy));
    EXPECT_EQ(StatusText(), "Element name: Chip");

    RestAt(EmptyPoint());
    EXPECT_EQ(StatusText(), "");

    // The status text takes the user's separator, also inside the name.
    base->name = "Base.2";
    canvas->decimalSep = ",";
    RestAt(PointOn(base));
    EXPECT_EQ(StatusText(), "Element name: Base,2");
}

TEST_F(CanvasInput, RestingPointerNamesAnElementOfAnyEncoding)
{
    TLayer* base = Element("Base");
    for (const ForeignText& c : kForeignTexts)
    {
        SCOPED_TRACE(c.label);
        base->name = c.stored;
        RestAt(PointOn(base));
        EXPECT_EQ(StatusText(), "Element name: " + wxString::FromUTF8(c.shown));
    }
}

TEST_F(CanvasInput, RestingPointerShowsTheCornerTemperatureWithTheUsersSeparator)
{
    long nodes = 0;
    std::ostringstream netlist;
    ASSERT_EQ(canvas->model.WriteNetlist(netlist, &nodes, true), 0);
    ASSERT_GT(nodes, 0);
    LoadResults(3, 3, static_cast<int>(nodes), [](int, int k) { return k == 2 ? 25.5 : 20.0; });
    ASSERT_EQ(canvas->model.results.GetValueCount(), nodes + 1);
    canvas->decimalSep = ",";
    // The legend now shows the results' scale, which moves the view.
    Draw();

    TLayer* base = Element("Base");
    const wxPoint at = PointOn(base);
    const std::string label = RestOnCorner(at);
    wxString expected = "Temperature for element " + wxString(label) + ": 25,5 C";
    EXPECT_EQ(StatusText(), expected);
    EXPECT_TRUE(StatusText().StartsWith("Temperature for element Base (")) << StatusText();

    // The same corner again: the text is not set anew.
    frame->GetStatusBar()->SetStatusText("kept", 0);
    RestAt(at);
    EXPECT_EQ(StatusText(), "kept");
    // After a rest on empty space it is.
    RestAt(EmptyPoint());
    EXPECT_EQ(StatusText(), "");
    RestAt(at);
    EXPECT_EQ(StatusText(), expected);
}

// What a simulator without a solution left is not read off as a temperature.
TEST_F(CanvasInput, RestingPointerShowsNoNumberForAValueThatIsNoTemperature)
{
    long nodes = 0;
    std::ostringstream netlist;
    ASSERT_EQ(canvas->model.WriteNetlist(netlist, &nodes, true), 0);
    TLayer* base = Element("Base");
    for (const double value : {-4.89522e14, std::nan(""), 2e12})
    {
        SCOPED_TRACE(value);
        LoadResults(2, 2, static_cast<int>(nodes), [value](int, int) { return value; });
        ASSERT_EQ(canvas->model.results.GetValueCount(), nodes + 1);
        Draw();
        const std::string label = RestOnCorner(PointOn(base));
        EXPECT_EQ(StatusText(), "Temperature for element " + wxString(label) + ": no valid result");
    }
}

// Whatever drops the results takes their temperature off the status bar at once, not only when
// the pointer next rests on something else.
TEST_F(CanvasInput, DroppedResultsLeaveNoTemperatureInTheStatusBar)
{
    const std::string document = scratch.File("chip.vxl");
    ASSERT_TRUE(canvas->SaveDocument(wxString::FromUTF8(document)));
    const std::string folder = scratch.File("a folder");
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(folder)));

    // The model's netlist, results for it and the pointer at rest on a corner of Base: the
    // status bar shows that corner's temperature. Returns the point.
    const auto showTemperature = [&]
    {
        TModel& model = canvas->model;
        if (model.GetElementCount() == 0)
            AddBaseAndChipWithCopy(model);
        canvas->Invalidate(false);
        canvas->modified = false;
        model.SetViewType(ViewType::Top);
        long nodes = 0;
        std::ostringstream netlist;
        EXPECT_EQ(model.WriteNetlist(netlist, &nodes, true), 0);
        LoadResults(3, 3, static_cast<int>(nodes),
                    [](int, int k) { return k == 2 ? 21.6487 : 20.0; });
        Draw();
        canvas->SetFocus();
        const wxPoint at = PointOn(Element("Base"));
        RestOnCorner(at);
        EXPECT_TRUE(StatusText().StartsWith("Temperature for element Base (")) << StatusText();
        EXPECT_TRUE(StatusText().EndsWith(": 21.6487 C")) << StatusText();
        return at;
    };

    struct Case
    {
        const char* name;
        std::function<void()> drop;
    };
    const Case cases[] = {
        {"an element edited from the table",
         [&]
         {
             editAnswer = wxID_OK;
             LeftClick(wxPoint(60, RowTop(Element("Base")) + 3));
         }},
        {"the simulation parameters",
         [&]
         {
             DialogDriver driver;
             driver.Then([](wxDialog& d) { Press(d, wxID_OK); });
             Command("IDS_PARAMETER");
         }},
        // The pointer rests on an element while the question whether to save the changes is
        // open, after the results were dropped: the new document must not keep that
        // element's name on show either.
        {"a new document",
         [&]
         {
             canvas->modified = true;
             prompts.messageAnswers.push_back(wxNO);
             prompts.whileMessageShown = [&](const vxplatform::MessagePrompt& prompt)
             {
                 if (prompt.message != "Save changes ?")
                     return;
                 RestAt(PointOn(Element("Base")));
                 EXPECT_EQ(StatusText(), "Element name: Base");
             };
             Command(wxID_NEW);
             prompts.whileMessageShown = nullptr;
             ASSERT_EQ(prompts.messages.size(), 1u);
             EXPECT_EQ(prompts.messages[0].message, "Save changes ?");
             EXPECT_EQ(canvas->model.GetElementCount(), 0);
         }},
        {"an opened document", [&] { frame->OpenFile(wxString::FromUTF8(document)); }},
        // The tool's help (none) stands in for the status text while the pointer is on the
        // tool; leaving the tool must not bring the temperature back.
        {"the new-document tool",
         [&]
         {
             wxToolBar* tools = frame->GetToolBar();
             tools->OnMouseEnter(wxID_NEW);
             Command(wxID_NEW);
             tools->OnMouseEnter(wxID_ANY);
         }},
        {"results that do not fit the model",
         [&]
         {
             const std::string other = scratch.File("other.raw");
             WriteFile(other, AsciiRawFile(2, 1, [](int, int) { return 30.0; }));
             canvas->resultStream =
                 std::make_unique<std::ifstream>(other, std::ios::in | std::ios::binary);
             canvas->ReadResults(wxString::FromUTF8(other));
         }},
        {"a result file that went bad",
         [&]
         {
             canvas->resultStream =
                 std::make_unique<std::ifstream>(folder, std::ios::in | std::ios::binary);
             canvas->SelectTimePoint(2, true);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxPoint at = showTemperature();
        prompts.messages.clear();
        c.drop();
        ASSERT_EQ(canvas->model.results.GetValueCount(), 0);
        EXPECT_EQ(StatusText().utf8_string(), "");

        // The same results loaded again: a rest on the same corner shows its temperature
        // again, since what the last text showed was forgotten with it.
        TModel& model = canvas->model;
        if (model.GetElementCount() == 0)
            AddBaseAndChipWithCopy(model);
        model.Rebuild();
        model.SetViewType(ViewType::Top);
        long nodes = 0;
        std::ostringstream netlist;
        ASSERT_EQ(model.WriteNetlist(netlist, &nodes, true), 0);
        LoadResults(3, 3, static_cast<int>(nodes),
                    [](int, int k) { return k == 2 ? 21.6487 : 20.0; });
        Draw();
        canvas->SetFocus();
        RestAt(at);
        EXPECT_TRUE(StatusText().EndsWith(": 21.6487 C")) << StatusText();
    }
}

TEST_F(CanvasInput, AnotherTimePointLeavesNoTemperatureOfTheLastInTheStatusBar)
{
    TModel& model = canvas->model;
    model.SetViewType(ViewType::Top);
    long nodes = 0;
    std::ostringstream netlist;
    ASSERT_EQ(model.WriteNetlist(netlist, &nodes, true), 0);
    // Every node at 20 + the point's number (k counts the points from 0).
    LoadResults(3, 1, static_cast<int>(nodes), [](int, int k) { return 21.0 + k; });
    Draw();
    canvas->SetFocus();
    const wxPoint at = PointOn(Element("Base"));
    RestOnCorner(at);
    ASSERT_TRUE(StatusText().EndsWith(": 21 C")) << StatusText();

    // Stepping to the next point: the text of point 1 goes, and the next rest shows point 2's.
    EXPECT_TRUE(Key(WXK_UP));
    ASSERT_EQ(model.results.GetCurrentPoint(), 2);
    EXPECT_EQ(StatusText().utf8_string(), "");
    RestAt(at);
    EXPECT_TRUE(StatusText().EndsWith(": 22 C")) << StatusText();

    // A key that loads the point that is loaded already leaves the text as it is.
    EXPECT_TRUE(Key(WXK_END));
    EXPECT_TRUE(Key(WXK_END));
    RestAt(at);
    EXPECT_TRUE(StatusText().EndsWith(": 23 C")) << StatusText();
    EXPECT_TRUE(Key(WXK_END));
    EXPECT_TRUE(StatusText().EndsWith(": 23 C")) << StatusText();
}

TEST_F(CanvasInput, InOpenGLModeTheHoverOnlyClearsTheStatusText)
{
    canvas->model.ToggleOpenGL();
    frame->GetStatusBar()->SetStatusText("before", 0);
    RestAt(PointOn(Element("Base")));
    EXPECT_EQ(StatusText(), "before");
    RestAt(EmptyPoint());
    EXPECT_EQ(StatusText(), "");

    // Motion during an OpenGL drag turns or pans instead of starting the timer.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(100, 400));
    canvas->hoverPoint = wxPoint(-1, -1);
    Mouse(wxEVT_MOTION, wxPoint(120, 400));
    EXPECT_FALSE(canvas->hoverTimer.IsRunning());
    Mouse(wxEVT_LEFT_UP, wxPoint(120, 400));
}

TEST_F(CanvasInput, HoverTimerStartsOnlyForANewPointWithFocusAndNoAnimation)
{
    const wxPoint at = PointOn(Element("Base"));
    canvas->hoverPoint = wxPoint(-1, -1);
    Mouse(wxEVT_MOTION, at);
    EXPECT_TRUE(canvas->hoverTimer.IsRunning());
    EXPECT_EQ(canvas->hoverPoint, at);
    canvas->hoverTimer.Stop();

    Mouse(wxEVT_MOTION, at);
    EXPECT_FALSE(canvas->hoverTimer.IsRunning()) << "the same point again";

    // Leaving the window counts as a motion to where the pointer left.
    Mouse(wxEVT_LEAVE_WINDOW, at + wxPoint(0, 30));
    EXPECT_TRUE(canvas->hoverTimer.IsRunning());
    EXPECT_EQ(canvas->hoverPoint, at + wxPoint(0, 30));
    canvas->hoverTimer.Stop();

    canvas->animTimer.Start(1000000);
    EXPECT_FALSE(Mouse(wxEVT_MOTION, at + wxPoint(5, 5))) << "motion events go on";
    EXPECT_FALSE(canvas->hoverTimer.IsRunning());
    canvas->animTimer.Stop();

    // Without the focus.
    auto* other = new wxTextCtrl(frame, wxID_ANY);
    other->SetFocus();
    ASSERT_EQ(wxWindow::FindFocus(), other);
    Mouse(wxEVT_MOTION, at + wxPoint(7, 7));
    EXPECT_FALSE(canvas->hoverTimer.IsRunning());
    EXPECT_EQ(canvas->hoverPoint, at + wxPoint(0, 30));
    other->Destroy();
}

TEST_F(CanvasInput, TableRowUnderThePointerIsHighlightedUntilThePointerOrFocusLeaves)
{
    TLayer* base = Element("Base");
    TLayer* chip = Element("Chip");
    // Whatever an earlier test left highlighted is taken away first.
    HighlightOn(nullptr);

    Mouse(wxEVT_MOTION, wxPoint(100, RowTop(chip) + 2));
    EXPECT_TRUE(HighlightOn(chip));
    Mouse(wxEVT_MOTION, wxPoint(100, RowTop(base) + 2));
    EXPECT_TRUE(HighlightOn(base));
    // Below the rows: no highlight.
    Mouse(wxEVT_MOTION, EmptyPoint());
    EXPECT_TRUE(HighlightOn(nullptr));

    // Also during a left drag in the 2-D view.
    Mouse(wxEVT_LEFT_DOWN, EmptyPoint());
    Mouse(wxEVT_MOTION, wxPoint(100, RowTop(chip) + 2));
    EXPECT_TRUE(HighlightOn(chip));
    Mouse(wxEVT_LEFT_UP, wxPoint(100, RowTop(chip) + 2));

    // Losing the focus takes the highlight away.
    Mouse(wxEVT_MOTION, wxPoint(100, RowTop(base) + 2));
    wxFocusEvent lost(wxEVT_KILL_FOCUS, canvas->GetId());
    lost.SetEventObject(canvas);
    EXPECT_FALSE(canvas->ProcessWindowEvent(lost)) << "the focus event goes on";
    EXPECT_TRUE(HighlightOn(nullptr));

    // Hidden or in OpenGL mode the table is not asked.
    for (bool openGL : {false, true})
    {
        canvas->tableShown = openGL ? 1 : 0;
        if (canvas->model.IsOpenGL() != openGL)
            canvas->model.ToggleOpenGL();
        canvas->SetFocus();
        Mouse(wxEVT_MOTION, wxPoint(100, RowTop(chip) + 2));
        EXPECT_TRUE(canvas->hoverTimer.IsRunning());
        EXPECT_TRUE(HighlightOn(nullptr));
        canvas->hoverPoint = wxPoint(-1, -1);
    }
}

TEST_F(CanvasInput, ALostCaptureEndsTheDragWithoutRotating)
{
    canvas->model.SetViewType(ViewType::Oblique);
    Mouse(wxEVT_LEFT_DOWN, wxPoint(300, 400));
    ASSERT_TRUE(canvas->HasCapture());
    // What the library does when the window system takes the capture away.
    canvas->ReleaseMouse();
    wxMouseCaptureLostEvent lost(canvas->GetId());
    lost.SetEventObject(canvas);
    EXPECT_TRUE(canvas->ProcessWindowEvent(lost));
    EXPECT_FALSE(canvas->leftDrag);
    Mouse(wxEVT_LEFT_UP, wxPoint(350, 400));
    EXPECT_EQ(canvas->model.GetViewType(), ViewType::Oblique);
}

TEST_F(CanvasInput, BothButtonsHeldInOpenGLShareOneCapture)
{
    canvas->model.ToggleOpenGL();
    Mouse(wxEVT_LEFT_DOWN, wxPoint(300, 400));
    Mouse(wxEVT_RIGHT_DOWN, wxPoint(300, 400));
    EXPECT_TRUE(canvas->leftDrag);
    EXPECT_TRUE(canvas->rightDrag);
    Mouse(wxEVT_LEFT_UP, wxPoint(300, 400));
    EXPECT_FALSE(canvas->HasCapture());
    Mouse(wxEVT_RIGHT_UP, wxPoint(300, 400));
    EXPECT_FALSE(canvas->rightDrag);
    EXPECT_FALSE(canvas->HasCapture());
}
