/*
 * Loads the single list dialog from its resource. TLySelDlg fills the list with the display names
 * of the model's elements that have no master, then maps the chosen name back to an element index
 * on OK. List positions count only those elements, while the index written back counts all
 * elements, so the two can differ.
 */
#include "selection_dialog.h"

#include <wx/listbox.h>
#include <wx/xrc/xmlres.h>

#include "dialog_text.h"
#include "display_text.h"
#include "model.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TLySelDlg, TSelDlg)
    EVT_BUTTON(wxID_OK,                         TLySelDlg::OnOK)
    EVT_LISTBOX_DCLICK(XRCID("IDC_LISTBOX1"),   TLySelDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

TSelDlg::TSelDlg(wxWindow* parent, wxWindowID /*id*/)
{
    const bool loaded = wxXmlResource::Get()->LoadDialog(this, parent, "dlgLayerSelect");
    // If the resource is missing, m_listBox stays null, and TLySelDlg checks for that before using
    // it.
    wxCHECK_RET(loaded, "the resources lack \"dlgLayerSelect\"");
    m_listBox = XRCCTRL(*this, "IDC_LISTBOX1", wxListBox);
    m_listBox->SetFocus();
}

TSelDlg::~TSelDlg() = default;

TLySelDlg::TLySelDlg(wxWindow* parent, wxWindowID id, TModel* model, int* selection)
    : TSelDlg(parent, id), m_model(model), m_selection(selection)
{
    if (m_listBox == nullptr)
        return;
    for (int i = 0; i < m_model->GetElementCount(); ++i)
    {
        const TLayer* element = m_model->GetElement(i);
        if (element->master == nullptr)
            m_listBox->Append(vxplatform::DisplayText(element->name));
    }
    // The preselection is a list position; a negative or too-large value leaves nothing selected.
    if (*selection >= 0 && static_cast<unsigned>(*selection) < m_listBox->GetCount())
        m_listBox->SetSelection(*selection);
}

TLySelDlg::~TLySelDlg() = default;

void TLySelDlg::OnOK(wxCommandEvent& /*event*/)
{
    // Elements are found by name alone: with equal names the last one wins.
    const wxString chosen = m_listBox != nullptr ? m_listBox->GetStringSelection() : wxString();
    // The loop does not stop at a match, so a later element with the same display name overwrites
    // an earlier one.
    for (int i = 0; i < m_model->GetElementCount(); ++i)
    {
        const TLayer* element = m_model->GetElement(i);
        if (element->master == nullptr && vxplatform::DisplayText(element->name) == chosen)
            *m_selection = i;
    }
    EndModal(wxID_OK);
}
