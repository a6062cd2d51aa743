// The element selection dialog: which elements it lists, and which element index OK returns.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "dialogs/selection_dialog.h"
#include "model.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{
struct SelectionDialog : testing::Test
{
    // Shows the selection over the canvas's model with the preselection given; the action drives
    // it. Returns the modal result; *selection holds what the dialog left there.
    int Run(int* selection, DialogDriver::Action action)
    {
        DialogDriver driver;
        driver.Then(
            [&, action](wxDialog& dialog)
            {
                entries = Entries(dialog);
                wxListBox* list = ListOf(dialog);
                shownSelection = list != nullptr ? list->GetSelection() : -2;
                action(dialog);
            });
        auto* dialog = new TLySelDlg(canvas.get(), -1, &canvas->model, selection);
        dialog->SetTitle("Pick");
        const int result = dialog->ShowModal();
        dialog->Destroy();
        return result;
    }
    TLayer* Add(const char* name) { return AddElement(canvas->model, name, {}, {1, 1, 1}); }
    // An array copy of a primary, as the rebuild makes it.
    TLayer* AddCopy(TLayer* master, const char* name)
    {
        TLayer* copy = canvas->model.AddElement();
        copy->name = name;
        copy->master = master;
        return copy;
    }

    TestCanvas canvas;
    std::vector<wxString> entries;
    int shownSelection = -2;
};

struct ChoiceCase
{
    const char* label;
    int preselect;
    int choose; // list position, -1 none
    bool doubleClick;
    int expected; // *selection afterwards
};
} // namespace

TEST_F(SelectionDialog, ListsPrimaryNamesInListOrderAndReturnsTheAbsoluteIndex)
{
    TLayer* a = Add("Board");
    AddCopy(a, "Board");             // index 1: an array copy before a primary
    Add("Chip");                     // index 2, list position 1
    AddCopy(a, "Copy only");         // index 3: never listed
    Add("Chip");                     // index 4, list position 2, same name as index 2
    Add("");                         // index 5, list position 3
    Add("K\xc3\xbchlk\xc3\xb6rper"); // index 6, list position 4

    // clang-format off
    const ChoiceCase cases[] = {
        {"first entry",                 -1,  0, false, 0},
        {"copy before it is counted",   -1,  4, false, 6},
        {"equal names: the last wins",  -1,  1, false, 4},
        {"equal names, second entry",   -1,  2, false, 4},
        {"no entry: the empty name",    -1, -1, false, 5},
        {"double click",                -1,  4, true,  6},
        {"preselected and kept",         2,  2, false, 4},
    };
    // clang-format on
    for (const ChoiceCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        int selection = c.preselect;
        const int result = Run(&selection,
                               [&](wxDialog& dialog)
                               {
                                   if (c.doubleClick)
                                       DoubleClickEntry(dialog, c.choose);
                                   else
                                       ChooseEntry(dialog, c.choose);
                               });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(selection, c.expected);
        const std::vector<wxString> expectedEntries = {
            "Board", "Chip", "Chip", "", wxString::FromUTF8("K\xc3\xbchlk\xc3\xb6rper")};
        EXPECT_EQ(entries, expectedEntries);
        EXPECT_EQ(shownSelection, c.preselect < 0 ? wxNOT_FOUND : c.preselect);
    }
}

TEST_F(SelectionDialog, NamesOfAnotherEncodingAreListedAndFound)
{
    Add("K\xc3\xbchler"); // UTF-8
    Add("K\xfchler");     // Latin-1: the same name to the eye, another element
    Add("\xf4\x90\x80\x80");
    const std::vector<wxString> expectedEntries = {
        wxString::FromUTF8("K\xc3\xbchler"), wxString::FromUTF8("K\xc3\xbchler"),
        wxString::FromUTF8("\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac")};
    // Names are compared as shown: the two that read alike are one name, the last wins.
    const int expected[] = {1, 1, 2};
    for (int entry = 0; entry < 3; ++entry)
    {
        SCOPED_TRACE(entry);
        int selection = -1;
        EXPECT_EQ(Run(&selection, [&](wxDialog& dialog) { ChooseEntry(dialog, entry); }), wxID_OK);
        EXPECT_EQ(entries, expectedEntries);
        EXPECT_EQ(selection, expected[entry]);
    }
}

TEST_F(SelectionDialog, OkWithoutChoiceAndWithoutEmptyNameKeepsTheValuePassedIn)
{
    Add("A");
    Add("B");
    int selection = -1;
    EXPECT_EQ(Run(&selection, [](wxDialog& dialog) { ChooseEntry(dialog, -1); }), wxID_OK);
    EXPECT_EQ(selection, -1);
}

TEST_F(SelectionDialog, CancelWritesNothing)
{
    Add("A");
    Add("B");
    int selection = 1;
    EXPECT_EQ(Run(&selection,
                  [](wxDialog& dialog)
                  {
                      ListOf(dialog)->SetSelection(0);
                      Press(dialog, wxID_CANCEL);
                  }),
              wxID_CANCEL);
    EXPECT_EQ(selection, 1);
}
