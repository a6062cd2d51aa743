#include "vexal_app.h"

#include <clocale>
#include <memory>

#include <wx/cmndata.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include "file_type_registration.h"
#include "main_frame.h"
#include "prompts.h"
#include "vexal_resources.h"
#include "vx_window.h"

wxIMPLEMENT_APP_NO_MAIN(Vexal);

namespace
{

// The program's own path as the start-up gives it. A name without any folder was found through
// the search path, so the working directory says nothing about where the program lies; the
// running executable is asked instead.
wxString ProgramPath(const wxString& argument0)
{
    if (argument0.Contains("/"))
        return argument0;
    return wxStandardPaths::Get().GetExecutablePath();
}

// The library picks the catalogs' language from the user's environment unless it is told; here
// the language follows the "de" folder alone, for the program's catalog and the library's own.
void UseCatalogLanguage(const wxString& language)
{
    wxTranslations* translations = wxTranslations::Get();
    if (!translations)
        return;
    translations->SetLanguage(language);
    translations->AddStdCatalog();
}

// The toolkit's own dialogs (file selection, printing, page set-up) and texts speak the language
// of the messages locale. The program's locale is "C" so that numbers are read and written with
// '.'; only the messages category follows the user's environment, and where the user's locale
// is not installed it stays "C", which is English.
void UseUserMessagesLocale()
{
    std::setlocale(LC_MESSAGES, "");
}

// The document named on the command line, by its full path. The shell passes a name relative to
// the folder the program was started in; opened by that name, the document would be remembered
// by it, and the recent-file entry, the title and the files of a simulation run would name another
// file, or none, once the program runs in another folder. So a relative name is made absolute
// against the working directory and its "." and ".." are resolved, as the file selector names
// a file; an absolute name is taken as it is.
wxString DocumentPath(const wxString& argument)
{
    wxFileName path(argument);
    if (argument.empty() || path.IsAbsolute())
        return argument;
    path.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return path.GetFullPath();
}

} // namespace

bool HelpBook::Initialize(const wxString& file)
{
    m_file = file;
    return wxHtmlHelpController::Initialize(file);
}

bool HelpBook::DisplayContents()
{
    if (GetHelpData()->GetBookRecArray().empty())
    {
        vxplatform::vxMessageBox(wxString::Format(_("The help file %s is missing."), m_file),
                                 _("Error"), wxOK | wxICON_EXCLAMATION, wxTheApp->GetTopWindow());
        return false;
    }
    return wxHtmlHelpController::DisplayContents();
}

Vexal::Vexal() = default;

Vexal::~Vexal()
{
    delete printer;
}

// The application object is made before the library starts, and only the start installs the
// desktop's printing system. A printer made earlier would belong to the generic PostScript
// printing, and its print data would be handed to the desktop's page set-up dialog, which takes
// them for its own and crashes. So the one printer of the process is made here, once.
void Vexal::MakePrinter()
{
    if (printer)
        return;
    wxPrintData printData;
    printData.SetOrientation(wxLANDSCAPE);
    wxPrintDialogData dialogData(printData);
    printer = new wxPrinter(&dialogData);
}

bool Vexal::OnInit()
{
    MakePrinter();
    if (argc >= 2)
    {
        const wxString last = argv[argc - 1];
        if (last == "/reg")
        {
            RegisterFileType(argv[0]);
            return true;
        }
        if (last == "/unreg")
        {
            UnregisterFileType();
            return true;
        }
        if (last == "/reset")
        {
            vxWindow::OpenSettings()->DeleteAll();
            return true;
        }
    }

    LoadVexalResources();

    wxFileName program(ProgramPath(argv[0]));
    program.MakeAbsolute(wxEmptyString);
    appDir = program.GetPath(wxPATH_GET_VOLUME) + "/";

    if (wxDirExists(appDir + "de"))
    {
        const wxString cwd = wxGetCwd();
        wxSetWorkingDirectory(appDir);
        locale.Init("german", "de", "C", true);
        UseCatalogLanguage("de");
        locale.AddCatalogLookupPathPrefix(appDir);
        locale.AddCatalog("vexal");
        wxSetWorkingDirectory(cwd);
    }
    else
    {
        locale.Init("english", "en", "C", true);
        UseCatalogLanguage("en");
    }
    UseUserMessagesLocale();

    // The help controller is made with the application object, before any catalog is loaded,
    // and takes the format of its window's title then, in English; it is given again in the
    // language just chosen.
    help.SetTitleFormat(_("Help: %s"));
    help.Initialize(appDir + "de" + "/Vexal.hhp");

    auto* frame = new MyFrame(nullptr, wxID_ANY, "Vexal");
    frame->SetIcons(GetAppIcons());
    frame->CreateStatusBar(2, wxSTB_DEFAULT_STYLE, 0, "status_line");
    SetTopWindow(frame);

    if (argc < 2)
        frame->NewFile();
    else
        frame->OpenFile(DocumentPath(argv[argc - 1]));
    return true;
}

int Vexal::OnRun()
{
    if (appDir.empty())
        return 0;
    return wxApp::OnRun();
}
