// Shared helpers of the application tests: a private home folder per test process, fresh
// application objects started with a given command line, event pumping, and the fixture of the
// tests that work the started program through its frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "scratch_dir.h"
#include "scripted_prompter.h"

class MyFrame;
class TLayer;
class TModel;
class Vexal;
class vxWindow;
struct TVector3;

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

// The program's German catalog from the run-time folder, in use for as long as the object
// lives, as the started program uses it; the C library's locale stays "C".
class GermanCatalog
{
public:
    GermanCatalog();
    GermanCatalog(const GermanCatalog&) = delete;
    GermanCatalog& operator=(const GermanCatalog&) = delete;

    // Whether the library's locale was set up and the catalog was found.
    bool Loaded() const { return m_loaded; }

private:
    wxLocale m_locale;
    bool m_loaded = false;
};

// A primary element appended to the model: copper, unless density says otherwise.
TLayer* AddElement(TModel& model, const char* name, const TVector3& position,
                   const TVector3& dimensions, double density = 8.96e-6);

// The canvas tests' model: "Base" (10 x 10 x 2 mm at the origin) and "Chip" (3 x 3 x 2 mm at
// x = 14) with one array copy 5 mm further along x, both of copper.
void AddBaseAndChipWithCopy(TModel& model);

// The program started for a test as from the command line, from a program folder of its own and
// without the settings of an earlier start; message boxes go to the scripted prompter. SetUp
// starts it with no arguments; a fixture that starts it later overrides SetUp. TearDown ends
// it, so the folders of derived fixtures outlive it.
struct AppFixture : testing::Test
{
    void SetUp() override { StartApp(); }
    void TearDown() override { EndApp(); }

    // The program path in the program folder, which the first call makes (with the German
    // catalog when german).
    std::string Program(bool german = false);
    // Starts the program: the program path, then extra.
    void StartApp(bool german = false, const std::vector<wxString>& extra = {});
    // Ends the program and starts it once more, without arguments, with the settings it wrote
    // when it closed.
    void StartAgain();
    // Ends the program; frame and canvas become null, so that nothing afterwards (a later
    // TearDown among them) reaches the destroyed windows.
    void EndApp();
    // Destroys the top-level windows other than the frame (preview frames floating on it,
    // closed as their close box closes them).
    void DestroyOtherWindows();
    // Gives the canvas this client size (the frame around it grows by its bars).
    void ResizeCanvas(int w, int h);

    // A menu command the way a menu item is chosen: the item's menu sends the event to its
    // frame. Without pumping, no timer can fire before the test looks at the state the command
    // left.
    void Command(int id, bool pump = true);
    void Command(const char* name);
    bool MenuEnabled(int id);
    // The check mark of the menu item, after its tool was found to agree: a tool that can be
    // toggled, or (toolRequired) any tool, which must exist.
    bool Checked(const char* name, bool toolRequired = false);

    ScopedScriptedPrompter prompts;
    ScratchDir programDir; // outlives the application
    std::unique_ptr<StartedApp> started;
    MyFrame* frame = nullptr;
    vxWindow* canvas = nullptr;

private:
    void Launch(const std::vector<wxString>& args);

    std::string m_program;
};

} // namespace vexal_test
