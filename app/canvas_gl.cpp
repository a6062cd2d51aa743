// The canvas's OpenGL set-up: the one-time GL state with the glyph lists of the overlay text,
// and the two projections of a frame, the fixed one of the overlay and the model's, which
// follows the zoom.
#include "vx_window.h"

#include <wx/font.h>

#include <GL/gl.h>

#include "glyph_lists.h"

void vxWindow::InitGL()
{
    glShadeModel(GL_SMOOTH);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // The drawing routines keep lighting disabled, so this light does not change the picture.
    const GLfloat ambientLight[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat diffuseLight[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat lightPosition[] = {0.0f, 0.0f, 2.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambientLight);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuseLight);
    glLightfv(GL_LIGHT1, GL_POSITION, lightPosition);
    glEnable(GL_LIGHT1);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    glListBase = static_cast<int>(glGenLists(256));
    if (glListBase != 0)
    {
        // The glyphs are bitmaps in GL's physical pixels: on a scaled desktop they are made
        // as large as the window system draws the same font.
        const wxFont font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          "Arial");
        vxplatform::MakeGlyphLists(font.Scaled(static_cast<float>(GetContentScaleFactor())),
                                   static_cast<unsigned int>(glListBase));
    }
    glInitialised = true;
}

wxSize vxWindow::GetGLSize() const
{
    // GL counts physical pixels; the window's sizes are in logical ones, which a scaled desktop
    // makes larger than a pixel.
    return ToPhys(GetClientSize());
}

void vxWindow::SetupProjection(bool forModel)
{
    const wxSize size = GetGLSize();
    const int w = size.x;
    const int h = size.y;
    if (!glContext || !SetCurrent(*glContext))
        return;
    if (!glInitialised)
        InitGL();

    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The longer window side spans +-b at the near plane, so the picture keeps its aspect.
    const double b = forModel ? 0.1 : 0.33;
    double hx = b;
    double hy = b;
    if (w != 0 && h != 0)
    {
        if (w > h)
            hy = b * h / w;
        else if (h > w)
            hx = b * w / h;
    }
    // A larger zoom widens the model's frustum and so shows the model smaller.
    if (forModel)
        glFrustum(-hx * zoom, hx * zoom, -hy * zoom, hy * zoom, 0.1, 10.0);
    else
        glFrustum(-hx, hx, -hy, hy, 0.5, 3.0);
    glTranslatef(0.0f, 0.0f, -1.5f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void vxWindow::OnEraseBackground(wxEraseEvent& /*event*/) {}
