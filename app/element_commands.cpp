// The canvas's element commands (new, copy, delete, modify, align, remove small distances), the
// element dialog they open, and the update-UI handlers that enable the edit, simulation and
// settings commands. While the simulator runs nothing may change the model; without elements
// only "New element" of the element commands makes sense.
#include "vx_window.h"

#include <wx/process.h>

#include "dialogs/align_dialog.h"
#include "dialogs/dialog_text.h"
#include "dialogs/distance_dialog.h"
#include "dialogs/element_dialog.h"
#include "dialogs/selection_dialog.h"

namespace
{
// The selection dialog for an element command; on OK *picked holds the chosen element's index,
// or stays -1 when none was chosen.
int SelectElement(vxWindow* canvas, const wxString& title)
{
    auto* select = new TLySelDlg(DialogParent(canvas), wxID_ANY, &canvas->model, &canvas->picked);
    select->SetTitle(title);
    const int result = select->ShowModal();
    select->Destroy();
    return result;
}

// The picked element after a confirmed choice; null when the choice named no element, which the
// copy and modify commands then treat as cancelled.
TLayer* PickedElement(const vxWindow& canvas)
{
    return canvas.model.elements.At(canvas.picked);
}
} // namespace

int vxWindow::EditElement(TLayer* element)
{
    auto* dialog =
        new TElementDlg(DialogParent(this), wxID_ANY, element, settings.materialPath, appDir);
    const int result = dialog->ShowModal();
    dialog->Destroy();
    return result;
}

void vxWindow::OnNewElement(wxCommandEvent& /*event*/)
{
    TLayer* element = model.AddElement();
    Invalidate(true);
    if (EditElement(element) == wxID_OK)
        Invalidate(true);
    else
        model.RemoveElement(element);
    Refresh();
}

void vxWindow::OnCopyElement(wxCommandEvent& /*event*/)
{
    int result = wxID_OK;
    if (picked == -1)
        result = SelectElement(this, _("Copy element"));
    if (result == wxID_OK && PickedElement(*this) != nullptr)
    {
        // A cancelled element dialog keeps the copy as it was made.
        TLayer* copy = model.CopyElement(picked);
        Invalidate(true);
        if (EditElement(copy) == wxID_OK)
            Invalidate(true);
        Refresh();
    }
    picked = -1;
}

void vxWindow::OnDeleteElement(wxCommandEvent& /*event*/)
{
    int result = wxID_OK;
    if (picked == -1)
        result = SelectElement(this, _("Delete element"));
    if (result == wxID_OK)
    {
        model.RemoveElementAt(picked);
        Invalidate(true);
    }
    picked = -1;
}

void vxWindow::OnModifyElement(wxCommandEvent& /*event*/)
{
    int result = wxID_OK;
    if (picked == -1)
        result = SelectElement(this, _("Modify element"));
    if (result == wxID_OK)
    {
        if (TLayer* element = PickedElement(*this))
        {
            if (EditElement(element) == wxID_OK)
                Invalidate(true);
        }
    }
    picked = -1;
}

void vxWindow::OnAlignElement(wxCommandEvent& /*event*/)
{
    auto* dialog = new AlignDlg(DialogParent(this), wxID_ANY, &model, picked);
    dialog->SetTitle(_("Align elements"));
    const int result = dialog->ShowModal();
    dialog->Destroy();
    if (result == wxID_OK)
        Invalidate(true);
    picked = -1;
}

void vxWindow::OnCheckDistances(wxCommandEvent& /*event*/)
{
    auto* dialog = new VxDistanceDlg(DialogParent(this), wxID_ANY, &model);
    const int result = dialog->ShowModal();
    dialog->Destroy();
    if (result == wxID_OK)
        Invalidate(true);
}

void vxWindow::OnUpdateCopy(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void vxWindow::OnUpdateIdle(wxUpdateUIEvent& event)
{
    event.Enable(process == nullptr);
}

void vxWindow::OnUpdateElementCommand(wxUpdateUIEvent& event)
{
    event.Enable(model.GetElementCount() > 0 && process == nullptr);
}

void vxWindow::OnUpdateLoadResults(wxUpdateUIEvent& event)
{
    event.Enable(model.GetElementCount() > 0 && model.results.GetValueCount() == 0 &&
                 process == nullptr);
}

void vxWindow::OnUpdateResultCommand(wxUpdateUIEvent& event)
{
    event.Enable(model.results.GetValueCount() != 0 && process == nullptr);
}
