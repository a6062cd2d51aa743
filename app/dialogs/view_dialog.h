// The view options dialog: the first cell index shown on each axis of the views (the view
// clips) and the top of the colour scale. It edits the model it is given; none of the values
// is saved in the document or the settings.
#pragma once

#include <wx/dialog.h>

class TModel;
class wxTextCtrl;

class VxViewDlg : public wxDialog
{
public:
    // parent is the canvas's frame; the texts use the decimal separator of its canvas. id is not
    // used (the resource defines the dialog).
    VxViewDlg(wxWindow* parent, int id, TModel* model);
    ~VxViewDlg() override;

    VxViewDlg(const VxViewDlg&) = delete;
    VxViewDlg& operator=(const VxViewDlg&) = delete;

    // Writes the four values into the model and ends the dialog with wxID_OK.
    void OnOK(wxCommandEvent& event);

private:
    TModel* m_model;
    wxTextCtrl* m_xMin = nullptr;
    wxTextCtrl* m_yMin = nullptr;
    wxTextCtrl* m_zMin = nullptr;
    wxTextCtrl* m_maxTemperature = nullptr;

    wxDECLARE_EVENT_TABLE();
};
