// The small-distance dialog: the limits it keeps, the questions it asks about every pair with a
// small gap, and what each answer does to the model.
#include <array>
#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "dialogs/distance_dialog.h"
#include "model.h"
#include "scripted_prompter.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{
struct DistanceDialog : testing::Test
{
    void SetUp() override { VxDistanceDlg::limits = TVector3(0.1, 0.1, 0.1); }
    void TearDown() override { VxDistanceDlg::limits = TVector3(0.1, 0.1, 0.1); }

    // Opens the dialog, notes the limits it shows, types the given ones (empty: as shown) and
    // presses OK; the scripted answers reply to the questions. With refusedAxis, OK must be
    // refused with the caret back in that axis's field.
    int Search(std::deque<int> answers, const std::array<wxString, 3>& typed = {},
               int refusedAxis = -1)
    {
        prompts.messages.clear();
        prompts.messageAnswers = std::move(answers);
        DialogDriver driver;
        driver.Then(
            [&](wxDialog& dialog)
            {
                title = dialog.GetTitle();
                const char* names[] = {"IDS_X", "IDS_Y", "IDS_Z"};
                for (int i = 0; i < 3; ++i)
                {
                    shown[i] = GetText(dialog, names[i]);
                    if (!typed[i].empty())
                        SetText(dialog, names[i], typed[i]);
                }
                if (refusedAxis >= 0)
                    PressOkExpectingCaretIn(dialog, names[refusedAxis]);
                else
                    Press(dialog, wxID_OK);
                if (dialog.IsModal())
                {
                    stayedOpen = true;
                    Press(dialog, wxID_CANCEL);
                }
            });
        auto* dialog = new VxDistanceDlg(canvas.get(), -1, &canvas->model);
        const int result = dialog->ShowModal();
        dialog->Destroy();
        EXPECT_TRUE(prompts.messageAnswers.empty()) << "questions not asked";
        return result;
    }
    TLayer* Add(const char* name, const TVector3& position, const TVector3& dimensions)
    {
        return AddElement(canvas->model, name, position, dimensions);
    }

    ScopedScriptedPrompter prompts;
    TestCanvas canvas;
    wxString title;
    std::array<wxString, 3> shown;
    bool stayedOpen = false;
};
} // namespace

TEST_F(DistanceDialog, YesClosesTheGapAndAsksWhetherOthersMove)
{
    struct Case
    {
        const char* label;
        int moveOthers;
        double otherX; // where the element beyond the gap ends up
    };
    const Case cases[] = {{"far element only", wxNO, 30.0}, {"others too", wxYES, 29.95}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        canvas->model.Reset();
        TLayer* base = Add("Base", {0, 0, 0}, {10, 10, 10});
        TLayer* top = Add("K\xc3\xbchler", {10.05, 0, 0}, {10, 10, 10});
        TLayer* other = Add("Other", {30, 0, 0}, {10, 10, 10});
        EXPECT_EQ(Search({wxYES, c.moveOthers}), wxID_OK);
        EXPECT_EQ(title, "Search small distances");
        EXPECT_EQ(shown, (std::array<wxString, 3>{"0.1", "0.1", "0.1"}));
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[0].message,
                  wxString::FromUTF8("Between element\n\nBase\n\nand element\n\nK\xc3\xbchler"
                                     "\n\nthe distance is in X direction smaller than specified."
                                     "\nSet distance to 0 ?"));
        EXPECT_EQ(prompts.messages[0].caption, "Distance found");
        EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxCANCEL);
        EXPECT_NE(prompts.messages[0].parent, nullptr);
        EXPECT_EQ(prompts.messages[1].message, "Move other elements ?");
        EXPECT_EQ(prompts.messages[1].caption, "Move element");
        EXPECT_EQ(prompts.messages[1].style, wxYES_NO);
        EXPECT_EQ(prompts.messages[1].parent, nullptr);
        EXPECT_EQ(base->position.x, 0.0);
        EXPECT_DOUBLE_EQ(top->position.x, 10.0);
        EXPECT_DOUBLE_EQ(other->position.x, c.otherX);
    }
}

TEST_F(DistanceDialog, AnswersNoAndCancelDecideTheResult)
{
    // Two pairs: a gap on X between A and B, one on Y between C and D.
    Add("A", {0, 0, 0}, {10, 10, 10});
    TLayer* b = Add("B", {10.05, 0, 0}, {10, 10, 10});
    Add("C", {0, 50, 0}, {10, 10, 10});
    TLayer* d = Add("D", {0, 60.08, 0}, {10, 10, 10});
    struct Case
    {
        const char* label;
        std::deque<int> answers;
        int result;
        double bx, dy;
        size_t questions;
    };
    // clang-format off
    const Case cases[] = {
        {"no to both",            {wxNO, wxNO},            wxID_CANCEL, 10.05, 60.08, 2},
        {"cancel at first",       {wxCANCEL},              wxID_CANCEL, 10.05, 60.08, 1},
        {"yes, then cancel",      {wxYES, wxNO, wxCANCEL}, wxID_OK,     10.0,  60.08, 3},
        {"no, then yes",          {wxNO, wxYES, wxNO},     wxID_OK,     10.05, 60.0,  3},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        b->position.x = 10.05;
        d->position.y = 60.08;
        EXPECT_EQ(Search(c.answers), c.result);
        EXPECT_EQ(prompts.messages.size(), c.questions);
        EXPECT_DOUBLE_EQ(b->position.x, c.bx);
        EXPECT_DOUBLE_EQ(d->position.y, c.dy);
    }
    // The second pair's question names the Y direction.
    EXPECT_TRUE(prompts.messages[1].message.Contains("the distance is in Y direction smaller"));
}

TEST_F(DistanceDialog, GapsOnTwoAxesInOneQuestion)
{
    // Far from the base's end on X and Z by a small overlap each.
    Add("Base", {0, 0, 0}, {10, 10, 10});
    TLayer* corner = Add("Corner", {9.95, 0, 9.95}, {10, 10, 10});
    EXPECT_EQ(Search({wxYES, wxNO}), wxID_OK);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[0].message.Contains(
        "the distance is in X direction in Z direction smaller than specified."));
    // Closing on X comes first; afterwards the two touch on X and no longer face each other
    // across Z, so Z stays as it was.
    EXPECT_DOUBLE_EQ(corner->position.x, 10.0);
    EXPECT_DOUBLE_EQ(corner->position.z, 9.95);
}

TEST_F(DistanceDialog, LimitsAreKeptWithTheUsersSeparator)
{
    canvas->decimalSep = ",";
    Add("A", {0, 0, 0}, {10, 10, 10});
    TLayer* b = Add("B", {10.15, 0, 0}, {10, 10, 10});

    // 0.15 apart: beyond the default limits, no question.
    EXPECT_EQ(Search({}), wxID_CANCEL);
    EXPECT_EQ(shown, (std::array<wxString, 3>{"0,1", "0,1", "0,1"}));
    EXPECT_TRUE(prompts.messages.empty());

    // Typed with a comma, the leading number of each text counts.
    EXPECT_EQ(Search({wxYES, wxNO}, {"0,2", " 0.3mm", "1e-1"}), wxID_OK);
    EXPECT_DOUBLE_EQ(VxDistanceDlg::limits.x, 0.2);
    EXPECT_DOUBLE_EQ(VxDistanceDlg::limits.y, 0.3);
    EXPECT_DOUBLE_EQ(VxDistanceDlg::limits.z, 0.1);
    EXPECT_DOUBLE_EQ(b->position.x, 10.0);

    // The next opening shows them.
    Search({});
    EXPECT_EQ(shown, (std::array<wxString, 3>{"0,2", "0,3", "0,1"}));
}

// Each of the three limits, with a text that holds no number or one that is not finite: the
// dialog stays open with the caret back in that field and keeps all three limits as they were.
TEST_F(DistanceDialog, ALimitWithoutAFiniteNumberIsRefused)
{
    Add("A", {0, 0, 0}, {10, 10, 10});
    Add("B", {10.05, 0, 0}, {10, 10, 10});
    const char* const texts[] = {"abc", "",          "1e999", "-1e400", "1e309", "inf",  "nan",
                                 "-",   "-Infinity", "NaN",   " +nan",  "1e400", "INF ", "nan(1)"};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (const char* text : texts)
        {
            SCOPED_TRACE(std::to_string(axis) + " \"" + text + "\"");
            stayedOpen = false;
            std::array<wxString, 3> typed = {"0.5", "0.5", "0.5"};
            typed[axis] = text[0] ? text : " ";
            EXPECT_EQ(Search({}, typed, axis), wxID_CANCEL);
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].message, "Distances must be numbers !");
            EXPECT_EQ(prompts.messages[0].caption, "Error");
            // Nothing of the refused OK is kept.
            EXPECT_EQ(VxDistanceDlg::limits, TVector3(0.1, 0.1, 0.1));
        }
    }
}
