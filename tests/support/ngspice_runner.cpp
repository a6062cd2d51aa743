/*
 * Starts a program with posix_spawnp, giving it an argument vector, an environment built here, a
 * working folder, standard input from /dev/null, and standard output and error in one log file. It
 * then polls for the child's end every 20 ms and kills it once the time limit is reached.
 * RunNgspice fixes the simulator program, the log name and the limit. The two argument helpers
 * build the simulator's two command-line forms. SimulatorProgram reads the environment again on
 * every call.
 */
#include "ngspice_runner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vexal_test
{
namespace
{
// True only for an entry of the exact form NAME=value: "SPICE_ASCIIRAWFILE_X=1" does not match
// "SPICE_ASCIIRAWFILE", because the character after the name must be '='.
bool IsVariable(const char* entry, const char* name)
{
    const std::size_t n = std::strlen(name);
    return std::strncmp(entry, name, n) == 0 && entry[n] == '=';
}

void SleepMilliseconds(long ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    // When a signal interrupts nanosleep, it writes the time still left into t, so the loop sleeps
    // only for the remainder.
    while (nanosleep(&t, &t) == -1 && errno == EINTR)
    {
    }
}
} // namespace

std::string SimulatorProgram()
{
    const char* configured = std::getenv("VEXAL_NGSPICE");
    return configured && *configured ? configured : "ngspice";
}

SimulatorRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                        const std::string& workDir, const std::vector<std::string>& extraEnv,
                        int timeoutSeconds, const std::string& logFile)
{
    SimulatorRun run;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The inherited SPICE_ASCIIRAWFILE would change the raw file's form behind the test's back.
    std::vector<char*> envp;
    for (char** e = environ; e && *e; ++e)
        if (!IsVariable(*e, "SPICE_ASCIIRAWFILE"))
            envp.push_back(*e);
    for (const std::string& e : extraEnv)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they are added, so the chdir comes first and a
    // relative logFile is opened inside workDir.
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    const std::string log = logFile.empty() ? std::string("/dev/null") : logFile;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error becomes a copy of the log descriptor, so both streams share one file and one
    // offset.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return run;
    run.started = true;

    // The time waited is counted from the 20 ms sleeps and not read from a clock: 120 s gives 6000
    // polls. A limit of zero or less kills a child that has not already ended at the first poll.
    const long limitMs = static_cast<long>(timeoutSeconds) * 1000;
    long waitedMs = 0;
    int status = 0;
    for (;;)
    {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        // Any other waitpid failure returns with started true, timedOut false and exitStatus -1.
        if (done == -1 && errno != EINTR)
            return run;
        if (waitedMs >= limitMs)
        {
            kill(pid, SIGKILL);
            // The blocking wait reaps the killed child.
            waitpid(pid, &status, 0);
            run.timedOut = true;
            return run;
        }
        SleepMilliseconds(20);
        waitedMs += 20;
    }
    // A child ended by a signal keeps exitStatus at -1.
    if (WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}

SimulatorRun RunNgspice(const std::vector<std::string>& args, const std::string& workDir,
                        const std::vector<std::string>& extraEnv)
{
    return RunProgram(SimulatorProgram(), args, workDir, extraEnv, 120, "ngspice.log");
}

std::vector<std::string> RawFileArguments(const std::string& base)
{
    return {"-b", base + ".cir", "-r", base + ".raw"};
}

std::vector<std::string> ListingArguments(const std::string& base)
{
    return {"-b", "-o", base + ".out", base + ".cir"};
}
} // namespace vexal_test
