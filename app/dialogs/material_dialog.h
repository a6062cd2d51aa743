// Material selection: the materials of the material property file in a list; the chosen one's
// values go to the caller in the model's units.
//
// The material property file is 8-bit text in the user's encoding. Two header lines, then one
// material a line: name, TAB, specific thermal conductivity in W/(m K), TAB, specific heat
// capacity in J/(kg K), TAB, density in kg/m3; further TAB-separated fields are ignored. A line
// whose name is empty is no material. Numbers accept '.' and the user's decimal separator; a
// missing number reads as 0.
#pragma once

#include "selection_dialog.h"

class TMatSelDlg : public TSelDlg
{
public:
    // Lists the materials of the file at *path with the first one selected. When the file cannot
    // be read it says so, with the path as caption, and ShowModal then returns wxID_CANCEL at once
    // without showing the dialog. On OK the chosen material's conductivity (W/(mm K)), heat
    // capacity (J/(kg K)) and density (kg/mm3) are written through the pointers and its name is
    // appended to *name.
    TMatSelDlg(wxWindow* parent, wxWindowID id, wxString* path, double* conductivity,
               double* heatCapacity, double* density, wxString* name);
    ~TMatSelDlg() override;

    int ShowModal() override;

    void OnOK(wxCommandEvent& event);

private:
    wxString* m_path;
    double* m_conductivity;
    double* m_heatCapacity;
    double* m_density;
    wxString* m_name;
    bool m_fileMissing = false;

    wxDECLARE_EVENT_TABLE();
};
