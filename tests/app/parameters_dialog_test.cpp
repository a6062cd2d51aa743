// The simulation parameters command on the started program: the nine texts shown, the range
// rules applied on OK, the decimal separator both ways, and what OK and Cancel leave behind.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "main_frame.h"
#include "parameters_dialog.h"
#include "scripted_prompter.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// The order of the dialog's nine texts: the two halves of the time range, the three grid spacings,
// the three split counts, then the ambient temperature. Shown, the others array and every index
// into a Shown result rely on it.
const char* const kControls[] = {"IDS_PRINTSTEP", "IDS_FINALTIME", "IDS_X",
                                 "IDS_Y",         "IDS_Z",         "IDS_XELEM",
                                 "IDS_YELEM",     "IDS_ZELEM",     "IDS_AMBTEMP"};

wxTextCtrl* Text(wxDialog& d, const char* name)
{
    return XRCCTRL(d, name, wxTextCtrl);
}

struct ParametersFixture : AppFixture
{
    // As in the options tests, the action is registered before Command opens the dialog.
    void Parameters(DialogDriver::Action action)
    {
        DialogDriver driver;
        driver.Then(std::move(action));
        Command("IDS_PARAMETER");
    }

    // The nine texts the dialog shows, in table order.
    std::vector<wxString> Shown()
    {
        std::vector<wxString> texts;
        Parameters(
            [&](wxDialog& d)
            {
                for (const char* name : kControls)
                    texts.push_back(Text(d, name)->GetValue());
                // Cancel after reading, so looking at the texts leaves the model and the modified
                // flag as they were.
                Press(d, wxID_CANCEL);
            });
        return texts;
    }

    // OK after setting the named control to text.
    void Enter(const char* control, const wxString& text)
    {
        Parameters(
            [&](wxDialog& d)
            {
                // ChangeValue sets the text without sending a text event, so only the OK handler
                // sees it.
                Text(d, control)->ChangeValue(text);
                Press(d, wxID_OK);
            });
    }

    ScratchDir scratch;
};

} // namespace

TEST_F(ParametersFixture, NewModelShowsTheDefaults)
{
    // The starting time range "100u 1" is split at the blank into the first two texts.
    EXPECT_EQ(Shown(), (std::vector<wxString>{"100u", "1", "1", "1", "1", "1", "1", "1", "0"}));
    EXPECT_FALSE(canvas->modified);
}

TEST_F(ParametersFixture, ValuesAreTakenBackWithTheirRangeRules)
{
    // Each case types one text into one control and gives the X spacing and X split count expected
    // after OK.
    struct Case
    {
        const char* control;
        const char* text;
        double spacingX;
        int splitX;
    };
    // clang-format off
    const Case cases[] = {
        {"IDS_X",     "0.01",   0.01,   1},
        {"IDS_X",     "1000",   1000.0, 1},
        {"IDS_X",     "0.5",    0.5,    1},
        {"IDS_X",     "0.009",  1.0,    1},
        {"IDS_X",     "1000.5", 1.0,    1},
        {"IDS_X",     "-2",     1.0,    1},
        {"IDS_X",     "",       1.0,    1},
        {"IDS_XELEM", "100",    1.0,    100},
        {"IDS_XELEM", "101",    1.0,    1},
        {"IDS_XELEM", "0",      1.0,    1},
        {"IDS_XELEM", "2.7",    1.0,    2},
        {"IDS_XELEM", "",       1.0,    1},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.control) + " " + c.text);
        // Reset before each case. The cases show that a spacing from 0.01 to 1000 is taken and
        // anything else becomes 1.0. A split count from 1 to 100 is taken, cut to a whole number
        // (2.7 gives 2), and anything else becomes 1.
        canvas->model.GridSpacing()->x = 1.0;
        canvas->model.splitX = 1;
        Enter(c.control, c.text);
        EXPECT_DOUBLE_EQ(canvas->model.GridSpacing()->x, c.spacingX);
        EXPECT_EQ(canvas->model.splitX, c.splitX);
    }
    // Out-of-range values are replaced without any message, unlike the options dialog's tolerance.
    EXPECT_TRUE(prompts.messages.empty());

    Parameters(
        [&](wxDialog& d)
        {
            Text(d, "IDS_Y")->ChangeValue("2.5");
            Text(d, "IDS_Z")->ChangeValue("0.25");
            Text(d, "IDS_YELEM")->ChangeValue("3");
            Text(d, "IDS_ZELEM")->ChangeValue("4");
            Text(d, "IDS_AMBTEMP")->ChangeValue("-12.5");
            Text(d, "IDS_PRINTSTEP")->ChangeValue("1m");
            Text(d, "IDS_FINALTIME")->ChangeValue("2");
            Press(d, wxID_OK);
        });
    EXPECT_DOUBLE_EQ(canvas->model.GridSpacing()->y, 2.5);
    EXPECT_DOUBLE_EQ(canvas->model.GridSpacing()->z, 0.25);
    EXPECT_EQ(canvas->model.splitY, 3);
    EXPECT_EQ(canvas->model.splitZ, 4);
    EXPECT_DOUBLE_EQ(canvas->model.ambient, -12.5);
    // The two time texts are joined with one blank.
    EXPECT_EQ(canvas->model.timeRange, "1m 2");
    // Reopening shows the stored values in kControls order.
    EXPECT_EQ(Shown(),
              (std::vector<wxString>{"1m", "2", "1", "2.5", "0.25", "1", "3", "4", "-12.5"}));
}

TEST_F(ParametersFixture, NumbersAreReadAsDecimalNumbersWhateverFollows)
{
    struct Case
    {
        const char* control;
        const char* text; // UTF-8
        double spacingX;
        int splitX;
        double ambient;
    };
    // clang-format off
    const Case cases[] = {
        {"IDS_AMBTEMP", "  -3.5e1",          1.0, 1, -35.0},
        {"IDS_AMBTEMP", "25 \xC2\xB0" "C",   1.0, 1, 25.0},
        {"IDS_AMBTEMP", "0x10",              1.0, 1, 0.0},
        {"IDS_X",       "0.5 \xC2\xB5m",     0.5, 1, 0.0},
        {"IDS_X",       "0x10",              1.0, 1, 0.0},
        {"IDS_XELEM",   "3 \xC3\x97",        1.0, 3, 0.0},
        {"IDS_XELEM",   "4294967298",        1.0, 1, 0.0},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // Only the leading decimal number counts. Leading blanks and an exponent are read, so "
        // -3.5e1" gives -35, and a trailing unit is ignored. "0x10" yields just its leading 0,
        // which as a spacing is out of range and leaves 1.0. 4294967298 is far above 100 and ends
        // as 1.
        SCOPED_TRACE(std::string(c.control) + " " + c.text);
        canvas->model.GridSpacing()->x = 1.0;
        canvas->model.splitX = 1;
        canvas->model.ambient = 0.0;
        // FromUTF8, because the case texts hold UTF-8 bytes.
        Enter(c.control, wxString::FromUTF8(c.text));
        EXPECT_DOUBLE_EQ(canvas->model.GridSpacing()->x, c.spacingX);
        EXPECT_EQ(canvas->model.splitX, c.splitX);
        EXPECT_DOUBLE_EQ(canvas->model.ambient, c.ambient);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// A spacing or an ambient temperature beyond the range of a double, or infinity or NaN, is
// refused by the dialog, which stays open; every other text gives its leading number and the
// range rules as before.
TEST_F(ParametersFixture, NumbersThatAreNotFiniteAreRefused)
{
    // The two fields tried, a spacing and the ambient temperature, each with the message expected
    // on refusal.
    struct Field
    {
        const char* control;
        const char* refusal;
    };
    const Field fields[] = {
        {"IDS_Y", "Max. distance of grid lines (Y direction) must be a finite number !"},
        {"IDS_AMBTEMP", "Ambient temperature must be a finite number !"},
    };
    // separator is the decimal separator set for the case; spacing and ambient are what the tried
    // field should hold when the OK is taken.
    struct TypedText
    {
        const char* text;
        const char* separator;
        bool refused;
        double spacing; // stored when not refused
        double ambient;
    };
    // clang-format off
    const TypedText texts[] = {
        {"1e400",     ".", true,  0,   0},
        {"-1e400",    ".", true,  0,   0},
        {"1e309",     ".", true,  0,   0},
        {"1,8e308",   ",", true,  0,   0},
        {"1.7e308",   ".", false, 1.0, 1.7e308},
        {"-1.7e308",  ".", false, 1.0, -1.7e308},
        {"1e-400",    ".", false, 1.0, 0.0},
        {"inf",       ".", true,  0,   0},
        {"nan",       ".", true,  0,   0},
        {"-Inf C",    ",", true,  0,   0},
        {"in",        ".", false, 1.0, 0.0},
        {"0x10",      ".", false, 1.0, 0.0},
        {"2.5",       ".", false, 2.5, 2.5},
        {"2,5",       ",", false, 2.5, 2.5},
        {"-40 C",     ".", false, 1.0, -40.0},
    };
    // clang-format on
    for (const Field& f : fields)
    {
        for (const TypedText& t : texts)
        {
            SCOPED_TRACE(std::string(f.control) + " \"" + t.text + "\" with " + t.separator);
            // Everything is reset for each case, so the checks below see only this OK. With a
            // comma separator, "1,8e308" reads as 1.8e308, above the largest double, and is
            // refused.
            canvas->decimalSep = t.separator;
            canvas->model.GridSpacing()->y = 0.5;
            canvas->model.ambient = 20.0;
            canvas->Invalidate(false);
            canvas->modified = false;
            prompts.messages.clear();
            bool openAfterOk = false;
            Parameters(
                [&](wxDialog& d)
                {
                    Text(d, f.control)->ChangeValue(t.text);
                    // Another field changed too: nothing of a refused OK is taken.
                    Text(d, "IDS_XELEM")->ChangeValue("5");
                    if (t.refused)
                        PressOkExpectingCaretIn(d, f.control);
                    else
                        Press(d, wxID_OK);
                    // A refused OK keeps the modal loop running, so Cancel has to end it; a taken
                    // OK has already closed the dialog.
                    openAfterOk = d.IsModal();
                    if (openAfterOk)
                        Press(d, wxID_CANCEL);
                });
            // Only the tried field takes the typed text; the other keeps its preset 0.5 or 20.0.
            const bool spacing = std::string(f.control) == "IDS_Y";
            if (t.refused)
            {
                // The refusal names the field, and nothing of the OK was taken, not even the valid
                // split count.
                EXPECT_TRUE(openAfterOk);
                ExpectRefusal(prompts, f.refusal);
                EXPECT_EQ(canvas->model.GridSpacing()->y, 0.5);
                EXPECT_EQ(canvas->model.ambient, 20.0);
                EXPECT_EQ(canvas->model.splitX, 1);
                EXPECT_FALSE(canvas->modified);
            }
            else
            {
                EXPECT_FALSE(openAfterOk);
                EXPECT_TRUE(prompts.messages.empty());
                // Taken texts whose spacing is out of range, like 1.7e308, -40 or the 0 read from
                // "in", leave y at 1.0 rather than the preset 0.5.
                EXPECT_EQ(canvas->model.GridSpacing()->y, spacing ? t.spacing : 0.5);
                EXPECT_EQ(canvas->model.ambient, spacing ? 20.0 : t.ambient);
                // The extra split count of 5 was taken with the rest.
                EXPECT_EQ(canvas->model.splitX, 5);
                EXPECT_TRUE(canvas->modified);
            }
            // A taken OK leaves splitX at 5, so it goes back to 1 before the next case.
            canvas->model.splitX = 1;
        }
    }
}

// An ambient temperature typed as 1e400: refused, then corrected in the same showing.
TEST_F(ParametersFixture, ARefusedAmbientTemperatureCanBeCorrected)
{
    canvas->model.ambient = 25.0;
    Parameters(
        [&](wxDialog& d)
        {
            Text(d, "IDS_AMBTEMP")->ChangeValue("1e400");
            PressOkExpectingCaretIn(d, "IDS_AMBTEMP");
            EXPECT_TRUE(d.IsModal());
            // The refused text stays as typed, so it can be corrected in place.
            EXPECT_EQ(Text(d, "IDS_AMBTEMP")->GetValue(), "1e400");
            Text(d, "IDS_AMBTEMP")->ChangeValue("40");
            Press(d, wxID_OK);
        });
    ExpectRefusal(prompts, "Ambient temperature must be a finite number !");
    EXPECT_EQ(canvas->model.ambient, 40.0);
    // Shown reopens the dialog, so this reads back the stored 40.
    EXPECT_EQ(Shown()[TSimulationParams::kAmbient], "40");
}

// Every field that the dialog reads as a number, with every way of typing a number that is not
// finite: the message names that field, the dialog stays open with the text as typed, and
// neither the model nor its modified flag changes although all other fields were changed.
TEST_F(ParametersFixture, EveryNumberFieldRefusesANumberThatIsNotFinite)
{
    struct Row
    {
        const char* control;
        const char* field;
    };
    const Row rows[] = {
        {"IDS_X", "Max. distance of grid lines (X direction)"},
        {"IDS_Y", "Max. distance of grid lines (Y direction)"},
        {"IDS_Z", "Max. distance of grid lines (Z direction)"},
        {"IDS_AMBTEMP", "Ambient temperature"},
    };
    // Valid texts for all nine fields, each different from what the model holds.
    const char* const others[] = {"1m", "2", "3", "4", "5", "6", "7", "8", "30"};
    // The others array follows kControls order; the tested field is then overwritten with one
    // spelling from kNotFiniteTexts.
    for (const Row& row : rows)
    {
        for (const char* spelling : kNotFiniteTexts)
        {
            SCOPED_TRACE(std::string(row.control) + " \"" + spelling + "\"");
            *canvas->model.GridSpacing() = TVector3(0.5, 0.25, 2);
            canvas->model.ambient = 20.0;
            canvas->Invalidate(false);
            canvas->modified = false;
            prompts.messages.clear();
            bool openAfterOk = false;
            wxString kept;
            Parameters(
                [&](wxDialog& d)
                {
                    for (size_t i = 0; i < std::size(kControls); ++i)
                        Text(d, kControls[i])->ChangeValue(others[i]);
                    Text(d, row.control)->ChangeValue(spelling);
                    PressOkExpectingCaretIn(d, row.control);
                    openAfterOk = d.IsModal();
                    // Read before Cancel, while the dialog is still open.
                    kept = Text(d, row.control)->GetValue();
                    Press(d, wxID_CANCEL);
                });
            EXPECT_TRUE(openAfterOk);
            EXPECT_EQ(kept, spelling);
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].message,
                      std::string(row.field) + " must be a finite number !");
            EXPECT_EQ(canvas->model.GridSpacing()->x, 0.5);
            EXPECT_EQ(canvas->model.GridSpacing()->y, 0.25);
            EXPECT_EQ(canvas->model.GridSpacing()->z, 2.0);
            EXPECT_EQ(canvas->model.ambient, 20.0);
            // The typed "1m" and "2" did not reach the time range.
            EXPECT_EQ(canvas->model.timeRange, "100u 1");
            EXPECT_EQ(canvas->model.splitX, 1);
            EXPECT_FALSE(canvas->modified);
        }
    }

    // The time range goes to the simulator as the text typed, and the split counts are whole
    // numbers read as atoi reads them: there such a text is taken as it stands.
    canvas->model.splitX = canvas->model.splitY = canvas->model.splitZ = 3;
    prompts.messages.clear();
    Parameters(
        [&](wxDialog& d)
        {
            Text(d, "IDS_PRINTSTEP")->ChangeValue("inf");
            Text(d, "IDS_FINALTIME")->ChangeValue("NaN");
            Text(d, "IDS_XELEM")->ChangeValue("inf");
            Text(d, "IDS_YELEM")->ChangeValue("-Infinity");
            Text(d, "IDS_ZELEM")->ChangeValue(" +nan");
            Press(d, wxID_OK);
        });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(canvas->model.timeRange, "inf NaN");
    // Each of those texts reads as 0 for a count, which is out of range, so the preset 3 becomes 1
    // in all three.
    EXPECT_EQ(canvas->model.splitX, 1);
    EXPECT_EQ(canvas->model.splitY, 1);
    EXPECT_EQ(canvas->model.splitZ, 1);
}

TEST_F(ParametersFixture, TimeRangeWithoutABlankIsAllStep)
{
    canvas->model.timeRange = "5m";
    const std::vector<wxString> shown = Shown();
    EXPECT_EQ(shown[0], "5m");
    EXPECT_EQ(shown[1], "");
    Parameters([&](wxDialog& d) { Press(d, wxID_OK); });
    // OK joins the two texts with a blank even when the second is empty, leaving a trailing blank.
    EXPECT_EQ(canvas->model.timeRange, "5m ");
}

TEST_F(ParametersFixture, TimeRangeOfAnotherEncodingIsShownAndKeptUntilChanged)
{
    // Latin-1 from a document of another system.
    canvas->model.timeRange = "100\xb5 1";
    const std::vector<wxString> shown = Shown();
    // The single Latin-1 byte appears in its two-byte UTF-8 form in the text.
    EXPECT_EQ(shown[0], wxString::FromUTF8("100\xc2\xb5"));
    EXPECT_EQ(shown[1], "1");
    Enter("IDS_X", "2");
    // An OK that changes only the X spacing leaves the time range's original bytes.
    EXPECT_EQ(canvas->model.timeRange, "100\xb5 1");
    EXPECT_DOUBLE_EQ(canvas->model.GridSpacing()->x, 2.0);
    // Changed, it is stored in the user's encoding, UTF-8 here.
    Enter("IDS_FINALTIME", "2");
    EXPECT_EQ(canvas->model.timeRange, "100\xc2\xb5 2");
}

TEST_F(ParametersFixture, DecimalCommaBothWays)
{
    canvas->decimalSep = ",";
    canvas->model.GridSpacing()->x = 0.5;
    canvas->model.ambient = 20.5;
    canvas->model.timeRange = "0.5m 1.5";
    const std::vector<wxString> shown = Shown();
    // Every shown number, the time range texts included, uses the comma.
    EXPECT_EQ(shown[0], "0,5m");
    EXPECT_EQ(shown[1], "1,5");
    EXPECT_EQ(shown[2], "0,5");
    EXPECT_EQ(shown[8], "20,5");

    Parameters(
        [&](wxDialog& d)
        {
            Text(d, "IDS_Y")->ChangeValue("0,25");
            Press(d, wxID_OK);
        });
    // The time range and the untouched values come back with dots, while the comma text for Y is
    // read as 0.25.
    EXPECT_EQ(canvas->model.timeRange, "0.5m 1.5");
    EXPECT_DOUBLE_EQ(canvas->model.GridSpacing()->x, 0.5);
    EXPECT_DOUBLE_EQ(canvas->model.GridSpacing()->y, 0.25);
    EXPECT_DOUBLE_EQ(canvas->model.ambient, 20.5);
}

TEST_F(ParametersFixture, OkDropsResultsAndMarksModifiedCancelLeavesEverything)
{
    // Two points this time; point 0 is loaded, so two values are held, one for each variable.
    const std::string path = scratch.File("r.raw");
    WriteFile(path, "Title: t\nDate: d\nPlotname: Transient Analysis\nFlags: real\n"
                    "No. Variables: 2\nNo. Points: 2\nVariables:\n\t0\ttime\ttime\n"
                    "\t1\tv(1)\tvoltage\nValues:\n0\t0\n\t1\n1\t1\n\t2\n");
    canvas->resultStream = std::make_unique<std::ifstream>(path, std::ios::binary);
    canvas->model.results.ReadRawHeader(*canvas->resultStream);
    canvas->model.results.LoadRawPoint(*canvas->resultStream, 0, true);
    ASSERT_EQ(canvas->model.results.GetValueCount(), 2);

    Parameters(
        [&](wxDialog& d)
        {
            Text(d, "IDS_X")->ChangeValue("3");
            Text(d, "IDS_PRINTSTEP")->ChangeValue("7m");
            Press(d, wxID_CANCEL);
        });
    // 1.0 and "100u 1" are the fixture's starting values; the cancelled edits were dropped.
    EXPECT_DOUBLE_EQ(canvas->model.GridSpacing()->x, 1.0);
    EXPECT_EQ(canvas->model.timeRange, "100u 1");
    EXPECT_EQ(canvas->model.results.GetValueCount(), 2);
    EXPECT_NE(canvas->resultStream, nullptr);
    EXPECT_FALSE(canvas->modified);

    // OK with no edits leaves the time range as it was but drops the results and sets modified.
    Parameters([&](wxDialog& d) { Press(d, wxID_OK); });
    EXPECT_EQ(canvas->model.timeRange, "100u 1");
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    EXPECT_EQ(canvas->resultStream, nullptr);
    EXPECT_TRUE(canvas->modified);
}
