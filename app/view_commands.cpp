// The canvas's view commands: the four view presets and the element-table and element-grid
// switches, with the update-UI handlers that check them. None of them changes the document.
#include "vx_window.h"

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
    ApplyPreset(*this, 1);
}

void vxWindow::OnViewFront(wxCommandEvent& /*event*/)
{
    ApplyPreset(*this, 2);
}

void vxWindow::OnViewTop(wxCommandEvent& /*event*/)
{
    ApplyPreset(*this, 3);
}

void vxWindow::OnViewSide(wxCommandEvent& /*event*/)
{
    ApplyPreset(*this, 4);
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
    event.Check(model.GetViewType() == 1);
}

void vxWindow::OnUpdateViewFront(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.GetViewType() == 2);
}

void vxWindow::OnUpdateViewTop(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.GetViewType() == 3);
}

void vxWindow::OnUpdateViewSide(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(model.GetViewType() == 4);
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
