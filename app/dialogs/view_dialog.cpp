#include "dialogs/view_dialog.h"

#include <climits>

#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include "vx_window.h"

// clang-format off
wxBEGIN_EVENT_TABLE(VxViewDlg, wxDialog)
    EVT_BUTTON(wxID_OK, VxViewDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{

void ShowValue(wxTextCtrl* control, const vxWindow* canvas, int value)
{
    if (control == nullptr)
        return;
    wxString text = wxString::Format("%1i", value);
    if (canvas != nullptr)
        canvas->ToLocaleDecimal(text);
    control->SetValue(text);
}

// The number at the start of the text as wxString::ToLong reads it: leading blanks, a sign and
// decimal digits, whatever follows ignored, so "12abc" is 12 and "2.5" is 2. A text with no
// number at all, or one beyond the range of an int, leaves the value as it was.
void ReadValue(const wxTextCtrl* control, const vxWindow* canvas, int& value)
{
    if (control == nullptr)
        return;
    wxString text = control->GetValue();
    if (canvas != nullptr)
        canvas->ToPointDecimal(text);
    // ToLong leaves the number untouched when it finds no digits; LONG_MIN itself lies beyond
    // the int range and is refused with the other such numbers.
    long number = LONG_MIN;
    text.ToLong(&number, 10);
    if (number < INT_MIN || number > INT_MAX)
        return;
    value = static_cast<int>(number);
}

} // namespace

VxViewDlg::VxViewDlg(wxWindow* parent, int /*id*/, TModel* model)
    : m_model(model), m_canvas(dynamic_cast<const vxWindow*>(parent))
{
    // The window parent is the canvas's frame: a modal dialog owned by the OpenGL canvas has
    // the library ask the canvas whether it is shown, which on X11 turns it into a native
    // window, and the 2-D view drawn into it no longer reaches the screen.
    wxWindow* owner = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
    const bool loaded = wxXmlResource::Get()->LoadDialog(this, owner, "dlgView");
    wxCHECK_RET(loaded, "the view options dialog is missing from the resources");

    m_xMin = XRCCTRL(*this, "IDS_X_MIN", wxTextCtrl);
    m_yMin = XRCCTRL(*this, "IDS_Y_MIN", wxTextCtrl);
    m_zMin = XRCCTRL(*this, "IDS_Z_MIN", wxTextCtrl);
    m_maxTemperature = XRCCTRL(*this, "IDS_MAX_TEMP", wxTextCtrl);

    ShowValue(m_xMin, m_canvas, m_model->clipX);
    ShowValue(m_yMin, m_canvas, m_model->clipY);
    ShowValue(m_zMin, m_canvas, m_model->clipZ);
    ShowValue(m_maxTemperature, m_canvas, m_model->scaleMax);

    Centre(wxBOTH);
}

VxViewDlg::~VxViewDlg() = default;

void VxViewDlg::OnOK(wxCommandEvent& /*event*/)
{
    ReadValue(m_xMin, m_canvas, m_model->clipX);
    ReadValue(m_yMin, m_canvas, m_model->clipY);
    ReadValue(m_zMin, m_canvas, m_model->clipZ);
    ReadValue(m_maxTemperature, m_canvas, m_model->scaleMax);
    EndModal(wxID_OK);
}
