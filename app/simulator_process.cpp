#include "simulator_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/process.h>
#include <wx/timer.h>
#include <wx/weakref.h>

extern char** environ;

namespace
{

// How often the end of the simulator is looked for. The run itself takes far longer; the delay
// only decides how soon after its end the results appear.
constexpr int kExitPollMs = 50;

// The program's process object. The library's own process start cannot be used: it reports a
// program that does not exist as started, hands a script without an interpreter line to the
// shell and cannot give a process files as standard input and output. This one starts the
// program itself and watches for its end on the GUI thread.
class SimulatorProcess : public wxProcess
{
public:
    SimulatorProcess(wxEvtHandler* parent, int id, pid_t pid)
        : wxProcess(parent, id), m_receiver(parent), m_watch(*this)
    {
        SetPid(pid);
        m_watch.Start(kExitPollMs);
    }

    void OnTerminate(int pid, int status) override
    {
        // A receiver that is gone gets no event; the object is then nobody's to delete.
        if (!m_receiver)
        {
            delete this;
            return;
        }
        wxProcess::OnTerminate(pid, status);
    }

private:
    class ExitWatch : public wxTimer
    {
    public:
        explicit ExitWatch(SimulatorProcess& process) : m_process(process) {}

        void Notify() override
        {
            const pid_t pid = static_cast<pid_t>(m_process.GetPid());
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == 0 || (done == -1 && errno == EINTR))
                return;
            Stop();
            const int exitCode = done != pid           ? kExitUnknown
                                 : WIFEXITED(status)   ? WEXITSTATUS(status)
                                 : WIFSIGNALED(status) ? -WTERMSIG(status)
                                                       : kExitUnknown;
            // The receiver deletes the process object, and with it this timer, so the end is
            // reported after the timer's callback has returned.
            SimulatorProcess* process = &m_process;
            process->CallAfter([process, pid, exitCode]
                               { process->OnTerminate(static_cast<int>(pid), exitCode); });
        }

    private:
        SimulatorProcess& m_process;
    };

    wxWeakRef<wxEvtHandler> m_receiver;
    ExitWatch m_watch;
};

std::string FileSystemName(const wxString& name)
{
    const wxScopedCharBuffer bytes = name.fn_str();
    return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

// The program's path as the child must name it: the child changes its working directory before
// it starts the program, so a relative path with a folder part is made absolute first.
wxString ProgramPath(const wxString& program)
{
    if (!program.Contains("/"))
        return program;
    wxFileName path(program);
    path.MakeAbsolute();
    return path.GetFullPath();
}

// Frees the spawn attributes and file actions however the start ends.
struct SpawnSetup
{
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The simulator's log, open for the start and closed in this program afterwards; the child
// keeps its own copies. fd is -1 without a log.
struct LogFile
{
    explicit LogFile(const wxString& name)
    {
        const std::string path = FileSystemName(name);
        if (!path.empty())
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    ~LogFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    int fd = -1;
};

pid_t Spawn(const SimulatorCommand& command)
{
    if (command.arguments.empty() || command.arguments[0].empty())
        return 0;

    std::vector<std::string> arguments;
    arguments.push_back(FileSystemName(ProgramPath(command.arguments[0])));
    for (size_t i = 1; i < command.arguments.size(); ++i)
        arguments.push_back(FileSystemName(command.arguments[i]));
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    // The redirections come first, so that relative file names mean what they mean here.
    const std::string input = FileSystemName(command.standardInput);
    const std::string output = FileSystemName(command.standardOutput);
    const std::string folder = FileSystemName(command.workingDirectory);
    if (!input.empty())
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // The log is opened here: a log that cannot be written leaves the messages where they were
    // and does not keep the simulator from running.
    const LogFile log(command.logFile);
    if (log.fd >= 0)
    {
        if (output.empty())
            posix_spawn_file_actions_adddup2(&setup.actions, log.fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&setup.actions, log.fd, STDERR_FILENO);
    }
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());

    // The simulator starts with the default signal handling, whatever the GUI set up for itself.
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ) != 0)
        return 0;
    return pid;
}

} // namespace

int EndingSignal(int exitCode)
{
    return exitCode < 0 && exitCode != kExitUnknown ? -exitCode : 0;
}

wxString SignalName(int signal)
{
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? "SIG" + wxString(abbreviation) : wxString();
}

wxProcess* StartSimulator(const SimulatorCommand& command, wxEvtHandler* parent, int id)
{
    const pid_t pid = Spawn(command);
    if (pid <= 0)
        return nullptr;
    return new SimulatorProcess(parent, id, pid);
}
