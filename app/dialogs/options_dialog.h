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

private:
    int m_typeCount = kOfferedSpiceTypes;
    TSpiceSettings* m_settings = nullptr;
    wxTextCtrl* m_spicePath = nullptr;      // IDE_SPICEPFAD
    wxTextCtrl* m_materialPath = nullptr;   // IDE_MATPFAD
    wxTextCtrl* m_tolerance = nullptr;      // IDS_IGNORSIZE
    wxTextCtrl* m_options = nullptr;        // IDS_SPICEOPTIONS
    wxCheckBox* m_batchMode = nullptr;      // IDS_BATCHMODE
    wxCheckBox* m_outFile = nullptr;        // IDS_OUTFILE
    wxCheckBox* m_rawFile = nullptr;        // IDS_RAWFILE
    wxCheckBox* m_ltSpiceRawFile = nullptr; // IDS_LTSPICE_RAW
    wxCheckBox* m_spice2Syntax = nullptr;   // IDS_SPICE2SYNTAX
    wxChoice* m_spiceType = nullptr;        // IDS_SPICETYPE

    wxDECLARE_EVENT_TABLE();
};
