// The canvas's picture of the model: the one render routine behind the screen, the printer and
// the print preview, the paint handler that draws off screen and blits, and the clipboard copy.
#include "render.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <GL/gl.h>

#include "clipboard_picture.h"
#include "dc_tools.h"
#include "vexal_app.h"
#include "vx_window.h"

void vxWindow::Render(wxDC* dc, int width, int height, bool printing)
{
    const char separator = SeparatorChar();

    if (printing)
    {
        // Paper always gets the 2-D view; the canvas stays in 2-D afterwards.
        if (model.IsOpenGL())
        {
            model.ToggleOpenGL();
            // The canvas still shows the last GL frame; it shows the 2-D view from now on.
            Refresh();
        }
        int right = static_cast<int>(width * 9.0 / 10.0);
        int bottom = static_cast<int>(height * 9.0 / 10.0);
        int left = width / 20;
        int top = height / 20;

        const wxString& title = wxGetApp().docName;
        dc->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Arial"));
        wxCoord titleWidth = 0, titleHeight = 0;
        dc->GetTextExtent(title, &titleWidth, &titleHeight);
        vexal_views::DrawTextAt(dc, title, width / 2 - titleWidth / 2, top / 2);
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
        if (DrawGLFrame())
        {
            glFlush();
            SwapBuffers();
        }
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
    wxBitmap bitmap;
    if (!bitmap.CreateWithDIPSize(size, canvas->GetContentScaleFactor(), -1))
        return wxBitmap();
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

    Show2D(dc);
}

void vxWindow::Show2D(wxDC& dc)
{
    // The bitmap is made afresh for every picture and copied to the window in one blit.
    wxBitmap bitmap = DrawOffScreen(this);
    if (!bitmap.IsOk())
        return;
    // Once the canvas has shown OpenGL frames, a blit of the whole client area does not reach
    // the window on every X server (with Mesa's software renderer the last GL frame stays on
    // the screen); the 2-D picture is then shown through the GL buffers, pixel for pixel.
    if (glInitialised && DrawPictureThroughGL(bitmap, true))
        return;
    wxMemoryDC memory(bitmap);
    const wxSize size = memory.GetSize();
    dc.Blit(0, 0, size.x, size.y, &memory, 0, 0, wxCOPY, false);
}

void vxWindow::OnCopy(wxCommandEvent& /*event*/)
{
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();

    const wxSize size = GetClientSize();
    vxplatform::ClipboardPicture picture;
    bool recorded = false;
    if (model.IsOpenGL())
    {
        // The frame as the model draws it, not the screen area, which may be covered.
        const wxImage frame = ReadGLFrame();
        if (frame.IsOk())
        {
            picture.bitmap = wxBitmap(frame, 24);
            recorded = picture.bitmap.IsOk();
        }
    }
    else
    {
        const char separator = SeparatorChar();
        // The same steps as the screen, but the legend takes its room before the axis cross.
        recorded = vxplatform::RecordClipboardPicture(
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
        wxTheClipboard->SetData(vxplatform::MakeClipboardDataObject(picture));
    wxTheClipboard->Close();
}
