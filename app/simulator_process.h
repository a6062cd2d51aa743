// Starting the simulator as a process of its own, without waiting for it and without a command
// interpreter, and reporting its end as the library's end-of-process event.
#pragma once

#include "simulation_files.h"

class wxEvtHandler;
class wxProcess;

// Starts the command: its program (looked up on PATH when the name has no folder part) with the
// arguments exactly as given, in its working directory, with its standard input and output
// taken from the named files and its messages (standard error, and standard output unless that
// is a named file) written to the log file when there is one. The returned process object sends
// wxEVT_END_PROCESS with the given id to parent when the program has ended; whoever handles that
// event deletes the object. Returns nullptr, and starts nothing, when the program cannot be run
// (missing, not executable, a working directory or an input file that does not exist).
wxProcess* StartSimulator(const SimulatorCommand& command, wxEvtHandler* parent, int id);
