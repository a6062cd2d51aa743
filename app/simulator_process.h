// Starting the simulator as a process of its own, without waiting for it and without a command
// interpreter, and reporting its end as the library's end-of-process event with its exit status
// or the signal that ended it.
#pragma once

#include <climits>

#include <wx/string.h>

#include "simulation_files.h"

class wxEvtHandler;
class wxProcess;

// The exit code that the end-of-process event of a started program carries: its exit status
// (0..255) when it exited, minus the number of the signal that ended it (the sign that
// wxWidgets' own process start on Unix gives a signal), or kExitUnknown when its end could not
// be read.
constexpr int kExitUnknown = INT_MIN;

// The signal that ended the program, from the event's exit code; 0 when none did.
int EndingSignal(int exitCode);

// A signal's name as the user can look it up ("SIGKILL"); empty when the system has none.
wxString SignalName(int signal);

// Starts the command: its program (looked up on PATH when the name has no folder part) with the
// arguments exactly as given, in its working directory, with its standard input and output
// taken from the named files and its messages (standard error, and standard output unless that
// is a named file) written to the log file when there is one. The returned process object sends
// wxEVT_END_PROCESS with the given id to parent when the program has ended; whoever handles that
// event deletes the object. Returns nullptr, and starts nothing, when the program cannot be run
// (missing, not executable, a working directory or an input file that does not exist).
wxProcess* StartSimulator(const SimulatorCommand& command, wxEvtHandler* parent, int id);
