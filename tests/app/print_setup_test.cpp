// The frame's print set-up command: the desktop's page set-up dialog opens, is answered as a
// user would answer it, and what was chosen stays for the next preview and print.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/print.h>

#include "app_test_support.h"
#include "gtk_dialog_answer.h"
#include "main_frame.h"
#include "print_out.h"
#include "scripted_prompter.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

const PageChoice kA5Portrait{"iso_a5", true};
const PageChoice kLetterLandscape{"na_letter", false};

void Command(MyFrame* frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
    Pump();
}

// Print set-up answered by `answer`; false when the dialog never came on the screen.
bool PrintSetup(MyFrame* frame, GtkDialogAnswer::Kind kind, const PageChoice& choice,
                PageChoice* shown = nullptr)
{
    GtkDialogAnswer answer(kind, choice);
    Command(frame, wxID_PRINT_SETUP);
    if (shown)
        *shown = answer.Shown();
    return answer.Answered();
}

const wxPrintData& PrinterData(Vexal& app)
{
    return app.printer->GetPrintDialogData().GetPrintData();
}

wxPreviewFrame* OpenPreviewFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = wxDynamicCast(window, wxPreviewFrame))
            return preview;
    return nullptr;
}

void ClosePreviewFrames()
{
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows)
        if (wxDynamicCast(window, wxPreviewFrame))
            window->Close(true); // as its close box: gives back the windows it disabled
    Pump();
}

// After A5 portrait was chosen: the printer keeps it, the preview shows an A5 portrait page and
// the print dialog offers A5 portrait.
void ExpectA5PortraitReachesPreviewAndPrint(Vexal& app, MyFrame* frame)
{
    EXPECT_EQ(PrinterData(app).GetPaperId(), wxPAPER_A5);
    EXPECT_EQ(PrinterData(app).GetOrientation(), wxPORTRAIT);

    Command(frame, wxID_PREVIEW);
    wxPreviewFrame* preview = OpenPreviewFrame();
    ASSERT_NE(preview, nullptr) << "the printing system offered no preview";
    wxPrintPreviewBase* pages = nullptr;
    for (wxWindow* child : preview->GetChildren())
        if (auto* bar = wxDynamicCast(child, wxPreviewControlBar))
            pages = bar->GetPrintPreview();
    ASSERT_NE(pages, nullptr);
    const wxPrintData& previewData = pages->GetPrintDialogData().GetPrintData();
    EXPECT_EQ(previewData.GetPaperId(), wxPAPER_A5);
    EXPECT_EQ(previewData.GetOrientation(), wxPORTRAIT);
    int widthMM = 0, heightMM = 0;
    pages->GetPrintout()->GetPageSizeMM(&widthMM, &heightMM);
    EXPECT_EQ(widthMM, 148);
    EXPECT_EQ(heightMM, 210);
    ClosePreviewFrames();

    GtkDialogAnswer print(GtkDialogAnswer::Kind::PrintCancel);
    Command(frame, wxID_PRINT);
    ASSERT_TRUE(print.Answered()) << "the print dialog did not come on the screen";
    EXPECT_EQ(print.Shown().paper, "iso_a5");
    EXPECT_TRUE(print.Shown().portrait);
}

struct PrintSetupFixture : AppFixture
{
    void SetUp() override
    {
        if (!GtkDialogAnswer::Usable())
            GTEST_SKIP() << "the desktop's printing dialogs are not available";
        AppFixture::SetUp();
    }
    void TearDown() override
    {
        ClosePreviewFrames();
        AppFixture::TearDown();
    }
};

} // namespace

// The program makes its application object before the library starts; the test program does the
// same. Print set-up on that object opens the dialog, closes it and keeps the choice.
TEST(PrintSetup, WorksInTheApplicationMadeBeforeTheLibraryStarted)
{
    if (!GtkDialogAnswer::Usable())
        GTEST_SKIP() << "the desktop's printing dialogs are not available";
    auto* early = dynamic_cast<Vexal*>(wxApp::GetInstance());
    ASSERT_NE(early, nullptr);
    ScopedScriptedPrompter prompts;
    const ScratchDir programDir;
    const std::string program = MakeProgramDir(programDir, false) + "/vexal";
    StartedApp started(*early, {wxString::FromUTF8(program)});
    MyFrame* frame = started.frame();
    ASSERT_NE(frame, nullptr);

    ASSERT_TRUE(PrintSetup(frame, GtkDialogAnswer::Kind::PageSetupOk, kA5Portrait));
    ExpectA5PortraitReachesPreviewAndPrint(*early, frame);
    ClosePreviewFrames();
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PrintSetupFixture, DialogStartsInLandscapeAndTheChoiceReachesPreviewAndPrint)
{
    PageChoice shown;
    ASSERT_TRUE(PrintSetup(frame, GtkDialogAnswer::Kind::PageSetupOk, kA5Portrait, &shown));
    EXPECT_FALSE(shown.portrait);
    ExpectA5PortraitReachesPreviewAndPrint(started->app(), frame);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PrintSetupFixture, CancelKeepsTheEarlierChoice)
{
    ASSERT_TRUE(PrintSetup(frame, GtkDialogAnswer::Kind::PageSetupOk, kA5Portrait));
    // The dialog opens on the choice made before; a new choice that is cancelled is dropped.
    PageChoice shown;
    ASSERT_TRUE(
        PrintSetup(frame, GtkDialogAnswer::Kind::PageSetupCancel, kLetterLandscape, &shown));
    EXPECT_EQ(shown.paper, "iso_a5");
    EXPECT_TRUE(shown.portrait);
    ExpectA5PortraitReachesPreviewAndPrint(started->app(), frame);
}

TEST_F(PrintSetupFixture, CancelOnTheFirstSetupKeepsLandscape)
{
    const wxPaperSize paper = PrinterData(started->app()).GetPaperId();
    ASSERT_TRUE(PrintSetup(frame, GtkDialogAnswer::Kind::PageSetupCancel, kA5Portrait));
    EXPECT_EQ(PrinterData(started->app()).GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(PrinterData(started->app()).GetPaperId(), paper);
}
