// The canvas's view commands: the four view presets, the element-table and element-grid
// switches with the update-UI handlers that check them, and the view options. None of them
// changes the document.
#include "vx_window.h"

#include "dialogs/dialog_text.h"
#include "dialogs/view_dialog.h"

namespace
{
// A preset starts from the unpanned, unzoomed OpenGL view as well.
void ApplyPreset(vxWindow& canvas, int viewType)
{
    canvas.model.SetViewType(viewType);
    canvas.panX = 0.0;
    canvas.panY = 0.0;
    canvas.zoom = 1.0;
    canvas.Refresh();
}
} // namespace

void vxWindow::OnView3D(wxCommandEvent& /*event*/)
{
    ApplyPreset(*this, ViewType::Oblique);
}

void vxWindow::OnViewFront(wxCommandEvent& /*event*/)
{
    ApplyPreset(*this, ViewType::Front);
}

void vxWindow::OnViewTop(wxCommandEvent& /*event*/)
{
    ApplyPreset(*this, ViewType::Top);
}

void vxWindow::OnViewSide(wxCommandEvent& /*event*/)
{
    ApplyPreset(*this, ViewType::Side);
}

void vxWindow::OnElementTable(wxCommandEvent& /*event*/)
{
    tableShown = tableShown == 0 ? 1 : 0;
    Refresh();
}

void vxWindow::OnShowGrid(wxCommandEvent& /*event*/)
{
    model.showGrid = !model.showGrid;
    Refresh();
}

void vxWindow::OnUpdateView3D(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.GetViewType() == ViewType::Oblique);
}

void vxWindow::OnUpdateViewFront(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.GetViewType() == ViewType::Front);
}

void vxWindow::OnUpdateViewTop(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.GetViewType() == ViewType::Top);
}

void vxWindow::OnUpdateViewSide(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.GetViewType() == ViewType::Side);
}

void vxWindow::OnUpdateElementTable(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(tableShown != 0);
}

void vxWindow::OnUpdateShowGrid(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.showGrid);
}

void vxWindow::OnViewOptions(wxCommandEvent& /*event*/)
{
    auto* dialog = new VxViewDlg(DialogParent(this), wxID_ANY, &model);
    // OK has written the model already; either way the views show the values now in force.
    dialog->ShowModal();
    dialog->Destroy();
    Refresh();
}

void vxWindow::OnUpdateViewOptions(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void vxWindow::OnOpenGL(wxCommandEvent& /*event*/)
{
    // Pan and zoom stay as they are, so the OpenGL view comes back as it was left.
    model.ToggleOpenGL();
    Refresh();
}

void vxWindow::OnUpdateOpenGL(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.IsOpenGL());
}
