// Times whole simulation runs as the program makes them, for assemblies of about 1 000, 10 000
// and 50 000 cells: the netlist written beside the document, ngspice run on it with the command
// line of the default SPICE type (binary raw file), the result file's header and last point read,
// and the 2-D picture drawn. Prints each step's time and the program's own share of the run
// (everything but ngspice), for the options line "TRTOL=7 KLU" and, for comparison, "TRTOL=7".
//
// Usage (an X display is needed for the drawing; xvfb-run provides one):
//   xvfb-run -a simulation_benchmark [folder|- [time range [run...]]]
//   folder: where the files are written ("-" or none: a new folder under /tmp, removed at the end)
//   time range: print step and final time (default "10m 0.1")
//   run: klu:CELLS or noklu:CELLS (default klu:1000 klu:10000 klu:50000 noklu:1000 noklu:10000)
//   VEXAL_NGSPICE names the simulator (default "ngspice" on the search path).
// The runs at 50 000 cells and those without KLU take many minutes each.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "bench_clock.h"
#include "model.h"
#include "ngspice_runner.h"
#include "simulation_files.h"

namespace
{

using vexal_bench::Clock;
using vexal_bench::SecondsSince;

// A base plate of n x n x h cells (1 mm each) with a powered chip of n/2 x n/2 x 1 cells on it.
long BuildAssembly(TModel& model, int n, int h, const std::string& options,
                   const std::string& timeRange)
{
    TLayer* plate = model.AddElement();
    plate->name = "Plate";
    plate->dimensions.Set(n, n, h);
    plate->Lth = 0.237;
    plate->Cth = 900.0;
    plate->density = 2.7e-6;
    TLayer* chip = model.AddElement();
    chip->name = "Chip";
    chip->position.Set(n / 4, n / 4, h);
    chip->dimensions.Set(n / 2, n / 2, 1.0);
    chip->Lth = 0.148;
    chip->Cth = 700.0;
    chip->density = 2.33e-6;
    chip->powerText = "PWL(0 0 1m 1 1 1)";
    model.options = options;
    model.timeRange = timeRange;
    model.ambient = 25.0;
    if (!model.Rebuild())
    {
        std::fprintf(stderr, "the assembly of size %d could not be meshed\n", n);
        std::exit(1);
    }
    return static_cast<long>(n) * n * h + static_cast<long>(n / 2) * (n / 2);
}

// Runs the command and waits for its end (at most four hours); the simulator's console output
// goes to log.
bool RunAndWait(const SimulatorCommand& command, const std::string& folder, const std::string& log)
{
    std::vector<std::string> args;
    for (size_t i = 1; i < command.arguments.size(); ++i)
        args.push_back(command.arguments[i].ToStdString());
    const std::string workDir =
        command.workingDirectory.empty() ? folder : command.workingDirectory.ToStdString();
    const vexal_test::SimulatorRun run = vexal_test::RunProgram(command.arguments[0].ToStdString(),
                                                                args, workDir, {}, 4 * 3600, log);
    return run.started && !run.timedOut && run.exitStatus == 0;
}

struct Run
{
    long cells = 0;
    long nodes = 0;
    int points = 0;
    double netlist = 0.0;
    double simulator = 0.0;
    double reading = 0.0;
    double drawing = 0.0;

    double Total() const { return netlist + simulator + reading + drawing; }
    double Own() const { return netlist + reading + drawing; }
};

Run Simulate(const std::string& folder, int n, int h, const std::string& options,
             const std::string& timeRange, const std::string& simulator)
{
    Run run;
    TModel model;
    run.cells = BuildAssembly(model, n, h, options, timeRange);
    const wxString base = wxString::FromUTF8(folder + "/assembly");

    Clock::time_point start = Clock::now();
    int code = 0;
    if (WriteNetlistToFile(model, base + ".cir", true, &code, &run.nodes) != NetlistWrite::Written)
    {
        std::fprintf(stderr, "the netlist could not be written (%d)\n", code);
        std::exit(1);
    }
    run.netlist = SecondsSince(start);

    TSpiceType type;
    type.batchMode = true;
    type.spice3RawFile = true;
    const SimulatorCommand command =
        BuildSimulatorCommand(type, wxString::FromUTF8(simulator), base);
    std::remove(command.resultFile.ToStdString().c_str());
    start = Clock::now();
    if (!RunAndWait(command, folder, folder + "/ngspice.log"))
    {
        std::fprintf(stderr, "ngspice failed; see %s/ngspice.log\n", folder.c_str());
        std::exit(1);
    }
    run.simulator = SecondsSince(start);

    start = Clock::now();
    std::ifstream in(command.resultFile.ToStdString(), std::ios::in | std::ios::binary);
    if (LoadResultPoint(model.results, in, true, true, 0, true) != ResultLoad::Loaded ||
        model.results.GetValueCount() != run.nodes + 1)
    {
        std::fprintf(stderr, "the results do not fit the netlist\n");
        std::exit(1);
    }
    run.reading = SecondsSince(start);
    run.points = model.results.GetPointCount();

    // The picture as the canvas paints it: legend, fitted view and the coloured cells.
    start = Clock::now();
    wxBitmap bitmap(1200, 800);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        int right = 1200;
        model.DrawLegend(&dc, 0, &right, 800, '.');
        model.Fit2D(0, 0, right, 800);
        model.Draw2D(&dc);
    }
    run.drawing = SecondsSince(start);
    return run;
}

void Print(const char* label, const Run& r)
{
    const double total = r.Total();
    std::printf("%-10s %7ld %7ld %6d %9.3f %9.3f %9.3f %9.3f %9.3f  %5.1f %%\n", label, r.cells,
                r.nodes, r.points, r.netlist, r.simulator, r.reading, r.drawing, total,
                100.0 * r.Own() / total);
}

} // namespace

int main(int argc, char** argv)
{
    // Each line as soon as it is measured: the large runs take minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "cannot start the GUI library (no X display? use xvfb-run -a)\n");
        return 1;
    }

    std::string folder;
    bool removeFolder = false;
    if (argc > 1 && std::string(argv[1]) != "-")
        folder = argv[1];
    else
    {
        char pattern[] = "/tmp/vexal_simulation_benchmark_XXXXXX";
        if (!mkdtemp(pattern))
            return 1;
        folder = pattern;
        removeFolder = true;
    }
    const std::string timeRange = argc > 2 ? argv[2] : "10m 0.1";
    const char* configured = std::getenv("VEXAL_NGSPICE");
    const std::string simulator = configured && *configured ? configured : "ngspice";

    std::printf("time range \"%s\", simulator %s, times in seconds\n", timeRange.c_str(),
                simulator.c_str());
    std::printf("%-10s %7s %7s %6s %9s %9s %9s %9s %9s  %s\n", "options", "cells", "nodes",
                "points", "netlist", "ngspice", "reading", "drawing", "total", "own share");
    std::vector<std::string> runs;
    for (int i = 3; i < argc; ++i)
        runs.push_back(argv[i]);
    if (runs.empty())
        runs = {"klu:1000", "klu:10000", "klu:50000", "noklu:1000", "noklu:10000"};
    for (const std::string& run : runs)
    {
        const std::string::size_type colon = run.find(':');
        const bool klu = run.compare(0, colon, "klu") == 0;
        const long cells = colon == std::string::npos ? 0 : std::atol(run.c_str() + colon + 1);
        if (cells <= 0 || (!klu && run.compare(0, colon, "noklu") != 0))
        {
            std::fprintf(stderr, "unknown run %s (klu:CELLS or noklu:CELLS)\n", run.c_str());
            return 2;
        }
        // A plate five cells thick carries most of them, the chip on it a quarter of one layer.
        const int n = 2 * static_cast<int>(std::lround(std::sqrt(cells / 5.25) / 2.0));
        Print(klu ? "KLU" : "no KLU",
              Simulate(folder, n, 5, klu ? "TRTOL=7 KLU" : "TRTOL=7", timeRange, simulator));
    }

    if (removeFolder)
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    wxEntryCleanup();
    return 0;
}
