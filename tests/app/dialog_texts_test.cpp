// The program's dialogs in either language: their buttons and message boxes speak the program's
// language whatever the user's locale, GTK's own dialogs follow the user's messages locale while
// numbers keep the "C" locale, and no text of a dialog is wider than its box or the dialog.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <libintl.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "german_locale.h"
#include "main_frame.h"
#include "model.h"
#include "prompts.h"
#include "scoped_env.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// The label GTK shows on a button: its own text, or "stock:" and the stock item it draws in
// the language of the messages locale.
std::string ShownLabel(wxButton& button)
{
    using GetLabel = const char* (*)(void*);
    using GetUseStock = int (*)(void*);
    static const auto getLabel =
        reinterpret_cast<GetLabel>(::dlsym(RTLD_DEFAULT, "gtk_button_get_label"));
    static const auto getUseStock =
        reinterpret_cast<GetUseStock>(::dlsym(RTLD_DEFAULT, "gtk_button_get_use_stock"));
    if (getLabel == nullptr || getUseStock == nullptr)
        return "(GTK not found)";
    const char* label = getLabel(button.GetHandle());
    return std::string(getUseStock(button.GetHandle()) ? "stock:" : "") + (label ? label : "");
}

std::string ShownLabel(wxDialog& dialog, int id)
{
    auto* button = wxDynamicCast(dialog.FindWindow(id), wxButton);
    return button != nullptr ? ShownLabel(*button) : "(no button)";
}

// Opens every dialog of the program, each once, and lets look see it before it is cancelled.
// The model gets an element first, so that the element commands have one to work on.
void ForEveryDialog(AppFixture& app, const std::function<void(wxDialog&)>& look)
{
    AddElement(app.canvas->model, "Chip", {0, 0, 0}, {10, 10, 1});
    app.canvas->Invalidate(false);
    const auto lookAndCancel = [&look](wxDialog& dialog)
    {
        look(dialog);
        Press(dialog, wxID_CANCEL);
    };
    for (const char* command : {"IDS_OPTIONS", "IDS_PARAMETER", "IDS_VIEWOPTS", "IDS_ALIGNLAYERS",
                                "IDS_CHECKDIST", "IDS_MODIFYLAYER"})
    {
        SCOPED_TRACE(command);
        DialogDriver driver;
        driver.Then(lookAndCancel);
        app.Command(command);
    }
    // The element dialog and, from it, the material selection.
    DialogDriver driver;
    driver.Then(
        [&look](wxDialog& dialog)
        {
            look(dialog);
            Press(dialog, wxID_YES);
            Press(dialog, wxID_CANCEL);
        });
    driver.Then(lookAndCancel);
    app.Command("IDS_ADDLAYER");
}

// How far the controls in a box keep from its frame, and a box's title from the frame's ends.
constexpr int kFrameGap = 3;

std::string Describe(wxWindow& window)
{
    wxString text = window.GetClassInfo()->GetClassName();
    if (auto* control = wxDynamicCast(&window, wxControl))
        text += " \"" + control->GetLabelText() + "\"";
    return text.utf8_string();
}

// Every window of a sizer tree whose text, or whose place, does not fit: a control or box wider
// than the box it is in (keeping clear of the frame) or than the dialog, a label wider than its
// control, a box title wider than its box. Positions are measured in the coordinates of the
// box or dialog that holds the window; widths of texts with the window's own font.
void FindFaults(wxDialog& dialog, wxSizer& sizer, wxStaticBox* box,
                std::vector<std::string>& faults)
{
    for (wxSizerItem* item : sizer.GetChildren())
    {
        wxWindow* window = item->IsWindow() ? item->GetWindow() : nullptr;
        auto* boxSizer =
            item->IsSizer() ? wxDynamicCast(item->GetSizer(), wxStaticBoxSizer) : nullptr;
        if (boxSizer != nullptr)
            window = boxSizer->GetStaticBox();
        if (window != nullptr)
        {
            int left = window->GetPosition().x;
            int width = dialog.GetClientSize().x;
            int gap = 0;
            if (box != nullptr)
            {
                if (window->GetParent() != box)
                    left -= box->GetPosition().x;
                width = box->GetClientSize().x;
                gap = kFrameGap;
            }
            const int right = left + window->GetSize().x;
            if (left < gap || right > width - gap)
                faults.push_back(Describe(*window) + " spans " + std::to_string(left) + " to " +
                                 std::to_string(right) + " of " + std::to_string(width));
            if (auto* control = wxDynamicCast(window, wxControl))
            {
                const int text = control->GetTextExtent(control->GetLabelText()).x;
                if (boxSizer != nullptr && text + 2 * kFrameGap > window->GetSize().x)
                    faults.push_back(Describe(*window) + ": title of " + std::to_string(text) +
                                     " in a box of " + std::to_string(window->GetSize().x));
                if (boxSizer == nullptr && text > window->GetSize().x)
                    faults.push_back(Describe(*window) + ": text of " + std::to_string(text) +
                                     " in a control of " + std::to_string(window->GetSize().x));
            }
        }
        if (item->IsSizer())
            FindFaults(dialog, *item->GetSizer(), boxSizer ? boxSizer->GetStaticBox() : box,
                       faults);
    }
}

// Program folders with and without the German catalog.
struct DialogTexts : AppFixture, testing::WithParamInterface<bool>
{
    void SetUp() override { StartApp(GetParam()); }
};

// Records the buttons of every message box and choice dialog that the library is asked to
// show, and answers them without showing them.
struct ButtonRecorder : wxModalDialogHook
{
    ButtonRecorder() { Register(); }
    ~ButtonRecorder() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        if (auto* box = wxDynamicCast(dialog, wxMessageDialog))
        {
            std::string labels;
            if (box->GetMessageDialogStyle() & wxYES_NO)
                labels = (box->GetYesLabel() + " " + box->GetNoLabel()).utf8_string();
            else
                labels = box->GetOKLabel().utf8_string();
            if (box->GetMessageDialogStyle() & wxCANCEL)
                labels += " " + box->GetCancelLabel().utf8_string();
            shown.push_back(labels);
            return box->GetMessageDialogStyle() & wxCANCEL ? wxID_CANCEL : wxID_OK;
        }
        shown.push_back(ShownLabel(*dialog, wxID_OK) + " " + ShownLabel(*dialog, wxID_CANCEL));
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> shown;
};

// The program started later, by each test.
struct ProgramLanguage : AppFixture
{
    void SetUp() override {}
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Languages, DialogTexts, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param)
                         { return param.param ? "German" : "English"; });

TEST_P(DialogTexts, EveryTextFitsItsBoxAndItsDialog)
{
    std::vector<wxString> titles;
    ForEveryDialog(*this,
                   [&titles](wxDialog& dialog)
                   {
                       titles.push_back(dialog.GetTitle());
                       SCOPED_TRACE(dialog.GetTitle().utf8_string());
                       ASSERT_NE(dialog.GetSizer(), nullptr);
                       std::vector<std::string> faults;
                       FindFaults(dialog, *dialog.GetSizer(), nullptr, faults);
                       for (const std::string& fault : faults)
                           ADD_FAILURE() << fault;
                   });
    EXPECT_EQ(titles.size(), 8u);
}

TEST_P(DialogTexts, ButtonsShowTheProgramsLabels)
{
    const bool german = GetParam();
    ForEveryDialog(*this,
                   [german](wxDialog& dialog)
                   {
                       SCOPED_TRACE(dialog.GetTitle().utf8_string());
                       EXPECT_EQ(ShownLabel(dialog, wxID_OK), "_OK");
                       EXPECT_EQ(ShownLabel(dialog, wxID_CANCEL),
                                 german ? "_Abbrechen" : "_Cancel");
                   });
}

// The German program under users of every locale: its own dialogs and message boxes are German;
// GTK's own texts follow the user's messages locale where it is installed; numbers keep "C".
TEST_F(ProgramLanguage, GermanProgramWhateverTheUsersLocale)
{
    const GermanLocale germanLocale;
    std::vector<std::string> locales = {"C", "en_US.UTF-8"};
    if (germanLocale.Available())
        locales.push_back(germanLocale.Name());
    else
        ADD_FAILURE() << "no German locale could be had; install the locales package";
    for (const std::string& userLocale : locales)
    {
        SCOPED_TRACE(userLocale);
        const ScopedEnv lcAll("LC_ALL", userLocale);
        const ScopedEnv lang("LANG", userLocale);
        StartApp(true);
        const bool german = userLocale == germanLocale.Name();

        // GTK's own dialogs take their texts from GTK's catalog in the messages locale.
        EXPECT_STREQ(::dgettext("gtk30", "_Cancel"), german ? "_Abbrechen" : "_Cancel");
        EXPECT_EQ(std::string(std::localeconv()->decimal_point), ".");
        char number[16];
        std::snprintf(number, sizeof number, "%g", 2.5);
        EXPECT_STREQ(number, "2.5");
        EXPECT_EQ(std::atof("2.5"), 2.5);

        DialogDriver driver;
        driver.Then(
            [](wxDialog& dialog)
            {
                EXPECT_EQ(ShownLabel(dialog, wxID_OK), "_OK");
                EXPECT_EQ(ShownLabel(dialog, wxID_CANCEL), "_Abbrechen");
                Press(dialog, wxID_CANCEL);
            });
        Command("IDS_OPTIONS");

        // The message boxes and the choice dialog of the library, as the program shows them.
        const vxplatform::ScopedPromptHandler libraryDialogs(nullptr);
        ButtonRecorder recorder;
        canvas->modified = true;
        Command(wxID_NEW); // the save question, cancelled, then "Couldn't close file!"
        wxArrayString times;
        times.Add("0");
        times.Add("1");
        EXPECT_EQ(vxplatform::vxGetSingleChoiceIndex("Select time", "Time points", times, frame),
                  -1);
        const std::vector<std::string> expected = {"_Ja _Nein _Abbrechen", "_OK", "_OK _Abbrechen"};
        EXPECT_EQ(recorder.shown, expected);
        canvas->modified = false;
        TearDown();
    }
}
