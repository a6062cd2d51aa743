#include "app_test_support.h"

#include <filesystem>
#include <memory>

#include <wx/app.h>
#include <wx/evtloop.h>

#include "main_frame.h"
#include "vexal_app.h"
#include "vx_window.h"

namespace fs = std::filesystem;

namespace vexal_test
{

namespace
{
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
    std::unique_ptr<wxGUIEventLoop> loop;
    if (!active)
    {
        loop = std::make_unique<wxGUIEventLoop>();
        active = loop.get();
    }
    wxEventLoopActivator activate(active);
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
    fs::copy_file(runtime / "vexal.txt", dir.File("vexal.txt"));
    if (withGerman)
        fs::copy(runtime / "de", dir.File("de"), fs::copy_options::recursive);
    return dir.Path();
}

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
    for (const wxString& arg : args)
        m_args.push_back(arg.utf8_string());
    wxApp::SetInstance(m_app);

    std::vector<char*> argv;
    for (std::string& arg : m_args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    m_app->argc = static_cast<int>(m_args.size());
    m_app->argv.Init(m_app->argc, argv.data());
    m_app->OnInit();
    Pump();
}

MyFrame* StartedApp::frame() const
{
    return wxDynamicCast(m_app->GetTopWindow(), MyFrame);
}

bool StartedApp::CloseFrame()
{
    MyFrame* current = frame();
    if (!current)
        return false;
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
    Pump();
    m_app->SetTopWindow(nullptr);
    if (m_owned)
        delete m_app;
    wxApp::SetInstance(static_cast<wxAppConsole*>(m_previous));
    Pump();
}

} // namespace vexal_test
