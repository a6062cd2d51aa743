// The canvas's simulation commands: the netlist written beside the document, the simulator
// started on it as a process of its own, its results read back when it ends, and the time
// points of the open result file chosen, stepped through and animated.
#include "dialog_text.h"
#include "vx_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "network_report.h"
#include "prompts.h"
#include "simulation_files.h"
#include "simulator_process.h"
#include "vexal_app.h"

namespace
{

// The writer's refusal as the user reads it: which axes overflowed the grid, or that elements
// overlap. The axis letters are the same in every language.
wxString NetlistErrorText(int code)
{
    wxString text;
    if (code & 1)
        text += "X- ";
    if (code & 2)
        text += "Y- ";
    if (code & 4)
        text += "H- ";
    if (code & 7)
        text += _("overflow ");
    if (code & 8)
        text += _("overlap ");
    return text + _("occured ! Netlist not generated !");
}

// A file name that is relative to this program's working directory, as the simulator must get
// it: the simulator runs in its own folder.
wxString AbsolutePath(const wxString& path)
{
    if (path.StartsWith("/"))
        return path;
    return wxGetCwd() + "/" + path;
}

void RemoveIfPresent(const wxString& path)
{
    // A missing file is no error: there is simply nothing an old run could show.
    const wxScopedCharBuffer name = path.fn_str();
    if (name.length() > 0)
        std::remove(name.data());
}

// The simulator's start for the document whose data files have the base path base: its files
// beside the document, its messages in the log there.
SimulatorCommand RunCommand(const TSpiceSettings& settings, const wxString& document,
                            const wxString& base)
{
    const wxString absoluteBase = AbsolutePath(base);
    return BuildSimulatorCommand(settings.type, settings.spicePath, absoluteBase,
                                 SimulatorLogName(document, absoluteBase));
}

// The files that writing the netlist, and with withRun the simulator's run, create, replace or
// remove for the document.
std::vector<wxString> FilesWritten(const TSpiceSettings& settings, const wxString& document,
                                   const wxString& netlist, bool withRun)
{
    std::vector<wxString> files{netlist};
    if (withRun)
    {
        const SimulatorCommand command = RunCommand(settings, document, WithoutExtension(document));
        files.insert(files.end(), command.writtenFiles.begin(), command.writtenFiles.end());
    }
    return files;
}

// A document may carry the name of one of its own data files ("m.raw", "m.cir"); the run would
// then write over it or remove it, and the document would be lost although it shows as saved.
// Such a run is refused with a message; true when none of files is the open document.
bool SparesTheDocument(const std::vector<wxString>& files, wxWindow* parent)
{
    const wxString taken = FindDocumentAmong(wxGetApp().docName, files);
    if (taken.empty())
        return true;
    vxplatform::vxMessageBox(
        wxString::Format(_("The simulation would overwrite %s, which is the open document !\n"
                           "Save the document under another name first, for example with "
                           "the extension .vxl."),
                         taken),
        _("Error"), wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

// How many of the simulator's error lines a message shows; the log holds the rest.
constexpr size_t kComplaintLines = 5;

// What the simulator said about a run whose results cannot be shown, to be added to the
// message: its first error lines and the file that holds all of its messages. Empty when the
// results are not a run's (no log) or the simulator said nothing.
wxString SimulatorComplaint(const wxString& log, const wxString& resultFile, bool raw)
{
    if (log.empty())
        return wxEmptyString;
    wxString source = log;
    std::vector<wxString> lines = SimulatorErrorLines(log, kComplaintLines);
    // A simulator that writes a listing of its own (-o) puts its complaints there.
    if (lines.empty() && !raw)
    {
        lines = SimulatorErrorLines(resultFile, kComplaintLines);
        if (!lines.empty())
            source = resultFile;
    }
    const wxULongLong size = wxFileName::GetSize(source);
    if (lines.empty() && (size == wxInvalidSize || size == 0))
        return wxEmptyString;

    wxString text = "\n";
    for (const wxString& line : lines)
        text += "\n" + line;
    return text + "\n\n" + wxString::Format(_("The simulator's messages are in %s"), source);
}

// A run that left nothing to show, as the user reads it: how the simulator ended.
wxString RunWithoutResultsText(int exitCode)
{
    if (const int signal = EndingSignal(exitCode))
    {
        const wxString name = SignalName(signal);
        return wxString::Format(_("The simulator ended without results: it was stopped by "
                                  "signal %i%s."),
                                signal, name.empty() ? wxString() : " (" + name + ")");
    }
    if (exitCode == kExitUnknown)
        return _("The simulator ended without results.");
    return wxString::Format(_("The simulator ended without results (exit status %i)."), exitCode);
}

} // namespace

bool vxWindow::GetDataFileName(wxString& out, const wxString& extension)
{
    // The platform has no short form of a path: the document path serves as it is.
    const wxString& document = wxGetApp().docName;
    if (document.empty())
    {
        vxplatform::vxMessageBox(_("File must be saved first !"), _("Error"),
                                 wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    out = WithoutExtension(document) + extension;
    return true;
}

void vxWindow::OnStartSimulation(wxCommandEvent& /*event*/)
{
    // The command is disabled while the simulator runs; one that arrives all the same must not
    // start a second run over the files of the first.
    if (process)
        return;
    WriteNetlistFile(true);
}

void vxWindow::OnLoadResults(wxCommandEvent& /*event*/)
{
    if (process)
        return;
    WriteNetlistFile(false);
    OpenResults();
}

void vxWindow::WriteNetlistFile(bool ask)
{
    Invalidate(false);
    wxString name;
    if (!GetDataFileName(name, ".cir"))
        return;
    if (!SparesTheDocument(FilesWritten(settings, wxGetApp().docName, name, ask), this))
        return;
    if (!ConfirmNetwork(model, this, ask))
        return;

    int code = 0;
    long nodeCount = 0;
    NetlistWrite outcome;
    {
        wxBusyCursor busy;
        outcome = WriteNetlistToFile(model, name, IsRawMode(settings.type), &code, &nodeCount);
    }

    switch (outcome)
    {
    case NetlistWrite::ModelFailed:
        vxplatform::vxMessageBox(NetlistErrorText(code), _("Error"), wxOK | wxICON_ERROR, this);
        return;
    case NetlistWrite::SaveFailed:
        vxplatform::vxMessageBox(_("Couldn't save file !"), name, wxOK | wxICON_EXCLAMATION, this);
        return;
    case NetlistWrite::OutOfMemory:
        vxplatform::vxMessageBox(_("Not enough memory ! Netlist not generated !"), _("Error"),
                                 wxOK | wxICON_ERROR, this);
        return;
    case NetlistWrite::Written:
        break;
    }

    if (ask &&
        vxplatform::vxMessageBox(
            wxString::Format(_("Netlist generated (%li nodes) !\nStart simulator ?"), nodeCount),
            name, wxYES_NO | wxICON_QUESTION, this) == wxYES)
        RunSpice();
}

void vxWindow::RunSpice()
{
    wxString base;
    if (!GetDataFileName(base, wxEmptyString))
        return;

    // WriteNetlistFile, the only way here, has made sure that none of the run's files is the
    // document.
    const SimulatorCommand command = RunCommand(settings, wxGetApp().docName, base);
    // Whatever this run leaves is what will be shown: an older result file must not pass for
    // the results of a run that failed, nor an older log for its messages.
    RemoveIfPresent(command.resultFile);
    RemoveIfPresent(command.logFile);
    resultStream.reset();

    process = StartSimulator(command, this, kSimulatorProcessId);
    if (process)
        simulatorLog = command.logFile;
    else
        vxplatform::vxMessageBox(_("Could not run SPICE !"), _("Error"), wxOK | wxICON_ERROR, this);
}

void vxWindow::OnProcessEnd(wxProcessEvent& event)
{
    delete process;
    process = nullptr;
    runExit = event.GetExitCode();
    if (EndingSignal(*runExit) != 0)
    {
        // Killed, or out of memory: whatever file the run left is not its results (a raw file is
        // cut short, its header still counting no point), so it is not read.
        wxString name;
        const bool raw = IsRawMode(settings.type);
        if (GetDataFileName(name, raw ? ".raw" : ".out"))
            vxplatform::vxMessageBox(RunWithoutResultsText(*runExit) +
                                         SimulatorComplaint(simulatorLog, name, raw),
                                     name, wxOK | wxICON_EXCLAMATION, this);
        Refresh();
    }
    else
    {
        // Otherwise the exit status says nothing reliable about the results; the file does.
        OpenResults();
    }
    // Results loaded later are no run's: the log and the end speak only for these.
    runExit.reset();
    simulatorLog.clear();
}

void vxWindow::OpenResults()
{
    wxString name;
    if (!GetDataFileName(name, IsRawMode(settings.type) ? ".raw" : ".out"))
        return;
    resultStream.reset();
    resultStream = std::make_unique<std::ifstream>(name.fn_str(), std::ios::in | std::ios::binary);
    ReadResults(name);
}

void vxWindow::ReadResults(const wxString& name)
{
    // After a run that left nothing to show, the message tells what the simulator said.
    const auto complaint = [this, &name]
    { return SimulatorComplaint(simulatorLog, name, IsRawMode(settings.type)); };
    if (resultStream)
    {
        if (resultStream->good())
        {
            ResultLoad outcome;
            {
                wxBusyCursor busy;
                outcome = LoadResultPoint(model.results, *resultStream, IsRawMode(settings.type),
                                          true, 0, true);
            }
            switch (outcome)
            {
            case ResultLoad::Loaded:
                if (model.results.GetPointCount() == 0)
                {
                    // Nothing to compare with the model: a run that ended early, or a file that
                    // holds no results at all.
                    model.results.Clear();
                    resultStream.reset();
                    vxplatform::vxMessageBox(runExit
                                                 ? RunWithoutResultsText(*runExit) + complaint()
                                                 : _("The file holds no results (no time point) !"),
                                             name, wxOK | wxICON_EXCLAMATION, this);
                }
                else if (model.NodeCount() + 1 != model.results.GetValueCount())
                {
                    Invalidate(true);
                    vxplatform::vxMessageBox(_("Data does not fit the model !") + complaint(),
                                             _("Read data"), wxOK | wxICON_ERROR, this);
                }
                else
                    ReportValuesWithoutTemperatures(model, this);
                break;
            case ResultLoad::Unreadable:
                resultStream.reset();
                ClearHoverText();
                vxplatform::vxMessageBox(_("Couldn't open file !") + complaint(), name,
                                         wxOK | wxICON_EXCLAMATION, this);
                break;
            case ResultLoad::OutOfMemory:
                resultStream.reset();
                ClearHoverText();
                vxplatform::vxMessageBox(_("Not enough memory ! Results not loaded !"), name,
                                         wxOK | wxICON_ERROR, this);
                break;
            }
        }
        else
            vxplatform::vxMessageBox(_("Couldn't open file !") + complaint(), name,
                                     wxOK | wxICON_EXCLAMATION, this);
    }
    Refresh();
}

void vxWindow::SelectTimePoint(int n, bool rescale)
{
    if (!resultStream)
        return;
    const int before = model.results.GetCurrentPoint();
    ResultLoad outcome;
    {
        wxBusyCursor busy;
        outcome = LoadResultPoint(model.results, *resultStream, IsRawMode(settings.type), false, n,
                                  rescale);
    }
    if (outcome == ResultLoad::Loaded)
    {
        // A temperature the hover showed belongs to the point that was loaded before.
        if (model.results.GetCurrentPoint() != before)
            ClearHoverText();
        return;
    }

    // The file went bad under the open stream: what was loaded is gone with it.
    StopAnimation();
    resultStream.reset();
    ClearHoverText();
    const wxString name =
        WithoutExtension(wxGetApp().docName) + (IsRawMode(settings.type) ? ".raw" : ".out");
    if (outcome == ResultLoad::OutOfMemory)
        vxplatform::vxMessageBox(_("Not enough memory ! Results not loaded !"), name,
                                 wxOK | wxICON_ERROR, this);
    else
        vxplatform::vxMessageBox(_("Couldn't open file !"), name, wxOK | wxICON_EXCLAMATION, this);
    Refresh();
}

void vxWindow::OnSelectTime(wxCommandEvent& /*event*/)
{
    if (!resultStream)
        return;
    const TResults& results = model.results;
    const int count = std::min(results.GetPointCount(), results.times.GetCount());
    wxArrayString times;
    times.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        wxString text = wxString::Format("%1g", results.GetTimes()[i]);
        ToLocaleDecimal(text);
        times.push_back(text);
    }
    const int index = vxplatform::vxGetSingleChoiceIndex(_("Select time"), _("Time points"), times,
                                                         DialogParent(this), wxDefaultCoord,
                                                         wxDefaultCoord, true, 200, 150, 0);
    if (index != -1)
    {
        SelectTimePoint(index + 1, true);
        Refresh();
    }
}

void vxWindow::OnAnimate(wxCommandEvent& /*event*/)
{
    const int count = model.results.GetPointCount();
    if (count < 2)
        return;
    // All points in about ten seconds.
    int interval = 10000 / count;
    if (interval == 0)
        interval = 1;
    SelectTimePoint(1, true);
    Refresh();
    if (!resultStream)
        return;
    animInterval = interval;
    animFrameDrawn = false;
    animDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(interval);
    animTimer.StartOnce(interval);
}

void vxWindow::OnAnimationTimer(wxTimerEvent& /*event*/)
{
    // The timer is started afresh for every point; a tick that comes while it still waits
    // takes the place of the one it waits for.
    animTimer.Stop();
    const TResults& results = model.results;
    if (!resultStream || results.GetCurrentPoint() >= results.GetPointCount())
    {
        StopAnimation();
        return;
    }
    SelectTimePoint(results.GetCurrentPoint() + 1, true);
    if (!resultStream)
        return;

    // Drawn at once: at short intervals paint events would merge and skip points.
    {
        wxClientDC dc(this);
        if (model.IsOpenGL())
            Render(&dc, 0, 0, false);
        else
            Show2D(dc);
    }

    // The next point waits until the event loop has gone idle. The window system draws its
    // own windows (a menu opened during the animation, the tool bar) at a lower priority than
    // timers: frames that follow each other as soon as they are due would keep it from
    // drawing anything for as long as the animation runs, whenever a frame takes longer than
    // the pace.
    animFrameDrawn = true;
    wxWakeUpIdle();
}

void vxWindow::OnAnimationIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!animFrameDrawn)
        return;
    animFrameDrawn = false;
    // Each point is due one interval after the one before, so that the animation keeps its
    // pace where the frames are drawn in time. A point that is due already when the event loop
    // goes idle is shown at once, and the pace goes on from that point rather than from the
    // time it was due: where drawing takes longer than the pace, the animation shows every
    // point and takes longer, and it never rushes through points to make up for lost time.
    const auto now = std::chrono::steady_clock::now();
    animDue = std::max(animDue + std::chrono::milliseconds(animInterval), now);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(animDue - now);
    animTimer.StartOnce(static_cast<int>(wait.count()));
}

bool vxWindow::AnimationRuns() const
{
    return animTimer.IsRunning() || animFrameDrawn;
}

void vxWindow::StopAnimation()
{
    animTimer.Stop();
    animFrameDrawn = false;
}
