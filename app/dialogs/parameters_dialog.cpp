#include "parameters_dialog.h"

#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "number_field.h"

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
    // The command reads the numbers as they stand, and one beyond the range of a double would
    // reach the model as infinite; "inf" or "nan" would silently read as 0. Both are refused
    // here, where the user can still correct them.
    const wxString group = _("Max. distance of grid lines");
    const struct
    {
        int entry;
        wxString field;
    } numbers[] = {
        {TSimulationParams::kSpacingX, FieldName(group, DirectionName(0))},
        {TSimulationParams::kSpacingY, FieldName(group, DirectionName(1))},
        {TSimulationParams::kSpacingZ, FieldName(group, DirectionName(2))},
        {TSimulationParams::kAmbient, _("Ambient temperature")},
    };
    for (const auto& number : numbers)
    {
        double value = 0.0;
        if (!ReadFiniteField(m_controls[number.entry], number.field, this, value))
            return;
    }

    for (int i = 0; i < TSimulationParams::kEntryCount; ++i)
        m_params->entry[i] = m_controls[i]->GetValue();
    EndModal(wxID_OK);
}
