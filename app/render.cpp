// The canvas's picture of the model: the one render routine behind the screen, the printer and
// the print preview, the paint handler that draws off screen and blits, and the clipboard copy.
#include "vx_window.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <GL/gl.h>

#include "clipboard_picture.h"
#include "dc_tools.h"
#include "off_screen.h"
#include "vexal_app.h"

namespace
{

// The separator handed to the drawing steps: the first character of the user's separator as a
// char. A separator that is not a single-byte character cannot be passed on; numbers then keep
// the point.
char SeparatorChar(const wxString& decimalSep)
{
    if (decimalSep.empty() || !decimalSep[0].IsAscii())
        return '.';
    return static_cast<char>(decimalSep[0].GetValue());
}

// Stands in for the OpenGL frame until the OpenGL view is built: it only clears the canvas to
// white and shows that, so an OpenGL-mode canvas shows an empty view rather than stale pixels.
// It touches neither the model nor the canvas's GL fields.
void DrawOpenGLPlaceholder(vxWindow& canvas)
{
    if (!canvas.glContext || !canvas.IsShownOnScreen())
        return;
    if (!canvas.SetCurrent(*canvas.glContext))
        return;
    const wxSize size = canvas.GetClientSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    canvas.SwapBuffers();
}

} // namespace

void vxWindow::Render(wxDC* dc, int width, int height, bool printing)
{
    const char separator = SeparatorChar(decimalSep);

    if (printing)
    {
        // Paper always gets the 2-D view; the canvas stays in 2-D afterwards.
        if (model.IsOpenGL())
            model.ToggleOpenGL();
        int right = static_cast<int>(width * 9.0 / 10.0);
        int bottom = static_cast<int>(height * 9.0 / 10.0);
        int left = width / 20;
        int top = height / 20;

        const wxString& title = wxGetApp().docName;
        dc->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Arial"));
        wxCoord titleWidth = 0, titleHeight = 0;
        dc->GetTextExtent(title, &titleWidth, &titleHeight);
        dc->DrawText(title, width / 2 - titleWidth / 2, top / 2);
        vexal_views::SelectNullFont(dc);

        if (tableShown != 0)
            model.DrawTable(dc, left, &top, 0, separator, false);
        else
            model.MeshAndCheck();

        // A table that fills the page leaves no room for the view.
        if (top < bottom && left < right)
        {
            model.DrawAxes(dc, &left, top);
            model.DrawLegend(dc, top, &right, bottom, separator);
            model.Fit2D(left, top, right, bottom);
            model.Draw2D(dc);
        }
        return;
    }

    int clientWidth = 0, clientHeight = 0;
    GetClientSize(&clientWidth, &clientHeight);
    if (clientWidth <= 0 || clientHeight <= 0)
        return;

    if (model.IsOpenGL())
    {
        DrawOpenGLPlaceholder(*this);
        return;
    }

    int left = 0;
    int top = 0;
    if (tableShown != 0)
        model.DrawTable(dc, 0, &top, 0, separator, false);
    else
        model.MeshAndCheck();
    // On the screen the view is drawn even when the table leaves no room for it.
    model.DrawAxes(dc, &left, top);
    model.DrawLegend(dc, top, &clientWidth, clientHeight, separator);
    model.Fit2D(left, top, clientWidth, clientHeight);
    model.Draw2D(dc);
}

wxBitmap DrawOffScreen(vxWindow* canvas)
{
    const wxSize size = canvas->GetClientSize();
    // A bitmap cannot be empty; an empty client area shows nothing anyway.
    if (size.x <= 0 || size.y <= 0)
        return wxBitmap();
    wxBitmap bitmap(size.x, size.y, -1);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    canvas->Render(&memory, 0, 0, false);
    return bitmap;
}

void vxWindow::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    if (model.IsOpenGL())
    {
        Render(&dc, 0, 0, false);
        return;
    }

    // The bitmap is made afresh for every paint and copied to the window in one blit.
    wxBitmap bitmap = DrawOffScreen(this);
    if (!bitmap.IsOk())
        return;
    wxMemoryDC memory(bitmap);
    dc.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &memory, 0, 0, wxCOPY, false);
}

void vxWindow::OnCopy(wxCommandEvent& /*event*/)
{
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();

    const wxPoint screen = ClientToScreen(wxPoint(0, 0));
    const wxSize size = GetClientSize();
    ClipboardPicture picture;
    bool recorded = false;
    if (model.IsOpenGL())
        recorded = ScreenAreaPicture(wxRect(screen, size), &picture);
    else
    {
        const char separator = SeparatorChar(decimalSep);
        // The same steps as the screen, but the legend takes its room before the axis cross.
        recorded = RecordClipboardPicture(
            size,
            [&](wxDC* dc)
            {
                int top = 0;
                int left = 0;
                int right = size.x;
                const int bottom = size.y;
                if (tableShown != 0)
                    model.DrawTable(dc, 0, &top, 0, separator, false);
                else
                    model.MeshAndCheck();
                model.DrawLegend(dc, top, &right, bottom, separator);
                model.DrawAxes(dc, &left, top);
                model.Fit2D(left, top, right, bottom);
                model.Draw2D(dc);
            },
            &picture);
    }
    if (recorded)
        wxTheClipboard->SetData(MakeClipboardDataObject(picture));
    wxTheClipboard->Close();
}
