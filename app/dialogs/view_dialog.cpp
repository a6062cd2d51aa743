#include "dialogs/view_dialog.h"

#include <climits>

#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "dialog_text.h"
#include "model.h"

// clang-format off
wxBEGIN_EVENT_TABLE(VxViewDlg, wxDialog)
    EVT_BUTTON(wxID_OK, VxViewDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{

void ShowValue(wxTextCtrl* control, const vxWindow* canvas, int value)
{
    control->SetValue(LocaleText(wxString::Format("%1i", value), canvas));
}

// The number at the start of the text as wxString::ToLong reads it: leading blanks, a sign and
// decimal digits, whatever follows ignored, so "12abc" is 12 and "2.5" is 2. A text with no
// number at all, or one beyond the range of an int, leaves the value as it was.
void ReadValue(const wxTextCtrl* control, const vxWindow* canvas, int& value)
{
    const wxString text = PointText(control->GetValue(), canvas);
    // ToLong leaves the number untouched when it finds no digits; LONG_MIN itself lies beyond
    // the int range and is refused with the other such numbers.
    long number = LONG_MIN;
    text.ToLong(&number, 10);
    if (number < INT_MIN || number > INT_MAX)
        return;
    value = static_cast<int>(number);
}

} // namespace

VxViewDlg::VxViewDlg(wxWindow* parent, int /*id*/, TModel* model) : m_model(model)
{
    const bool loaded = wxXmlResource::Get()->LoadDialog(this, parent, "dlgView");
    wxCHECK_RET(loaded, "the resources lack \"dlgView\"");

    m_xMin = XRCCTRL(*this, "IDS_X_MIN", wxTextCtrl);
    m_yMin = XRCCTRL(*this, "IDS_Y_MIN", wxTextCtrl);
    m_zMin = XRCCTRL(*this, "IDS_Z_MIN", wxTextCtrl);
    m_maxTemperature = XRCCTRL(*this, "IDS_MAX_TEMP", wxTextCtrl);

    const vxWindow* canvas = CanvasOf(parent);
    ShowValue(m_xMin, canvas, m_model->clipX);
    ShowValue(m_yMin, canvas, m_model->clipY);
    ShowValue(m_zMin, canvas, m_model->clipZ);
    ShowValue(m_maxTemperature, canvas, m_model->scaleMax);

    Centre(wxBOTH);
}

VxViewDlg::~VxViewDlg() = default;

void VxViewDlg::OnOK(wxCommandEvent& /*event*/)
{
    const vxWindow* canvas = CanvasOf(this);
    ReadValue(m_xMin, canvas, m_model->clipX);
    ReadValue(m_yMin, canvas, m_model->clipY);
    ReadValue(m_zMin, canvas, m_model->clipZ);
    ReadValue(m_maxTemperature, canvas, m_model->scaleMax);
    EndModal(wxID_OK);
}
