/*
 * Gives GL tests a real wxGLCanvas on screen with a current context, identity matrices, a white
 * clear colour and depth testing. It also offers ways to inspect what was drawn. ReadPixels
 * returns the framebuffer as a top-down wxImage. RecordFeedback runs a drawing callback in
 * feedback mode and parses the buffer into items. RecordingGlyphs builds display lists whose
 * characters leave pass-through markers, which TextsOf turns back into strings with positions. The
 * GL calls act on whatever context is current, which the constructor sets.
 */
#include "gl_test_window.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

#include <GL/gl.h>

namespace
{
// Delivers the window system's events until the canvas is on the screen. The bound only keeps
// a broken display from hanging the test; a mapped window needs a handful of rounds.
void WaitUntilShown(wxWindow* window)
{
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    std::unique_ptr<wxGUIEventLoop> own;
    // When no loop is running, a private one is made and activated so Pending and Dispatch have a
    // loop to work on.
    if (!active)
    {
        own = std::make_unique<wxGUIEventLoop>();
        active = own.get();
    }
    wxEventLoopActivator activate(active);
    // At most 1000 rounds with a 1 ms sleep each, so a display that never maps the window costs at
    // least about a second.
    for (int round = 0; round < 1000 && !window->IsShownOnScreen(); ++round)
    {
        wxTheApp->ProcessPendingEvents();
        while (active->Pending())
            active->Dispatch();
        wxMilliSleep(1);
    }
    // One more pass delivers the events that arrived in the round in which the window became
    // shown.
    wxTheApp->ProcessPendingEvents();
    while (active->Pending())
        active->Dispatch();
}
} // namespace

GLTestWindow::GLTestWindow(int width, int height)
{
    m_frame = new wxFrame(nullptr, wxID_ANY, "GL test", wxPoint(0, 0));
    m_canvas = new wxGLCanvas(m_frame, wxID_ANY, nullptr);
    m_frame->SetClientSize(width, height);
    m_frame->Show();
    WaitUntilShown(m_canvas);
    // The size is read back from the canvas rather than taken from the arguments, so ReadPixels
    // and the viewport use the area the canvas actually got.
    const wxSize size = m_canvas->GetClientSize();
    m_width = size.x;
    m_height = size.y;
    m_context = std::make_unique<wxGLContext>(m_canvas);
    // On a false result no GL state is set, and the caller is expected to check m_ok before
    // drawing.
    m_ok = m_canvas->IsShownOnScreen() && m_context->IsOK() && m_canvas->SetCurrent(*m_context);
    if (!m_ok)
        return;
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With identity matrices, coordinates from -1 to 1 span the whole viewport.
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GLTestWindow::~GLTestWindow()
{
    // The context goes before the frame, which deletes the canvas the context was made for.
    m_context.reset();
    // Destroyed at once: the tests run without a main loop that would delete it later.
    delete m_frame;
}

wxImage GLTestWindow::ReadPixels() const
{
    glFinish();
    GLint doubleBuffered = GL_FALSE;
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    // Without a buffer swap the drawing is still in the back buffer, so that buffer is read when
    // there is one.
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    std::vector<unsigned char> rows(static_cast<size_t>(m_width) * m_height * 3);
    // Alignment 1 keeps each row exactly width*3 bytes: width 5 gives 15 bytes, not 16 padded to
    // 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    wxImage image(m_width, m_height, false);
    const size_t rowBytes = static_cast<size_t>(m_width) * 3;
    // GL rows start at the bottom. With height 4, image row 0 takes GL row 3.
    for (int y = 0; y < m_height; ++y)
        std::copy(rows.begin() + rowBytes * (m_height - 1 - y),
                  rows.begin() + rowBytes * (m_height - y), image.GetData() + rowBytes * y);
    return image;
}

std::vector<FeedbackItem> RecordFeedback(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(8u * 1024 * 1024);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number when the
    // buffer overflowed.
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackItem> items;
    if (used < 0)
    {
        items.push_back(FeedbackItem()); // overflow: a record no test expects
        return items;
    }
    // GL_3D_COLOR in RGBA mode: x, y, z and four colour values per vertex.
    auto vertexAt = [&](GLint& i)
    {
        // Seven floats per vertex: x, y, z, then red, green, blue and alpha.
        FeedbackVertex v{buffer[i],     buffer[i + 1], buffer[i + 2], buffer[i + 3],
                         buffer[i + 4], buffer[i + 5], buffer[i + 6]};
        i += 7;
        return v;
    };
    for (GLint i = 0; i < used;)
    {
        // Tokens are stored as floats in the buffer.
        const int token = static_cast<int>(buffer[i++]);
        FeedbackItem item;
        switch (token)
        {
        case GL_POLYGON_TOKEN:
        {
            item.kind = FeedbackItem::Polygon;
            // The vertex count follows the polygon token.
            const int n = static_cast<int>(buffer[i++]);
            for (int k = 0; k < n; ++k)
                item.vertices.push_back(vertexAt(i));
            break;
        }
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            item.kind = FeedbackItem::Line;
            item.vertices.push_back(vertexAt(i));
            item.vertices.push_back(vertexAt(i));
            break;
        case GL_BITMAP_TOKEN:
            item.kind = FeedbackItem::Bitmap;
            item.vertices.push_back(vertexAt(i));
            break;
        case GL_PASS_THROUGH_TOKEN:
            item.kind = FeedbackItem::Pass;
            item.value = buffer[i++];
            break;
        default: // points and pixel rectangles carry one vertex
            item.vertices.push_back(vertexAt(i));
            break;
        }
        items.push_back(item);
    }
    return items;
}

RecordingGlyphs::RecordingGlyphs()
{
    // 256 consecutive lists, one per byte value, so glCallLists with m_base as the base draws a
    // string of characters.
    m_base = glGenLists(256);
    // A blank one-pixel bitmap draws nothing but reports the raster position (an empty one
    // compiled into a list does not).
    const GLubyte blank[4] = {0, 0, 0, 0};
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (unsigned int c = 0; c < 256; ++c)
    {
        glNewList(m_base + c, GL_COMPILE);
        // The pass-through value carries the character code, and the bitmap records the raster
        // position.
        glPassThrough(static_cast<GLfloat>(c));
        glBitmap(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, blank);
        glEndList();
    }
    glPopClientAttrib();
}

RecordingGlyphs::~RecordingGlyphs()
{
    glDeleteLists(m_base, 256);
}

std::vector<RecordedText> TextsOf(const std::vector<FeedbackItem>& items)
{
    std::vector<RecordedText> texts;
    // Consecutive Pass items join into one text positioned at its first character. Any other item
    // ends the text. A missing bitmap gives position -1, -1.
    bool inText = false;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const FeedbackItem& item = items[i];
        if (item.kind == FeedbackItem::Pass)
        {
            // The character's bitmap follows with the raster position (when it is valid).
            const bool placed = i + 1 < items.size() && items[i + 1].kind == FeedbackItem::Bitmap;
            const float x = placed ? items[i + 1].vertices[0].x : -1.0f;
            const float y = placed ? items[i + 1].vertices[0].y : -1.0f;
            if (!inText)
                texts.push_back(RecordedText{std::string(), x, y});
            texts.back().text += static_cast<char>(static_cast<int>(item.value));
            inText = true;
            // Skips the bitmap item already read for this character.
            if (placed)
                ++i;
            continue;
        }
        inText = false;
    }
    return texts;
}

int CountKind(const std::vector<FeedbackItem>& items, FeedbackItem::Kind kind)
{
    int n = 0;
    for (const FeedbackItem& item : items)
        if (item.kind == kind)
            ++n;
    return n;
}
