// The canvas's element commands through the frame, as the menus send them: which commands are
// enabled in which state, what each command does to the model and the document, and the
// element that a right click picked.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "dialogs/align_dialog.h"
#include "main_frame.h"
#include "model.h"
#include "scripted_prompter.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{
// Clears AlignDlg's remembered names before and after each test, so that one test's align dialog
// never shows names left behind by another.
struct ElementCommands : AppFixture
{
    void SetUp() override
    {
        AlignDlg::lastAlignName.clear();
        AlignDlg::lastReferenceName.clear();
        AppFixture::SetUp();
    }
    void TearDown() override
    {
        // Tests point canvas->process at a wxProcess that lives on their own stack, so the pointer
        // is cleared before the frame is torn down after that object is gone.
        if (canvas)
            canvas->process = nullptr;
        AppFixture::TearDown();
        AlignDlg::lastAlignName.clear();
        AlignDlg::lastReferenceName.clear();
    }

    // The command as the menu sends it, with the dialogs it opens driven by the actions.
    void Command(const char* name, std::vector<DialogDriver::Action> actions = {})
    {
        // Each action answers the next dialog that opens, in order. The driver exists before the
        // command is sent so that it catches the dialogs the command opens, and titles then lists
        // those dialogs in the order they appeared.
        DialogDriver driver;
        for (auto& action : actions)
            driver.Then(action);
        AppFixture::Command(name);
        titles = driver.titles;
    }
    // -1: the tool bar has no such tool.
    int ToolEnabled(int id)
    {
        // Sends the update-UI events right away, so the tool states match the canvas state the
        // test has just set up rather than an earlier one.
        frame->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_NONE);
        if (frame->GetToolBar()->FindById(id) == nullptr)
            return -1;
        return frame->GetToolBar()->GetToolEnabled(id) ? 1 : 0;
    }
    // A primary element, with the model rebuilt as after every change.
    TLayer* Add(const char* name, const TVector3& position, const TVector3& dimensions)
    {
        TLayer* element = AddElement(canvas->model, name, position, dimensions);
        // The rebuild turns array counts into extra elements whose master is the original; a Chip
        // with countX 2 next to a Base gives three elements.
        canvas->Invalidate(false);
        return element;
    }
    // This is the index form that canvas->picked takes when a test stands in for a right click.
    int IndexOf(const TLayer* element) const { return canvas->model.IndexOf(element, false); }
    TLayer* Named(const std::string& name) const
    {
        for (int i = 0; i < canvas->model.GetElementCount(); ++i)
        {
            TLayer* element = canvas->model.GetElement(i);
            // Only primary elements match, so array copies that share their master's name are
            // skipped; null comes back when none matches, which tests use to confirm a deletion.
            if (element->master == nullptr && element->name == name)
                return element;
        }
        return nullptr;
    }

    // Chooses the entry with the text in a selection dialog.
    static DialogDriver::Action Choose(const wxString& text)
    {
        // Captures the text by value because the action runs later, once the dialog opens. A
        // missing entry fails the test and leaves the action without choosing.
        return [text](wxDialog& select)
        {
            const std::vector<wxString> entries = Entries(select);
            const auto it = std::find(entries.begin(), entries.end(), text);
            ASSERT_NE(it, entries.end()) << text;
            ChooseEntry(select, static_cast<int>(it - entries.begin()));
        };
    }
    static DialogDriver::Action Fill(std::vector<std::pair<const char*, wxString>> fields,
                                     int button = wxID_OK)
    {
        // Sets the fields in the given order and then presses the button, which is OK unless
        // another is passed; wxID_CANCEL lets a test check that typed values are dropped.
        return [fields, button](wxDialog& dialog)
        {
            for (const auto& field : fields)
                SetText(dialog, field.first, field.second);
            Press(dialog, button);
        };
    }
    static DialogDriver::Action Cancel()
    {
        return [](wxDialog& dialog) { Press(dialog, wxID_CANCEL); };
    }

    // Replaced on every Command, so it only ever describes the last command.
    std::vector<wxString> titles;
};

struct EnableCase
{
    const char* command;
    // One expected enabled state per column, picked per state through a pointer to member.
    bool empty, elements, running, results;
};
} // namespace

TEST_F(ElementCommands, EnablingFollowsElementsSimulatorAndResults)
{
    // clang-format off
    const EnableCase cases[] = {
        // command              empty  elements running results
        {"IDS_ADDLAYER",        true,  true,    false,  true},
        {"IDS_DELLAYER",        false, true,    false,  true},
        {"IDS_COPYLAYER",       false, true,    false,  true},
        {"IDS_MODIFYLAYER",     false, true,    false,  true},
        {"IDS_ALIGNLAYERS",     false, true,    false,  true},
        {"IDS_CHECKDIST",       false, true,    false,  true},
        {"IDS_PARAMETER",       true,  true,    false,  true},
        {"IDS_OPTIONS",         true,  true,    false,  true},
        {"IDS_NETZLISTE",       false, true,    false,  true},
        {"IDS_READDATA",        false, true,    false,  false},
        {"IDS_SELTIME",         false, false,   false,  true},
        {"IDS_ANIMATE",         false, false,   false,  true},
        {"IDS_VIEW3D",          true,  true,    true,   true},
        {"IDS_VIEWDRAUF",       true,  true,    true,   true},
        {"IDS_VIEWSEITE",       true,  true,    true,   true},
        {"IDS_VIEWNORMAL",      true,  true,    true,   true},
        {"IDS_VIEWOPTS",        true,  true,    true,   true},
        {"IDS_LAYERTABLE",      true,  true,    true,   true},
        {"IDS_SHOWGRID",        true,  true,    true,   true},
    };
    // clang-format on
    struct State
    {
        const char* label;
        // Selects the column that holds the expected enabled state for this state.
        bool EnableCase::*expected;
    };
    // Results may already be loaded when the simulator runs: the commands that use them are
    // disabled all the same, and enabled again when it has ended.
    const State states[] = {{"empty model", &EnableCase::empty},
                            {"elements", &EnableCase::elements},
                            {"simulator running", &EnableCase::running},
                            {"results loaded", &EnableCase::results},
                            {"simulator running with results", &EnableCase::running},
                            {"simulator ended with results", &EnableCase::results}};
    // States build on one another: elements added in the second state stay, results added in the
    // fourth are still there when the fifth sets the process again, and the sixth clears it.
    wxProcess simulator;
    for (const State& state : states)
    {
        SCOPED_TRACE(state.label);
        if (state.expected == &EnableCase::elements)
            Add("A", {0, 0, 0}, {1, 1, 1});
        if (state.expected == &EnableCase::running)
            canvas->process = &simulator;
        if (state.expected == &EnableCase::results)
        {
            canvas->process = nullptr;
            // Values are added only once, so the second results state finds the two values already
            // there.
            if (canvas->model.results.GetValueCount() == 0)
            {
                canvas->model.results.values.Add(0.0);
                canvas->model.results.values.Add(25.0);
            }
        }
        // Copy is expected to be enabled in every state.
        EXPECT_TRUE(MenuEnabled(wxID_COPY));
        for (const EnableCase& c : cases)
        {
            const bool expected = c.*state.expected;
            EXPECT_EQ(MenuEnabled(XRCID(c.command)), expected) << c.command;
            // Commands with no tool bar tool are checked on the menu only.
            const int tool = ToolEnabled(XRCID(c.command));
            if (tool != -1)
            {
                EXPECT_EQ(tool == 1, expected) << c.command << " tool";
            }
        }
    }

    // Any change drops the results: loading is possible again, time and animation are not.
    Command("IDS_DELLAYER", {Choose("A")});
    // With B present and the results dropped by the deletion, loading data follows the elements
    // column again, while time selection needs results.
    Add("B", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(MenuEnabled(XRCID("IDS_READDATA")));
    EXPECT_FALSE(MenuEnabled(XRCID("IDS_SELTIME")));
    canvas->process = nullptr;
}

TEST_F(ElementCommands, NewElementOkAddsItAndEnablesSave)
{
    // A fresh document has nothing to save and no element to copy.
    EXPECT_FALSE(MenuEnabled(wxID_SAVE));
    EXPECT_FALSE(MenuEnabled(XRCID("IDS_COPYLAYER")));
    Command("IDS_ADDLAYER", {Fill({{"IDC_EDIT1", "Board"},
                                   {"IDC_EDIT5", "50"},
                                   {"IDC_EDIT6", "40"},
                                   {"IDC_EDIT7", "1.6"},
                                   {"IDC_EDIT8", "0.0003"},
                                   {"IDC_EDIT9", "1100"},
                                   {"IDC_EDIT10", "1.85e-6"},
                                   {"IDC_EDIT11", "2"}})});
    // From the assertions below, IDC_EDIT1 gives the name, IDC_EDIT7 the Z dimension and
    // IDC_EDIT11 the power text.
    EXPECT_EQ(titles, std::vector<wxString>{"Modify element"});
    ASSERT_EQ(canvas->model.GetElementCount(), 1);
    const TLayer* board = canvas->model.GetElement(0);
    EXPECT_EQ(board->name, "Board");
    EXPECT_EQ(board->dimensions.z, 1.6);
    EXPECT_EQ(board->powerText, "2");
    EXPECT_TRUE(canvas->modified);
    EXPECT_TRUE(canvas->model.checked);
    EXPECT_TRUE(MenuEnabled(wxID_SAVE));
    EXPECT_TRUE(MenuEnabled(XRCID("IDS_COPYLAYER")));
}

TEST_F(ElementCommands, NewElementCancelledRemovesItButTheDocumentCountsAsChanged)
{
    Add("A", {0, 0, 0}, {1, 1, 1});
    // A result value is added here so the test can see that the cancelled command still drops the
    // results.
    canvas->model.results.values.Add(0.0);
    EXPECT_FALSE(canvas->modified);
    Command("IDS_ADDLAYER", {[](wxDialog& dialog)
                             {
                                 SetText(dialog, "IDC_EDIT1", "Gone");
                                 Press(dialog, wxID_OK); // refused: no dimensions
                                 Press(dialog, wxID_CANCEL);
                             }});
    // The refused OK raises exactly one message.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(canvas->model.GetElementCount(), 1);
    EXPECT_EQ(canvas->model.GetElement(0)->name, "A");
    // No element remains added, yet the document counts as changed.
    EXPECT_TRUE(canvas->modified);
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
}

TEST_F(ElementCommands, CopyKeepsTheCopyWhenItsDialogIsCancelled)
{
    TLayer* a = Add("A", {1, 2, 3}, {4, 5, 6});
    a->powerText = "3";
    // The copy exists before its Modify dialog opens, so cancelling that dialog keeps an exact
    // copy of A.
    Command("IDS_COPYLAYER", {Choose("A"), Cancel()});
    EXPECT_EQ(titles, (std::vector<wxString>{"Copy element", "Modify element"}));
    ASSERT_EQ(canvas->model.GetElementCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const TLayer* e = canvas->model.GetElement(i);
        EXPECT_EQ(e->name, "A");
        EXPECT_EQ(e->powerText, "3");
        EXPECT_EQ(e->position.x, 1.0);
        EXPECT_EQ(e->dimensions.z, 6.0);
        EXPECT_EQ(e->master, nullptr);
    }
    EXPECT_TRUE(canvas->modified);
    EXPECT_EQ(canvas->picked, -1);

    // With OK the copy takes the values typed; the original keeps its own.
    Command("IDS_COPYLAYER", {Choose("A"), Fill({{"IDC_EDIT1", "B"}, {"IDC_EDIT4", "9"}})});
    // Only the new element is named B; the copy left from the cancelled round is still named A,
    // and IDC_EDIT4 set its Z position to 9.
    ASSERT_NE(Named("B"), nullptr);
    EXPECT_EQ(Named("B")->position.z, 9.0);
    EXPECT_EQ(canvas->model.GetElementCount(), 3);
}

TEST_F(ElementCommands, PickedElementIsUsedWithoutAskingAndReset)
{
    TLayer* a = Add("A", {0, 0, 0}, {1, 1, 1});
    TLayer* b = Add("B", {0, 0, 5}, {1, 1, 1});

    // With an element picked, no selection dialog opens, so Modify is the only title.
    canvas->picked = IndexOf(a);
    Command("IDS_MODIFYLAYER", {Fill({{"IDC_EDIT1", "A2"}})});
    EXPECT_EQ(titles, std::vector<wxString>{"Modify element"});
    EXPECT_EQ(a->name, "A2");
    EXPECT_EQ(canvas->picked, -1);

    canvas->picked = IndexOf(b);
    Command("IDS_COPYLAYER", {Cancel()});
    EXPECT_EQ(titles, std::vector<wxString>{"Modify element"});
    // A2, B and the kept copy of B make three elements.
    EXPECT_EQ(canvas->model.GetElementCount(), 3);
    EXPECT_EQ(canvas->picked, -1);

    // Delete asks nothing at all.
    canvas->modified = false;
    canvas->picked = IndexOf(b);
    Command("IDS_DELLAYER");
    EXPECT_TRUE(titles.empty());
    // One of the two B elements is gone, and A2 is still the same object.
    EXPECT_EQ(canvas->model.GetElementCount(), 2);
    EXPECT_EQ(Named("A2"), a);
    EXPECT_TRUE(canvas->modified);
    EXPECT_EQ(canvas->picked, -1);
    EXPECT_TRUE(prompts.messages.empty());

    // Without a picked element the command asks which one.
    Command("IDS_DELLAYER", {Choose("A2")});
    // With no element picked, Delete first asks which element to remove.
    EXPECT_EQ(titles, std::vector<wxString>{"Delete element"});
    EXPECT_EQ(Named("A2"), nullptr);
    EXPECT_EQ(canvas->model.GetElementCount(), 1);
}

TEST_F(ElementCommands, SelectionConfirmedWithoutChoiceActsOnNoElement)
{
    Add("A", {0, 0, 0}, {1, 1, 1});
    Add("B", {0, 0, 5}, {1, 1, 1});
    // Confirms the selection dialog with no entry chosen.
    const auto noChoice = [](wxDialog& select) { ChooseEntry(select, -1); };

    // Copy and modify act as if cancelled: no element dialog, nothing changed.
    for (const char* command : {"IDS_COPYLAYER", "IDS_MODIFYLAYER"})
    {
        SCOPED_TRACE(command);
        Command(command, {noChoice});
        // Only the selection dialog opened; no element dialog followed.
        EXPECT_EQ(titles.size(), 1u);
        EXPECT_EQ(canvas->model.GetElementCount(), 2);
        EXPECT_FALSE(canvas->modified);
        EXPECT_EQ(canvas->picked, -1);
    }
    // Delete removes nothing, but rebuilds and counts the document as changed.
    Command("IDS_DELLAYER", {noChoice});
    EXPECT_EQ(canvas->model.GetElementCount(), 2);
    EXPECT_TRUE(canvas->modified);
    EXPECT_EQ(canvas->picked, -1);

    // A cancelled selection changes nothing and resets the picked element as well.
    canvas->modified = false;
    for (const char* command : {"IDS_COPYLAYER", "IDS_MODIFYLAYER", "IDS_DELLAYER"})
    {
        SCOPED_TRACE(command);
        // Cancelling the selection leaves modified false for all three commands, unlike Delete's
        // confirmation without a choice above.
        Command(command, {Cancel()});
        EXPECT_EQ(canvas->model.GetElementCount(), 2);
        EXPECT_FALSE(canvas->modified);
    }
}

TEST_F(ElementCommands, ModifyOkRebuildsCancelLeavesAll)
{
    TLayer* a = Add("A", {0, 0, 0}, {1, 1, 1});
    Command("IDS_MODIFYLAYER",
            {Choose("A"), Fill({{"ID_ANZX", "3"}, {"ID_DISTX", "2"}}, wxID_CANCEL)});
    // After Cancel, the typed count 3 and spacing 2 are not kept.
    EXPECT_EQ(a->countX, 1);
    EXPECT_FALSE(canvas->modified);
    EXPECT_EQ(canvas->model.GetElementCount(), 1);

    // OK: the rebuild expands the array at once.
    Command("IDS_MODIFYLAYER", {Choose("A"), Fill({{"ID_ANZX", "3"}, {"ID_DISTX", "2"}})});
    EXPECT_EQ(a->countX, 3);
    EXPECT_TRUE(canvas->modified);
    // A plus two array copies.
    EXPECT_EQ(canvas->model.GetElementCount(), 3);
    // Array copies are not offered for selection.
    std::vector<wxString> entries;
    Command("IDS_MODIFYLAYER", {[&](wxDialog& select)
                                {
                                    entries = Entries(select);
                                    Press(select, wxID_CANCEL);
                                }});
    // The selection lists only primary elements, so the two copies of A are not offered.
    EXPECT_EQ(entries, std::vector<wxString>{"A"});
}

TEST_F(ElementCommands, AlignCommandMovesThePickedElementAndItsArrayFollows)
{
    TLayer* base = Add("Base", {0, 0, 0}, {10, 10, 2});
    TLayer* chip = Add("Chip", {1, 1, 5}, {2, 2, 1});
    // Two copies spaced 4 apart on X make the chip array.
    chip->countX = 2;
    chip->distance.x = 4;
    canvas->Invalidate(false);
    ASSERT_EQ(canvas->model.GetElementCount(), 3);

    canvas->picked = IndexOf(chip);
    wxString alignShown;
    Command("IDS_ALIGNLAYERS", {[&](wxDialog& dialog)
                                {
                                    // The align field shows the picked element. Pressing
                                    // ID_SELREFLAYER opens the reference selection, which the next
                                    // action answers before the radio choices and OK run.
                                    alignShown = GetText(dialog, "ID_ALIGNLAYER");
                                    Press(dialog, "ID_SELREFLAYER");
                                    ChooseRadio(dialog, "ID_ZLOWER");
                                    ChooseRadio(dialog, "ID_XCENTER");
                                    Press(dialog, wxID_OK);
                                },
                                Choose("Base")});
    EXPECT_EQ(titles, (std::vector<wxString>{"Align elements", "Select reference element"}));
    EXPECT_EQ(alignShown, "Chip");
    EXPECT_EQ(canvas->picked, -1);
    EXPECT_TRUE(canvas->modified);
    // Centred as a block of 2 + 4 = 6 on the base's 10; directly below it on Z.
    EXPECT_DOUBLE_EQ(chip->position.x, 2.0);
    EXPECT_DOUBLE_EQ(chip->position.z, -1.0);
    EXPECT_EQ(base->position.z, 0.0);
    for (int i = 0; i < canvas->model.GetElementCount(); ++i)
    {
        const TLayer* e = canvas->model.GetElement(i);
        if (e->master == chip)
        {
            // The array copy follows its master: 2 + 4 = 6 on X, and the same Z.
            EXPECT_DOUBLE_EQ(e->position.x, 6.0);
            EXPECT_DOUBLE_EQ(e->position.z, -1.0);
        }
    }

    // Cancelled: nothing changes, the picked element is reset all the same.
    canvas->modified = false;
    canvas->picked = IndexOf(base);
    Command("IDS_ALIGNLAYERS", {Cancel()});
    EXPECT_FALSE(canvas->modified);
    EXPECT_EQ(canvas->picked, -1);
    // AlignDlg keeps the picked element's name even though the dialog was cancelled.
    EXPECT_EQ(AlignDlg::lastAlignName, "Base");
}

TEST_F(ElementCommands, CheckDistancesRebuildsOnlyWhenSomethingMoved)
{
    Add("A", {0, 0, 0}, {10, 10, 10});
    TLayer* b = Add("B", {10.05, 0, 0}, {10, 10, 10});
    // Check distances leaves the picked element as it was, unlike the commands above.
    canvas->picked = 0;

    // One pair has a small gap, so one question is asked; answering No moves nothing and leaves
    // the document unmodified.
    prompts.messageAnswers = {wxNO};
    Command("IDS_CHECKDIST", {[](wxDialog& dialog) { Press(dialog, wxID_OK); }});
    EXPECT_EQ(titles, std::vector<wxString>{"Search small distances"});
    EXPECT_FALSE(canvas->modified);
    EXPECT_EQ(canvas->picked, 0);

    // Yes closes the gap; the second answer declines moving other elements.
    prompts.messageAnswers = {wxYES, wxNO};
    Command("IDS_CHECKDIST", {[](wxDialog& dialog) { Press(dialog, wxID_OK); }});
    EXPECT_TRUE(canvas->modified);
    EXPECT_DOUBLE_EQ(b->position.x, 10.0);
    EXPECT_EQ(canvas->picked, 0);
    EXPECT_TRUE(canvas->model.checked);
}

TEST_F(ElementCommands, AssemblyBuiltFromNothingSurvivesSaveAndReopen)
{
    // New element with aluminium from the material file.
    Command("IDS_ADDLAYER", {[](wxDialog& dialog)
                             {
                                 // An empty name together with wxID_YES opens the material
                                 // selection, and choosing Aluminium also gives the element that
                                 // name, as the lookups below show.
                                 SetText(dialog, "IDC_EDIT1", "");
                                 SetText(dialog, "IDC_EDIT5", "20");
                                 SetText(dialog, "IDC_EDIT6", "30");
                                 SetText(dialog, "IDC_EDIT7", "2");
                                 SetText(dialog, "IDC_EDIT11", "1.5");
                                 Press(dialog, wxID_YES);
                                 Press(dialog, wxID_OK);
                             },
                             Choose("Aluminium")});
    EXPECT_EQ(titles, (std::vector<wxString>{"Modify element", "Select material"}));
    // The copy, renamed, aligned above the first.
    Command("IDS_COPYLAYER", {Choose("Aluminium"),
                              Fill({{"IDC_EDIT1", wxString::FromUTF8("K\xc3\xbchlk\xc3\xb6rper")},
                                    {"IDC_EDIT7", "5"}})});
    // ID_SELALIGNLAYER and ID_SELREFLAYER each open a selection that the two Choose actions answer
    // in order: the renamed copy is aligned, with Aluminium as the reference.
    Command("IDS_ALIGNLAYERS",
            {[](wxDialog& dialog)
             {
                 Press(dialog, "ID_SELALIGNLAYER");
                 Press(dialog, "ID_SELREFLAYER");
                 ChooseRadio(dialog, "ID_ZHIGHER");
                 ChooseRadio(dialog, "ID_XCENTER");
                 Press(dialog, wxID_OK);
             },
             Choose(wxString::FromUTF8("K\xc3\xbchlk\xc3\xb6rper")), Choose("Aluminium")});
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(canvas->model.GetElementCount(), 2);

    const ScratchDir documents;
    const std::string path = documents.File("assembly.vxl");
    // Queued as the answer to the save-as file prompt.
    prompts.fileAnswers.push_back(wxString::FromUTF8(path));
    {
        wxCommandEvent save(wxEVT_MENU, wxID_SAVEAS);
        // The menu event goes straight to the frame, and Pump runs whatever the save left pending.
        frame->HandleWindowEvent(save);
        Pump();
    }
    EXPECT_FALSE(canvas->modified);
    EXPECT_FALSE(MenuEnabled(wxID_SAVE));

    frame->OpenFile(wxString::FromUTF8(path));
    // Reopening replaces the model, so the elements are looked up again by name.
    ASSERT_EQ(canvas->model.GetElementCount(), 2);
    const TLayer* aluminium = Named("Aluminium");
    const TLayer* lid = Named("K\xc3\xbchlk\xc3\xb6rper");
    ASSERT_NE(aluminium, nullptr);
    ASSERT_NE(lid, nullptr);
    EXPECT_DOUBLE_EQ(aluminium->Lth, 0.237);
    EXPECT_DOUBLE_EQ(aluminium->Cth, 897);
    EXPECT_DOUBLE_EQ(aluminium->density, 2.7e-6);
    EXPECT_EQ(aluminium->powerText, "1.5");
    EXPECT_DOUBLE_EQ(aluminium->dimensions.x, 20);
    EXPECT_DOUBLE_EQ(aluminium->dimensions.z, 2);
    EXPECT_DOUBLE_EQ(lid->dimensions.z, 5);
    EXPECT_DOUBLE_EQ(lid->Lth, 0.237);
    EXPECT_DOUBLE_EQ(lid->position.x, aluminium->position.x);
    // Higher on Z puts the lid's bottom on Aluminium's top, 2 above its position; with equal
    // widths, centring on X gives the same X.
    EXPECT_DOUBLE_EQ(lid->position.z, aluminium->position.z + 2);
    // The document holds the name in the user's encoding, UTF-8 here.
    EXPECT_NE(ReadFile(path).find("Name K\xc3\xbchlk\xc3\xb6rper\r\n"), std::string::npos);
}

TEST_F(ElementCommands, DialogsOfTheCommandsUseTheCanvasDecimalSeparator)
{
    TLayer* a = Add("A", {1.5, 0, 0}, {1, 1, 1});
    // Set after Add, so only the dialogs' text is affected: they show 1.5 as "1,5" and read "2,75"
    // as 2.75.
    canvas->decimalSep = ",";
    wxString shown;
    wxWindow* parentOfDialog = nullptr;
    canvas->picked = IndexOf(a);
    Command("IDS_MODIFYLAYER", {[&](wxDialog& dialog)
                                {
                                    shown = GetText(dialog, "IDC_EDIT2");
                                    parentOfDialog = dialog.GetParent();
                                    SetText(dialog, "IDC_EDIT2", "2,75");
                                    Press(dialog, wxID_OK);
                                }});
    EXPECT_EQ(shown, "1,5");
    EXPECT_EQ(a->position.x, 2.75);
    // The dialog belongs to the frame and finds the canvas there.
    EXPECT_EQ(parentOfDialog, frame);

    wxString limit;
    Command("IDS_CHECKDIST", {[&](wxDialog& dialog)
                              {
                                  limit = GetText(dialog, "IDS_X");
                                  Press(dialog, wxID_CANCEL);
                              }});
    // The default limit 0.1 is shown with the comma as well.
    EXPECT_EQ(limit, "0,1");
}
