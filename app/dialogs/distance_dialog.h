// The small-distance dialog: finds elements that lie closer together than a limit per axis
// without touching, and closes each such gap when the user agrees.
#pragma once

#include <wx/dialog.h>

#include "model_types.h"

class TModel;
class wxTextCtrl;

class VxDistanceDlg : public wxDialog
{
public:
    // Loads "dlgDistances" and shows the limits of the last search.
    VxDistanceDlg(wxWindow* parent, int id, TModel* model);
    ~VxDistanceDlg() override;

    // Takes the limits and asks about every pair of elements with a small gap. Ends with wxID_OK
    // when some gap was closed, else with wxID_CANCEL.
    void OnOK(wxCommandEvent& event);

    // The distance limits per axis in mm, shared by every opening while the program runs.
    static TVector3 limits;

private:
    TModel* m_model;
    wxTextCtrl* m_limit[3]; // IDS_X, IDS_Y, IDS_Z

    wxDECLARE_EVENT_TABLE();
};
