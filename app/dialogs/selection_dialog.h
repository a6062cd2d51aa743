// The list-selection dialogs: TSelDlg, a modal dialog with one single-selection list box, OK and
// Cancel, and TLySelDlg, which lets the user pick one primary element of the model by its name.
#pragma once

#include <wx/dialog.h>

class TModel;
class wxListBox;

class TSelDlg : public wxDialog
{
public:
    // Loads "dlgLayerSelect" into this dialog and gives its list box the focus.
    TSelDlg(wxWindow* parent, wxWindowID id);
    ~TSelDlg() override;

protected:
    wxListBox* m_listBox = nullptr; // IDC_LISTBOX1; stays null when the resource did not load
};

class TLySelDlg : public TSelDlg
{
public:
    // Lists the names of the primary elements in list order and preselects the list position
    // *selection unless it is -1. On OK, *selection receives the absolute index of the last
    // primary element whose name equals the chosen entry; it keeps its value when none does.
    TLySelDlg(wxWindow* parent, wxWindowID id, TModel* model, int* selection);
    ~TLySelDlg() override;

    void OnOK(wxCommandEvent& event);

private:
    TModel* m_model;
    int* m_selection;

    wxDECLARE_EVENT_TABLE();
};
