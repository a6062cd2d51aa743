/*
 * Checks the View menu commands through the app fixture. Each view preset sets the model's view
 * type, checks only its own menu item and puts pan and zoom back to their defaults without marking
 * the document modified. The layer table and grid switches flip their state and check marks, and
 * they return to the start when sent twice.
 */
#include <gtest/gtest.h>

#include <memory>

#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "main_frame.h"
#include "scripted_prompter.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{
using ViewCommands = AppFixture;

// One preset command name, with the view type the model must report after it.
struct PresetCase
{
    const char* command;
    int viewType;
};
} // namespace

TEST_F(ViewCommands, PresetsSetTheViewTypeCheckTheirItemAndResetPanAndZoom)
{
    // clang-format off
    const PresetCase cases[] = {
        {"IDS_VIEWDRAUF",  3},
        {"IDS_VIEWSEITE",  4},
        {"IDS_VIEWNORMAL", 2},
        {"IDS_VIEW3D",     1},
    };
    // clang-format on
    for (const PresetCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        // Pan and zoom are moved off their defaults before each command so that the reset is
        // visible; for example, a zoom of 2.5 must come back as 1.0.
        canvas->panX = 12.0;
        canvas->panY = -3.0;
        canvas->zoom = 2.5;
        Command(c.command);
        EXPECT_EQ(canvas->model.GetViewType(), c.viewType);
        EXPECT_EQ(canvas->panX, 0.0);
        EXPECT_EQ(canvas->panY, 0.0);
        EXPECT_EQ(canvas->zoom, 1.0);
        // Exactly one item may be checked: the one whose view type equals the current one. After
        // IDS_VIEWSEITE, that is only type 4's item.
        for (const PresetCase& other : cases)
            EXPECT_EQ(Checked(other.command), other.viewType == c.viewType) << other.command;
        EXPECT_FALSE(canvas->modified);
    }

    // A free rotation leaves no preset checked.
    canvas->model.viewType = 5;
    for (const PresetCase& c : cases)
        EXPECT_FALSE(Checked(c.command)) << c.command;
}

TEST_F(ViewCommands, TableAndGridSwitchesToggleWithoutModifying)
{
    // The start state is read rather than assumed, so the test holds whatever the loaded defaults
    // are; tableShown is an int, tested against zero.
    const int table = canvas->tableShown;
    const bool grid = canvas->model.showGrid;
    EXPECT_EQ(Checked("IDS_LAYERTABLE"), table != 0);
    EXPECT_EQ(Checked("IDS_SHOWGRID"), grid);

    Command("IDS_LAYERTABLE");
    Command("IDS_SHOWGRID");
    EXPECT_EQ(canvas->tableShown != 0, table == 0);
    EXPECT_EQ(canvas->model.showGrid, !grid);
    EXPECT_EQ(Checked("IDS_LAYERTABLE"), table == 0);
    EXPECT_EQ(Checked("IDS_SHOWGRID"), !grid);
    EXPECT_FALSE(canvas->modified);

    // The second toggle must restore both values exactly.
    Command("IDS_LAYERTABLE");
    Command("IDS_SHOWGRID");
    EXPECT_EQ(canvas->tableShown, table);
    EXPECT_EQ(canvas->model.showGrid, grid);
}
