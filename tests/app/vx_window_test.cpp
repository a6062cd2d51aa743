// The model canvas on its own: decimal conversions, settings, the document operations.
#include <cstdio>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/process.h>

#include "app_test_support.h"
#include "decimal_separator.h"
#include "scripted_prompter.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// A frame whose maximised state the test decides, since a virtual display has no window
// manager that would maximise anything.
class TestFrame : public wxFrame
{
public:
    TestFrame() : wxFrame(nullptr, wxID_ANY, "test") {}
    // Only records the request, so a test can tell whether LoadSettings asked to maximise while
    // the frame keeps the size it is given.
    void Maximize(bool maximize) override { maximiseRequested = maximize; }
    // Reports the test's own flag, which SaveSettings takes as the frame's maximised state, as the
    // maximised-frame test shows.
    bool IsMaximized() const override { return maximised; }

    bool maximiseRequested = false;
    bool maximised = false;
};

// A canvas in a frame, destroyed with the frame.
struct CanvasFixture : testing::Test
{
    void SetUp() override
    {
        // Removing the settings file makes every test begin as a first start; FirstStartDefaults
        // asserts that the file is absent.
        std::remove(SettingsFile().c_str());
        frame = new TestFrame;
        // Id 2 is what ConstructionDefaults checks; the document name and program folder are
        // passed as pointers to the fixture's own members.
        canvas = new vxWindow(frame, 2, &docName, &appDir);
    }
    void TearDown() override
    {
        // Drops any process a test attached, since such objects live on the test's stack, before
        // the frame and its canvas are destroyed.
        canvas->process = nullptr;
        frame->Destroy();
        // Destroy on a top-level window only schedules deletion; pumping the event loop carries it
        // out before the next test.
        Pump();
        // Clears the separator override so that a comma set by one test does not reach the
        // canvases built by the next.
        vxplatform::SetDecimalSeparatorOverride(wxEmptyString);
    }
    // A second canvas in a second frame, as at the next start of the program.
    std::pair<TestFrame*, vxWindow*> NextStart()
    {
        // Built with the same name and folder, so it reads the settings file or document that the
        // first canvas wrote, as the program would on its next start.
        auto* nextFrame = new TestFrame;
        auto* nextCanvas = new vxWindow(nextFrame, 2, &docName, &appDir);
        return {nextFrame, nextCanvas};
    }

    wxString docName = "Unnamed";
    wxString appDir = "/opt/vexal/";
    TestFrame* frame = nullptr;
    vxWindow* canvas = nullptr;
};

// One row for DecimalConversions: the canvas separator, the input text, and the text expected from
// each direction when applied to that same input.
struct DecimalCase
{
    const char* name;
    const char* separator;
    const char* text;
    const char* pointText;  // after ToPointDecimal
    const char* localeText; // after ToLocaleDecimal
};

// clang-format off
const DecimalCase kDecimalCases[] = {
    {"CommaNumber",          ",", "1,5e-3",      "1.5e-3",      "1,5e-3"},
    {"CommaPointNumber",     ",", "1.5e-3",      "1.5e-3",      "1,5e-3"},
    {"CommaWordsToo",        ",", "R1.5, x",     "R1.5. x",     "R1,5, x"},
    {"CommaEveryOccurrence", ",", "1,2,3",       "1.2.3",       "1,2,3"},
    {"CommaOptions",         ",", "ITL4=5,5",    "ITL4=5.5",    "ITL4=5,5"},
    {"PointIsIdentity",      ".", "1.5,2",       "1.5,2",       "1.5,2"},
    {"OtherSeparator",       "'", "3'14 and 2.5","3.14 and 2.5","3'14 and 2'5"},
    {"EmptyText",            ",", "",            "",            ""},
};
// clang-format on

} // namespace

TEST_F(CanvasFixture, ConstructionDefaults)
{
    EXPECT_EQ(canvas->appDir, "/opt/vexal/");
    EXPECT_EQ(canvas->pressRow, 0);
    EXPECT_FALSE(canvas->leftDrag);
    EXPECT_FALSE(canvas->rightDrag);
    EXPECT_EQ(canvas->process, nullptr);
    EXPECT_EQ(canvas->resultStream, nullptr);
    EXPECT_EQ(canvas->picked, -1);
    EXPECT_FALSE(canvas->glInitialised);
    EXPECT_EQ(canvas->glListBase, 0);
    EXPECT_FALSE(canvas->modified);
    // The GL context exists right after construction, while glInitialised is still false.
    EXPECT_NE(canvas->glContext, nullptr);
    EXPECT_EQ(canvas->panX, 0.0);
    EXPECT_EQ(canvas->panY, 0.0);
    EXPECT_EQ(canvas->zoom, 1.0);
    EXPECT_EQ(canvas->GetId(), 2);
    EXPECT_EQ(canvas->GetName(), "GLCanvas");
    EXPECT_EQ(canvas->GetBackgroundColour(), *wxWHITE);
    EXPECT_FALSE(canvas->hoverTimer.IsRunning());
    EXPECT_FALSE(canvas->animTimer.IsRunning());
    EXPECT_EQ(canvas->hoverTimer.GetId(), 1);
    EXPECT_EQ(canvas->animTimer.GetId(), 2);
}

TEST_F(CanvasFixture, DecimalSeparatorComesFromThePlatform)
{
    // The override has to be set before a canvas is built: the canvas from SetUp already holds the
    // separator it read, so only a next-start canvas shows the comma.
    vxplatform::SetDecimalSeparatorOverride(",");
    auto [nextFrame, nextCanvas] = NextStart();
    EXPECT_EQ(nextCanvas->decimalSep, ",");
    nextFrame->Destroy();
}

TEST_F(CanvasFixture, DecimalConversions)
{
    // Each direction is applied to the row's own text, not to the other's output. With ',' the
    // text "R1.5, x" becomes "R1.5. x" towards the point and "R1,5, x" towards the locale, so
    // every occurrence is replaced, not only those between digits. With '.' the commas are left
    // alone too.
    for (const DecimalCase& c : kDecimalCases)
    {
        SCOPED_TRACE(c.name);
        canvas->decimalSep = c.separator;
        wxString point = c.text;
        canvas->ToPointDecimal(point);
        EXPECT_EQ(point, c.pointText);
        wxString local = c.text;
        canvas->ToLocaleDecimal(local);
        EXPECT_EQ(local, c.localeText);
    }
}

TEST_F(CanvasFixture, NoSeparatorLeavesTextAlone)
{
    // An empty separator matches nothing; the locale direction runs first and the point direction
    // works on its result, and both keep "1.5".
    canvas->decimalSep = wxEmptyString;
    wxString text = "1.5";
    canvas->ToLocaleDecimal(text);
    EXPECT_EQ(text, "1.5");
    canvas->ToPointDecimal(text);
    EXPECT_EQ(text, "1.5");
}

TEST_F(CanvasFixture, DrawingStepsGetTheSeparatorAsOneByte)
{
    struct Case
    {
        const char* name;
        wxString separator;
        char expected;
    };
    // SeparatorChar gives a single char: the first character of the separator, or '.' when the
    // separator is empty or its first character is U+066B, as the last two rows show.
    const Case cases[] = {
        {"Comma", ",", ','},
        {"Apostrophe", "'", '\''},
        {"Point", ".", '.'},
        {"FirstCharacterOnly", ",.", ','},
        {"NoSeparator", wxEmptyString, '.'},
        {"ArabicSeparatorKeepsThePoint", wxString(wxUniChar(0x066B)), '.'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        canvas->decimalSep = c.separator;
        EXPECT_EQ(canvas->SeparatorChar(), c.expected);
    }
}

TEST_F(CanvasFixture, FirstStartDefaults)
{
    // Relies on SetUp having removed the file; the history passed in must stay empty.
    ASSERT_FALSE(FileExists(SettingsFile()));
    wxFileHistory history(9, wxID_FILE1);
    canvas->LoadSettings(&history);

    EXPECT_EQ(canvas->settings.spicePath, "ngspice");
    EXPECT_EQ(canvas->settings.materialPath, "vexal.txt");
    EXPECT_EQ(canvas->settings.typeIndex, 1);
    EXPECT_TRUE(canvas->settings.type.batchMode);
    EXPECT_FALSE(canvas->settings.type.outFile);
    EXPECT_TRUE(canvas->settings.type.spice3RawFile);
    EXPECT_FALSE(canvas->settings.type.ltSpiceRawFile);
    EXPECT_FALSE(canvas->settings.type.spice2Syntax);
    // ngspice uses its fast sparse solver only when the options line names it.
    EXPECT_EQ(canvas->settings.options, "TRTOL=7 KLU");
    EXPECT_EQ(canvas->model.options, "TRTOL=7 KLU");
    // GridTolerance returns a pointer to the model's stored tolerance, which is both read and
    // written through it; on a first start it is 0.001.
    EXPECT_DOUBLE_EQ(*canvas->model.GridTolerance(), 0.001);
    EXPECT_EQ(canvas->tableShown, 1);
    EXPECT_FALSE(frame->maximiseRequested);
    EXPECT_EQ(history.GetCount(), 0u);
    // The first frame gets a usable size instead of the window system's smallest one.
    EXPECT_GE(frame->GetSize().x, 600);
    EXPECT_GE(frame->GetSize().y, 400);
}

TEST_F(CanvasFixture, SettingsRoundTrip)
{
    // The comma is set as the platform override for the next-start canvas and also on this canvas,
    // whose separator was read before the override existed.
    vxplatform::SetDecimalSeparatorOverride(",");
    canvas->decimalSep = ",";
    wxFileHistory history(9, wxID_FILE1);
    history.AddFileToHistory("/data/one.vxl");
    history.AddFileToHistory("/data/two.vxl");
    canvas->settings.spicePath = "/usr/local/bin/spice3";
    canvas->settings.materialPath = "/data/materials.txt";
    canvas->settings.typeIndex = 4;
    canvas->settings.type.batchMode = false;
    canvas->settings.type.outFile = true;
    canvas->settings.type.spice3RawFile = false;
    canvas->settings.type.ltSpiceRawFile = true;
    canvas->settings.type.spice2Syntax = true;
    // The options are given with the locale comma. SaveSettings writes them unchanged, and the
    // next canvas keeps that text in its settings but gives the model "ITL4=5.5".
    canvas->settings.options = "ITL4=5,5";
    *canvas->model.GridTolerance() = 0.0025;
    canvas->tableShown = 0;
    frame->SetSize(40, 50, 700, 500);
    // The expected rectangle is taken from GetRect after the move, so it matches what the frame
    // actually has rather than the numbers asked for.
    const wxRect rect = frame->GetRect();
    canvas->SaveSettings(&history);

    wxFileConfig file(wxEmptyString, wxEmptyString, wxString::FromUTF8(SettingsFile()),
                      wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(file.Read("/SpiceOptions/Options", ""), "ITL4=5,5");
    EXPECT_EQ(file.Read("/SpicePfad", ""), "/usr/local/bin/spice3");
    // The window is stored by its corners, so XMax is x plus width: 40 + 700 = 740 if the frame
    // kept what it was given.
    EXPECT_EQ(file.ReadLong("/Window/XMax", 0), rect.x + rect.width);
    EXPECT_EQ(file.ReadLong("/Window/YMax", 0), rect.y + rect.height);
    // The history is written newest first, so /file1 holds two.vxl, which was added last.
    EXPECT_EQ(file.Read("/file1", ""), "/data/two.vxl");

    auto [nextFrame, nextCanvas] = NextStart();
    wxFileHistory nextHistory(9, wxID_FILE1);
    nextCanvas->LoadSettings(&nextHistory);
    EXPECT_EQ(nextCanvas->settings.spicePath, "/usr/local/bin/spice3");
    EXPECT_EQ(nextCanvas->settings.materialPath, "/data/materials.txt");
    EXPECT_EQ(nextCanvas->settings.typeIndex, 4);
    EXPECT_FALSE(nextCanvas->settings.type.batchMode);
    EXPECT_TRUE(nextCanvas->settings.type.outFile);
    EXPECT_FALSE(nextCanvas->settings.type.spice3RawFile);
    EXPECT_TRUE(nextCanvas->settings.type.ltSpiceRawFile);
    EXPECT_TRUE(nextCanvas->settings.type.spice2Syntax);
    EXPECT_EQ(nextCanvas->settings.options, "ITL4=5,5");
    EXPECT_EQ(nextCanvas->model.options, "ITL4=5.5");
    EXPECT_DOUBLE_EQ(*nextCanvas->model.GridTolerance(), 0.0025);
    EXPECT_EQ(nextCanvas->tableShown, 0);
    // Loaded back in the same order, with the newest at index 0.
    ASSERT_EQ(nextHistory.GetCount(), 2u);
    EXPECT_EQ(nextHistory.GetHistoryFile(0), "/data/two.vxl");
    EXPECT_EQ(nextHistory.GetHistoryFile(1), "/data/one.vxl");
    // Only the size is compared on the next frame, not its position.
    EXPECT_EQ(nextFrame->GetSize(), rect.GetSize());
    nextFrame->Destroy();
}

TEST_F(CanvasFixture, MaximisedFrameKeepsTheLastNormalRectangle)
{
    wxFileHistory history(9, wxID_FILE1);
    frame->SetSize(10, 20, 640, 480);
    const wxRect normal = frame->GetRect();
    canvas->SaveSettings(&history);

    frame->maximised = true;
    frame->SetSize(0, 0, 900, 700);
    // This save sees the frame as maximised. It writes the state flag but keeps the rectangle from
    // the first save, so 0, 0, 900, 700 never reaches the file.
    canvas->SaveSettings(&history);

    wxFileConfig file(wxEmptyString, wxEmptyString, wxString::FromUTF8(SettingsFile()),
                      wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    bool state = false;
    EXPECT_TRUE(file.Read("/WindowState", &state));
    EXPECT_TRUE(state);
    EXPECT_EQ(file.ReadLong("/Window/XMin", 0), normal.x);
    EXPECT_EQ(file.ReadLong("/Window/XMax", 0), normal.x + normal.width);
    EXPECT_EQ(file.ReadLong("/Window/YMax", 0), normal.y + normal.height);

    auto [nextFrame, nextCanvas] = NextStart();
    wxFileHistory nextHistory(9, wxID_FILE1);
    nextCanvas->LoadSettings(&nextHistory);
    // On load the saved flag becomes a Maximize request, while the frame itself takes the normal
    // size saved earlier, 640 by 480.
    EXPECT_TRUE(nextFrame->maximiseRequested);
    EXPECT_EQ(nextFrame->GetSize(), normal.GetSize());
    nextFrame->Destroy();
}

TEST_F(CanvasFixture, SimulatorRunningRefusesDocumentChange)
{
    // Collects the message boxes the canvas asks for, so their text, caption, style and parent can
    // be checked.
    ScopedScriptedPrompter prompts;
    wxProcess running;
    // A non-null process counts as a running simulator; a local wxProcess that was never started
    // is enough.
    canvas->process = &running;
    canvas->modified = true;
    EXPECT_FALSE(canvas->CanChangeDocument());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "SPICE simulator still running !");
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(prompts.messages[0].parent, canvas);
    EXPECT_TRUE(canvas->modified);
    // Cleared before the local process goes out of scope.
    canvas->process = nullptr;
}

TEST_F(CanvasFixture, DocumentChangeDropsLoadedResults)
{
    ScopedScriptedPrompter prompts;
    const ScratchDir dir;
    const std::string resultPath = dir.File("run.raw");
    WriteFile(resultPath, "Title: x\n");
    // An open result stream and one loaded value stand for a finished run. CanChangeDocument
    // closes the stream and empties the values with no prompt, even though the document is
    // modified.
    canvas->resultStream = std::make_unique<std::ifstream>(resultPath);
    canvas->model.results.values.Add(0.5);
    canvas->modified = true;
    EXPECT_TRUE(canvas->CanChangeDocument());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(canvas->resultStream, nullptr);
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    EXPECT_TRUE(canvas->modified); // dropping results is no edit
}

TEST_F(CanvasFixture, InvalidateMarksOnlyWhenAsked)
{
    // Invalidate only ever sets modified: passing false neither sets nor clears it, as the last
    // call shows.
    canvas->Invalidate(false);
    EXPECT_FALSE(canvas->modified);
    canvas->Invalidate(true);
    EXPECT_TRUE(canvas->modified);
    canvas->Invalidate(false);
    EXPECT_TRUE(canvas->modified);
}

TEST_F(CanvasFixture, InvalidateRebuildsTheModel)
{
    TLayer* element = canvas->model.AddElement();
    element->dimensions.Set(2.0, 3.0, 1.0);
    // A countX of 3 with a distance of 4 along x asks for an array. Invalidate turns it into
    // separate elements and sets meshed.
    element->countX = 3;
    element->distance.Set(4.0, 0.0, 0.0);
    canvas->Invalidate(true);
    EXPECT_EQ(canvas->model.GetElementCount(), 3); // the primary and its two array copies
    EXPECT_TRUE(canvas->model.meshed);
}

TEST_F(CanvasFixture, NewDocumentResetsModelAndFlag)
{
    canvas->model.AddElement();
    // A non-default time range shows that NewDocument resets model fields beyond the element list,
    // restoring "100u 1".
    canvas->model.timeRange = "1m 10";
    canvas->modified = true;
    canvas->NewDocument();
    EXPECT_EQ(canvas->model.GetElementCount(), 0);
    EXPECT_EQ(canvas->model.timeRange, "100u 1");
    EXPECT_FALSE(canvas->modified);
}

TEST_F(CanvasFixture, LoadOfMissingFileLeavesAnEmptyModel)
{
    canvas->model.AddElement();
    canvas->modified = true;
    const ScratchDir dir;
    // A failed load still empties the model and clears modified, leaving a fresh document rather
    // than the old one.
    EXPECT_FALSE(canvas->LoadDocument(wxString::FromUTF8(dir.File("no.vxl"))));
    EXPECT_EQ(canvas->model.GetElementCount(), 0);
    EXPECT_FALSE(canvas->modified);
}

TEST_F(CanvasFixture, LoadOfAFolderFailsLikeAMissingFile)
{
    // A folder opens as a stream on this platform but is no document.
    canvas->model.AddElement();
    canvas->modified = true;
    const ScratchDir dir;
    // Same outcome as a missing file: false, no elements, and modified cleared.
    EXPECT_FALSE(canvas->LoadDocument(wxString::FromUTF8(dir.Folder("folder.vxl"))));
    EXPECT_EQ(canvas->model.GetElementCount(), 0);
    EXPECT_FALSE(canvas->modified);
}

TEST_F(CanvasFixture, SaveAndLoadRoundTrip)
{
    TLayer* element = canvas->model.AddElement();
    element->name = "Chip";
    element->powerText = "2.5";
    element->position.Set(1.0, 2.0, 0.0);
    element->dimensions.Set(5.0, 5.0, 0.5);
    // Lth is compared with EXPECT_DOUBLE_EQ after the round trip, so the saved text must give back
    // 0.148 to within a few units in the last place.
    element->Lth = 0.148;
    canvas->model.timeRange = "1m 2";
    canvas->modified = true;
    const ScratchDir dir;
    const std::string path = dir.File("model.vxl");
    ASSERT_TRUE(canvas->SaveDocument(wxString::FromUTF8(path)));
    EXPECT_FALSE(canvas->modified);
    const std::string saved = ReadFile(path);
    // The element name appears as plain text in the saved file.
    EXPECT_NE(saved.find("Chip"), std::string::npos);

    auto [nextFrame, nextCanvas] = NextStart();
    ASSERT_TRUE(nextCanvas->LoadDocument(wxString::FromUTF8(path)));
    ASSERT_EQ(nextCanvas->model.GetElementCount(), 1);
    EXPECT_EQ(nextCanvas->model.GetElement(0)->name, "Chip");
    EXPECT_EQ(nextCanvas->model.GetElement(0)->powerText, "2.5");
    EXPECT_DOUBLE_EQ(nextCanvas->model.GetElement(0)->Lth, 0.148);
    EXPECT_EQ(nextCanvas->model.timeRange, "1m 2");
    // A freshly loaded document counts as unmodified.
    EXPECT_FALSE(nextCanvas->modified);
    // Written again, the document is the same byte for byte.
    const std::string again = dir.File("again.vxl");
    ASSERT_TRUE(nextCanvas->SaveDocument(wxString::FromUTF8(again)));
    // Any field that is dropped or reformatted by loading and saving again would show up as a
    // difference here.
    EXPECT_EQ(ReadFile(again), saved);
    nextFrame->Destroy();
}

TEST_F(CanvasFixture, SaveIntoMissingFolderFails)
{
    canvas->modified = true;
    // The save fails because the folder does not exist, and modified stays set since nothing was
    // written.
    EXPECT_FALSE(canvas->SaveDocument(wxString::FromUTF8(HomeDir() + "/no/such/folder/m.vxl")));
    EXPECT_TRUE(canvas->modified);
}
