// OpenGL in the view and platform tests: a shown frame holding a GL canvas whose context is
// current, GL's feedback mode to see the primitives that drawing code sends (transformed to
// window coordinates, with their colours), and "recording" glyph lists that put every drawn
// character into the feedback record instead of onto the screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>

class wxFrame;
class wxGLCanvas;
class wxGLContext;

// A frame with a GL canvas of the given client size. The context is current after
// construction when IsOk() answers true.
class GLTestWindow
{
public:
    GLTestWindow(int width, int height);
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    bool IsOk() const { return m_ok; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The buffer that is drawn into (before any swap), top row first.
    wxImage ReadPixels() const;

private:
    wxFrame* m_frame = nullptr;
    wxGLCanvas* m_canvas = nullptr;
    std::unique_ptr<wxGLContext> m_context;
    int m_width = 0;
    int m_height = 0;
    bool m_ok = false;
};

// One vertex of the feedback record: window coordinates (x right, y up, z the depth in 0..1)
// and the colour.
struct FeedbackVertex
{
    float x, y, z;
    float r, g, b, a;
};

// One primitive or marker of the feedback record, in drawing order.
struct FeedbackItem
{
    enum Kind
    {
        Polygon,
        Line,   // one segment
        Bitmap, // a glBitmap at the raster position (vertices[0])
        Pass,   // glPassThrough(value)
        Other,
    };
    Kind kind = Other;
    float value = 0.0f;
    std::vector<FeedbackVertex> vertices;
};

// Runs draw in feedback mode and answers what it sent, clipped to the current viewport.
std::vector<FeedbackItem> RecordFeedback(const std::function<void()>& draw);

// A text drawn through recording glyph lists, with the raster position of its first character.
struct RecordedText
{
    std::string text;
    float x, y;
};

// 256 lists from a new base, list base + c recording character c (a pass-through marker and an
// empty bitmap at the raster position). Freed with the object; the context must stay current.
class RecordingGlyphs
{
public:
    RecordingGlyphs();
    ~RecordingGlyphs();
    RecordingGlyphs(const RecordingGlyphs&) = delete;
    RecordingGlyphs& operator=(const RecordingGlyphs&) = delete;
    int Base() const { return static_cast<int>(m_base); }

private:
    unsigned int m_base = 0;
};

// The texts in a feedback record made with recording glyphs: characters drawn one after the
// other, with nothing else between them, make one text.
std::vector<RecordedText> TextsOf(const std::vector<FeedbackItem>& items);

// Counts of the record's kinds.
int CountKind(const std::vector<FeedbackItem>& items, FeedbackItem::Kind kind);
