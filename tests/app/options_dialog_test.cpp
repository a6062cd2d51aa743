// The options command on the started program: the dialog driven from inside its modal loop,
// the SPICE type table's rows applied to the controls, the tolerance check and what OK and
// Cancel leave in the settings and the model.
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "main_frame.h"
#include "options_dialog.h"
#include "scripted_prompter.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// The order matches the fields that Flags(const TSpiceType&) walks: batch mode, out file, SPICE3
// raw, LTspice raw, SPICE2 syntax. So the two Flags strings compare place by place.
const char* const kFlagBoxes[] = {"IDS_BATCHMODE", "IDS_OUTFILE", "IDS_RAWFILE", "IDS_LTSPICE_RAW",
                                  "IDS_SPICE2SYNTAX"};

// XRCCTRL looks the control up by its resource name and casts it; callers dereference the result,
// so the name must be a text control of the dialog.
wxTextCtrl* Text(wxDialog& d, const char* name)
{
    return XRCCTRL(d, name, wxTextCtrl);
}

wxCheckBox* Box(wxDialog& d, const char* name)
{
    return XRCCTRL(d, name, wxCheckBox);
}

// The five flag boxes as a string of 0 and 1 in table order.
std::string Flags(wxDialog& d)
{
    // Example: with batch mode and the SPICE3 raw file ticked, the string is "10100".
    std::string flags;
    for (const char* name : kFlagBoxes)
        flags += Box(d, name)->GetValue() ? '1' : '0';
    return flags;
}

// Builds the same string from a table row or a stored type, so the dialog, the table and the
// settings can be compared with one EXPECT_EQ.
std::string Flags(const TSpiceType& t)
{
    std::string flags;
    for (bool f : {t.batchMode, t.outFile, t.spice3RawFile, t.ltSpiceRawFile, t.spice2Syntax})
        flags += f ? '1' : '0';
    return flags;
}

// Whether the five boxes and the options line can be edited, as 0 and 1.
std::string Enabled(wxDialog& d)
{
    std::string enabled;
    for (const char* name : kFlagBoxes)
        enabled += Box(d, name)->IsEnabled() ? '1' : '0';
    // The options line's character comes last, making six: "000000" when a table row locks
    // everything, "111111" for the user selection.
    return enabled + (Text(d, "IDS_SPICEOPTIONS")->IsEnabled() ? '1' : '0');
}

// SetSelection alone sends no event, so the choice event is built and processed by hand to run the
// dialog's handler as a user's pick would; SetInt carries the row for handlers that read the
// selection from the event.
void ChooseType(wxDialog& d, int row)
{
    wxChoice* choice = XRCCTRL(d, "IDS_SPICETYPE", wxChoice);
    choice->SetSelection(row);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(row);
    event.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(event);
}

struct OptionsFixture : AppFixture
{
    // Opens the options dialog; action works it from inside its modal loop.
    void Options(DialogDriver::Action action)
    {
        // The action is registered before Command opens the dialog, so it is waiting when the
        // dialog's modal loop begins.
        DialogDriver driver;
        driver.Then(std::move(action));
        Command("IDS_OPTIONS");
    }

    // Some loaded results: one node, three points.
    void LoadSomeResults()
    {
        // A raw file with two variables, time and v(1), and three points; only point 0 is loaded,
        // so two values are held.
        const std::string path = scratch.File("r.raw");
        WriteFile(path, "Title: t\nDate: d\nPlotname: Transient Analysis\nFlags: real\n"
                        "No. Variables: 2\nNo. Points: 3\nVariables:\n\t0\ttime\ttime\n"
                        "\t1\tv(1)\tvoltage\nValues:\n0\t0\n\t1\n1\t0.5\n\t2\n2\t1\n\t3\n");
        // The stream is kept in the canvas because the OK tests check that it goes back to null.
        canvas->resultStream = std::make_unique<std::ifstream>(path, std::ios::binary);
        canvas->model.results.ReadRawHeader(*canvas->resultStream);
        canvas->model.results.LoadRawPoint(*canvas->resultStream, 0, true);
        // ASSERT stops the test early if the load failed, since later checks compare against this
        // count.
        ASSERT_EQ(canvas->model.results.GetValueCount(), 2);
    }

    ScratchDir scratch;
};

} // namespace

TEST_F(OptionsFixture, DialogShowsTheSettings)
{
    canvas->settings.materialPath = "/opt/vexal/materials.txt";
    // shown proves the action ran at all; without it, a dialog that never opened would pass every
    // expectation.
    bool shown = false;
    Options(
        [&](wxDialog& d)
        {
            shown = true;
            EXPECT_EQ(d.GetParent(), frame);
            EXPECT_EQ(Text(d, "IDE_SPICEPFAD")->GetValue(), "ngspice");
            EXPECT_EQ(Text(d, "IDE_MATPFAD")->GetValue(), "/opt/vexal/materials.txt");
            EXPECT_EQ(Text(d, "IDS_IGNORSIZE")->GetValue(), "0.001");
            EXPECT_EQ(Text(d, "IDS_SPICEOPTIONS")->GetValue(), "TRTOL=7 KLU");
            // The fixture's starting flags: batch mode and the SPICE3 raw file on, the rest off.
            EXPECT_EQ(Flags(d), "10100");
            wxChoice* choice = XRCCTRL(d, "IDS_SPICETYPE", wxChoice);
            // "PSPICE" stays in the table but is not offered.
            ASSERT_EQ(choice->GetCount(), 5u);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(choice->GetString(i), SpiceTypeTable[i].name);
            // Row 1, a table row, is the stored type at the start, which is why every box and the
            // options line are locked.
            EXPECT_EQ(choice->GetSelection(), 1);
            EXPECT_EQ(Enabled(d), "000000");
            Press(d, wxID_CANCEL);
        });
    EXPECT_TRUE(shown);
}

TEST_F(OptionsFixture, ChosenRowSetsTheFlagsAndTheOptionsLine)
{
    // Row 0, the user selection, is skipped here; it keeps the boxes and the stored line instead
    // of taking a row's values, as the next test shows.
    for (int row = 1; row < kOfferedSpiceTypes; ++row)
    {
        SCOPED_TRACE(SpiceTypeTable[row].name);
        Options(
            [&](wxDialog& d)
            {
                ChooseType(d, row);
                EXPECT_EQ(Flags(d), Flags(SpiceTypeTable[row]));
                EXPECT_EQ(Text(d, "IDS_SPICEOPTIONS")->GetValue(), SpiceTypeTable[row].options);
                EXPECT_EQ(Enabled(d), "000000");
                Press(d, wxID_OK);
            });
        EXPECT_EQ(canvas->settings.typeIndex, row);
        EXPECT_EQ(Flags(canvas->settings.type), Flags(SpiceTypeTable[row]));
        EXPECT_EQ(canvas->settings.options, SpiceTypeTable[row].options);
        // The model takes the same line as UTF-8 bytes, converted from the wxString.
        EXPECT_EQ(canvas->model.options, SpiceTypeTable[row].options.utf8_string());
    }
}

TEST_F(OptionsFixture, UserSelectKeepsTheBoxesAndBringsBackTheStoredLine)
{
    // A stored line that can be told apart from row 4's table line once the user selection is
    // chosen.
    canvas->settings.options = "ITL4=50";
    Options(
        [&](wxDialog& d)
        {
            ChooseType(d, 4);
            EXPECT_EQ(Flags(d), "00001");
            EXPECT_EQ(Text(d, "IDS_SPICEOPTIONS")->GetValue(), "LIMPTS=0 NUMDGT=6");
            // Switching to row 0 leaves the boxes as row 4 set them but unlocks them and puts back
            // the stored line.
            ChooseType(d, 0);
            EXPECT_EQ(Flags(d), "00001");
            EXPECT_EQ(Enabled(d), "111111");
            EXPECT_EQ(Text(d, "IDS_SPICEOPTIONS")->GetValue(), "ITL4=50");
            Box(d, "IDS_BATCHMODE")->SetValue(true);
            Press(d, wxID_OK);
        });
    EXPECT_EQ(canvas->settings.typeIndex, 0);
    // Row 4's "00001" plus the batch box ticked before OK.
    EXPECT_EQ(Flags(canvas->settings.type), "10001");
    EXPECT_EQ(canvas->settings.options, "ITL4=50");
}

TEST_F(OptionsFixture, ToleranceOutsideItsRangeIsReset)
{
    // text is typed; stored is the tolerance expected afterwards; message says whether the error
    // box is expected.
    struct Case
    {
        const char* text;
        double stored;
        bool message;
    };
    // clang-format off
    const Case cases[] = {
        {"0.0001",  0.0001, false},
        {"1000",    1000.0, false},
        {"0.05",    0.05,   false},
        {"0.00009", 0.01,   true},
        {"1001",    0.01,   true},
        {"0",       0.01,   true},
        {"",        0.01,   true},
        {"grid",    0.01,   true},
        // Read as a decimal number, whatever follows it; hexadecimal is none.
        {" 0.5",    0.5,    false},
        {"0.05 \xC2\xB5m", 0.05, false},
        {"0x1p-5",  0.01,   true},
        // Infinity or NaN, and numbers beyond the range of a double: no tolerance, reset with
        // the others.
        {"inf",     0.01,   true},
        {"nan",     0.01,   true},
        {"-Infinity", 0.01, true},
        {"NaN",     0.01,   true},
        {" +nan",   0.01,   true},
        {"1e400",   0.01,   true},
        {"-1e400",  0.01,   true},
        {"1e309",   0.01,   true},
        {"1e-400",  0.01,   true},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Cleared each round, so the size check counts only this case's message. The cases show
        // that 0.0001 to 1000 inclusive is taken, and anything else becomes 0.01 with one message.
        prompts.messages.clear();
        Options(
            [&](wxDialog& d)
            {
                Text(d, "IDS_IGNORSIZE")->ChangeValue(wxString::FromUTF8(c.text));
                Press(d, wxID_OK);
            });
        EXPECT_DOUBLE_EQ(*canvas->model.GridTolerance(), c.stored);
        ASSERT_EQ(prompts.messages.size(), c.message ? 1u : 0u);
        if (c.message)
        {
            EXPECT_EQ(prompts.messages[0].message,
                      "Invalid value for grid !\nValues reset to default.");
            EXPECT_EQ(prompts.messages[0].caption, "Error");
            EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
            // The message is parented to the canvas, not to the dialog or the frame.
            EXPECT_EQ(prompts.messages[0].parent, canvas);
        }
    }
    // The reset value is what the next opening shows.
    Options(
        [&](wxDialog& d)
        {
            EXPECT_EQ(Text(d, "IDS_IGNORSIZE")->GetValue(), "0.01");
            Press(d, wxID_CANCEL);
        });
}

// With a comma separator, the tolerance is shown and read with a comma, and the model's copy of
// the options line gets dots.
TEST_F(OptionsFixture, DecimalCommaBothWays)
{
    canvas->decimalSep = ",";
    *canvas->model.GridTolerance() = 0.01;
    Options(
        [&](wxDialog& d)
        {
            EXPECT_EQ(Text(d, "IDS_IGNORSIZE")->GetValue(), "0,01");
            Text(d, "IDS_IGNORSIZE")->ChangeValue("0,05");
            // Row 0 is chosen first, since a table row locks the options line.
            ChooseType(d, 0);
            Text(d, "IDS_SPICEOPTIONS")->ChangeValue("ITL4=5,5");
            Press(d, wxID_OK);
        });
    EXPECT_DOUBLE_EQ(*canvas->model.GridTolerance(), 0.05);
    EXPECT_EQ(canvas->settings.options, "ITL4=5,5");
    // The settings keep the line as typed; the model's copy has the comma turned into a dot.
    EXPECT_EQ(canvas->model.options, "ITL4=5.5");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(OptionsFixture, OkDropsResultsAndMarksModifiedCancelChangesNothing)
{
    // Results are loaded so the test can see whether OK or Cancel drops them.
    LoadSomeResults();
    ASSERT_FALSE(canvas->modified);
    const TSpiceSettings before = canvas->settings;
    Options(
        [&](wxDialog& d)
        {
            ChooseType(d, 3);
            Text(d, "IDE_SPICEPFAD")->ChangeValue("/somewhere/else");
            Text(d, "IDS_IGNORSIZE")->ChangeValue("5");
            Press(d, wxID_CANCEL);
        });
    EXPECT_EQ(canvas->settings.spicePath, before.spicePath);
    EXPECT_EQ(canvas->settings.typeIndex, before.typeIndex);
    EXPECT_EQ(Flags(canvas->settings.type), Flags(before.type));
    // 0.001 is the fixture's starting tolerance; the typed 5 was not taken.
    EXPECT_DOUBLE_EQ(*canvas->model.GridTolerance(), 0.001);
    EXPECT_EQ(canvas->model.results.GetValueCount(), 2);
    EXPECT_NE(canvas->resultStream, nullptr);
    EXPECT_FALSE(canvas->modified);

    // OK with nothing changed still drops the results and marks the document modified.
    Options([&](wxDialog& d) { Press(d, wxID_OK); });
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    EXPECT_EQ(canvas->resultStream, nullptr);
    EXPECT_TRUE(canvas->modified);
    EXPECT_EQ(canvas->settings.spicePath, before.spicePath);
    EXPECT_EQ(canvas->settings.options, before.options);
}

TEST_F(OptionsFixture, BrowseButtonsReplaceTheTextOnlyWhenAFileIsChosen)
{
    // Empty answers, as from a prompt where no file was chosen, come first for each button and
    // must leave the text as it was.
    prompts.fileAnswers = {"", "/usr/local/bin/ngspice", "", "/data/materials.txt"};
    Options(
        [&](wxDialog& d)
        {
            Press(d, XRCID("IDS_SPICEPFAD"));
            EXPECT_EQ(Text(d, "IDE_SPICEPFAD")->GetValue(), "ngspice");
            Press(d, XRCID("IDS_SPICEPFAD"));
            EXPECT_EQ(Text(d, "IDE_SPICEPFAD")->GetValue(), "/usr/local/bin/ngspice");
            Press(d, XRCID("IDS_MATPFAD"));
            // vexal.txt is the material path the fixture starts with, unchanged after the empty
            // answer.
            EXPECT_EQ(Text(d, "IDE_MATPFAD")->GetValue(), "vexal.txt");
            Press(d, XRCID("IDS_MATPFAD"));
            EXPECT_EQ(Text(d, "IDE_MATPFAD")->GetValue(), "/data/materials.txt");
            Press(d, wxID_OK);
        });
    ASSERT_EQ(prompts.files.size(), 4u);
    // Entries 0 and 2 are the first press of each button.
    const vxplatform::FilePrompt& spice = prompts.files[0];
    EXPECT_EQ(spice.message, "Search SPICE");
    // Programs here have no extension: every file is offered.
    EXPECT_EQ(spice.wildcard, "*");
    EXPECT_EQ(spice.flags, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    const vxplatform::FilePrompt& materials = prompts.files[2];
    EXPECT_EQ(materials.message, "Search material property file");
    EXPECT_EQ(materials.defaultFile, "vexal.txt");
    EXPECT_EQ(materials.defaultExtension, "txt");
    EXPECT_EQ(materials.wildcard, "*.txt");
    EXPECT_EQ(canvas->settings.spicePath, "/usr/local/bin/ngspice");
    EXPECT_EQ(canvas->settings.materialPath, "/data/materials.txt");
}

TEST_F(OptionsFixture, StoredTypeOutsideTheOfferedRowsShowsUserSelect)
{
    // Index 5 is past the five offered rows, 0 to 4.
    canvas->settings.typeIndex = 5;
    Options(
        [&](wxDialog& d)
        {
            EXPECT_EQ(XRCCTRL(d, "IDS_SPICETYPE", wxChoice)->GetSelection(), 0);
            // The boxes show the stored type, "10100", while the choice falls back to row 0 and
            // unlocks them; OK then stores index 0 with those flags.
            EXPECT_EQ(Flags(d), "10100");
            EXPECT_EQ(Enabled(d), "111111");
            Press(d, wxID_OK);
        });
    EXPECT_EQ(canvas->settings.typeIndex, 0);
    EXPECT_EQ(Flags(canvas->settings.type), "10100");
}
