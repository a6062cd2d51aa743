// The canvas's OpenGL frames: the one-time GL state with the glyph lists of the overlay text,
// the two projections of a frame, the fixed one of the overlay and the model's, which follows
// the zoom, the frame drawn into the back buffer and read back, and a 2-D picture shown
// through the GL buffers.
#include "vx_window.h"

#include <cstring>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>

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

bool vxWindow::DrawGLFrame()
{
    if (!glContext || !IsShownOnScreen() || !SetCurrent(*glContext))
        return false;
    if (!glInitialised)
        InitGL();
    // The only clear of the frame: the overlay and the model share the depth buffer.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.MeshAndCheck();

    const char separator = SeparatorChar();
    SetupProjection(false);
    model.GLCentreAndScale();
    model.GLDrawLegend(glListBase, separator);
    model.GLDrawTimeAndAxes(glListBase, separator);

    SetupProjection(true);
    model.GLDraw(panX, panY, zoom);
    return true;
}

wxImage vxWindow::ReadGLFrame()
{
    const wxSize size = GetGLSize();
    if (size.x <= 0 || size.y <= 0 || !DrawGLFrame())
        return wxImage();
    glFinish();
    // The frame is read from the buffer it was drawn into, before any swap, so that windows
    // covering the canvas cannot show through.
    return ReadGLBuffer(size);
}

wxImage vxWindow::ReadGLBuffer(const wxSize& size)
{
    GLint doubleBuffered = GL_FALSE;
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    std::vector<unsigned char> rows(static_cast<size_t>(size.x) * size.y * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPopClientAttrib();
    glReadBuffer(static_cast<GLenum>(readBuffer));

    // GL rows run bottom to top, the image's top to bottom.
    wxImage image(size.x, size.y, false);
    unsigned char* pixels = image.GetData();
    const size_t rowBytes = static_cast<size_t>(size.x) * 3;
    for (int y = 0; y < size.y; ++y)
        std::memcpy(pixels + rowBytes * y, rows.data() + rowBytes * (size.y - 1 - y), rowBytes);
    return image;
}

bool vxWindow::DrawPictureThroughGL(const wxBitmap& picture, bool swap)
{
    const wxSize size = GetGLSize();
    if (!picture.IsOk() || picture.GetSize() != size || !glContext || !IsShownOnScreen() ||
        !SetCurrent(*glContext))
        return false;
    const wxImage image = picture.ConvertToImage();
    // GL rows run bottom to top.
    std::vector<unsigned char> rows(static_cast<size_t>(size.x) * size.y * 3);
    const size_t rowBytes = static_cast<size_t>(size.x) * 3;
    for (int y = 0; y < size.y; ++y)
        std::memcpy(rows.data() + rowBytes * (size.y - 1 - y), image.GetData() + rowBytes * y,
                    rowBytes);

    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPixelZoom(1.0f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glRasterPos2f(-1.0f, -1.0f);
    glDrawPixels(size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
    if (swap)
    {
        glFlush();
        SwapBuffers();
    }
    return true;
}

void vxWindow::OnEraseBackground(wxEraseEvent& /*event*/) {}
