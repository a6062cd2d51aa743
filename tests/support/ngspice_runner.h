// Runs the circuit simulator (ngspice) for tests: in a given folder, with an argument vector
// (no command interpreter, so nothing in a file name can change what runs), a chosen set of
// extra environment variables and a time limit after which the process is killed.
#pragma once

#include <string>
#include <vector>

namespace vexal_test
{
struct SimulatorRun
{
    bool started = false;  // the process could be created
    bool timedOut = false; // killed after the time limit
    int exitStatus = -1;   // exit code when it ended normally, else -1
};

// The simulator program: $VEXAL_NGSPICE when set, else "ngspice" looked up on PATH.
std::string SimulatorProgram();

// Runs program with args (args[0] is not the program name; it is added) in folder workDir.
// The child's environment is this process's, without SPICE_ASCIIRAWFILE, plus extraEnv
// ("NAME=value" entries). Standard output and error go to logFile (relative to workDir), or
// are dropped when logFile is empty.
SimulatorRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                        const std::string& workDir, const std::vector<std::string>& extraEnv,
                        int timeoutSeconds, const std::string& logFile = "");

// RunProgram with SimulatorProgram(), a log "ngspice.log" and a limit of 120 s.
SimulatorRun RunNgspice(const std::vector<std::string>& args, const std::string& workDir,
                        const std::vector<std::string>& extraEnv = {});

// The command lines of the simulator types, for base path B (no extension).
// "WinSpice3, SPICE3f4, SPICE3f5": -b B.cir -r B.raw
std::vector<std::string> RawFileArguments(const std::string& base);
// "SPICE3, OUT files": -b -o B.out B.cir
std::vector<std::string> ListingArguments(const std::string& base);
} // namespace vexal_test
