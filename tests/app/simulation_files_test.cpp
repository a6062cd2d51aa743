// The simulation's files without a window: the netlist written in one piece (or not at all),
// time points read from result files that fail, including when memory runs out, the document
// told apart from its data files, and the simulator's complaint found in its messages.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory_limit.h"
#include "model.h"
#include "scratch_dir.h"
#include "simulation_files.h"

namespace fs = std::filesystem;

namespace
{

// Reads in binary so that the test compares the exact bytes the writer left, line ends included.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncates, so any earlier content of the file is gone before the new bytes are written.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Counts every entry of the folder, subfolders included, without descending into them; the tests
// use it to show that no temporary file was left beside the netlist.
int FileCount(const fs::path& folder)
{
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        (void)entry;
        ++n;
    }
    return n;
}

// One box with a material and a power text; two calls with the same position and size give two
// elements that overlap.
void AddBlock(TModel& model, const TVector3& position, const TVector3& size)
{
    TLayer* e = model.AddElement();
    e->position = position;
    e->dimensions = size;
    e->Lth = 0.2;
    e->Cth = 900.0;
    e->density = 2.7e-6;
    e->powerText = "PWL(0 1 1 1)";
}

// A binary raw file of one node with the given point count.
std::string BinaryRaw(int points)
{
    // The header declares two variables, time and v(1), and the point count as given; the binary
    // data follow directly after the "Binary:" line.
    std::string text = "Title: t\nDate: d\nPlotname: Transient Analysis\nFlags: real\n"
                       "No. Variables: 2\nNo. Points: " +
                       std::to_string(points) +
                       "\nVariables:\n\t0\ttime\ttime\n\t1\tv(1)\tvoltage\nBinary:\n";
    // Each point holds two doubles of eight bytes, so sixteen bytes per point; the size is
    // computed in size_t before it is filled.
    std::string data(static_cast<size_t>(points) * 16, '\0');
    for (int j = 0; j < points; ++j)
    {
        // Point j (from 0) holds time j * 1e-3 and value 1 + j, so with four points the last one
        // has value 4.0 and the second one has time 1e-3.
        const double values[2] = {j * 1e-3, 1.0 + j};
        for (int k = 0; k < 2; ++k)
        {
            // The bits are copied out of the double and stored least significant byte first, so
            // the file is little-endian whatever the host's byte order.
            std::uint64_t bits = 0;
            std::memcpy(&bits, &values[k], sizeof bits);
            for (int b = 0; b < 8; ++b)
                data[static_cast<size_t>(j) * 16 + k * 8 + b] = static_cast<char>(bits >> (8 * b));
        }
    }
    return text + data;
}

} // namespace

// The older content is written first, so the check further down shows that the written file
// replaced it entirely.
TEST(NetlistFile, WrittenNetlistIsTheWritersText)
{
    const vexal_test::ScratchDir dir;
    TModel model;
    AddBlock(model, TVector3(), TVector3(3.0, 2.0, 1.0));
    const std::string path = dir.File("block.cir");
    WriteAll(path, "older netlist\n");

    int code = -1;
    long nodes = -1;
    ASSERT_EQ(WriteNetlistToFile(model, wxString::FromUTF8(path), true, &code, &nodes),
              NetlistWrite::Written);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(nodes, model.NodeCount());
    EXPECT_GT(nodes, 0);

    // An equal model written straight to a stream gives the text the file must hold, byte for
    // byte.
    TModel same;
    AddBlock(same, TVector3(), TVector3(3.0, 2.0, 1.0));
    std::ostringstream expected;
    long expectedNodes = 0;
    ASSERT_EQ(same.WriteNetlist(expected, &expectedNodes, true), 0);
    EXPECT_EQ(ReadAll(path), expected.str());
    // Only block.cir: the write left no temporary file behind.
    EXPECT_EQ(FileCount(dir.Path()), 1);
}

TEST(NetlistFile, FailuresLeaveTheOlderFile)
{
    const vexal_test::ScratchDir dir;
    const std::string path = dir.File("block.cir");
    WriteAll(path, "older netlist\n");

    // Two equal blocks at the origin overlap, so the writer fails before anything reaches the
    // file.
    TModel overlapping;
    AddBlock(overlapping, TVector3(), TVector3(1.0, 1.0, 1.0));
    AddBlock(overlapping, TVector3(), TVector3(1.0, 1.0, 1.0));
    int code = 0;
    long nodes = 0;
    EXPECT_EQ(WriteNetlistToFile(overlapping, wxString::FromUTF8(path), true, &code, &nodes),
              NetlistWrite::ModelFailed);
    EXPECT_EQ(code, NetlistResult::Overlap);
    EXPECT_EQ(ReadAll(path), "older netlist\n");

    TModel fine;
    AddBlock(fine, TVector3(), TVector3(1.0, 1.0, 1.0));
    // The folder does not exist, so saving fails even though the model itself writes.
    EXPECT_EQ(WriteNetlistToFile(fine, wxString::FromUTF8(dir.File("missing/block.cir")), true,
                                 &code, &nodes),
              NetlistWrite::SaveFailed);
    // A folder under the netlist's name cannot be replaced by the file.
    fs::create_directory(dir.File("taken.cir"));
    EXPECT_EQ(
        WriteNetlistToFile(fine, wxString::FromUTF8(dir.File("taken.cir")), true, &code, &nodes),
        NetlistWrite::SaveFailed);
    EXPECT_TRUE(fs::is_directory(dir.File("taken.cir")));
    EXPECT_EQ(ReadAll(path), "older netlist\n");
    // block.cir and the taken.cir folder; neither failed save left anything else behind.
    EXPECT_EQ(FileCount(dir.Path()), 2);
}

TEST(NetlistFile, MemoryRunningOutLeavesTheOlderNetlistAndAUsableModel)
{
    // Skips where the process cannot be given a memory limit.
    if (const char* why = vexal_test::MemoryCannotRunOut())
        GTEST_SKIP() << why;
    const vexal_test::ScratchDir dir;
    const std::string path = dir.File("big.cir");
    WriteAll(path, "older netlist\n");

    // About four million cells: the network needs far more than the limit allows.
    const int code = vexal_test::RunWithMemoryLimit(
        64u << 20,
        [&]
        {
            // Inside the limited run each failed check returns false, and the test expects a code
            // of 0 from the run.
            TModel model;
            AddBlock(model, TVector3(), TVector3(200.0, 200.0, 100.0));
            int writerCode = 0;
            long nodes = 0;
            if (WriteNetlistToFile(model, wxString::FromUTF8(path), true, &writerCode, &nodes) !=
                NetlistWrite::OutOfMemory)
                return false;
            // A write that ran out of memory reports no nodes, and the model holds none
            // afterwards.
            if (nodes != 0 || model.NodeCount() != 0)
                return false;
            // The model goes on working: made small (an edit rebuilds it), it is written.
            model.GetElement(0)->dimensions.Set(2.0, 2.0, 1.0);
            // The rebuild after the edit builds the network again at the smaller size, which then
            // fits in the limit.
            model.Rebuild();
            return WriteNetlistToFile(model, wxString::FromUTF8(dir.File("small.cir")), true,
                                      &writerCode, &nodes) == NetlistWrite::Written &&
                   nodes > 0;
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(path), "older netlist\n");
    // Only the older netlist and the small one: no temporary file is left.
    EXPECT_EQ(FileCount(dir.Path()), 2);
}

TEST(ResultFile, FolderIsUnreadable)
{
    const vexal_test::ScratchDir dir;
    // A folder named like the result file opens as a stream that cannot be read.
    fs::create_directory(dir.File("run.raw"));
    // Both the raw and the listing form must report the folder as unreadable and leave the store
    // empty.
    for (bool raw : {true, false})
    {
        SCOPED_TRACE(raw);
        std::ifstream in(dir.File("run.raw"), std::ios::binary);
        TResults results;
        EXPECT_EQ(LoadResultPoint(results, in, raw, true, 0, true), ResultLoad::Unreadable);
        EXPECT_EQ(results.GetValueCount(), 0);
        EXPECT_EQ(results.GetPointCount(), 0);
    }
}

TEST(ResultFile, PointsLoadByNumberAndTheLastForZero)
{
    const vexal_test::ScratchDir dir;
    const std::string path = dir.File("run.raw");
    WriteAll(path, BinaryRaw(4));
    std::ifstream in(path, std::ios::binary);
    TResults results;
    // Point 0 asks for the last point: of four, point 4, whose value is 1 + 3 = 4.0.
    ASSERT_EQ(LoadResultPoint(results, in, true, true, 0, true), ResultLoad::Loaded);
    EXPECT_EQ(results.GetPointCount(), 4);
    EXPECT_EQ(results.GetCurrentPoint(), 4);
    EXPECT_DOUBLE_EQ(results.GetValue(1), 4.0);
    // Point 2 is j = 1 in the file, so its time is 1e-3.
    ASSERT_EQ(LoadResultPoint(results, in, true, false, 2, true), ResultLoad::Loaded);
    EXPECT_EQ(results.GetCurrentPoint(), 2);
    EXPECT_DOUBLE_EQ(results.GetValue(0), 1e-3);
}

TEST(ResultFile, MemoryRunningOutEmptiesTheStore)
{
    if (const char* why = vexal_test::MemoryCannotRunOut())
        GTEST_SKIP() << why;
    const vexal_test::ScratchDir dir;
    const std::string path = dir.File("huge.raw");
    // Two million points: their times and positions alone need more than the limit.
    WriteAll(path, BinaryRaw(2000000));
    // A 16 MiB limit against two million points of sixteen bytes, about 32 MB of data alone.
    const int code = vexal_test::RunWithMemoryLimit(
        16u << 20,
        [&]
        {
            std::ifstream in(path, std::ios::binary);
            TResults results;
            // Running out of memory must also leave the store empty, with no values and no points.
            return LoadResultPoint(results, in, true, true, 0, true) == ResultLoad::OutOfMemory &&
                   results.GetValueCount() == 0 && results.GetPointCount() == 0;
        });
    EXPECT_EQ(code, 0);
}

// ---------------------------------------------------------------------------------------------
// The document among its data files, and the simulator's messages
// ---------------------------------------------------------------------------------------------

TEST(DocumentFiles, SameFileComparesTheFilesNotTheNames)
{
    const vexal_test::ScratchDir dir;
    const std::string document = dir.Write("m.vxl", "document\n");
    dir.Write("other.vxl", "another document\n");
    const std::string sub = dir.Folder("sub");
    // The symbolic link, the hard link and the linked folder each lead to the document under
    // another name.
    fs::create_symlink(document, dir.File("symlink.raw"));
    fs::create_hard_link(document, dir.File("hardlink.out"));
    fs::create_directory_symlink(dir.Path(), dir.File("folderlink"));
    struct Case
    {
        const char* name;
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"SameName", document, document, true},
        {"DotAndDotDot", sub + "/../m.vxl", document, true},
        {"SymbolicLink", dir.File("symlink.raw"), document, true},
        {"HardLink", dir.File("hardlink.out"), document, true},
        {"ThroughALinkedFolder", dir.File("folderlink/m.vxl"), document, true},
        {"OtherFile", dir.File("other.vxl"), document, false},
        // Neither exists yet: their paths decide.
        {"MissingSameName", dir.File("new.raw"), sub + "/../new.raw", true},
        {"MissingOtherName", dir.File("new.raw"), dir.File("new.out"), false},
        {"OneMissing", dir.File("m.raw"), document, false},
        {"Empty", "", document, false},
    };
    // Each pair is checked in both orders, so the comparison must not depend on which name comes
    // first.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSameFile(wxString::FromUTF8(c.a), wxString::FromUTF8(c.b)), c.same);
        EXPECT_EQ(IsSameFile(wxString::FromUTF8(c.b), wxString::FromUTF8(c.a)), c.same);
    }

    // A name relative to the working directory is the same file as its absolute path.
    const fs::path previous = fs::current_path();
    // The working directory is restored below; the checks in between are EXPECTs, so they cannot
    // return early and skip the restore.
    fs::current_path(dir.Path());
    EXPECT_TRUE(IsSameFile("m.vxl", wxString::FromUTF8(document)));
    EXPECT_TRUE(IsSameFile("new.raw", wxString::FromUTF8(dir.File("new.raw"))));
    fs::current_path(previous);

    const std::vector<wxString> files = {wxString::FromUTF8(dir.File("m.cir")),
                                         wxString::FromUTF8(dir.File("symlink.raw")),
                                         wxString::FromUTF8(document)};
    // The first entry that is the same file is returned: m.cir does not exist and the symbolic
    // link comes before the document's own name.
    EXPECT_EQ(FindDocumentAmong(wxString::FromUTF8(document), files), files[1]);
    // No entry is the same file, so the result is empty.
    EXPECT_EQ(FindDocumentAmong(wxString::FromUTF8(dir.File("other.vxl")), files), "");
}

TEST(DocumentFiles, LogBesideTheDocumentIsNeverTheDocument)
{
    const vexal_test::ScratchDir dir;
    const std::string base = dir.File("m");
    struct Case
    {
        const char* name;
        std::string document;
        std::string log;
    };
    // A real file named m.log, so the second case's document exists.
    dir.Write("m.log", "a document named like the log\n");
    // The usual log is the base name with ".log"; for a document that already has that name,
    // ".log" is appended once more.
    const Case cases[] = {
        {"UsualDocument", dir.File("m.vxl"), base + ".log"},
        {"DocumentNamedLikeTheLog", dir.File("m.log"), dir.File("m.log.log")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SimulatorLogName(wxString::FromUTF8(c.document), wxString::FromUTF8(base)),
                  wxString::FromUTF8(c.log));
    }
}

TEST(SimulatorMessages, ErrorLinesStartAtTheFirstError)
{
    const vexal_test::ScratchDir dir;
    struct Case
    {
        const char* name;
        std::string text;
        size_t maxLines;
        std::vector<wxString> lines;
    };
    // Each case gives the raw message text, the most lines asked for, and the lines expected,
    // trimmed, starting at the first error line.
    const Case cases[] = {
        {"NgspiceParseError",
         "\nNote: No compatibility mode selected!\n\n\nCircuit: vexal netzliste\n\n"
         "Error on line 2 or its substitute:\n  v1 0 1 dc 0 10\n  unknown parameter (10) \n"
         "    Simulation interrupted due to error!\n\nError: circuit not parsed.\n"
         "Note: no resource usage information for 'time',\n",
         5,
         {"Error on line 2 or its substitute:", "v1 0 1 dc 0 10", "unknown parameter (10)",
          "Simulation interrupted due to error!", "Error: circuit not parsed."}},
        {"FewerLinesAsked", "ERROR: first\r\nsecond\r\nthird\r\n", 2, {"ERROR: first", "second"}},
        {"LastLineWithoutLineFeed", "ok\nfatal error", 5, {"fatal error"}},
        {"NoError", "Circuit: x\nNo. of Data Rows : 12\n", 5, {}},
        {"Empty", "", 5, {}},
        {"Latin1Bytes",
         "Error: unknown parameter (K\xfchlk\xf6rper)\n",
         5,
         {wxString::FromUTF8("Error: unknown parameter (K\xc3\xbchlk\xc3\xb6rper)")}},
    };
    // The same message file is rewritten for each case.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("messages.log", c.text);
        EXPECT_EQ(SimulatorErrorLines(wxString::FromUTF8(path), c.maxLines), c.lines);
    }
    // A missing file and a folder both give no lines.
    EXPECT_TRUE(SimulatorErrorLines(wxString::FromUTF8(dir.File("missing.log")), 5).empty());
    EXPECT_TRUE(SimulatorErrorLines(wxString::FromUTF8(dir.Path()), 5).empty());
}
