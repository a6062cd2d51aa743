#include "main_frame.h"

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "document_file.h"
#include "prompts.h"
#include "vexal_app.h"
#include "vx_window.h"

// clang-format off
wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_CLOSE(                            MyFrame::OnClose)
    EVT_MENU(wxID_EXIT,                   MyFrame::OnQuit)
    EVT_MENU(wxID_NEW,                    MyFrame::OnNew)
    EVT_MENU(wxID_OPEN,                   MyFrame::OnOpen)
    EVT_MENU(wxID_SAVE,                   MyFrame::OnSave)
    EVT_UPDATE_UI(wxID_SAVE,              MyFrame::OnUpdateSave)
    EVT_MENU(wxID_SAVEAS,                 MyFrame::OnSaveAs)
    EVT_MENU(wxID_PRINT,                  MyFrame::OnPrint)
    EVT_MENU(wxID_PRINT_SETUP,            MyFrame::OnPrintSetup)
    EVT_MENU(wxID_PREVIEW,                MyFrame::OnPrintPreview)
    EVT_UPDATE_UI(wxID_PRINT,             MyFrame::OnUpdatePrint)
    EVT_UPDATE_UI(wxID_PRINT_SETUP,       MyFrame::OnUpdatePrint)
    EVT_UPDATE_UI(wxID_PREVIEW,           MyFrame::OnUpdatePrint)
    EVT_MENU(wxID_ABOUT,                  MyFrame::OnAbout)
    EVT_MENU(wxID_HELP,                   MyFrame::OnHelp)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, MyFrame::OnHistoryFile)
wxEND_EVENT_TABLE()
// clang-format on

wxIMPLEMENT_DYNAMIC_CLASS(MyFrame, wxFrame);

MyFrame::MyFrame() = default;

MyFrame::MyFrame(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
{
    SetTitle(title);
    Vexal& app = wxGetApp();
    canvas = new vxWindow(this, 2, &app.docName, &app.appDir);
    canvas->LoadSettings(&history);
    SetMenuBar(wxXmlResource::Get()->LoadMenuBar("SDI_MENU"));
    if (GetMenuBar() && GetMenuBar()->GetMenuCount() > 0)
    {
        history.UseMenu(GetMenuBar()->GetMenu(0));
        history.AddFilesToMenu();
    }
    SetToolBar(wxXmlResource::Get()->LoadToolBar(this, "TOOLBAR"));
    Show(true);
}

MyFrame::~MyFrame()
{
    if (GetMenuBar() && GetMenuBar()->GetMenuCount() > 0)
        history.RemoveMenu(GetMenuBar()->GetMenu(0));
}

bool MyFrame::ProcessEvent(wxEvent& event)
{
    const bool command = event.IsCommandEvent();
    if (command && forwarding)
        return false;
    if (command)
        forwarding = true;

    bool handled = wxFrame::ProcessEvent(event);
    if (canvas && !handled && command)
        handled = canvas->GetEventHandler()->ProcessEvent(event);

    if (command)
        forwarding = false;
    return handled;
}

bool MyFrame::CanClose()
{
    return canvas->CanChangeDocument() && QuerySave();
}

bool MyFrame::QuerySave()
{
    if (!canvas->modified)
        return true;
    const int answer = vxplatform::vxMessageBox(_("Save changes ?"), wxGetApp().docName,
                                                wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxYES)
    {
        wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
        OnSave(save);
        // A save that failed or whose file selector was cancelled leaves the document
        // modified: keep it rather than let the command that asked throw the changes away.
        return !canvas->modified;
    }
    return answer != wxCANCEL;
}

void MyFrame::ShowDocumentTitle()
{
    SetTitle("Vexal - " + wxGetApp().docName);
}

void MyFrame::NewFile()
{
    if (CanClose())
    {
        canvas->NewDocument();
        wxGetApp().docName = _("Unnamed");
        ShowDocumentTitle();
    }
    else
        vxplatform::vxMessageBox(_("Couldn't close file!"));
}

void MyFrame::OpenFile(const wxString& path)
{
    Vexal& app = wxGetApp();
    if (!path.empty())
        app.docName = path;
    const bool loaded = canvas->LoadDocument(app.docName);
    // A path where nothing is yet stays the name, so that Save makes the document there.
    // Anything else that did not open (a file of another program, a document too large to read)
    // must not be written over by Save: the document becomes unnamed, and Save asks.
    if (!loaded && !NothingToLoseAt(app.docName))
        app.docName = _("Unnamed");
    // The loader has started a new document either way: the title names it as it now is, not
    // the document it replaced.
    ShowDocumentTitle();
    if (loaded)
        history.AddFileToHistory(app.docName);
    else
        vxplatform::vxMessageBox(_("Couldn't open file !"), path, wxOK | wxICON_EXCLAMATION, this);
    canvas->SetFocus();
}

void MyFrame::SaveFile(const wxString& path)
{
    Vexal& app = wxGetApp();
    if (!path.empty())
        app.docName = path;
    // Only the file name decides about the extension: a dot in a folder name is none.
    const wxString fileName = app.docName.AfterLast('/');
    if (!fileName.Contains("."))
        app.docName += ".vxl";
    if (!canvas->SaveDocument(app.docName))
        vxplatform::vxMessageBox(_("Couldn't save file !"), path, wxOK | wxICON_EXCLAMATION, this);
    canvas->SetFocus();
}

void MyFrame::OnClose(wxCloseEvent& event)
{
    canvas->SaveSettings(&history);
    if (CanClose() || !event.CanVeto())
        Destroy();
    else
        event.Veto();
}

void MyFrame::OnQuit(wxCommandEvent& /*event*/)
{
    Close(false);
}

void MyFrame::OnNew(wxCommandEvent& /*event*/)
{
    NewFile();
}

void MyFrame::OnOpen(wxCommandEvent& /*event*/)
{
    if (!CanClose())
        return;
    const wxString path = vxplatform::vxFileSelector(
        _("Open file"), wxEmptyString, wxGetApp().docName, "vxl",
        "Vexal Files (*.vxl)|*.vxl|All Files (*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    if (!path.empty())
    {
        wxGetApp().docName = path;
        OpenFile(path);
    }
    canvas->SetFocus();
}

void MyFrame::OnSave(wxCommandEvent& event)
{
    if (wxGetApp().docName != _("Unnamed"))
        SaveFile(wxEmptyString);
    else
        OnSaveAs(event);
}

void MyFrame::OnUpdateSave(wxUpdateUIEvent& event)
{
    event.Enable(canvas->modified);
}

void MyFrame::OnSaveAs(wxCommandEvent& /*event*/)
{
    if (!canvas->CanChangeDocument())
        return;
    const wxString path =
        vxplatform::vxFileSelector(_("Save file"), wxEmptyString, wxGetApp().docName, "vxl",
                                   "*.vxl", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
    if (!path.empty())
    {
        wxGetApp().docName = path;
        SaveFile(wxEmptyString);
        ShowDocumentTitle();
        // The name as saved, with the extension SaveFile may have added, so that the entry
        // opens the file that was written.
        history.AddFileToHistory(wxGetApp().docName);
    }
    canvas->SetFocus();
}

void MyFrame::OnAbout(wxCommandEvent& /*event*/)
{
    wxString text = "Vexal 2\n";
    text += _("Transient thermal simulation of box-shaped assemblies") + "\n";
    text += wxString::Format(_("Linux edition with %s and ngspice"), wxVERSION_STRING) + "\n";
    text += _("The temperatures are computed by an external SPICE simulator");
    vxplatform::vxMessageBox(text, _("About Vexal"), wxOK | wxICON_INFORMATION, this);
}

void MyFrame::OnHelp(wxCommandEvent& /*event*/)
{
    wxGetApp().help.DisplayContents();
}

void MyFrame::OnHistoryFile(wxCommandEvent& event)
{
    const wxString path = history.GetHistoryFile(event.GetId() - wxID_FILE1);
    if (!path.empty() && CanClose())
        OpenFile(path);
}
