/*
 * Runs the program inside the test process. The home path is recorded once by the test entry, and
 * program folders are copied from the run-time files. StartedApp makes a Vexal object current,
 * gives it a UTF-8 argv and calls OnInit; its destructor destroys the frame and restores the
 * previous application object. AppFixture builds on StartedApp, keeps the frame and canvas
 * pointers, and works the program by sending menu events and reading menu and tool state. Pump
 * follows the steps that queue events, because nothing else delivers them without a main loop.
 */
#include "app_test_support.h"

#include <filesystem>
#include <memory>

#include <cstdio>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/prntbase.h>
#include <wx/toolbar.h>
#include <wx/translation.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "main_frame.h"
#include "model.h"
#include "vexal_app.h"
#include "vx_window.h"

namespace fs = std::filesystem;

namespace vexal_test
{

namespace
{
// Empty until SetHomeDir runs; SettingsFile then gives "/.Vexal 2".
std::string g_home;
}

void SetHomeDir(const std::string& home)
{
    g_home = home;
}

const std::string& HomeDir()
{
    return g_home;
}

bool FileExists(const std::string& path)
{
    return fs::exists(path);
}

std::string SettingsFile()
{
    return g_home + "/.Vexal 2";
}

void Pump()
{
    // The tests run without a main loop; a loop of their own delivers the window system's
    // events, and the idle processing deletes destroyed windows and sends update-UI events.
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    // A loop is owned here only when none is active, so a loop that is already running is reused.
    std::unique_ptr<wxGUIEventLoop> loop;
    if (!active)
    {
        loop = std::make_unique<wxGUIEventLoop>();
        active = loop.get();
    }
    wxEventLoopActivator activate(active);
    // Three rounds, because one batch of events or idle work can queue more, such as deletions
    // from Destroy.
    for (int i = 0; i < 3; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        while (active->Pending())
            active->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

std::string MakeProgramDir(const ScratchDir& dir, bool withGerman)
{
    const fs::path runtime(VEXAL_RUNTIME_DIR);
    // copy_file throws if the target exists, so a folder can be made only once;
    // AppFixture::Program calls this only on its first call.
    fs::copy_file(runtime / "vexal.txt", dir.File("vexal.txt"));
    if (withGerman)
        fs::copy(runtime / "de", dir.File("de"), fs::copy_options::recursive);
    return dir.Path();
}

GermanCatalog::GermanCatalog()
{
    // On failure m_loaded stays false, which Loaded reports; the last argument leaves the
    // library's own catalog unloaded.
    if (!m_locale.Init("german", "de", "C", false))
        return;
    wxTranslations::Get()->SetLanguage("de");
    // The prefix must be in place before AddCatalog, which searches it.
    m_locale.AddCatalogLookupPathPrefix(VEXAL_RUNTIME_DIR);
    m_loaded = m_locale.AddCatalog("vexal");
}

TLayer* AddElement(TModel& model, const char* name, const TVector3& position,
                   const TVector3& dimensions, double density)
{
    TLayer* element = model.AddElement();
    element->name = name;
    element->position = position;
    element->dimensions = dimensions;
    // Every element gets the same values here; only the density varies per call.
    element->Lth = 0.4;
    element->Cth = 385;
    element->density = density;
    return element;
}

void AddBaseAndChipWithCopy(TModel& model)
{
    // Both elements pass 8.9e-6 instead of the default 8.96e-6.
    AddElement(model, "Base", TVector3(0, 0, 0), TVector3(10, 10, 2), 8.9e-6);
    TLayer* chip = AddElement(model, "Chip", TVector3(14, 0, 0), TVector3(3, 3, 2), 8.9e-6);
    // countX 2 with distance 5 along x gives the chip at x = 14 and its copy at x = 19.
    chip->countX = 2;
    chip->distance = TVector3(5, 0, 0);
}

// The previous instance is read in the initializer list, before the body replaces it, so the
// destructor can restore it.
StartedApp::StartedApp(const std::vector<wxString>& args)
    : m_app(nullptr), m_owned(true), m_previous(wxApp::GetInstance())
{
    // Made only now: a new application object makes itself the current one.
    m_app = new Vexal;
    Start(args);
}

StartedApp::StartedApp(Vexal& existing, const std::vector<wxString>& args)
    : m_app(&existing), m_owned(false), m_previous(wxApp::GetInstance())
{
    Start(args);
}

void StartedApp::Start(const std::vector<wxString>& args)
{
    // m_args is filled completely before any pointer is taken, because a later push_back could
    // move the strings that argv points into.
    for (const wxString& arg : args)
        m_args.push_back(arg.utf8_string());
    wxApp::SetInstance(m_app);

    std::vector<char*> argv;
    for (std::string& arg : m_args)
        argv.push_back(arg.data());
    // argv ends with a null entry, and argc counts only the real arguments.
    argv.push_back(nullptr);
    m_app->argc = static_cast<int>(m_args.size());
    m_app->argv.Init(m_app->argc, argv.data());
    // The result of OnInit is ignored; frame() returns null when start-up made no frame.
    m_app->OnInit();
    Pump();
}

MyFrame* StartedApp::frame() const
{
    // Null when there is no top window or the top window is not a MyFrame.
    return wxDynamicCast(m_app->GetTopWindow(), MyFrame);
}

bool StartedApp::CloseFrame()
{
    MyFrame* current = frame();
    if (!current)
        return false;
    // Close(false) lets the frame's handler veto; the result is false when it refuses.
    const bool closed = current->Close(false);
    Pump();
    return closed;
}

StartedApp::~StartedApp()
{
    if (MyFrame* current = frame())
    {
        // Give up the document without questions: the test is over.
        current->canvas->modified = false;
        current->canvas->process = nullptr;
        current->Destroy();
    }
    // Idle processing deletes the destroyed frame while this application is still current.
    Pump();
    m_app->SetTopWindow(nullptr);
    if (m_owned)
        delete m_app;
    // m_previous is held as void*, so it is cast back before being made current again.
    wxApp::SetInstance(static_cast<wxAppConsole*>(m_previous));
    // Events left queued are handled with the previous application in place.
    Pump();
}

std::string AppFixture::Program(bool german)
{
    // The folder is made only on the first call, so german has no effect on later calls.
    if (m_program.empty())
        m_program = MakeProgramDir(programDir, german) + "/vexal";
    return m_program;
}

void AppFixture::StartApp(bool german, const std::vector<wxString>& extra)
{
    // Removing the settings gives each start a clean state; StartAgain skips this, so the settings
    // written at close are read back.
    std::remove(SettingsFile().c_str());
    std::vector<wxString> args = {wxString::FromUTF8(Program(german))};
    args.insert(args.end(), extra.begin(), extra.end());
    Launch(args);
}

void AppFixture::StartAgain()
{
    EndApp();
    Launch({wxString::FromUTF8(Program())});
}

void AppFixture::Launch(const std::vector<wxString>& args)
{
    // A failed ASSERT returns only from Launch, so the test goes on with frame or canvas still
    // null.
    started = std::make_unique<StartedApp>(args);
    frame = started->frame();
    ASSERT_NE(frame, nullptr);
    canvas = frame->canvas;
    ASSERT_NE(canvas, nullptr);
}

void AppFixture::EndApp()
{
    // The reset runs ~StartedApp, which destroys the frame before the pointers are cleared.
    started.reset();
    frame = nullptr;
    canvas = nullptr;
}

void AppFixture::DestroyOtherWindows()
{
    // The list is copied first, since closing or destroying a window changes wxTopLevelWindows.
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows)
    {
        if (window == frame)
            continue;
        // A preview frame is closed as its close box closes it: only its close handler frees
        // what gives the windows it disabled back, and then destroys it.
        if (wxDynamicCast(window, wxPreviewFrame))
            window->Close(true);
        else
            window->Destroy();
    }
}

void AppFixture::ResizeCanvas(int w, int h)
{
    // Each round corrects the frame by the canvas's remaining difference. For example, with the
    // canvas at 600x400, the frame at 640x480 and 800x600 wanted, the frame is set to 840x680.
    for (int round = 0; round < 3; ++round)
    {
        const wxSize now = canvas->GetClientSize();
        const wxSize frameNow = frame->GetClientSize();
        frame->SetClientSize(frameNow.x + w - now.x, frameNow.y + h - now.y);
        // Waits about 100 ms at most for the canvas to appear before its size is read.
        for (int i = 0; i < 100 && !canvas->IsShownOnScreen(); ++i)
        {
            Pump();
            wxMilliSleep(1);
        }
        Pump();
        // After three misses it returns silently, leaving whatever size the canvas got.
        if (canvas->GetClientSize() == wxSize(w, h))
            return;
    }
}

void AppFixture::Command(int id, bool pump)
{
    wxCommandEvent event(wxEVT_MENU, id);
    wxMenu* menu = nullptr;
    // FindItem reports the owning menu, which becomes the event object as for a real choice; ids
    // not in the menu bar send an event without an object.
    if (frame->GetMenuBar()->FindItem(id, &menu) != nullptr)
        event.SetEventObject(menu);
    frame->HandleWindowEvent(event);
    if (pump)
        Pump();
}

void AppFixture::Command(const char* name)
{
    Command(XRCID(name));
}

bool AppFixture::MenuEnabled(int id)
{
    // Runs the update-UI handlers, so the state reflects current conditions and not the last idle
    // pass.
    frame->DoMenuUpdates();
    return frame->GetMenuBar()->IsEnabled(id);
}

bool AppFixture::Checked(const char* name, bool toolRequired)
{
    const int id = XRCID(name);
    frame->DoMenuUpdates();
    // Sends update-UI events to the tools, so their state is refreshed before it is compared.
    frame->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_NONE);
    const bool menu = frame->GetMenuBar()->IsChecked(id);
    wxToolBarToolBase* tool = frame->GetToolBar()->FindById(id);
    if (toolRequired)
    {
        EXPECT_NE(tool, nullptr) << name;
    }
    // A tool that cannot toggle has no state to compare unless toolRequired asks for it.
    if (tool != nullptr && (toolRequired || tool->CanBeToggled()))
    {
        EXPECT_EQ(menu, frame->GetToolBar()->GetToolState(id)) << name;
    }
    return menu;
}

} // namespace vexal_test
