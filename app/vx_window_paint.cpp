#include "vx_window.h"

#include <wx/dcclient.h>

#include <GL/gl.h>

// Until the model is drawn here, the canvas shows its white background.
void vxWindow::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    if (!glContext || !IsShownOnScreen())
        return;
    SetCurrent(*glContext);
    const wxSize size = GetClientSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers();
}
