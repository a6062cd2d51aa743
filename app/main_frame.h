// The program's only main window: title, menu bar, tool bar, status bar and the model canvas.
// It owns the document commands and hands every other command on to the canvas.
#pragma once

#include <wx/filehistory.h>
#include <wx/frame.h>

class vxWindow;

class MyFrame : public wxFrame
{
public:
    // Only for the class factory; the program never uses it.
    MyFrame();
    MyFrame(wxWindow* parent, wxWindowID id, const wxString& title);
    ~MyFrame() override;

    // Command events the frame does not handle are offered once to the canvas; command events
    // that come back up from the canvas while that happens are refused.
    bool ProcessEvent(wxEvent& event) override;

    // Whether the current document may be given up: the canvas agrees, then the save question.
    bool CanClose();
    // Asks "Save changes ?" for a modified document; false only when the user cancels.
    bool QuerySave();
    void NewFile();
    void OpenFile(const wxString& path);
    // path may be empty: the document is written under its current name.
    void SaveFile(const wxString& path);

    void OnClose(wxCloseEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnHistoryFile(wxCommandEvent& event);

    // Printing (main_frame_print.cpp): one page with the canvas's 2-D view.
    void OnPrint(wxCommandEvent& event);
    void OnPrintSetup(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnUpdatePrint(wxUpdateUIEvent& event);

    vxWindow* canvas = nullptr;
    bool forwarding = false;
    wxFileHistory history{9, wxID_FILE1};

private:
    void ShowDocumentTitle();

    wxDECLARE_DYNAMIC_CLASS(MyFrame);
    wxDECLARE_EVENT_TABLE();
};
