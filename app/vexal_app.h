// The application object: start-up with its maintenance switches, the language, the help book
// and the objects several windows share (document name, program folder, printer, help).
#pragma once

#include <wx/app.h>
#include <wx/html/helpctrl.h>
#include <wx/intl.h>
#include <wx/string.h>

class wxPrinter;

/// The help controller of the program's help book. Asked for the contents while the book is
/// missing, it says which file it misses instead of opening an empty help window.
class HelpBook : public wxHtmlHelpController
{
public:
    using wxHtmlHelpController::Initialize;
    /// Remembers the book's project file and loads it when it is there.
    bool Initialize(const wxString& file) override;
    /// Shows the book's contents, or the message naming the missing file (then false).
    bool DisplayContents() override;

private:
    wxString m_file;
};

class Vexal : public wxApp
{
public:
    Vexal();
    ~Vexal() override;
    Vexal(const Vexal&) = delete;
    Vexal& operator=(const Vexal&) = delete;

    // Performs "/reg", "/unreg" or "/reset" given as the last argument and returns, or prepares
    // the user interface, creates the main frame and the first document. Always true.
    bool OnInit() override;
    // Ends at once with 0 when a switch ran (no window exists), else runs the main loop.
    int OnRun() override;

    wxLocale locale;
    wxString appDir;              // absolute program folder ending in "/"; empty after a switch
    wxString docName;             // the current document, or the translated "Unnamed"
    wxPrinter* printer = nullptr; // owned; shared by print, print setup and preview; made
                                  // by the start-up, landscape at first
    HelpBook help;

private:
    void MakePrinter();
};

wxDECLARE_APP(Vexal);
