#include "parameters_dialog.h"

#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace
{
// The controls' resource names, in the order of the entries.
const char* const kControlNames[TSimulationParams::kEntryCount] = {
    "IDS_PRINTSTEP", "IDS_FINALTIME", "IDS_X",     "IDS_Y",       "IDS_Z",
    "IDS_XELEM",     "IDS_YELEM",     "IDS_ZELEM", "IDS_AMBTEMP",
};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(VxParamDlg, wxDialog)
    EVT_BUTTON(wxID_OK, VxParamDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

VxParamDlg::VxParamDlg(wxWindow* parent, int /*id*/, TSimulationParams* texts) : params(texts)
{
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgParameter"))
    {
        wxFAIL_MSG("the resource dialog dlgParameter is missing");
        return;
    }
    for (int i = 0; i < TSimulationParams::kEntryCount; ++i)
    {
        controls[i] = wxStaticCast(FindWindow(XRCID(kControlNames[i])), wxTextCtrl);
        controls[i]->ChangeValue(params->entry[i]);
    }
}

VxParamDlg::~VxParamDlg() = default;

void VxParamDlg::OnOK(wxCommandEvent& /*event*/)
{
    for (int i = 0; i < TSimulationParams::kEntryCount; ++i)
        params->entry[i] = controls[i]->GetValue();
    EndModal(wxID_OK);
}
