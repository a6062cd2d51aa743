// Shared helpers of the application tests: a private home folder per test process, fresh
// application objects started with a given command line, and event pumping.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "scratch_dir.h"

class MyFrame;
class Vexal;

namespace vexal_test
{

// The scratch folder that HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point at.
const std::string& HomeDir();
bool FileExists(const std::string& path);
// The user's settings file of "Vexal 2".
std::string SettingsFile();

// Lets pending events and idle handlers run, then deletes windows that were destroyed.
void Pump();

// A started application: a fresh Vexal object (made the current application) that ran its
// start-up with the given arguments; argument 0 is the program path. Ending it destroys the
// frame that start-up created and restores the previous application object.
class StartedApp
{
public:
    explicit StartedApp(const std::vector<wxString>& args);
    // Starts the given application object instead of a fresh one; it stays alive afterwards.
    StartedApp(Vexal& existing, const std::vector<wxString>& args);
    ~StartedApp();
    StartedApp(const StartedApp&) = delete;
    StartedApp& operator=(const StartedApp&) = delete;

    Vexal& app() { return *m_app; }
    MyFrame* frame() const; // null when no frame was created
    // Closes the frame as the window manager would (a close request that may be refused).
    bool CloseFrame();

private:
    void Start(const std::vector<wxString>& args);

    Vexal* m_app;
    bool m_owned;
    void* m_previous;
    std::vector<std::string> m_args;
};

// Makes dir a program folder: a copy of the run-time files, so that the start-up finds
// (withGerman) or misses the de/ folder beside "the program" dir + "/vexal". Returns dir's path.
std::string MakeProgramDir(const ScratchDir& dir, bool withGerman);

} // namespace vexal_test
