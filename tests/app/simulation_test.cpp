// The simulation commands on the started program: the netlist beside the document, the
// simulator started as a process of its own (the real ngspice, or small stand-in scripts), the
// results read when it ends, the failure messages, time points and the animation.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "main_frame.h"
#include "ngspice_runner.h"
#include "options_dialog.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "scripted_prompter.h"
#include "simulation_files.h"
#include "vexal_app.h"
#include "vx_window.h"
#include "wx_printers.h"

using namespace vexal_test;
namespace fs = std::filesystem;

namespace
{

// Aluminium, as the element dialog would accept it.
void SetMaterial(TLayer* e)
{
    e->Lth = 0.237;
    e->Cth = 900.0;
    e->density = 2.7e-6;
}

// A plate with a powered chip on it: few cells and ten time points keep a run short.
void WriteTwoElementDocument(const std::string& path, const std::string& power = "PWL(0 1 1 1)",
                             const std::string& timeRange = "10m 0.1")
{
    TModel model;
    TLayer* plate = model.AddElement();
    plate->name = "Plate";
    plate->dimensions.Set(4.0, 4.0, 1.0);
    plate->Lth = 0.237;
    plate->Cth = 900.0;
    plate->density = 2.7e-6;
    TLayer* chip = model.AddElement();
    chip->name = "Chip";
    chip->position.Set(1.0, 1.0, 1.0);
    chip->dimensions.Set(2.0, 2.0, 0.5);
    chip->Lth = 0.148;
    chip->Cth = 700.0;
    chip->density = 2.33e-6;
    chip->powerText = power;
    model.timeRange = timeRange;
    model.ambient = 25.0;
    std::ofstream out(path, std::ios::binary);
    model.Write(out);
}

// Two elements in the same place: the netlist writer refuses them.
void WriteOverlappingDocument(const std::string& path)
{
    TModel model;
    for (int i = 0; i < 2; ++i)
    {
        TLayer* e = model.AddElement();
        e->dimensions.Set(2.0, 2.0, 1.0);
        SetMaterial(e);
    }
    std::ofstream out(path, std::ios::binary);
    model.Write(out);
}

// One element longer than the grid can hold at 1 mm spacing.
void WriteOversizedDocument(const std::string& path)
{
    TModel model;
    TLayer* e = model.AddElement();
    e->dimensions.Set(300.0, 2.0, 1.0);
    SetMaterial(e);
    std::ofstream out(path, std::ios::binary);
    model.Write(out);
}

// A 10 x 10 x 2 mm plate and a powered 2 x 2 x 1 mm block 0.5 mm beside it: the block neither
// touches the plate nor reaches the faces held at ambient, so no path leads its heat away.
void WriteIsolatedBlockDocument(const std::string& path, const std::string& power,
                                const std::string& timeRange = "10m 0.1")
{
    TModel model;
    TLayer* plate = model.AddElement();
    plate->name = "Plate";
    plate->dimensions.Set(10.0, 10.0, 2.0);
    SetMaterial(plate);
    TLayer* block = model.AddElement();
    block->name = "Block";
    block->position.Set(10.5, 0.0, 0.0);
    block->dimensions.Set(2.0, 2.0, 1.0);
    SetMaterial(block);
    block->powerText = power;
    model.timeRange = timeRange;
    std::ofstream out(path, std::ios::binary);
    model.Write(out);
}

// A stand-in simulator: a shell script with the given body, executable.
std::string WriteScript(const std::string& path, const std::string& body)
{
    WriteFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text)
    {
        if (c == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else
            line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string OneNodeRaw(int points);

// Each test starts the program on a document of its own.
struct SimulationFixture : AppFixture
{
    void SetUp() override { folder = folderScratch.Path(); }

    void TearDown() override
    {
        if (canvas && canvas->process)
            WaitForSimulator();
        AppFixture::TearDown();
    }

    // The program started on a document, as from the command line.
    void Start(const std::string& document)
    {
        ASSERT_NO_FATAL_FAILURE(StartApp(false, {wxString::FromUTF8(document)}));
        ASSERT_GT(canvas->model.GetElementCount(), 0);
    }

    // "Start simulation", answered with Yes.
    void StartSimulation()
    {
        prompts.messageAnswers.push_back(wxYES);
        Command(XRCID("IDS_NETZLISTE"), false);
    }

    // Runs the event loop until the simulator has ended and its end has been handled. The time
    // limit only keeps a hanging simulator from blocking the suite.
    bool WaitForSimulator()
    {
        const wxLongLong start = wxGetLocalTimeMillis();
        while (canvas->process)
        {
            if (wxGetLocalTimeMillis() - start > 300 * 1000)
                return false;
            Pump();
            wxMilliSleep(5);
        }
        Pump();
        return true;
    }

    void UseSpiceType(int row)
    {
        const TSpiceType& type = SpiceTypeTable[row];
        canvas->settings.typeIndex = row;
        canvas->settings.type.batchMode = type.batchMode;
        canvas->settings.type.outFile = type.outFile;
        canvas->settings.type.spice3RawFile = type.spice3RawFile;
        canvas->settings.type.ltSpiceRawFile = type.ltSpiceRawFile;
        canvas->settings.type.spice2Syntax = type.spice2Syntax;
    }

    // One event of the animation's timer, as if it had fired.
    void AnimationTick()
    {
        wxTimerEvent tick(canvas->animTimer);
        canvas->GetEventHandler()->ProcessEvent(tick);
    }

    // Steps the animation by its timer's events until it ends; returns the steps.
    int RunAnimation()
    {
        int steps = 0;
        const int limit = canvas->model.results.GetPointCount() + 5;
        while (canvas->AnimationRuns() && steps < limit)
        {
            AnimationTick();
            ++steps;
        }
        return steps;
    }

    // Results of an ASCII raw file with one node and the given point count, the last point
    // loaded, as in the open result file of the canvas.
    void LoadOneNodePoints(int points)
    {
        const std::string path = folder + "/points.raw";
        WriteFile(path, OneNodeRaw(points));
        canvas->resultStream = std::make_unique<std::ifstream>(path, std::ios::binary);
        canvas->model.results.ReadRawHeader(*canvas->resultStream);
        ASSERT_EQ(canvas->model.results.GetPointCount(), points);
        canvas->model.results.LoadRawPoint(*canvas->resultStream, 0, true);
    }

    // A warning that the user answers: No writes no netlist and starts nothing; Yes writes the
    // netlist and offers the start, which is declined. The question is asked the same both times.
    void ExpectQuestionGuardsTheNetlist(const std::string& question, const std::string& caption,
                                        const std::string& netlist)
    {
        prompts.messages.clear();
        prompts.messageAnswers.push_back(wxNO);
        Command(XRCID("IDS_NETZLISTE"));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message.utf8_string(), question);
        EXPECT_EQ(prompts.messages[0].caption, caption);
        EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
        EXPECT_EQ(prompts.messages[0].parent, canvas);
        EXPECT_EQ(canvas->process, nullptr);
        EXPECT_FALSE(FileExists(netlist));

        prompts.messages.clear();
        prompts.messageAnswers.push_back(wxYES);
        prompts.messageAnswers.push_back(wxNO);
        Command(XRCID("IDS_NETZLISTE"));
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[0].message.utf8_string(), question);
        EXPECT_EQ(prompts.messages[1].style, wxYES_NO | wxICON_QUESTION);
        EXPECT_TRUE(prompts.messages[1].message.StartsWith(
            caption == "Warnung" ? "Netzliste erzeugt" : "Netlist generated"));
        EXPECT_TRUE(FileExists(netlist));
        EXPECT_EQ(canvas->process, nullptr);
    }

    ScratchDir folderScratch;
    std::string folder;
};

// ---------------------------------------------------------------------------------------------
// File names and command lines
// ---------------------------------------------------------------------------------------------

struct NameCase
{
    const char* name;
    const char* document;
    const char* netlist;
};

// clang-format off
const NameCase kNameCases[] = {
    {"PlainDocument",          "/home/u/models/pump.vxl",  "/home/u/models/pump.cir"},
    {"DotInFolder",            "/home/u/v1.2/pump.vxl",    "/home/u/v1.2/pump.cir"},
    {"HiddenFolder",           "/home/u/.vexal/pump.vxl",  "/home/u/.vexal/pump.cir"},
    {"BlankAndDotInFolder",    "/home/u/my v1.2/a b.vxl",  "/home/u/my v1.2/a b.cir"},
    {"OnlyTheLastDotCounts",   "/home/u/pump.v2.vxl",      "/home/u/pump.v2.cir"},
    {"NoExtension",            "/home/u/v1.2/pump",        "/home/u/v1.2/pump.cir"},
    {"HiddenDocument",         "/home/u/.pump",            "/home/u/.pump.cir"},
    {"RelativeName",           "pump.vxl",                 "pump.cir"},
    {"UnsavedDocument",        "Unnamed",                  "Unnamed.cir"},
};
// clang-format on

TEST_F(SimulationFixture, DataFilesReplaceOnlyTheDocumentsOwnExtension)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    for (const NameCase& c : kNameCases)
    {
        SCOPED_TRACE(c.name);
        started->app().docName = wxString::FromUTF8(c.document);
        wxString out;
        ASSERT_TRUE(canvas->GetDataFileName(out, ".cir"));
        EXPECT_EQ(out, wxString::FromUTF8(c.netlist));
        ASSERT_TRUE(canvas->GetDataFileName(out, ""));
        EXPECT_EQ(out + ".cir", wxString::FromUTF8(c.netlist));
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SimulationFixture, DocumentWithoutANameMustBeSavedFirst)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    started->app().docName.clear();

    wxString out = "unchanged";
    EXPECT_FALSE(canvas->GetDataFileName(out, ".cir"));
    EXPECT_EQ(out, "unchanged");
    Command(XRCID("IDS_NETZLISTE"));

    ASSERT_EQ(prompts.messages.size(), 2u);
    for (const vxplatform::MessagePrompt& m : prompts.messages)
    {
        EXPECT_EQ(m.message, "File must be saved first !");
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.style, wxOK | wxICON_EXCLAMATION);
        EXPECT_EQ(m.parent, canvas);
    }
    EXPECT_EQ(canvas->process, nullptr);
}

struct CommandCase
{
    const char* name;
    int row;                          // of the SPICE type table
    std::vector<std::string> argv;    // B stands for the base path
    const char* input;                // standard input, "" inherited
    const char* output;               // standard output, "" inherited
    const char* removed;              // the result file removed before the start
    std::vector<std::string> written; // every file the run writes or removes
};

std::string Expand(const std::string& text, const std::string& base)
{
    std::string out = text;
    const std::string::size_type b = out.find('B');
    if (b != std::string::npos && (b + 1 == out.size() || out[b + 1] == '.'))
        out.replace(b, 1, base);
    return out;
}

// clang-format off
const CommandCase kCommandCases[] = {
    {"UserSelectWithoutFlags", 0, {"P", "B.cir", "B.out"},                   "",      "",      "B.out",
                                  {"B.out", "B.log"}},
    {"Spice3RawFile",          1, {"P", "-b", "B.cir", "-r", "B.raw"},       "",      "",      "B.raw",
                                  {"B.raw", "B.log"}},
    {"LtSpiceRawFile",         2, {"P", "-b", "B.cir", "-ascii", "B.raw"},   "",      "",      "B.raw",
                                  {"B.raw", "B.log"}},
    {"Spice3Listing",          3, {"P", "-b", "-o", "B.out", "B.cir"},       "",      "",      "B.out",
                                  {"B.out", "B.log"}},
    {"Spice2Redirection",      4, {"P"},                                     "B.cir", "B.out", "B.out",
                                  {"B.out", "B.log"}},
    {"PSpice",                 5, {"P", "B.cir", "B.out"},                   "",      "",      "B.out",
                                  {"B.out", "B.log"}},
};
// clang-format on

TEST(SimulatorCommand, EveryTypeAsAnArgumentVector)
{
    const std::string program = "/opt/spice tools/bin/ngspice";
    const std::string base = "/home/u/my v1.2/pump";
    for (const CommandCase& c : kCommandCases)
    {
        SCOPED_TRACE(c.name);
        const SimulatorCommand command =
            BuildSimulatorCommand(SpiceTypeTable[c.row], wxString::FromUTF8(program),
                                  wxString::FromUTF8(base), wxString::FromUTF8(base + ".log"));
        std::vector<std::string> argv;
        for (const wxString& a : command.arguments)
            argv.push_back(a.utf8_string());
        std::vector<std::string> expected;
        for (const std::string& piece : c.argv)
            expected.push_back(piece == "P" ? program : Expand(piece, base));
        EXPECT_EQ(argv, expected);
        EXPECT_EQ(command.workingDirectory, wxString::FromUTF8("/opt/spice tools/bin"));
        EXPECT_EQ(command.standardInput.utf8_string(), Expand(c.input, base));
        EXPECT_EQ(command.standardOutput.utf8_string(), Expand(c.output, base));
        EXPECT_EQ(command.resultFile.utf8_string(), Expand(c.removed, base));
        EXPECT_EQ(command.logFile.utf8_string(), base + ".log");
        std::vector<std::string> written;
        for (const wxString& file : command.writtenFiles)
            written.push_back(file.utf8_string());
        std::vector<std::string> expectedWritten;
        for (const std::string& file : c.written)
            expectedWritten.push_back(Expand(file, base));
        EXPECT_EQ(written, expectedWritten);
    }
}

TEST(SimulatorCommand, UserFlagsCombine)
{
    struct FlagCase
    {
        const char* name;
        TSpiceType type;
        std::vector<std::string> argv;
        const char* removed;
        std::vector<wxString> written; // without a log
    };
    // clang-format off
    const FlagCase cases[] = {
        // The output-file flag alone: the listing is named once, after "-o".
        {"OutFileOnly",       {false, true,  false, false, false, "", ""},
                              {"ngspice", "-o", "B.out", "B.cir"},                      "B.out",
                              {"B.out"}},
        // The listing of "-o" and the raw file are both the run's.
        {"ListingAndRaw",     {true,  true,  true,  false, false, "", ""},
                              {"ngspice", "-b", "-o", "B.out", "B.cir", "-r", "B.raw"}, "B.raw",
                              {"B.raw", "B.out"}},
        {"BothRawFlags",      {true,  false, true,  true,  false, "", ""},
                              {"ngspice", "-b", "B.cir", "-r", "B.raw"},                "B.raw",
                              {"B.raw"}},
        {"BatchOnly",         {true,  false, false, false, false, "", ""},
                              {"ngspice", "-b", "B.cir", "B.out"},                      "B.out",
                              {"B.out"}},
    };
    // clang-format on
    for (const FlagCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SimulatorCommand command = BuildSimulatorCommand(c.type, "ngspice", "B");
        std::vector<std::string> argv;
        for (const wxString& a : command.arguments)
            argv.push_back(a.utf8_string());
        EXPECT_EQ(argv, c.argv);
        // A program found on the search path runs where the program runs.
        EXPECT_TRUE(command.workingDirectory.empty());
        EXPECT_TRUE(command.standardInput.empty());
        EXPECT_TRUE(command.standardOutput.empty());
        EXPECT_EQ(command.resultFile, c.removed);
        EXPECT_TRUE(command.logFile.empty());
        EXPECT_EQ(command.writtenFiles, c.written);
    }
}

TEST(SimulatorCommand, TypeTableOffersFiveOfSixRows)
{
    // clang-format off
    const struct { const char* name; bool b, o, r, lt, s2; const char* options; } rows[] = {
        {"(User select)",                 false, false, false, false, false, ""},
        {"WinSpice3, SPICE3f4, SPICE3f5", true,  false, true,  false, false, "TRTOL=7 KLU"},
        {"LTSPICE",                       true,  false, false, true,  false, "TRTOL=7"},
        {"SPICE3, OUT files",             true,  true,  false, false, false, "TRTOL=7 KLU"},
        {"SPICE2",                        false, false, false, false, true,  "LIMPTS=0 NUMDGT=6"},
        {"PSPICE",                        false, false, false, false, false, "LIMPTS=0 NUMDGT=6"},
    };
    // clang-format on
    ASSERT_EQ(kSpiceTypeCount, 6);
    EXPECT_EQ(kOfferedSpiceTypes, 5);
    for (int i = 0; i < kSpiceTypeCount; ++i)
    {
        SCOPED_TRACE(i);
        const TSpiceType& t = SpiceTypeTable[i];
        EXPECT_EQ(t.name, rows[i].name);
        EXPECT_EQ(t.batchMode, rows[i].b);
        EXPECT_EQ(t.outFile, rows[i].o);
        EXPECT_EQ(t.spice3RawFile, rows[i].r);
        EXPECT_EQ(t.ltSpiceRawFile, rows[i].lt);
        EXPECT_EQ(t.spice2Syntax, rows[i].s2);
        EXPECT_EQ(t.options, rows[i].options);
    }
}

// ---------------------------------------------------------------------------------------------
// Whole runs with ngspice
// ---------------------------------------------------------------------------------------------

// Start simulation, Yes, the run, the last point; then a chosen time point and the animation.
void CheckWholeRun(SimulationFixture& f, const std::string& document, const char* resultExtension)
{
    f.StartSimulation();
    ASSERT_GE(f.prompts.messages.size(), 1u);
    const vxplatform::MessagePrompt& question = f.prompts.messages[0];
    const std::string base = document.substr(0, document.size() - 4);
    EXPECT_EQ(question.caption, wxString::FromUTF8(base + ".cir"));
    EXPECT_EQ(question.style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(question.message,
              wxString::Format("Netlist generated (%li nodes) !\nStart simulator ?",
                               static_cast<long>(f.canvas->model.NodeCount())));
    ASSERT_NE(f.canvas->process, nullptr) << "the simulator did not start";

    ASSERT_TRUE(f.WaitForSimulator());
    ASSERT_EQ(f.prompts.messages.size(), 1u) << f.prompts.messages.back().message;
    EXPECT_TRUE(FileExists(base + resultExtension));

    const TResults& results = f.canvas->model.results;
    ASSERT_NE(f.canvas->resultStream, nullptr);
    EXPECT_EQ(results.GetValueCount(), f.canvas->model.NodeCount() + 1);
    // The simulator steps no further than the print step (and at most a fiftieth of the
    // range), so there are at least range / step + 1 points.
    const int points = results.GetPointCount();
    ASSERT_GE(points, 11);
    EXPECT_EQ(results.GetCurrentPoint(), points);
    EXPECT_NEAR(results.GetValue(0), 0.1, 1e-9);
    // The chip heats the assembly above ambient; the scale spans the loaded temperatures.
    EXPECT_GT(results.GetMaximum(), results.GetMinimum());
    EXPECT_GT(results.GetMaximum(), 0.0);
    EXPECT_FALSE(f.canvas->modified);

    // A time point chosen from the list.
    f.prompts.choiceAnswers.push_back(3);
    f.Command(XRCID("IDS_SELTIME"));
    ASSERT_EQ(f.prompts.choices.size(), 1u);
    const vxplatform::ChoicePrompt& list = f.prompts.choices[0];
    EXPECT_EQ(list.message, "Select time");
    EXPECT_EQ(list.caption, "Time points");
    ASSERT_EQ(list.choices.size(), static_cast<size_t>(points));
    EXPECT_EQ(list.choices[0], "0");
    EXPECT_EQ(list.choices[points - 1], "0.1");
    EXPECT_EQ(list.choices[3], wxString::Format("%1g", results.GetTimes()[3]));
    EXPECT_EQ(list.initialSelection, 0);
    EXPECT_EQ(list.width, 200);
    EXPECT_EQ(list.height, 150);
    EXPECT_EQ(list.parent, f.frame);
    EXPECT_EQ(results.GetCurrentPoint(), 4);
    EXPECT_DOUBLE_EQ(results.GetValue(0), results.GetTimes()[3]);

    // The animation from the first point to the last, one point per tick.
    f.Command(XRCID("IDS_ANIMATE"), false);
    EXPECT_TRUE(f.canvas->animTimer.IsRunning());
    EXPECT_EQ(f.canvas->animTimer.GetInterval(), std::max(10000 / points, 1));
    EXPECT_EQ(results.GetCurrentPoint(), 1);
    // points - 1 steps forward, then the tick that finds the last point stops the timer.
    EXPECT_EQ(f.RunAnimation(), points);
    EXPECT_FALSE(f.canvas->AnimationRuns());
    EXPECT_FALSE(f.canvas->animTimer.IsRunning());
    EXPECT_EQ(results.GetCurrentPoint(), points);
    EXPECT_EQ(results.GetValueCount(), f.canvas->model.NodeCount() + 1);
    EXPECT_EQ(f.prompts.messages.size(), 1u);
}

TEST_F(SimulationFixture, RawFileRunShowsTheLastPoint)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    ASSERT_EQ(canvas->settings.typeIndex, 1);
    ASSERT_EQ(canvas->model.options, "TRTOL=7 KLU");
    CheckWholeRun(*this, document, ".raw");
}

TEST_F(SimulationFixture, ListingRunShowsTheLastPoint)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    UseSpiceType(3);
    CheckWholeRun(*this, document, ".out");
}

TEST_F(SimulationFixture, Spice2FormRunsNgspiceThroughItsStandardStreams)
{
    // ngspice without arguments reads the netlist from its standard input and writes the
    // listing to its standard output.
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    UseSpiceType(4);
    CheckWholeRun(*this, document, ".out");
}

TEST_F(SimulationFixture, DocumentInAFolderWithDotAndBlankSimulatesBesideIt)
{
    const std::string dir = folder + "/Project v1.2 final";
    fs::create_directories(dir);
    const std::string document = dir + "/pump unit.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    CheckWholeRun(*this, document, ".raw");
    EXPECT_TRUE(FileExists(dir + "/pump unit.cir"));
    EXPECT_TRUE(FileExists(dir + "/pump unit.raw"));
    // Nothing lands beside the folder under a name cut at its dot.
    EXPECT_FALSE(FileExists(folder + "/Project v1.cir"));
    EXPECT_FALSE(FileExists(folder + "/Project v1.raw"));
}

TEST_F(SimulationFixture, LoadResultsReadsAnEarlierRun)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    StartSimulation();
    ASSERT_TRUE(WaitForSimulator());
    const int nodes = canvas->model.NodeCount();

    // Results dropped by a model change, then loaded again without a run.
    canvas->Invalidate(false);
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    Command(XRCID("IDS_READDATA"));
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(canvas->process, nullptr);
    EXPECT_EQ(canvas->model.results.GetValueCount(), nodes + 1);
    EXPECT_EQ(canvas->model.results.GetCurrentPoint(), canvas->model.results.GetPointCount());

    // A changed model no longer fits the file: the results are dropped and the document is
    // marked modified.
    TLayer* extra = canvas->model.AddElement();
    extra->position.Set(10.0, 0.0, 0.0);
    extra->dimensions.Set(1.0, 1.0, 1.0);
    SetMaterial(extra);
    canvas->Invalidate(false);
    ASSERT_FALSE(canvas->modified);
    Command(XRCID("IDS_READDATA"));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].message, "Data does not fit the model !");
    EXPECT_EQ(prompts.messages[1].caption, "Read data");
    EXPECT_EQ(prompts.messages[1].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    EXPECT_EQ(canvas->resultStream, nullptr);
    EXPECT_TRUE(canvas->modified);
}

// The message after a run that left no results it can show: the existing text, then the
// simulator's first error lines and the file that holds all of its messages.
std::string Complaint(const std::string& message, const std::vector<std::string>& lines,
                      const std::string& messageFile)
{
    std::string text = message + "\n";
    for (const std::string& line : lines)
        text += "\n" + line;
    return text + "\n\nThe simulator's messages are in " + messageFile;
}

TEST_F(SimulationFixture, NetlistTheSimulatorRejectsShowsItsComplaint)
{
    struct Case
    {
        const char* name;
        int row; // of the SPICE type table
        std::string power;
        const char* timeRange;
        const char* netlistLine; // as the netlist holds it
        const char* message;     // the text the message begins with
        const char* complaint;   // the simulator's words the message shows
        const char* messageFile; // holds the simulator's messages, beside the document
        const char* reloaded;    // the message when the file is loaded again
    };
    const Case cases[] = {
        // A plain number after "DC 0" is a parameter ngspice does not know.
        {"PlainNumber", 1, "10", "10m 0.1", "V1 0 1 DC 0 10", "Couldn't open file !",
         "unknown parameter (10)", ".log", "Couldn't open file !"},
        {"Word", 1, "K\xc3\xbchlk\xc3\xb6rper", "10m 0.1", "V1 0 1 DC 0 K\xc3\xbchlk\xc3\xb6rper",
         "Couldn't open file !", "unknown parameter (k", ".log", "Couldn't open file !"},
        {"MalformedTimeRange", 1, "DC 2.5", "1 x", ".tran 1 x", "Couldn't open file !",
         "TSTOP is invalid", ".log", "Couldn't open file !"},
        // With "-o" ngspice writes its messages into the listing, which then holds no table.
        {"ListingType", 3, "10", "10m 0.1", "V1 0 1 DC 0 10",
         "The simulator ended without results (exit status 1).", "unknown parameter (10)", ".out",
         "The file holds no results (no time point) !"},
        // The SPICE2 form's listing is its standard output; its errors go to the log.
        {"Spice2Type", 4, "10", "10m 0.1", "V1 0 1 DC 0 10",
         "The simulator ended without results (exit status 1).", "unknown parameter (10)", ".log",
         "The file holds no results (no time point) !"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string dir = folderScratch.Folder(c.name);
        const std::string document = dir + "/pump.vxl";
        WriteTwoElementDocument(document, c.power, c.timeRange);
        Start(document);
        UseSpiceType(c.row);
        StartSimulation();
        ASSERT_TRUE(WaitForSimulator());

        // The power text and the time range reach the simulator unchanged.
        const std::vector<std::string> netlist = Lines(ReadFile(dir + "/pump.cir"));
        EXPECT_NE(std::find(netlist.begin(), netlist.end(), c.netlistLine), netlist.end());

        ASSERT_EQ(prompts.messages.size(), 2u);
        const std::string shown = prompts.messages[1].message.utf8_string();
        EXPECT_EQ(shown.rfind(std::string(c.message) + "\n\nError on line ", 0), 0u) << shown;
        EXPECT_NE(shown.find(c.complaint), std::string::npos) << shown;
        const std::string tail =
            "\n\nThe simulator's messages are in " + dir + "/pump" + c.messageFile;
        ASSERT_GE(shown.size(), tail.size());
        EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
        // A few lines, not the whole log.
        EXPECT_LE(std::count(shown.begin(), shown.end(), '\n'), 9);
        EXPECT_NE(ReadFile(dir + "/pump" + c.messageFile).find(c.complaint), std::string::npos);
        EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
        EXPECT_EQ(canvas->process, nullptr);

        // Loading the file again is no run: the message is the plain one.
        prompts.messages.clear();
        Command(XRCID("IDS_READDATA"));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, c.reloaded);
        EndApp();
        prompts.messages.clear();
    }
}

TEST_F(SimulationFixture, SimulatorMessagesGoToTheLogBesideTheDocument)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    const ScratchDir toolsScratch;
    const std::string script =
        WriteScript(toolsScratch.File("complaining"), "echo 'Circuit: stand-in'\n"
                                                      "echo 'Error: the stand-in refuses' >&2\n"
                                                      "echo '   all of it   ' >&2\n"
                                                      "echo 'Circuit: still here'\n");
    const std::string log = folder + "/pump.log";
    Start(document);
    canvas->settings.spicePath = wxString::FromUTF8(script);

    StartSimulation();
    ASSERT_TRUE(WaitForSimulator());
    EXPECT_EQ(ReadFile(log), "Circuit: stand-in\nError: the stand-in refuses\n   all of it   \n"
                             "Circuit: still here\n");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].message.utf8_string(),
              Complaint("Couldn't open file !",
                        {"Error: the stand-in refuses", "all of it", "Circuit: still here"}, log));
    EXPECT_EQ(prompts.messages[1].caption, wxString::FromUTF8(folder + "/pump.raw"));

    // The SPICE2 form keeps its standard output for the listing; the log gets the rest.
    UseSpiceType(4);
    prompts.messages.clear();
    StartSimulation();
    ASSERT_TRUE(WaitForSimulator());
    EXPECT_EQ(ReadFile(folder + "/pump.out"), "Circuit: stand-in\nCircuit: still here\n");
    EXPECT_EQ(ReadFile(log), "Error: the stand-in refuses\n   all of it   \n");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].message.utf8_string(),
              Complaint("The simulator ended without results (exit status 0).",
                        {"Error: the stand-in refuses", "all of it"}, log));

    // A simulator that says nothing adds nothing, whatever an older log holds.
    WriteScript(script, "exit 3\n");
    UseSpiceType(1);
    WriteFile(log, "Error: from an earlier run\n");
    prompts.messages.clear();
    StartSimulation();
    ASSERT_TRUE(WaitForSimulator());
    EXPECT_EQ(ReadFile(log), "");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].message, "Couldn't open file !");
}

// ---------------------------------------------------------------------------------------------
// Stand-in simulators
// ---------------------------------------------------------------------------------------------

TEST_F(SimulationFixture, SimulatorRunsInItsFolderWithOneArgumentPerPiece)
{
    const std::string dir = folder + "/my v1.2";
    fs::create_directories(dir);
    const std::string document = dir + "/a b.vxl";
    WriteTwoElementDocument(document);
    const ScratchDir toolsScratch;
    const std::string tools = toolsScratch.Folder("spice tools");
    const std::string script =
        WriteScript(tools + "/fake spice", "pwd > \"$(dirname \"$0\")/cwd.txt\"\n"
                                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                           "> \"$(dirname \"$0\")/args.txt\"\n");
    Start(document);
    canvas->settings.spicePath = wxString::FromUTF8(script);
    StartSimulation();
    ASSERT_NE(canvas->process, nullptr);
    ASSERT_TRUE(WaitForSimulator());

    const std::string base = dir + "/a b";
    EXPECT_EQ(Lines(ReadFile(tools + "/args.txt")),
              (std::vector<std::string>{"-b", base + ".cir", "-r", base + ".raw"}));
    EXPECT_EQ(Lines(ReadFile(tools + "/cwd.txt")), std::vector<std::string>{tools});
    // It wrote no results.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].message, "Couldn't open file !");
    EXPECT_EQ(prompts.messages[1].caption, wxString::FromUTF8(base + ".raw"));
}

TEST_F(SimulationFixture, SimulatorWithoutAFolderRunsInTheWorkingDirectoryWithFullPaths)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    const ScratchDir toolsScratch;
    const std::string tools = toolsScratch.Folder("bin");
    WriteScript(tools + "/fakespice", "pwd > \"$VEXAL_TEST_OUT/cwd.txt\"\n"
                                      "printf '%s\\n' \"$@\" > \"$VEXAL_TEST_OUT/args.txt\"\n");
    const char* oldPath = std::getenv("PATH");
    ScopedEnv path("PATH", tools + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
    ScopedEnv out("VEXAL_TEST_OUT", folder);
    // The document is named relative to the working directory.
    const WorkingDirectory inFolder(folder);
    Start("pump.vxl");
    canvas->settings.spicePath = "fakespice";
    StartSimulation();
    ASSERT_NE(canvas->process, nullptr);
    ASSERT_TRUE(WaitForSimulator());

    EXPECT_EQ(Lines(ReadFile(folder + "/cwd.txt")), std::vector<std::string>{folder});
    EXPECT_EQ(Lines(ReadFile(folder + "/args.txt")),
              (std::vector<std::string>{"-b", folder + "/pump.cir", "-r", folder + "/pump.raw"}));
}

TEST_F(SimulationFixture, Spice2FormGetsTheNetlistAsInputAndTheListingAsOutput)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    UseSpiceType(4);
    canvas->settings.spicePath = "/bin/cat";
    WriteFile(folder + "/pump.out", "listing of an earlier run\n");
    StartSimulation();
    ASSERT_NE(canvas->process, nullptr);
    ASSERT_TRUE(WaitForSimulator());

    const std::string netlist = ReadFile(folder + "/pump.cir");
    ASSERT_FALSE(netlist.empty());
    EXPECT_EQ(ReadFile(folder + "/pump.out"), netlist);
    // A netlist holds no result tables.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].message, "The simulator ended without results (exit status 0).");
}

TEST_F(SimulationFixture, EveryTypeRemovesTheResultFileOfThisRunFirst)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    const ScratchDir toolsScratch;
    const std::string tools = toolsScratch.Folder("tools");
    const std::string script = WriteScript(tools + "/nothing", "exit 0\n");
    Start(document);
    canvas->settings.spicePath = wxString::FromUTF8(script);
    for (int row = 0; row < kSpiceTypeCount; ++row)
    {
        SCOPED_TRACE(SpiceTypeTable[row].name);
        UseSpiceType(row);
        const std::string result =
            folder + (IsRawMode(canvas->settings.type) ? "/pump.raw" : "/pump.out");
        // An earlier run's results, which the failed run must not show as its own.
        WriteFile(result, "results of an earlier run\n");
        prompts.messages.clear();
        StartSimulation();
        ASSERT_TRUE(WaitForSimulator());
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
        if (SpiceTypeTable[row].spice2Syntax)
        {
            // The listing is the simulator's standard output: there is a file, and it is empty.
            EXPECT_EQ(ReadFile(result), "");
            EXPECT_EQ(prompts.messages[1].message,
                      "The simulator ended without results (exit status 0).");
            continue;
        }
        EXPECT_FALSE(FileExists(result));
        EXPECT_EQ(prompts.messages[1].message, "Couldn't open file !");
        EXPECT_EQ(prompts.messages[1].caption, wxString::FromUTF8(result));
    }
}

struct StartFailureCase
{
    const char* name;
    const char* program; // relative to the scratch folder
    const char* content; // written there unless empty
    int mode;
};

TEST_F(SimulationFixture, SimulatorThatCannotStartLeavesTheProgramIdle)
{
    // clang-format off
    const StartFailureCase cases[] = {
        {"Missing",                 "nowhere/ngspice", "",                 0},
        {"NotExecutable",           "plain",           "#!/bin/sh\n",      0644},
        {"NoInterpreterLine",       "textonly",        "echo hello\n",     0755},
        {"Folder",                  "folder",          "",                 0},
    };
    // clang-format on
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    fs::create_directories(folder + "/folder");
    Start(document);
    for (const StartFailureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string program = folder + "/" + c.program;
        if (*c.content)
        {
            WriteFile(program, c.content);
            ::chmod(program.c_str(), c.mode);
        }
        canvas->settings.spicePath = wxString::FromUTF8(program);
        prompts.messages.clear();
        StartSimulation();
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].message, "Could not run SPICE !");
        EXPECT_EQ(prompts.messages[1].caption, "Error");
        EXPECT_EQ(prompts.messages[1].style, wxOK | wxICON_ERROR);
        EXPECT_EQ(canvas->process, nullptr);
        // Idle again: the document can be changed.
        EXPECT_TRUE(canvas->CanChangeDocument());
    }
}

TEST_F(SimulationFixture, RunningSimulatorRefusesDocumentChangesButNotViewing)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    const ScratchDir toolsScratch;
    const std::string tools = toolsScratch.Folder("tools");
    const std::string script = WriteScript(
        tools + "/waiting", "while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.05; done\n");
    Start(document);
    canvas->settings.spicePath = wxString::FromUTF8(script);
    StartSimulation();
    ASSERT_NE(canvas->process, nullptr);
    Pump();
    EXPECT_NE(canvas->process, nullptr);

    prompts.messages.clear();
    EXPECT_FALSE(canvas->CanChangeDocument());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "SPICE simulator still running !");
    // Viewing goes on.
    Command(XRCID("IDS_VIEWDRAUF"));
    EXPECT_EQ(canvas->model.GetViewType(), ViewType::Top);
    // A second start while the first runs starts nothing.
    Command(XRCID("IDS_NETZLISTE"));
    EXPECT_EQ(prompts.messages.size(), 1u);

    WriteFile(tools + "/go", "");
    ASSERT_TRUE(WaitForSimulator());
    EXPECT_EQ(canvas->process, nullptr);
    prompts.messages.clear();
    EXPECT_TRUE(canvas->CanChangeDocument());
    EXPECT_TRUE(prompts.messages.empty());
}

// ---------------------------------------------------------------------------------------------
// Netlist failures
// ---------------------------------------------------------------------------------------------

TEST_F(SimulationFixture, NetlistWriterRefusalIsReportedAndLeavesTheOldNetlist)
{
    struct Case
    {
        const char* name;
        void (*write)(const std::string&);
        const char* message;
    };
    const Case cases[] = {
        {"Overlap", WriteOverlappingDocument, "overlap occured ! Netlist not generated !"},
        {"GridOverflow", WriteOversizedDocument,
         "X- Y- H- overflow occured ! Netlist not generated !"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string document = folder + "/" + c.name + ".vxl";
        c.write(document);
        WriteFile(folder + "/" + c.name + ".cir", "older netlist\n");
        Start(document);
        prompts.messages.clear();
        Command(XRCID("IDS_NETZLISTE"));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, c.message);
        EXPECT_EQ(prompts.messages[0].caption, "Error");
        EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_ERROR);
        EXPECT_EQ(canvas->process, nullptr);
        EXPECT_EQ(ReadFile(folder + "/" + c.name + ".cir"), "older netlist\n");
        EndApp();
    }
}

TEST_F(SimulationFixture, NetlistThatCannotBeSavedStartsNothing)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    struct Case
    {
        const char* name;
        std::string docName;
        std::string netlist;
    };
    fs::create_directories(folder + "/taken.cir");
    const Case cases[] = {
        {"MissingFolder", folder + "/gone/pump.vxl", folder + "/gone/pump.cir"},
        {"NameTakenByAFolder", folder + "/taken.vxl", folder + "/taken.cir"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        started->app().docName = wxString::FromUTF8(c.docName);
        prompts.messages.clear();
        Command(XRCID("IDS_NETZLISTE"));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, "Couldn't save file !");
        EXPECT_EQ(prompts.messages[0].caption, wxString::FromUTF8(c.netlist));
        EXPECT_EQ(canvas->process, nullptr);
    }
    EXPECT_TRUE(fs::is_directory(folder + "/taken.cir"));
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// ---------------------------------------------------------------------------------------------
// A document named like its own data files
// ---------------------------------------------------------------------------------------------

std::string RefusalText(const std::string& file)
{
    return "The simulation would overwrite " + file +
           ", which is the open document !\nSave the document under another name first, for "
           "example with the extension .vxl.";
}

TEST_F(SimulationFixture, DocumentNamedLikeItsDataFilesSurvivesTheRun)
{
    struct Case
    {
        const char* name;
        const char* document; // in a folder of its own
        int row;              // of the SPICE type table
        bool refused;
    };
    // clang-format off
    const Case cases[] = {
        {"RawFileOfSpice3",         "m.raw", 1, true},
        {"RawFileOfLtSpice",        "m.raw", 2, true},
        {"ListingOfSpice3",         "m.out", 3, true},
        {"ListingOfSpice2",         "m.out", 4, true},
        {"ListingOfUserSelect",     "m.out", 0, true},
        {"NetlistOfSpice3",         "m.cir", 1, true},
        {"NetlistOfSpice2",         "m.cir", 4, true},
        // Every other name keeps its data files.
        {"RawNameWithAListingType", "m.raw", 3, false},
        {"ListingNameWithRawType",  "m.out", 1, false},
        {"LogName",                 "m.log", 1, false},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string dir = folderScratch.Folder(c.name);
        const std::string document = dir + "/" + c.document;
        WriteTwoElementDocument(document);
        const std::string saved = ReadFile(document);
        Start(document);
        UseSpiceType(c.row);
        StartSimulation();
        ASSERT_TRUE(WaitForSimulator());

        // Compared without printing: a replaced document is a whole result file.
        EXPECT_TRUE(ReadFile(document) == saved) << "the document was replaced";
        EXPECT_FALSE(canvas->modified);
        if (c.refused)
        {
            // Refused before anything is written: no question, no netlist, no run.
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].message.utf8_string(), RefusalText(document));
            EXPECT_EQ(prompts.messages[0].caption, "Error");
            EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
            EXPECT_EQ(prompts.messages[0].parent, canvas);
            if (std::string(c.document) != "m.cir")
            {
                EXPECT_FALSE(FileExists(dir + "/m.cir"));
            }
            EXPECT_FALSE(FileExists(dir + "/m.log"));
        }
        else
        {
            ASSERT_EQ(prompts.messages.size(), 1u) << prompts.messages.back().message;
            EXPECT_EQ(canvas->model.results.GetValueCount(), canvas->model.NodeCount() + 1);
            // The log of a document named like it goes beside it under a longer name.
            EXPECT_TRUE(
                FileExists(document == dir + "/m.log" ? dir + "/m.log.log" : dir + "/m.log"));
        }
        EndApp();
        prompts.messages.clear();
    }
}

TEST_F(SimulationFixture, DocumentIsRecognisedAsAFileNotAsAName)
{
    // Named relative to the working directory, the document is the run's absolute raw file.
    const std::string document = folder + "/m.raw";
    WriteTwoElementDocument(document);
    const std::string saved = ReadFile(document);
    {
        const WorkingDirectory inFolder(folder);
        Start("m.raw");
        StartSimulation();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message.utf8_string(), RefusalText(document));
        EXPECT_EQ(canvas->process, nullptr);
        EndApp();
    }
    EXPECT_TRUE(ReadFile(document) == saved);

    // A data file name that leads to the document through a link.
    const std::string linked = folderScratch.Folder("linked");
    WriteTwoElementDocument(linked + "/pump.vxl");
    fs::create_symlink(linked + "/pump.vxl", linked + "/pump.raw");
    Start(linked + "/pump.vxl");
    prompts.messages.clear();
    StartSimulation();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message.utf8_string(), RefusalText(linked + "/pump.raw"));
    EXPECT_EQ(canvas->process, nullptr);
    EXPECT_TRUE(fs::is_symlink(linked + "/pump.raw"));
    EndApp();

    // Loading results writes the netlist only: a document named like it keeps its content,
    // and the results are looked for all the same.
    const std::string netlistNamed = folderScratch.Folder("netlist") + "/m.cir";
    WriteTwoElementDocument(netlistNamed);
    const std::string netlistSaved = ReadFile(netlistNamed);
    Start(netlistNamed);
    prompts.messages.clear();
    Command(XRCID("IDS_READDATA"));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].message.utf8_string(), RefusalText(netlistNamed));
    EXPECT_EQ(prompts.messages[1].message, "Couldn't open file !");
    EXPECT_TRUE(ReadFile(netlistNamed) == netlistSaved);
}

// ---------------------------------------------------------------------------------------------
// The help book's power texts
// ---------------------------------------------------------------------------------------------

struct PowerExample
{
    std::string text;
    bool steady; // the page says the run starts at its steady state
};

// The examples that the help book marks as power texts, with what it says about their start.
std::vector<PowerExample> HelpPowerExamples()
{
    const std::string page = ReadFile(std::string(VEXAL_SOURCE_DIR) + "/app/help/elemente.html");
    std::vector<PowerExample> examples;
    const std::string open = "<tt class=\"power-";
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1))
    {
        const size_t kindEnd = page.find("\">", at);
        const size_t end = page.find("</tt>", kindEnd);
        if (kindEnd == std::string::npos || end == std::string::npos)
            break;
        const std::string kind = page.substr(at + open.size(), kindEnd - at - open.size());
        EXPECT_TRUE(kind == "steady" || kind == "from-ambient") << kind;
        examples.push_back({page.substr(kindEnd + 2, end - kindEnd - 2), kind == "steady"});
    }
    return examples;
}

TEST_F(SimulationFixture, EveryPowerExampleOfTheHelpBookRunsInNgspice)
{
    const std::vector<PowerExample> examples = HelpPowerExamples();
    ASSERT_NE(std::count_if(examples.begin(), examples.end(),
                            [](const PowerExample& e) { return e.steady; }),
              0);
    ASSERT_NE(std::count_if(examples.begin(), examples.end(),
                            [](const PowerExample& e) { return !e.steady; }),
              0);
    for (size_t i = 0; i < examples.size(); ++i)
    {
        const PowerExample& example = examples[i];
        SCOPED_TRACE(example.text);
        EXPECT_EQ(example.text.find('&'), std::string::npos) << "an entity in a power text";
        const std::string document = folder + "/example" + std::to_string(i) + ".vxl";
        WriteTwoElementDocument(document, example.text);
        Start(document);
        StartSimulation();
        ASSERT_TRUE(WaitForSimulator());
        ASSERT_EQ(prompts.messages.size(), 1u) << prompts.messages.back().message;
        const TResults& results = canvas->model.results;
        ASSERT_EQ(results.GetValueCount(), canvas->model.NodeCount() + 1);
        EXPECT_GT(results.GetMaximum(), 0.0);

        // The first time point: the operating point of the power at time 0.
        canvas->SelectTimePoint(1, true);
        ASSERT_EQ(results.GetCurrentPoint(), 1);
        double hottest = 0.0;
        for (int n = results.GetSourceCount() + 1; n < results.GetValueCount(); ++n)
            hottest = std::max(hottest, std::abs(results.GetValue(n)));
        if (example.steady)
            EXPECT_GT(hottest, 0.1);
        else
            EXPECT_LT(hottest, 1e-9);
        EndApp();
        prompts.messages.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Elements whose heat goes nowhere or whose temperatures have no answer
// ---------------------------------------------------------------------------------------------

const char kNoPathAtTimeZero[] =
    "Element \"Block\" has no path for its heat to the ambient, and its power is not 0 at time 0: "
    "the simulator finds no solution for its temperatures. A power text that starts at 0, such "
    "as PWL(0 0 ...), avoids this, or \"uic\" after the final time in the simulation parameters "
    "(such as \"100m uic\"), which starts every element at the ambient temperature.";

// The texts that name elements without a cell of their own; %s stands for the names.
const char kThinPowered[] =
    "Elements whose two faces fall on one grid line (or whose dimension is below 0) on the axis "
    "in brackets cover no cell of their own. These are powered, and their power would go into a "
    "cell that is not theirs, or be lost: %s\nMake them thicker, move them away from that line, "
    "or make the grid tolerance in the options smaller.";
const char kThinUnpowered[] =
    "Elements whose two faces fall on one grid line (or whose dimension is below 0) on the axis "
    "in brackets cover no cell of their own. The heat capacity and resistances of these go into a "
    "cell that is not theirs, or are lost: %s\nMake them thicker, move them away from that line, "
    "or make the grid tolerance in the options smaller.";

std::string WithNames(const std::string& text, const std::string& names)
{
    std::string filled = text;
    return filled.replace(filled.find("%s"), 2, names);
}

// The capacitance-weighted mean of the loaded values of an element's corners: its stored heat
// over its heat capacity.
double MeanRise(const TModel& model, const TLayer* e)
{
    double heat = 0.0, capacity = 0.0;
    for (CellId cell = e->NextCell(-2, false); cell != -1; cell = e->NextCell(cell, false))
    {
        const TVector3 size = e->CellSize(cell);
        const double c = e->Cth * e->density * size.x * size.y * size.z;
        for (int corner = 0; corner < 8; ++corner)
        {
            const int node = model.nodes.Find(
                e->CornerId(cell, corner & 1, (corner >> 1) & 1, (corner >> 2) & 1));
            heat += c / 8 * model.results.GetValue(node);
        }
        capacity += c;
    }
    return heat / capacity;
}

// Moves the block of the isolated-block document against the plate's side.
void JoinBlockToPlate(TModel& m)
{
    for (int i = 0; i < m.GetElementCount(); ++i)
        if (m.GetElement(i)->name == "Block")
            m.GetElement(i)->position.x = 10.0;
}

TEST_F(SimulationFixture, RefusedNetworkStartsNothingAndLeavesTheOldNetlist)
{
    struct Case
    {
        const char* name;
        void (*change)(TModel&);
        std::string message; // "%s" stands for "no. " and the number of the unnamed element
    };
    const Case cases[] = {
        {"ZeroConductivity",
         [](TModel& m)
         {
             JoinBlockToPlate(m);
             m.GetElement(0)->Lth = 0.0;
         },
         "Element \"Plate\": Material properties must be > 0 !"},
        {"PoweredElementOfSizeZero",
         [](TModel& m)
         {
             JoinBlockToPlate(m);
             TLayer* dot = m.AddElement();
             dot->name = "Dot";
             dot->position.Set(5.0, 5.0, 2.0);
             SetMaterial(dot);
             dot->powerText = "PWL(0 1 1 1)";
         },
         WithNames(kThinPowered, "\"Dot\" (X, Y, Z)")},
        // A powered film under the plate, on the lowest grid line: its power would go into the
        // plate's lowest cell.
        {"PoweredFilmUnderThePlate",
         [](TModel& m)
         {
             JoinBlockToPlate(m);
             for (int i = 0; i < m.GetElementCount(); ++i)
                 m.GetElement(i)->position.z += 0.0005;
             TLayer* film = m.AddElement();
             film->name = "Film";
             film->dimensions.Set(4.0, 4.0, 0.0005);
             SetMaterial(film);
             film->powerText = "PWL(0 1 1 1)";
         },
         WithNames(kThinPowered, "\"Film\" (Z)")},
        // A powered film 0.0015 mm thick, more than the grid tolerance of 0.001 mm, whose two
        // faces fall on the plate's lowest line, and a lid without a heat capacity: one box names
        // the lid, then the film, then the block that has no path to the ambient.
        {"FilmOnTheLowestLineBesideOtherErrors",
         [](TModel& m)
         {
             TLayer* film = m.AddElement();
             film->name = "Film";
             film->position.Set(0.0, 0.0, -0.0007);
             film->dimensions.Set(4.0, 4.0, 0.0015);
             SetMaterial(film);
             film->powerText = "PWL(0 1 1 1)";
             TLayer* lid = m.AddElement();
             lid->name = "Lid";
             lid->position.Set(0.0, 0.0, 2.0);
             lid->dimensions.Set(2.0, 2.0, 1.0);
             SetMaterial(lid);
             lid->Cth = 0.0;
         },
         "Element \"Lid\": Material properties must be > 0 !\n\n" +
             WithNames(kThinPowered, "\"Film\" (Z)") + "\n\n" + kNoPathAtTimeZero},
        // The whole model is refused for its ambient temperature.
        {"InfiniteAmbient",
         [](TModel& m)
         {
             JoinBlockToPlate(m);
             m.ambient = HUGE_VAL;
         },
         "The ambient temperature (inf) is not a finite number, so no temperature could be "
         "shown. Set it in the simulation parameters."},
        {"IsolatedBlockPoweredAtTimeZero", [](TModel&) {}, kNoPathAtTimeZero},
        // An element without a name is named by its number in the element list.
        {"WithoutAName", [](TModel& m) { m.GetElement(1)->name.clear(); },
         std::string(kNoPathAtTimeZero).replace(8, 7, "%s")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string document = folder + "/" + c.name + ".vxl";
        WriteIsolatedBlockDocument(document, "PWL(0 1 1 1)");
        {
            TModel model;
            std::ifstream in(document, std::ios::binary);
            model.Read(in);
            c.change(model);
            std::ofstream out(document, std::ios::binary);
            model.Write(out);
        }
        WriteFile(folder + "/" + c.name + ".cir", "older netlist\n");
        Start(document);
        std::string expected = c.message + "\n\nNetlist not generated !";
        for (int i = 0; i < canvas->model.GetElementCount(); ++i)
            if (canvas->model.GetElement(i)->name.empty())
                expected.replace(expected.find("%s"), 2, "no. " + std::to_string(i + 1));
        prompts.messages.clear();
        Command(XRCID("IDS_NETZLISTE"));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message.utf8_string(), expected);
        EXPECT_EQ(prompts.messages[0].caption, "Error");
        EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_ERROR);
        EXPECT_EQ(prompts.messages[0].parent, canvas);
        EXPECT_EQ(canvas->process, nullptr);
        EXPECT_EQ(ReadFile(folder + "/" + c.name + ".cir"), "older netlist\n");
        EndApp();
    }
}

TEST_F(SimulationFixture, IsolatedBlockWhosePowerStartsAtZeroHeatsUpOnItsOwn)
{
    const std::string document = folder + "/block.vxl";
    WriteIsolatedBlockDocument(document, "PWL(0 0 1 1)");
    Start(document);
    StartSimulation();
    ASSERT_TRUE(WaitForSimulator());
    // Only the question whether to start.
    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.messages.back().message;
    const TModel& model = canvas->model;
    ASSERT_EQ(model.results.GetValueCount(), model.NodeCount() + 1);
    EXPECT_NEAR(model.results.GetValue(0), 0.1, 1e-9);
    const TLayer* block = nullptr;
    for (int i = 0; i < model.GetElementCount(); ++i)
        if (model.GetElement(i)->name == "Block")
            block = model.GetElement(i);
    ASSERT_NE(block, nullptr);
    // The power rises as t (W), so the block holds t^2 / 2 (J) at time t.
    const double capacity = block->Cth * block->density * 2.0 * 2.0 * 1.0;
    EXPECT_NEAR(MeanRise(model, block), 0.1 * 0.1 / 2 / capacity, 1e-3 * 0.1 * 0.1 / 2 / capacity);
}

TEST_F(SimulationFixture, IsolatedBlockWithAnUncertainStartAsksAndShowsNoValueAsATemperature)
{
    // The text alone does not tell the power at time 0 (here the sine's phase makes it 1 W).
    const std::string document = folder + "/block.vxl";
    WriteIsolatedBlockDocument(document, "SIN(0 1 10 0 0 90)");
    Start(document);
    const std::string warning =
        "Element \"Block\" has no path for its heat to the ambient. Unless its power is 0 at "
        "time 0, the simulator finds no solution for its temperatures; a power text that starts "
        "at 0, such as PWL(0 0 ...), avoids this, or \"uic\" after the final time in the "
        "simulation parameters (such as \"100m uic\"), which starts every element at the "
        "ambient temperature.\n\nContinue anyway ?";

    // No: nothing is written, nothing starts.
    prompts.messageAnswers.push_back(wxNO);
    Command(XRCID("IDS_NETZLISTE"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, warning);
    EXPECT_EQ(prompts.messages[0].caption, "Warning");
    EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    EXPECT_EQ(canvas->process, nullptr);
    EXPECT_FALSE(FileExists(folder + "/block.cir"));

    // Yes, and Yes to the start: the simulator finds no solution for the block, and the user is
    // told so when its values are loaded.
    prompts.messages.clear();
    prompts.messageAnswers.push_back(wxYES);
    StartSimulation();
    ASSERT_NE(canvas->process, nullptr);
    ASSERT_TRUE(WaitForSimulator());
    ASSERT_EQ(prompts.messages.size(), 3u) << prompts.messages.back().message;
    EXPECT_EQ(prompts.messages[0].message, warning);
    EXPECT_TRUE(prompts.messages[1].message.StartsWith("Netlist generated"));
    EXPECT_EQ(prompts.messages[2].message,
              "The results hold values that cannot be temperatures (the simulator found no "
              "solution for them) at these elements: \"Block\"\nThey are not shown as "
              "temperatures.");
    EXPECT_EQ(prompts.messages[2].caption, "Read data");
    EXPECT_EQ(prompts.messages[2].style, wxOK | wxICON_WARNING);
    // The results stay loaded; what is no temperature does not set the colour scale.
    const TResults& results = canvas->model.results;
    ASSERT_EQ(results.GetValueCount(), canvas->model.NodeCount() + 1);
    EXPECT_TRUE(IsTemperatureValue(results.GetMaximum()));

    // The same file loaded again is judged again.
    Command(XRCID("IDS_READDATA"));
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[3].message, prompts.messages[2].message);
}

// With "uic" in the time range the simulator skips the operating point, which has no solution
// for the isolated block, and starts every node at the ambient temperature: the block is
// simulated, with no message but the question whether to start.
TEST_F(SimulationFixture, IsolatedBlockWithUicInTheTimeRangeIsSimulated)
{
    struct Case
    {
        const char* name;
        const char* power;
        const char* timeRange;
        double heat; // J the block holds at the final time
    };
    const Case cases[] = {
        {"PoweredAtTimeZero", "PWL(0 1 1 1)", "10m 0.1 uic", 0.1},
        {"UncertainStart", "SIN(0 1 10 0 0 90)", "10m 0.1 UIC", -1.0},
        {"WithStartAndStep", "PWL(0 1 1 1)", "10m 0.1 0 1m uic", 0.1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string document = folderScratch.Folder(c.name) + "/block.vxl";
        WriteIsolatedBlockDocument(document, c.power, c.timeRange);
        Start(document);
        StartSimulation();
        ASSERT_TRUE(WaitForSimulator());
        ASSERT_EQ(prompts.messages.size(), 1u) << prompts.messages.back().message;
        EXPECT_TRUE(prompts.messages[0].message.StartsWith("Netlist generated"));

        const TModel& model = canvas->model;
        ASSERT_EQ(model.results.GetValueCount(), model.NodeCount() + 1);
        EXPECT_NEAR(model.results.GetValue(0), 0.1, 1e-9);
        for (int n = 1; n < model.results.GetValueCount(); ++n)
            EXPECT_TRUE(IsTemperatureValue(model.results.GetValue(n))) << "node " << n;
        EXPECT_TRUE(model.ElementsWithoutTemperatures().empty());
        const TLayer* block = nullptr;
        for (int i = 0; i < model.GetElementCount(); ++i)
            if (model.GetElement(i)->name == "Block")
                block = model.GetElement(i);
        ASSERT_NE(block, nullptr);
        // A constant 1 W from the ambient temperature on: the block holds 1 W x 0.1 s.
        if (c.heat > 0)
        {
            const double capacity = block->Cth * block->density * 2.0 * 2.0 * 1.0;
            EXPECT_NEAR(MeanRise(model, block), c.heat / capacity, 1e-3 * c.heat / capacity);
        }
        EndApp();
        prompts.messages.clear();
    }
}

// Thin elements without power do not lose power, but their heat capacity and resistances go
// where they are not: the user is asked, and may go on. (The program's grid tolerance is
// 0.001 mm unless the settings say otherwise.)
TEST_F(SimulationFixture, ThinElementsWithoutPowerAreAQuestion)
{
    const std::string document = folder + "/foils.vxl";
    {
        TModel model;
        TLayer* plate = model.AddElement();
        plate->name = "Plate";
        plate->dimensions.Set(10.0, 10.0, 2.0);
        SetMaterial(plate);
        TLayer* foil = model.AddElement();
        foil->name = "Foil";
        foil->position.Set(0.0, 0.0, 2.0);
        foil->dimensions.Set(2.0, 2.0, 0.0005);
        SetMaterial(foil);
        TLayer* wire = model.AddElement();
        wire->position.Set(5.0, 0.0, 2.0);
        wire->dimensions.Set(0.0005, 10.0, 0.0005);
        SetMaterial(wire);
        std::ofstream out(document, std::ios::binary);
        model.Write(out);
    }
    Start(document);
    int wireNumber = 0;
    for (int i = 0; i < canvas->model.GetElementCount(); ++i)
        if (canvas->model.GetElement(i)->name.empty())
            wireNumber = i + 1;
    // The elements in the list's order (painter's order): the wire comes first here.
    ASSERT_EQ(wireNumber, 1);
    const std::string question = WithNames(kThinUnpowered, "no. 1 (X, Z), \"Foil\" (Z)");
    ExpectQuestionGuardsTheNetlist(question + "\n\nContinue anyway ?", "Warning",
                                   folder + "/foils.cir");
}

// The text that names elements sharing cells, in English and German; %s stands for the pairs.
const char kSharedCells[] =
    "Elements that reach into each other by less than the grid tolerance on the axis in brackets "
    "are not taken as overlapping, but share grid cells there. The netlist adds up the thermal "
    "conductances and heat capacities of both in these cells, so they take the material of both: "
    "%s\nMove them apart until they no longer reach into each other, or make the grid tolerance "
    "in the options smaller.";
const char kSharedCellsGerman[] =
    "Elemente, die auf der Achse in Klammern um weniger als die Gittertoleranz ineinander ragen, "
    "gelten nicht als überlappend, teilen sich dort aber Gitterzellen. Die Netzliste addiert in "
    "diesen Zellen die Wärmeleitwerte und Wärmekapazitäten beider, sodass sie das Material "
    "beider Elemente erhalten: %s\nRücken Sie sie auseinander, bis sie nicht mehr ineinander "
    "ragen, oder machen Sie die Gittertoleranz in den Optionen kleiner.";

// Elements that share cells lose no power, but the shared cells take the material of both: the
// user is asked, and may go on. At the program's tolerance of 0.001 mm a 0.0015 mm film 0.0007
// into the plate's top face, and an array of pads like it, are not overlapping; the plate's top
// face falls on the film's and the pads' top line, so the plate covers their cells. The array is
// named once; the pairs come in list order (painter's order). Copies of one array that share
// cells with each other are named as such: two bars of an array reach 0.0005 into each other on
// X, and a mark beside them, which the painter's order puts first and so meshes first, brings a
// grid line at 1.0008, within the tolerance of the first bar's end (1.0) but not of the second
// bar's start (0.9995): the first bar's end falls beyond the second bar's start. In English and
// in German.
struct SharedCellsQuestion : SimulationFixture, testing::WithParamInterface<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Languages, SharedCellsQuestion, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param)
                         { return param.param ? "German" : "English"; });

TEST_P(SharedCellsQuestion, NoWritesNothingAndYesWritesTheNetlist)
{
    const bool german = GetParam();
    struct Case
    {
        const char* document;
        void (*build)(TModel& model);
        const char* pairs;
        const char* germanPairs;
    };
    const Case cases[] = {
        {"films",
         [](TModel& model)
         {
             TLayer* film = model.AddElement();
             film->name = "Film";
             film->position.Set(0.0, 0.0, 0.9993);
             film->dimensions.Set(2.0, 2.0, 0.0015);
             SetMaterial(film);
             film->powerText = "PWL(0 1 1 1)";
             TLayer* pads = model.AddElement();
             pads->name = "Pads";
             pads->position.Set(2.5, 0.0, 0.9993);
             pads->dimensions.Set(0.5, 0.5, 0.0015);
             pads->countX = 2;
             pads->distance.Set(1.0, 0.0, 0.0);
             SetMaterial(pads);
             TLayer* plate = model.AddElement();
             plate->name = "Plate";
             plate->dimensions.Set(4.0, 4.0, 1.0);
             SetMaterial(plate);
         },
         "\"Pads\" and \"Plate\" (Z); \"Film\" and \"Plate\" (Z)",
         "\"Pads\" und \"Plate\" (Z); \"Film\" und \"Plate\" (Z)"},
        {"bars",
         [](TModel& model)
         {
             TLayer* mark = model.AddElement();
             mark->name = "Mark";
             mark->position.Set(1.0008, -5.0, 0.0);
             mark->dimensions.Set(0.9992, 1.0, 1.0);
             SetMaterial(mark);
             TLayer* bars = model.AddElement();
             bars->name = "Bars";
             bars->dimensions.Set(1.0, 1.0, 1.0);
             bars->countX = 2;
             bars->distance.Set(0.9995, 0.0, 0.0);
             SetMaterial(bars);
         },
         "copies of \"Bars\" (X)", "Kopien von \"Bars\" (X)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.document);
        const std::string document = folder + "/" + c.document + ".vxl";
        {
            TModel model;
            c.build(model);
            std::ofstream out(document, std::ios::binary);
            model.Write(out);
        }
        ASSERT_NO_FATAL_FAILURE(StartApp(german, {wxString::FromUTF8(document)}));
        const std::string question =
            german ? WithNames(kSharedCellsGerman, c.germanPairs) + "\n\nTrotzdem fortfahren ?"
                   : WithNames(kSharedCells, c.pairs) + "\n\nContinue anyway ?";
        ExpectQuestionGuardsTheNetlist(question, german ? "Warnung" : "Warning",
                                       folder + "/" + c.document + ".cir");
        EndApp();
    }
}

// The warnings come in one question in the order of their kinds: thin elements, elements that
// share cells, then power whose path to the ambient is uncertain.
TEST_F(SimulationFixture, WarningsComeInTheOrderOfTheirKinds)
{
    const std::string document = folder + "/block.vxl";
    WriteIsolatedBlockDocument(document, "SIN(0 1 10 0 0 90)");
    {
        TModel model;
        std::ifstream in(document, std::ios::binary);
        model.Read(in);
        TLayer* film = model.AddElement();
        film->name = "Film";
        film->position.Set(5.0, 5.0, 1.9993);
        film->dimensions.Set(2.0, 2.0, 0.0015);
        SetMaterial(film);
        TLayer* foil = model.AddElement();
        foil->name = "Foil";
        foil->position.Set(0.0, 0.0, 2.0);
        foil->dimensions.Set(2.0, 2.0, 0.0005);
        SetMaterial(foil);
        // The plate after the film, so that its top face falls on the film's top line.
        model.elements.Swap(0, 2);
        std::ofstream out(document, std::ios::binary);
        model.Write(out);
    }
    Start(document);
    const std::string question =
        WithNames(kThinUnpowered, "\"Foil\" (Z)") + "\n\n" +
        WithNames(kSharedCells, "\"Film\" and \"Plate\" (Z)") + "\n\n" +
        "Element \"Block\" has no path for its heat to the ambient. Unless its power is 0 at "
        "time 0, the simulator finds no solution for its temperatures; a power text that starts "
        "at 0, such as PWL(0 0 ...), avoids this, or \"uic\" after the final time in the "
        "simulation parameters (such as \"100m uic\"), which starts every element at the "
        "ambient temperature.\n\nContinue anyway ?";
    prompts.messageAnswers.push_back(wxNO);
    Command(XRCID("IDS_NETZLISTE"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message.utf8_string(), question);
    EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    EXPECT_FALSE(FileExists(folder + "/block.cir"));
    EXPECT_EQ(canvas->process, nullptr);
}

// Many thin elements make one text that names the first ten of them, as the other lists of
// elements do.
TEST_F(SimulationFixture, ManyThinElementsAreNamedInOneShortText)
{
    const std::string document = folder + "/films.vxl";
    {
        TModel model;
        TLayer* plate = model.AddElement();
        plate->name = "Plate";
        plate->dimensions.Set(30.0, 10.0, 2.0);
        SetMaterial(plate);
        for (int i = 0; i < 12; ++i)
        {
            TLayer* film = model.AddElement();
            film->name = "Film" + std::to_string(i);
            film->position.Set(2.0 * i, 0.0, 2.0);
            film->dimensions.Set(1.0, 1.0, 0.0005);
            SetMaterial(film);
            film->powerText = "PWL(0 1 1 1)";
        }
        std::ofstream out(document, std::ios::binary);
        model.Write(out);
    }
    Start(document);
    Command(XRCID("IDS_NETZLISTE"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    const std::string shown = prompts.messages[0].message.utf8_string();
    const std::string head =
        std::string(kThinPowered).substr(0, std::string(kThinPowered).find("%s"));
    const std::string tail =
        ", ...\nMake them thicker, move them away from that line, or make the grid tolerance in "
        "the options smaller.\n\nNetlist not generated !";
    EXPECT_EQ(shown.rfind(head, 0), 0u) << shown;
    ASSERT_GE(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail) << shown;
    int named = 0;
    for (std::size_t at = shown.find(" (Z)"); at != std::string::npos;
         at = shown.find(" (Z)", at + 1))
        ++named;
    EXPECT_EQ(named, 10);
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(canvas->process, nullptr);
    EXPECT_FALSE(FileExists(folder + "/films.cir"));
}

// A document whose ambient temperature reads as no finite number is refused before anything is
// written, whether a run is started or results are loaded.
TEST_F(SimulationFixture, AmbientTemperatureThatIsNoFiniteNumberIsRefused)
{
    struct Case
    {
        const char* name;
        const char* text; // as the document file holds it
        const char* shown;
    };
    const Case cases[] = {
        {"BeyondTheRange", "1e400", "inf"},
        {"Infinity", "inf", "inf"},
        {"NegativeBeyondTheRange", "-1e400", "-inf"},
        {"NotANumber", "nan", "nan"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string dir = folderScratch.Folder(c.name);
        const std::string document = dir + "/pump.vxl";
        WriteTwoElementDocument(document);
        std::string text = ReadFile(document);
        const std::string key = "Umgebungstemperatur ";
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        const std::size_t end = text.find_first_of("\r\n", at);
        text.replace(at + key.size(), end - at - key.size(), c.text);
        WriteFile(document, text);
        Start(document);
        ASSERT_FALSE(std::isfinite(canvas->model.ambient));

        const std::string expected =
            std::string("The ambient temperature (") + c.shown +
            ") is not a finite number, so no temperature could be shown. Set it in the "
            "simulation parameters.\n\nNetlist not generated !";
        for (const char* command : {"IDS_NETZLISTE", "IDS_READDATA"})
        {
            SCOPED_TRACE(command);
            prompts.messages.clear();
            Command(XRCID(command));
            ASSERT_GE(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].message.utf8_string(), expected);
            EXPECT_EQ(prompts.messages[0].caption, "Error");
            EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_ERROR);
            EXPECT_EQ(canvas->process, nullptr);
            EXPECT_FALSE(FileExists(dir + "/pump.cir"));
        }
        EndApp();
        prompts.messages.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Result files
// ---------------------------------------------------------------------------------------------

// An ASCII raw file with the given node and point counts; every node of point j holds j + 1.
std::string AsciiRaw(int nodes, int points)
{
    std::string text = "Title: t\nDate: d\nPlotname: Transient Analysis\nFlags: real\n"
                       "No. Variables: " +
                       std::to_string(nodes + 1) + "\nNo. Points: " + std::to_string(points) +
                       "\nVariables:\n\t0\ttime\ttime\n";
    for (int n = 1; n <= nodes; ++n)
        text += "\t" + std::to_string(n) + "\tv(" + std::to_string(n) + ")\tvoltage\n";
    text += "Values:\n";
    for (int j = 0; j < points; ++j)
    {
        text += std::to_string(j) + "\t" + std::to_string(j * 0.001) + "\n";
        for (int n = 1; n <= nodes; ++n)
            text += "\t" + std::to_string(j + 1.0) + "\n";
    }
    return text;
}

// An ASCII raw file with one node and the given point count.
std::string OneNodeRaw(int points)
{
    return AsciiRaw(1, points);
}

// The first words of the message after a run that left nothing to show, and the file named as
// holding the simulator's messages at its end.
void ExpectEndedWithoutResults(const wxString& message, const std::string& begin,
                               const std::string& log)
{
    const std::string shown = message.utf8_string();
    EXPECT_EQ(shown.rfind(begin, 0), 0u) << shown;
    const std::string tail = "\n\nThe simulator's messages are in " + log;
    ASSERT_GE(shown.size(), tail.size()) << shown;
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    EXPECT_EQ(shown.find("Data does not fit the model !"), std::string::npos) << shown;
}

// A raw file whose header is on the disk while its simulator still runs: that simulator has
// begun to write its points.
bool RawHeaderWritten(const std::string& path)
{
    return ReadFile(path).find("No. Points:") != std::string::npos;
}

// A run cut short by a signal: the real ngspice killed while it writes its raw file, whose
// header then still counts no point. The user reads that the simulator ended without results,
// with the signal, not that the data do not fit the model. Whatever result file lies there when
// the end is reported is not read, even one that would fit the model; the file the run left,
// loaded later, holds no results.
TEST_F(SimulationFixture, SimulatorKilledBySignalEndedWithoutResults)
{
    const std::string document = folder + "/pump.vxl";
    // Ten thousand seconds in nanosecond steps: the run ends only when it is killed.
    WriteTwoElementDocument(document, "PWL(0 1 1 1)", "1n 10000 0 1n");
    Start(document);
    StartSimulation();
    ASSERT_NE(canvas->process, nullptr);
    const std::string raw = folder + "/pump.raw";
    const wxLongLong start = wxGetLocalTimeMillis();
    while (canvas->process && !RawHeaderWritten(raw))
    {
        ASSERT_LT(wxGetLocalTimeMillis() - start, 300 * 1000) << "no raw file";
        Pump();
        wxMilliSleep(5);
    }
    ASSERT_NE(canvas->process, nullptr) << ReadFile(folder + "/pump.log");
    ASSERT_EQ(::kill(static_cast<pid_t>(canvas->process->GetPid()), SIGKILL), 0);
    // Before the end is seen (only the event loop sees it), the file of the run is put aside
    // and a complete one for this model, two points, takes its place: read, it would load
    // without a word.
    const std::string killed = folder + "/killed.raw";
    fs::rename(raw, killed);
    const std::string fitting = AsciiRaw(static_cast<int>(canvas->model.NodeCount()), 2);
    WriteFile(folder + "/fitting.raw", fitting);
    fs::rename(folder + "/fitting.raw", raw);
    ASSERT_TRUE(WaitForSimulator());

    ASSERT_EQ(prompts.messages.size(), 2u)
        << "the end of the killed run was reported as " << canvas->model.results.GetValueCount()
        << " values loaded";
    ExpectEndedWithoutResults(prompts.messages[1].message,
                              "The simulator ended without results: it was stopped by signal 9 "
                              "(SIGKILL).",
                              folder + "/pump.log");
    EXPECT_EQ(prompts.messages[1].message.Find("exit status"), wxNOT_FOUND);
    EXPECT_EQ(prompts.messages[1].caption, wxString::FromUTF8(raw));
    EXPECT_EQ(prompts.messages[1].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    EXPECT_EQ(canvas->resultStream, nullptr);
    EXPECT_FALSE(canvas->modified);
    EXPECT_EQ(ReadFile(raw), fitting);

    // The raw file the run left: a header that counts no point. Loading it is no run.
    ASSERT_TRUE(RawHeaderWritten(killed));
    fs::rename(killed, raw);
    prompts.messages.clear();
    Command(XRCID("IDS_READDATA"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "The file holds no results (no time point) !");
    EXPECT_EQ(prompts.messages[0].caption, wxString::FromUTF8(raw));
    EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    EXPECT_EQ(canvas->resultStream, nullptr);
    EXPECT_FALSE(canvas->modified);
}

// Whatever the signal, it is named, and an older result file is not read.
TEST_F(SimulationFixture, SimulatorEndedBySignalIsNamed)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    const ScratchDir toolsScratch;
    struct Case
    {
        const char* signal;
        const char* message;
    };
    const Case cases[] = {
        {"TERM", "The simulator ended without results: it was stopped by signal 15 (SIGTERM)."},
        {"USR1", "The simulator ended without results: it was stopped by signal 10 (SIGUSR1)."},
    };
    Start(document);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.signal);
        // A stand-in that leaves a complete result file of an earlier run and then dies.
        WriteFile(toolsScratch.File("points.raw"), OneNodeRaw(3));
        const std::string script = WriteScript(
            toolsScratch.File(std::string("dies-") + c.signal),
            "cp \"$(dirname \"$0\")/points.raw\" \"$4\"\nkill -" + std::string(c.signal) + " $$\n");
        canvas->settings.spicePath = wxString::FromUTF8(script);
        prompts.messages.clear();
        StartSimulation();
        ASSERT_TRUE(WaitForSimulator());
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].message, c.message);
        EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
        EXPECT_TRUE(FileExists(folder + "/pump.raw"));
    }
}

// A run that exits by itself but leaves a result file without a point: the real ngspice,
// stopped by a stand-in once it has written its raw file's header, and the stand-in's exit
// status.
TEST_F(SimulationFixture, RunWhoseRawFileHoldsNoPointEndedWithoutResults)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document, "PWL(0 1 1 1)", "1n 10000 0 1n");
    const ScratchDir toolsScratch;
    // Arguments: -b B.cir -r B.raw.
    const std::string script = WriteScript(
        toolsScratch.File("stops-ngspice"),
        "\"" + SimulatorProgram() +
            "\" \"$@\" &\n"
            "pid=$!\n"
            "while kill -0 $pid 2>/dev/null && ! grep -q 'No. Points:' \"$4\" 2>/dev/null\n"
            "do sleep 0.05; done\n"
            "kill -KILL $pid\n"
            "wait $pid\n"
            "echo 'Error: ngspice stopped' >&2\n"
            "exit 3\n");
    Start(document);
    canvas->settings.spicePath = wxString::FromUTF8(script);
    StartSimulation();
    ASSERT_TRUE(WaitForSimulator());
    const std::string raw = folder + "/pump.raw";
    ASSERT_TRUE(RawHeaderWritten(raw)) << ReadFile(folder + "/pump.log");

    ASSERT_EQ(prompts.messages.size(), 2u);
    ExpectEndedWithoutResults(prompts.messages[1].message,
                              "The simulator ended without results (exit status 3).\n\n"
                              "Error: ngspice stopped",
                              folder + "/pump.log");
    EXPECT_EQ(prompts.messages[1].caption, wxString::FromUTF8(raw));
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    EXPECT_EQ(canvas->resultStream, nullptr);
    EXPECT_FALSE(canvas->modified);
}

TEST_F(SimulationFixture, ResultFileThatIsAFolderCannotBeOpened)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    fs::create_directories(folder + "/pump.raw");
    fs::create_directories(folder + "/pump.out");
    Start(document);
    for (int row : {1, 3})
    {
        SCOPED_TRACE(row);
        UseSpiceType(row);
        prompts.messages.clear();
        Command(XRCID("IDS_READDATA"));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
        EXPECT_EQ(prompts.messages[0].caption,
                  wxString::FromUTF8(folder + (row == 1 ? "/pump.raw" : "/pump.out")));
        EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
        EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    }
}

TEST_F(SimulationFixture, MissingResultFileCannotBeOpened)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    Command(XRCID("IDS_READDATA"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
    EXPECT_EQ(prompts.messages[0].caption, wxString::FromUTF8(folder + "/pump.raw"));
    EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
    // The netlist was written all the same.
    EXPECT_TRUE(FileExists(folder + "/pump.cir"));
}

TEST_F(SimulationFixture, AnimationIntervalFollowsThePointCount)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    struct Case
    {
        int points;
        int interval; // 0: no animation
    };
    for (const Case c : {Case{1, 0}, Case{3, 3333}, Case{11, 909}, Case{20000, 1}})
    {
        SCOPED_TRACE(c.points);
        ASSERT_NO_FATAL_FAILURE(LoadOneNodePoints(c.points));

        Command(XRCID("IDS_ANIMATE"), false);
        EXPECT_EQ(canvas->animTimer.IsRunning(), c.interval != 0);
        EXPECT_EQ(canvas->AnimationRuns(), c.interval != 0);
        if (c.interval != 0)
        {
            EXPECT_EQ(canvas->animTimer.GetInterval(), c.interval);
            EXPECT_EQ(canvas->model.results.GetCurrentPoint(), 1);
        }
        else
            EXPECT_EQ(canvas->model.results.GetCurrentPoint(), 1);
        canvas->StopAnimation();
        EXPECT_FALSE(canvas->animTimer.IsRunning());
        EXPECT_FALSE(canvas->AnimationRuns());
    }
}

// Every point is drawn at its tick; the timer for the next one starts, as a single shot, only
// once the event loop has nothing else to do. The points keep the pace from one to the next;
// a point that is late already comes at once, and the pace starts afresh from it instead of
// hurrying through the points after it.
TEST_F(SimulationFixture, NextPointOfTheAnimationWaitsUntilTheEventLoopIsIdle)
{
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    ASSERT_NO_FATAL_FAILURE(LoadOneNodePoints(3));
    const TResults& results = canvas->model.results;
    const milliseconds interval(3333);

    Command(XRCID("IDS_ANIMATE"), false);
    ASSERT_TRUE(canvas->animTimer.IsRunning());
    EXPECT_TRUE(canvas->animTimer.IsOneShot());
    EXPECT_EQ(canvas->animTimer.GetInterval(), 3333);
    EXPECT_EQ(results.GetCurrentPoint(), 1);
    const steady_clock::time_point second = canvas->animDue;

    AnimationTick();
    EXPECT_EQ(results.GetCurrentPoint(), 2);
    EXPECT_FALSE(canvas->animTimer.IsRunning()) << "the next point before the loop was idle";
    EXPECT_TRUE(canvas->AnimationRuns());
    // An idle event loop starts the timer for the third point, one interval after the second.
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(canvas->animTimer.IsRunning());
    EXPECT_TRUE(canvas->animTimer.IsOneShot());
    EXPECT_GE(canvas->animDue, second + interval);
    EXPECT_LE(canvas->animTimer.GetInterval(), 2 * 3333);
    // Idle again without a frame between: the timer keeps waiting as it was started.
    const steady_clock::time_point third = canvas->animDue;
    wxTheApp->ProcessIdle();
    EXPECT_EQ(canvas->animDue, third);

    // The third point came long after it was due.
    canvas->animDue = steady_clock::now() - std::chrono::minutes(1);
    AnimationTick();
    EXPECT_EQ(results.GetCurrentPoint(), 3);
    EXPECT_FALSE(canvas->animTimer.IsRunning());
    const steady_clock::time_point before = steady_clock::now();
    wxTheApp->ProcessIdle();
    const steady_clock::time_point after = steady_clock::now();
    ASSERT_TRUE(canvas->animTimer.IsRunning());
    EXPECT_EQ(canvas->animTimer.GetInterval(), 0) << "a late point comes at once";
    EXPECT_GE(canvas->animDue, before) << "the pace starts afresh from the late point";
    EXPECT_LE(canvas->animDue, after);

    // The tick that finds the last point ends the animation; idle starts nothing.
    AnimationTick();
    EXPECT_FALSE(canvas->AnimationRuns());
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(canvas->animTimer.IsRunning());
    EXPECT_EQ(results.GetCurrentPoint(), 3);

    // Results dropped while a frame waits for the idle loop: the next tick ends the animation.
    Command(XRCID("IDS_ANIMATE"), false);
    AnimationTick();
    EXPECT_EQ(results.GetCurrentPoint(), 2);
    canvas->Invalidate(false);
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(canvas->AnimationRuns());
    AnimationTick();
    EXPECT_FALSE(canvas->AnimationRuns());
    EXPECT_EQ(results.GetValueCount(), 0);

    // Stopped while a frame waits: idle starts nothing.
    ASSERT_NO_FATAL_FAILURE(LoadOneNodePoints(3));
    Command(XRCID("IDS_ANIMATE"), false);
    AnimationTick();
    canvas->StopAnimation();
    EXPECT_FALSE(canvas->AnimationRuns());
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(canvas->animTimer.IsRunning());
    EXPECT_EQ(results.GetCurrentPoint(), 2);
}

// A menu of the menu bar opened as a click on its title opens it, and how often GTK has drawn
// it since. The build has no GTK headers: the few calls are looked up in the running process,
// which has GTK loaded. Closed again at the end of the scope.
class OpenedMenu
{
public:
    explicit OpenedMenu(wxMenu* menu) : m_menu(menu->m_menu), m_title(menu->m_owner)
    {
        Find(m_getParent, "gtk_widget_get_parent");
        Find(m_mapped, "gtk_widget_get_mapped");
        Find(m_selectItem, "gtk_menu_shell_select_item");
        Find(m_deactivate, "gtk_menu_shell_deactivate");
        Find(m_connect, "g_signal_connect_data");
        Find(m_disconnect, "g_signal_handler_disconnect");
        if (!m_getParent || !m_mapped || !m_selectItem || !m_deactivate || !m_connect ||
            !m_disconnect || !m_menu || !m_title)
            return;
        m_bar = m_getParent(m_title);
        m_handler = m_connect(m_menu, "draw", reinterpret_cast<void*>(&OpenedMenu::OnDraw), this,
                              nullptr, 0);
    }
    ~OpenedMenu()
    {
        if (m_handler != 0)
            m_disconnect(m_menu, m_handler);
        if (m_bar)
            m_deactivate(m_bar);
    }
    OpenedMenu(const OpenedMenu&) = delete;
    OpenedMenu& operator=(const OpenedMenu&) = delete;

    bool Usable() const { return m_bar != nullptr && m_handler != 0; }
    // Opens the menu unless it is on the screen. GTK does not open it while another client
    // holds the pointer (a test beside this one), so callers try again until it is shown.
    bool Open()
    {
        if (m_mapped(m_menu))
            return true;
        m_deactivate(m_bar);
        m_selectItem(m_bar, m_title);
        return m_mapped(m_menu);
    }
    int Draws() const { return m_draws; }

private:
    template <typename F> static void Find(F& function, const char* name)
    {
        function = reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
    }
    static int OnDraw(void* /*widget*/, void* /*cairo*/, OpenedMenu* self)
    {
        ++self->m_draws;
        return 0;
    }

    void* m_menu;
    void* m_title;
    void* m_bar = nullptr;
    unsigned long m_handler = 0;
    int m_draws = 0;
    void* (*m_getParent)(void*) = nullptr;
    int (*m_mapped)(void*) = nullptr;
    void (*m_selectItem)(void*, void*) = nullptr;
    void (*m_deactivate)(void*) = nullptr;
    unsigned long (*m_connect)(void*, const char*, void*, void*, void*, int) = nullptr;
    void (*m_disconnect)(void*, unsigned long) = nullptr;
};

// One pass of the program's event loop as its main loop makes it, without waiting; false when
// nothing was due.
bool Iterate()
{
    using Iteration = int (*)(void*, int);
    static const auto iterate =
        reinterpret_cast<Iteration>(::dlsym(RTLD_DEFAULT, "g_main_context_iteration"));
    return iterate(nullptr, 0) != 0;
}

// With ten thousand points the animation's pace is a point per millisecond, faster than the
// canvas is drawn. A menu opened meanwhile is drawn while the animation goes on, as it is
// without an animation.
TEST_F(SimulationFixture, MenuOpenedDuringTheAnimationIsDrawn)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    // Loading writes the netlist first; its node count gives results that fit the model.
    Command(XRCID("IDS_READDATA"));
    prompts.messages.clear();
    const int points = 10000;
    WriteFile(folder + "/pump.raw", AsciiRaw(canvas->model.NodeCount(), points));
    Command(XRCID("IDS_READDATA"));
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages[0].message;
    ASSERT_EQ(canvas->model.results.GetPointCount(), points);
    ASSERT_TRUE(canvas->IsShownOnScreen());

    Command(XRCID("IDS_ANIMATE"), false);
    ASSERT_TRUE(canvas->AnimationRuns());
    {
        OpenedMenu file(frame->GetMenuBar()->GetMenu(0));
        ASSERT_TRUE(file.Usable());
        // The event loop runs as the program's main loop runs it, until the menu is drawn or
        // the animation has ended; the deadline only keeps a broken program from blocking the
        // suite. A point per millisecond at most, the animation lasts ten seconds at least.
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        const wxLongLong start = wxGetLocalTimeMillis();
        while (file.Draws() == 0 && canvas->AnimationRuns() &&
               wxGetLocalTimeMillis() - start < 120 * 1000)
        {
            file.Open();
            if (!Iterate())
                wxMilliSleep(1);
        }
        EXPECT_GT(file.Draws(), 0) << "the menu was not drawn during the animation";
        EXPECT_TRUE(canvas->AnimationRuns());
        EXPECT_LT(canvas->model.results.GetCurrentPoint(), points);
    }
    canvas->StopAnimation();
}

// The frames the window system gets from the canvas: while an object of this class lives, every
// buffer swap of the process first reads the frame it is about to show from the back buffer (the
// canvas's context is current at each of its swaps), with the time point then loaded.
class ShownFrames
{
public:
    struct Shown
    {
        int point;
        wxImage image;
    };

    explicit ShownFrames(const vxWindow* canvas) : m_canvas(canvas) { s_active = this; }
    ~ShownFrames() { s_active = nullptr; }
    ShownFrames(const ShownFrames&) = delete;
    ShownFrames& operator=(const ShownFrames&) = delete;

    const std::vector<Shown>& Frames() const { return m_frames; }
    static void Swapping()
    {
        if (s_active != nullptr)
            s_active->Record();
    }

private:
    void Record()
    {
        m_frames.push_back({m_canvas->model.results.GetCurrentPoint(),
                            vxWindow::ReadGLBuffer(m_canvas->GetGLSize())});
    }

    const vxWindow* m_canvas;
    std::vector<Shown> m_frames;
    static ShownFrames* s_active;
};

ShownFrames* ShownFrames::s_active = nullptr;

} // namespace

// The library's buffer swap, which the canvas's SwapBuffers calls: this definition in the test
// program comes first, so that ShownFrames sees each frame before the library's swap shows it.
extern "C" void glXSwapBuffers(void* display, unsigned long drawable)
{
    using Swap = void (*)(void*, unsigned long);
    static const auto swap = reinterpret_cast<Swap>(::dlsym(RTLD_NEXT, "glXSwapBuffers"));
    ShownFrames::Swapping();
    swap(display, drawable);
}

namespace
{

// In the OpenGL view the animation's timer shows the OpenGL frame of the point it loads: every
// frame shown while the animation runs is the frame that the canvas draws for the point then
// loaded, and none is the 2-D view; the second point's differs from the first's.
TEST_F(SimulationFixture, AnimationInTheOpenGLViewShowsTheOpenGLFrameOfEachPoint)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    ASSERT_TRUE(canvas->IsShownOnScreen());
    StartSimulation();
    ASSERT_TRUE(WaitForSimulator());
    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.messages.back().message;
    const TResults& results = canvas->model.results;
    ASSERT_GE(results.GetPointCount(), 11);
    Command("IDS_OPENGL");
    ASSERT_TRUE(canvas->model.IsOpenGL());

    std::vector<ShownFrames::Shown> frames;
    {
        ShownFrames shown(canvas);
        Command(XRCID("IDS_ANIMATE"), false);
        ASSERT_TRUE(canvas->AnimationRuns());
        ASSERT_EQ(results.GetCurrentPoint(), 1);
        // The event loop runs until the timer has loaded and drawn the second point; the
        // deadline only keeps a broken program from blocking the suite.
        const wxLongLong start = wxGetLocalTimeMillis();
        while (results.GetCurrentPoint() < 2 && canvas->AnimationRuns() &&
               wxGetLocalTimeMillis() - start < 120 * 1000)
        {
            Pump();
            wxMilliSleep(5);
        }
        canvas->StopAnimation();
        frames = shown.Frames();
    }
    // A tick that came late brings the next point at once: the loop may have gone further.
    ASSERT_GE(results.GetCurrentPoint(), 2);
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                            [](const ShownFrames::Shown& f) { return f.point == 2; }))
        << "no frame was shown for the second point";

    // The frames the canvas draws for the points, read back after the animation.
    std::map<int, wxImage> drawn;
    std::vector<int> points{1, 2};
    for (const ShownFrames::Shown& f : frames)
        points.push_back(f.point);
    for (const int point : points)
        if (drawn.count(point) == 0)
        {
            canvas->SelectTimePoint(point, true);
            drawn[point] = canvas->ReadGLFrame();
            ASSERT_TRUE(drawn[point].IsOk());
        }
    ASSERT_EQ(drawn[1].GetSize(), drawn[2].GetSize());
    ASSERT_NE(0, std::memcmp(drawn[1].GetData(), drawn[2].GetData(),
                             static_cast<size_t>(drawn[1].GetWidth()) * drawn[1].GetHeight() * 3))
        << "the frames of the first two points cannot be told apart";
    for (size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE(testing::Message()
                     << "frame " << i << " of " << frames.size() << ", point " << frames[i].point);
        const wxImage& image = frames[i].image;
        const wxImage& expected = drawn[frames[i].point];
        ASSERT_EQ(image.GetSize(), expected.GetSize());
        int differing = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                differing += image.GetRed(x, y) != expected.GetRed(x, y) ||
                             image.GetGreen(x, y) != expected.GetGreen(x, y) ||
                             image.GetBlue(x, y) != expected.GetBlue(x, y);
        EXPECT_EQ(0, differing);
    }
}

TEST_F(SimulationFixture, TimeListCancelledChangesNothingAndBeyondTheCountLoadsTheLast)
{
    const std::string document = folder + "/pump.vxl";
    WriteTwoElementDocument(document);
    Start(document);
    const std::string path = folder + "/points.raw";
    WriteFile(path, OneNodeRaw(5));
    canvas->resultStream = std::make_unique<std::ifstream>(path, std::ios::binary);
    canvas->model.results.ReadRawHeader(*canvas->resultStream);
    canvas->SelectTimePoint(2, true);
    ASSERT_EQ(canvas->model.results.GetCurrentPoint(), 2);

    Command(XRCID("IDS_SELTIME"));
    ASSERT_EQ(prompts.choices.size(), 1u);
    EXPECT_EQ(prompts.choices[0].initialSelection, 0);
    EXPECT_EQ(canvas->model.results.GetCurrentPoint(), 2);

    canvas->SelectTimePoint(99, true);
    EXPECT_EQ(canvas->model.results.GetCurrentPoint(), 5);
    EXPECT_DOUBLE_EQ(canvas->model.results.GetValue(1), 5.0);

    // Without a result file nothing is loaded.
    canvas->resultStream.reset();
    canvas->SelectTimePoint(1, true);
    EXPECT_EQ(canvas->model.results.GetCurrentPoint(), 5);
    Command(XRCID("IDS_SELTIME"));
    EXPECT_EQ(prompts.choices.size(), 1u);
}

} // namespace
