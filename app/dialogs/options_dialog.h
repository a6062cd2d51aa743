// The options dialog: the simulator program and how it is called (chosen from the table of SPICE
// types or set flag by flag), the material property file, an extra ".options" line and the grid
// tolerance. It edits the canvas's simulator settings in place.
#pragma once

#include <wx/dialog.h>

#include "spice_settings.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// The SPICE types: row 0 "(User select)" leaves the flags and the options line to the user; the
// others fix both. The dialog offers the first kOfferedSpiceTypes rows.
constexpr int kSpiceTypeCount = 6;
constexpr int kOfferedSpiceTypes = 5;
extern const TSpiceType SpiceTypeTable[kSpiceTypeCount];

class VxOptDlg : public wxDialog
{
public:
    // parent is the canvas's frame; id is not used (the resource defines the dialog).
    VxOptDlg(wxWindow* parent, int id, TSpiceSettings* edited);
    ~VxOptDlg() override;
    VxOptDlg(const VxOptDlg&) = delete;
    VxOptDlg& operator=(const VxOptDlg&) = delete;

    // Copies every control into the settings, unchecked, and ends the dialog with wxID_OK.
    void OnOK(wxCommandEvent& event);
    // The five flags and the options line can be edited only for "(User select)".
    void EnableOptions();
    void OnSpiceType(wxCommandEvent& event);
    void OnBrowseSpice(wxCommandEvent& event);
    void OnBrowseMaterials(wxCommandEvent& event);

    int typeCount = kOfferedSpiceTypes;
    TSpiceSettings* settings = nullptr;
    wxTextCtrl* spicePath = nullptr;
    wxTextCtrl* materialPath = nullptr;
    wxTextCtrl* tolerance = nullptr;
    wxTextCtrl* options = nullptr;
    wxCheckBox* batchMode = nullptr;
    wxCheckBox* outFile = nullptr;
    wxCheckBox* rawFile = nullptr;
    wxCheckBox* ltSpiceRawFile = nullptr;
    wxCheckBox* spice2Syntax = nullptr;
    wxChoice* spiceType = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
