/*
 * Runs the small-distance search: the constructor shows the per-axis limits kept in the static
 * limits, and OnOK reads all three new ones, stores them, then loops asking the model for a pair
 * of elements whose gap is below them. Each pair found is put to the user; Yes closes that gap, No
 * searches again, Cancel stops the loop. The dialog ends with wxID_OK only when some gap was
 * closed.
 */
#include "distance_dialog.h"

#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "dialog_text.h"
#include "display_text.h"
#include "model.h"
#include "number_field.h"
#include "prompts.h"

// clang-format off
wxBEGIN_EVENT_TABLE(VxDistanceDlg, wxDialog)
    EVT_BUTTON(wxID_OK, VxDistanceDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

TVector3 VxDistanceDlg::limits(0.1, 0.1, 0.1);

namespace
{
// mask holds two bits per axis, X in 1|2, Y in 4|8, Z in 16|32; for example mask 5 names X and Y,
// giving "in X direction in Y direction ".
wxString PairMessage(const TModel& model, int i, int j, int mask)
{
    // Each piece is translated on its own.
    wxString message = _("Between element\n\n");
    message += vxplatform::DisplayText(model.GetElement(i)->name);
    message += _("\n\nand element\n\n");
    message += vxplatform::DisplayText(model.GetElement(j)->name);
    message += _("\n\nthe distance is ");
    if (mask & (1 | 2))
        message += _("in X direction ");
    if (mask & (4 | 8))
        message += _("in Y direction ");
    if (mask & (16 | 32))
        message += _("in Z direction ");
    message += _("smaller than specified.\nSet distance to 0 ?");
    return message;
}
} // namespace

VxDistanceDlg::VxDistanceDlg(wxWindow* parent, int /*id*/, TModel* model) : m_model(model)
{
    const bool loaded = wxXmlResource::Get()->LoadDialog(this, parent, "dlgDistances");
    wxCHECK_RET(loaded, "the resources lack \"dlgDistances\"");
    m_limit[0] = XRCCTRL(*this, "IDS_X", wxTextCtrl);
    m_limit[1] = XRCCTRL(*this, "IDS_Y", wxTextCtrl);
    m_limit[2] = XRCCTRL(*this, "IDS_Z", wxTextCtrl);

    const vxWindow* canvas = CanvasOf(parent);
    for (int axis = 0; axis < 3; ++axis)
        m_limit[axis]->SetValue(NumberText(limits[axis], canvas, "%1g"));
}

VxDistanceDlg::~VxDistanceDlg() = default;

void VxDistanceDlg::OnOK(wxCommandEvent& /*event*/)
{
    // All three limits are checked before any is taken, so a refused text changes nothing.
    const vxWindow* canvas = CanvasOf(this);
    TVector3 typed;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A limit needs a leading number, and a finite one.
        if (ReadLeadingNumber(m_limit[axis]->GetValue(), canvas, typed[axis]) !=
            NumberReading::kNumber)
        {
            vxplatform::vxMessageBox(_("Distances must be numbers !"), _("Error"),
                                     wxOK | wxICON_EXCLAMATION, this);
            SelectRefusedField(m_limit[axis]);
            return;
        }
    }
    // Stored before the search, so the new limits stay even when the user cancels the first
    // question.
    limits = typed;

    // i and j are passed to every search and name the pair in the message.
    int i = 0;
    int j = 0;
    bool moved = false;
    for (;;)
    {
        int mask;
        {
            // Scoped to the search alone, so the busy cursor is gone before the message box opens.
            wxBusyCursor busy;
            mask = m_model->FindGap(i, j, limits);
        }
        if (mask == 0)
            break;
        const int answer = vxplatform::vxMessageBox(PairMessage(*m_model, i, j, mask),
                                                    _("Distance found"), wxYES_NO | wxCANCEL, this);
        if (answer == wxCANCEL)
            break;
        if (answer == wxYES)
        {
            const bool moveOthers =
                vxplatform::vxMessageBox(_("Move other elements ?"), _("Move element"), wxYES_NO,
                                         nullptr) == wxYES;
            m_model->CloseGap(i, j, limits, moveOthers);
            moved = true;
        }
    }
    // A Cancel after an earlier closed gap still ends with wxID_OK.
    EndModal(moved ? wxID_OK : wxID_CANCEL);
}
