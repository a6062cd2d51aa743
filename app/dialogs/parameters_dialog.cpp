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

VxParamDlg::VxParamDlg(wxWindow* parent, int /*id*/, TSimulationParams* texts) : m_params(texts)
{
    const bool loaded = wxXmlResource::Get()->LoadDialog(this, parent, "dlgParameter");
    wxCHECK_RET(loaded, "the resources lack \"dlgParameter\"");
    for (int i = 0; i < TSimulationParams::kEntryCount; ++i)
    {
        m_controls[i] = XRCCTRL(*this, kControlNames[i], wxTextCtrl);
        m_controls[i]->ChangeValue(m_params->entry[i]);
    }
}

VxParamDlg::~VxParamDlg() = default;

void VxParamDlg::OnOK(wxCommandEvent& /*event*/)
{
    for (int i = 0; i < TSimulationParams::kEntryCount; ++i)
        m_params->entry[i] = m_controls[i]->GetValue();
    EndModal(wxID_OK);
}
