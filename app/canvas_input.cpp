// The canvas's keyboard, mouse, focus and hover handlers: time-point stepping, the status text
// of the element under the resting pointer, the element table (highlight, visibility check
// box, click to edit), the element popup menu, and rotation, panning and zoom of the view.
#include "vx_window.h"

#include <algorithm>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include "display_text.h"

std::function<void(vxWindow&, wxMenu&, const wxPoint&)> vxWindow::showPopupMenu;
std::function<int(vxWindow&, TLayer*)> vxWindow::editElementFromTable;

namespace
{

// How long the pointer must rest before the status bar names what lies under it.
const int kHoverDelayMs = 50;

// The table's check-box column, relative to its left edge, both ends included.
const int kCheckBoxLeft = 5;
const int kCheckBoxRight = 15;

bool ResultsLoaded(const vxWindow& canvas)
{
    return canvas.model.results.GetValueCount() != 0;
}

// The element table takes part in the mouse handling only where it is drawn: in the 2-D view.
bool TableInUse(const vxWindow& canvas)
{
    return canvas.tableShown != 0 && !canvas.model.IsOpenGL();
}

// The element whose table row lies under mouseY, or -1. The table redraws on the window only
// the rows whose highlight this changes; a mouseY of 0 lies above every row and so removes the
// highlight.
int TableRowAt(vxWindow& canvas, int mouseY)
{
    wxClientDC dc(&canvas);
    int top = 0;
    return canvas.model.DrawTable(&dc, 0, &top, mouseY, canvas.SeparatorChar(), true);
}

void ShowStatusText(const wxString& text)
{
    if (wxTheApp == nullptr)
        return;
    auto* frame = wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame);
    if (frame == nullptr)
        return;
    if (wxStatusBar* bar = frame->GetStatusBar())
        bar->SetStatusText(text, 0);
}

// At least one degree for any movement along an axis, none for none.
int DegreesFor(int pixels)
{
    const int degrees = pixels / 10;
    if (degrees == 0 && pixels > 0)
        return 1;
    if (degrees == 0 && pixels < 0)
        return -1;
    return degrees;
}

} // namespace

void vxWindow::OnKeyDown(wxKeyEvent& event)
{
    if (AnimationRuns())
    {
        StopAnimation();
        return;
    }

    if (ResultsLoaded(*this))
    {
        const TResults& results = model.results;
        int n = results.GetCurrentPoint();
        switch (event.GetKeyCode())
        {
        case WXK_END:
            n = results.GetPointCount();
            break;
        case WXK_HOME:
            n = 1;
            break;
        case WXK_UP:
            n += 1;
            break;
        case WXK_DOWN:
            n -= 1;
            break;
        case WXK_PAGEUP:
            n += 10;
            break;
        case WXK_PAGEDOWN:
            n -= 10;
            break;
        default:
            break;
        }
        // Beyond the last point the loader takes the last one.
        if (n < 1)
            n = 1;
        SelectTimePoint(n, true);
        Refresh();
    }
    event.Skip();
}

void vxWindow::OnKillFocus(wxFocusEvent& event)
{
    if (TableInUse(*this))
        TableRowAt(*this, 0);
    event.Skip();
}

void vxWindow::OnHoverTimer(wxTimerEvent& /*event*/)
{
    // One text per rest: every qualifying move restarts the timer.
    hoverTimer.Stop();

    int cell = -1;
    double temperature = -1.0;
    std::string label;
    if (!model.PickInfo(hoverPoint.x, hoverPoint.y, &cell, &temperature, &label))
    {
        ShowStatusText(wxEmptyString);
        hoverTemperature = -1.0;
        return;
    }

    const bool withResults = ResultsLoaded(*this);
    const bool unchanged = cell == hoverCell &&
                           (temperature == hoverTemperature || temperature == -1.0) && withResults;
    // The pick answers for the last 2-D picture, which the OpenGL view does not show.
    if (unchanged || model.IsOpenGL())
        return;

    hoverCell = cell;
    hoverTemperature = temperature;
    const wxString name = vxplatform::DisplayText(label);
    wxString message;
    if (!withResults)
        message = wxString::Format(_("Element name: %s"), name);
    else if (!IsTemperatureValue(temperature - model.ambient))
        // What a simulator without a solution left is no temperature to be read off.
        message = wxString::Format(_("Temperature for element %s: no valid result"), name);
    else
        message = wxString::Format(_("Temperature for element %s: %1g C"), name, temperature);
    ToLocaleDecimal(message);
    ShowStatusText(message);
}

void vxWindow::ClearHoverText()
{
    hoverCell = -1;
    hoverTemperature = -1.0;
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
    if (frame == nullptr)
        return;
    // While a tool's or menu item's help is shown, the frame keeps the text it replaced and puts
    // it back when the pointer leaves the tool: ending the help first makes it forget that text.
    frame->DoGiveHelp(wxEmptyString, false);
    if (wxStatusBar* bar = frame->GetStatusBar())
        bar->SetStatusText(wxEmptyString, 0);
}

void vxWindow::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint position = event.GetPosition();
    if (rightDrag && model.IsOpenGL())
    {
        Pan(position);
        lastMouse = position;
    }
    else if (leftDrag && model.IsOpenGL())
    {
        Rotate(position);
        lastMouse = position;
    }
    else if (position != hoverPoint && FindFocus() == this && !AnimationRuns())
    {
        hoverTimer.Stop();
        hoverPoint = position;
        hoverTimer.Start(kHoverDelayMs, wxTIMER_CONTINUOUS);
        if (TableInUse(*this))
            TableRowAt(*this, position.y);
    }
    event.Skip();
}

void vxWindow::OnMouseWheel(wxMouseEvent& event)
{
    if (model.IsOpenGL() && event.GetWheelDelta() != 0)
    {
        Zoom(static_cast<double>(event.GetWheelRotation()) / event.GetWheelDelta());
        Refresh();
    }
    event.Skip();
}

void vxWindow::Zoom(double steps)
{
    // The zoom scales the half-size of the viewing volume: it must stay positive, and a
    // bounded range keeps every way back a few wheel notches long.
    zoom = std::clamp(zoom * (1.0 + steps / 10.0), kMinZoom, kMaxZoom);
}

void vxWindow::OnRightDown(wxMouseEvent& event)
{
    if (!model.IsOpenGL())
        return;
    lastMouse = event.GetPosition();
    if (AnimationRuns())
    {
        StopAnimation();
        return;
    }
    rightDrag = true;
    // Both buttons may be held: the window keeps the one capture.
    if (!HasCapture())
        CaptureMouse();
}

void vxWindow::OnRightUp(wxMouseEvent& event)
{
    const wxPoint position = event.GetPosition();
    if (model.IsOpenGL())
    {
        if (rightDrag)
        {
            if (HasCapture())
                ReleaseMouse();
            Pan(position);
        }
        pressRow = -1;
        rightDrag = false;
        return;
    }

    int cell = -1;
    picked = model.Pick2D(position.x, position.y, &cell);
    if (picked == -1 && tableShown != 0)
        picked = TableRowAt(*this, position.y);
    if (picked != -1)
    {
        // The commands act on the element the user made, not on one of its array copies.
        const TLayer* element = model.GetElement(picked);
        if (element->master != nullptr)
            picked = model.IndexOf(element->master, false);
        std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("ID_POPUPMENU"));
        if (menu)
        {
            if (showPopupMenu)
                showPopupMenu(*this, *menu, position);
            else
                PopupMenu(menu.get(), position);
        }
    }
    event.Skip();
}

void vxWindow::OnLeftDown(wxMouseEvent& event)
{
    lastMouse = event.GetPosition();
    if (AnimationRuns())
    {
        StopAnimation();
        return;
    }
    if (TableInUse(*this))
        pressRow = TableRowAt(*this, event.GetY());
    leftDrag = true;
    if (!HasCapture())
        CaptureMouse();
}

void vxWindow::OnLeftUp(wxMouseEvent& event)
{
    const wxPoint position = event.GetPosition();
    bool rotate = true;

    if (leftDrag && HasCapture())
        ReleaseMouse();

    if (leftDrag && TableInUse(*this))
    {
        const int row = TableRowAt(*this, position.y);
        if (row != -1 && row == pressRow)
        {
            if (position.x >= kCheckBoxLeft && position.x <= kCheckBoxRight)
            {
                model.ToggleVisible(row);
                modified = true;
                Refresh();
                rotate = false;
            }
            else if (process == nullptr)
            {
                TLayer* element = model.GetElement(row);
                const int answer = editElementFromTable ? editElementFromTable(*this, element)
                                                        : EditElement(element);
                if (answer == wxID_OK)
                {
                    Invalidate(true);
                    rotate = false;
                }
            }
        }
    }

    // In the 2-D view this turns the view once by the whole movement since the press; in
    // OpenGL mode the motion handler has turned it already up to the last motion event.
    if (leftDrag && rotate)
        Rotate(position);

    pressRow = -1;
    leftDrag = false;
}

void vxWindow::OnMouseCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    pressRow = -1;
    leftDrag = false;
    rightDrag = false;
}

void vxWindow::Pan(const wxPoint& position)
{
    const double dx = position.x - lastMouse.x;
    const double dy = position.y - lastMouse.y;
    // Screen y grows downwards, the OpenGL y upwards.
    panX += dx / 500.0 * zoom;
    panY -= dy / 500.0 * zoom;
    Refresh();
}

void vxWindow::Rotate(const wxPoint& position)
{
    const int da = DegreesFor(position.x - lastMouse.x);
    const int db = DegreesFor(position.y - lastMouse.y);
    model.Rotate(da, db);
    Refresh();
}
