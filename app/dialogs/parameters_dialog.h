// The simulation parameters dialog: time range, largest grid spacing and element split per axis
// and the ambient temperature, exchanged with the command as nine texts. The dialog copies the
// texts and refuses only numbers that are not finite (beyond the range of a double, or infinity
// or NaN); every conversion and range check is the command's (vxWindow::OnParameters).
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

// The nine texts, in the order of the dialog's controls.
struct TSimulationParams
{
    enum Entry
    {
        kPrintStep,
        kFinalTime,
        kSpacingX,
        kSpacingY,
        kSpacingZ,
        kSplitX,
        kSplitY,
        kSplitZ,
        kAmbient,
        kEntryCount
    };

    wxString entry[kEntryCount];
};

class VxParamDlg : public wxDialog
{
public:
    // parent is the canvas's frame; id is not used (the resource defines the dialog).
    VxParamDlg(wxWindow* parent, int id, TSimulationParams* texts);
    ~VxParamDlg() override;
    VxParamDlg(const VxParamDlg&) = delete;
    VxParamDlg& operator=(const VxParamDlg&) = delete;

    // Copies every control into its entry and ends the dialog with wxID_OK, unless a spacing or
    // the ambient temperature holds a number that is not finite: then it says so, stays open and
    // copies nothing.
    void OnOK(wxCommandEvent& event);

private:
    TSimulationParams* m_params = nullptr;
    wxTextCtrl* m_controls[TSimulationParams::kEntryCount] = {}; // in the order of the entries

    wxDECLARE_EVENT_TABLE();
};
