// The view options dialog, opened by the canvas's command as the menu opens it: the dialog
// runs modally, and the dialog driver fills in its fields and presses its buttons from
// inside its own event loop.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "dialogs/view_dialog.h"
#include "main_frame.h"
#include "scripted_prompter.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

const char* const kFields[4] = {"IDS_X_MIN", "IDS_Y_MIN", "IDS_Z_MIN", "IDS_MAX_TEMP"};

wxTextCtrl* Field(wxDialog& dialog, const char* name)
{
    auto* field = wxDynamicCast(dialog.FindWindow(XRCID(name)), wxTextCtrl);
    EXPECT_NE(field, nullptr) << name;
    return field;
}

struct ViewDialog : AppFixture
{
    // The command as the View menu sends it; the dialog is gone when it returns.
    void OpenViewOptions() { Command("IDS_VIEWOPTS"); }
    void SetModel(int x, int y, int z, int maximum)
    {
        TModel& model = canvas->model;
        model.clipX = x;
        model.clipY = y;
        model.clipZ = z;
        model.scaleMax = maximum;
    }
    std::vector<int> ModelValues() const
    {
        const TModel& model = canvas->model;
        return {model.clipX, model.clipY, model.clipZ, model.scaleMax};
    }
    bool ViewDialogLeft() const
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<VxViewDlg*>(window) != nullptr)
                return true;
        return false;
    }

    ScratchDir scratch;
};

struct TextCase
{
    const char* text;
    bool keeps; // no number: the field keeps its value
    int stored;
};

} // namespace

TEST_F(ViewDialog, ShowsTheModelsFourValues)
{
    std::vector<wxString> shown;
    bool viewDialog = false;
    wxWindow* parent = nullptr;
    const DialogDriver::Action show = [&](wxDialog& dialog)
    {
        viewDialog = dynamic_cast<VxViewDlg*>(&dialog) != nullptr;
        parent = dialog.GetParent();
        shown.clear();
        for (const char* name : kFields)
            shown.push_back(Field(dialog, name)->GetValue());
        Press(dialog, wxID_CANCEL);
    };
    DialogDriver answer;
    answer.Then(show).Then(show);

    OpenViewOptions();
    ASSERT_EQ(answer.titles.size(), 1u);
    EXPECT_TRUE(viewDialog);
    EXPECT_EQ(answer.titles[0], "View Options");
    // Owned by the frame: a modal dialog owned by the OpenGL canvas would have the library make
    // the canvas a native window, into which the 2-D view can no longer be drawn.
    EXPECT_EQ(parent, frame);
    EXPECT_EQ(shown, (std::vector<wxString>{"0", "0", "0", "0"})) << "a new model";

    SetModel(3, -5, 12, 150);
    OpenViewOptions();
    EXPECT_EQ(shown, (std::vector<wxString>{"3", "-5", "12", "150"}));
    EXPECT_FALSE(ViewDialogLeft());
}

TEST_F(ViewDialog, OkStoresTheNumberThatEachTextStartsWith)
{
    canvas->decimalSep = ",";
    // clang-format off
    const TextCase cases[] = {
        {"3",            false, 3},
        {"-5",           false, -5},
        {"+7",           false, 7},
        {"  12",         false, 12},
        {"12abc",        false, 12},
        {"2.5",          false, 2},
        {"2,5",          false, 2},
        {"0",            false, 0},
        {"-2147483648",  false, INT_MIN},
        {"2147483647",   false, INT_MAX},
        {"",             true,  0},
        {"   ",          true,  0},
        {"abc",          true,  0},
        {"-",            true,  0},
        {"2147483648",   true,  0},
        {"99999999999999999999", true, 0},
        // Read as integers: the exponent is what follows the number.
        {"1e400",        false, 1},
        {"-1e400",       false, -1},
        {"inf",          true,  0},
        {"nan",          true,  0},
    };
    // clang-format on
    const std::vector<int> before = {11, 22, 33, 44};
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        SetModel(before[0], before[1], before[2], before[3]);
        DialogDriver answer;
        answer.Then(
            [&](wxDialog& dialog)
            {
                for (const char* name : kFields)
                    Field(dialog, name)->SetValue(c.text);
                Press(dialog, wxID_OK);
            });
        OpenViewOptions();
        ASSERT_EQ(answer.titles.size(), 1u);
        const std::vector<int> expected =
            c.keeps ? before : std::vector<int>{c.stored, c.stored, c.stored, c.stored};
        EXPECT_EQ(ModelValues(), expected);
    }
}

TEST_F(ViewDialog, OkWritesEachFieldToItsOwnValue)
{
    DialogDriver answer;
    answer.Then(
        [&](wxDialog& dialog)
        {
            Field(dialog, "IDS_X_MIN")->SetValue("1");
            Field(dialog, "IDS_Y_MIN")->SetValue("2");
            Field(dialog, "IDS_Z_MIN")->SetValue("3");
            Field(dialog, "IDS_MAX_TEMP")->SetValue("80");
            Press(dialog, wxID_OK);
        });
    const std::string settingsBefore = ReadFile(SettingsFile());
    OpenViewOptions();
    EXPECT_EQ(ModelValues(), (std::vector<int>{1, 2, 3, 80}));
    EXPECT_FALSE(ViewDialogLeft());

    // View state only: the document is not changed and the settings are not written.
    EXPECT_FALSE(canvas->modified);
    EXPECT_EQ(ReadFile(SettingsFile()), settingsBefore);
    const ScratchDir doc;
    const std::string path = doc.File("clips.vxl");
    ASSERT_TRUE(canvas->SaveDocument(wxString::FromUTF8(path)));
    ASSERT_TRUE(canvas->LoadDocument(wxString::FromUTF8(path)));
    EXPECT_EQ(ModelValues(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ViewDialog, CancelKeepsTheModelsValues)
{
    SetModel(4, 5, 6, 70);
    DialogDriver answer;
    answer.Then(
        [&](wxDialog& dialog)
        {
            for (const char* name : kFields)
                Field(dialog, name)->SetValue("9");
            Press(dialog, wxID_CANCEL);
        });
    OpenViewOptions();
    ASSERT_EQ(answer.titles.size(), 1u);
    EXPECT_EQ(ModelValues(), (std::vector<int>{4, 5, 6, 70}));
    EXPECT_FALSE(canvas->modified);
    EXPECT_FALSE(ViewDialogLeft());
}

namespace
{
// A canvas that notes every request to repaint all of it, with the view clip Z in force then.
// The toolkit repaints the canvas anyway when the modal dialog ends and the frame becomes
// usable again, so the paints alone cannot tell whether the command asked for one.
class RepaintNotingCanvas : public vxWindow
{
public:
    RepaintNotingCanvas(wxWindow* parent, const wxString* documentName, const wxString* programDir)
        : vxWindow(parent, wxID_ANY, documentName, programDir)
    {
    }
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        if (rect == nullptr)
            clipZSeen.push_back(model.clipZ);
        vxWindow::Refresh(eraseBackground, rect);
    }
    std::vector<int> clipZSeen;
};
} // namespace

TEST_F(ViewDialog, TheCanvasIsRepaintedWithTheValuesInForceAfterOkAndCancel)
{
    struct Case
    {
        const char* name;
        int button;
        int clipZ; // in force when the dialog has closed
    };
    const Case cases[] = {{"OK", wxID_OK, 3}, {"Cancel", wxID_CANCEL, 0}};
    const wxString docName = "Unnamed";
    const wxString appDir = wxString::FromUTF8(scratch.Path() + "/");
    auto* window = new wxFrame(nullptr, wxID_ANY, "canvas");
    auto* noting = new RepaintNotingCanvas(window, &docName, &appDir);
    window->SetClientSize(600, 400);
    window->Show();
    Pump();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        noting->model.clipZ = 0;
        noting->clipZSeen.clear();
        DialogDriver answer;
        answer.Then(
            [&](wxDialog& dialog)
            {
                Field(dialog, "IDS_Z_MIN")->SetValue("3");
                Press(dialog, c.button);
            });
        wxCommandEvent command(wxEVT_MENU, XRCID("IDS_VIEWOPTS"));
        noting->GetEventHandler()->ProcessEvent(command);
        ASSERT_EQ(answer.titles.size(), 1u);
        EXPECT_EQ(noting->model.clipZ, c.clipZ);
        ASSERT_FALSE(noting->clipZSeen.empty()) << "no repaint asked for";
        EXPECT_EQ(noting->clipZSeen.back(), c.clipZ);
    }
    window->Destroy();
    Pump();
}
