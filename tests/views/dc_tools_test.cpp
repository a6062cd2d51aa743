// Text drawn on a solid background: on a printer DC the box is a rectangle drawn before the
// text, exactly the size that covers the text's extent and no more; every other DC fills the box
// itself. The DCs here record what they are asked to draw and draw it into an image.
#include "dc_tools.h"

#include <gtest/gtest.h>

#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcprint.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
struct Drawn
{
    bool rectangle; // else a text
    wxRect where;   // the rectangle as asked; a text's top-left corner
    std::string text;
    int backgroundMode; // the DC's when the text was drawn
    int penWidth;       // the rest when the rectangle was drawn
    wxPenStyle penStyle;
    wxColour penColour;
    wxBrushStyle brushStyle;
    wxColour brushColour;
};

// A graphics-context DC on an image that records its rectangles and texts.
class RecordingImpl : public wxGCDCImpl
{
public:
    RecordingImpl(wxDC* owner, wxImage& image) : wxGCDCImpl(owner, wxGraphicsContext::Create(image))
    {
    }

    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override
    {
        const wxPen& pen = GetPen();
        const wxBrush& brush = GetBrush();
        drawn.push_back({true,
                         wxRect(x, y, width, height),
                         {},
                         GetBackgroundMode(),
                         pen.IsOk() ? pen.GetWidth() : 0,
                         pen.IsOk() ? pen.GetStyle() : wxPENSTYLE_INVALID,
                         pen.IsOk() ? pen.GetColour() : wxColour(),
                         brush.IsOk() ? brush.GetStyle() : wxBRUSHSTYLE_INVALID,
                         brush.IsOk() ? brush.GetColour() : wxColour()});
        wxGCDCImpl::DoDrawRectangle(x, y, width, height);
    }

    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override
    {
        drawn.push_back({false, wxRect(x, y, 0, 0), text.utf8_string(), GetBackgroundMode(), 0,
                         wxPENSTYLE_INVALID, wxColour(), wxBRUSHSTYLE_INVALID, wxColour()});
        wxGCDCImpl::DoDrawText(text, x, y);
    }

    std::vector<Drawn> drawn;
};

// The library's printer DC type, as the print-out is given it, drawing through the recorder.
class RecordingPrinterDC : public wxPrinterDC
{
public:
    explicit RecordingPrinterDC(wxImage& image) : wxPrinterDC(new RecordingImpl(this, image)) {}
    RecordingImpl& Recorder() { return *static_cast<RecordingImpl*>(GetImpl()); }
};

// Any other DC drawing through the recorder.
class RecordingDC : public wxDC
{
public:
    explicit RecordingDC(wxImage& image) : wxDC(new RecordingImpl(this, image)) {}
    RecordingImpl& Recorder() { return *static_cast<RecordingImpl*>(GetImpl()); }
};
} // namespace

// On the printer DC a solid background becomes a rectangle one unit larger than the text's
// extent, outlined one unit wide in the background colour and filled with it: that DC draws the
// path one unit shorter and centres the outline on it, so the box covers the extent with half a
// unit to spare on every side. A larger rectangle or a wider outline would hide what lies beside
// the text (a long name running on under the next column of the table), a smaller one would let
// it show through. The text follows over the box with a transparent background, and the DC's
// tools and mode are as they were. Without a solid background, on another DC, or for an empty
// text there is no rectangle.
TEST(DrawTextAt, ABoxOnAPrinterCoversTheTextsExtentAndNoMore)
{
    struct Case
    {
        const char* label;
        bool printer;
        int backgroundMode;
        const char* text;
        bool box;
    };
    // clang-format off
    const Case cases[] = {
        {"printer, solid",       true,  wxBRUSHSTYLE_SOLID,       "10.125",        true},
        {"printer, solid, tall", true,  wxBRUSHSTYLE_SOLID,       "Mg\xc3\x84gy",  true},
        {"printer, transparent", true,  wxBRUSHSTYLE_TRANSPARENT, "10.125",        false},
        {"printer, empty text",  true,  wxBRUSHSTYLE_SOLID,       "",              false},
        {"other DC, solid",      false, wxBRUSHSTYLE_SOLID,       "10.125",        false},
    };
    // clang-format on
    const wxColour background(0, 0, 255);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        wxImage image(400, 100);
        std::unique_ptr<wxDC> dc;
        RecordingImpl* recorder = nullptr;
        if (c.printer)
        {
            auto* printer = new RecordingPrinterDC(image);
            recorder = &printer->Recorder();
            dc.reset(printer);
        }
        else
        {
            auto* other = new RecordingDC(image);
            recorder = &other->Recorder();
            dc.reset(other);
        }
        dc->SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        dc->SetBackgroundMode(c.backgroundMode);
        dc->SetTextBackground(background);
        dc->SetTextForeground(*wxWHITE);
        const wxPen pen(*wxRED, 3);
        const wxBrush brush(*wxGREEN, wxBRUSHSTYLE_CROSSDIAG_HATCH);
        dc->SetPen(pen);
        dc->SetBrush(brush);
        const wxString text = wxString::FromUTF8(c.text);
        wxCoord width = 0;
        wxCoord height = 0;
        dc->GetTextExtent(text, &width, &height);

        vexal_views::DrawTextAt(dc.get(), text, 17, 23);

        const std::vector<Drawn>& drawn = recorder->drawn;
        ASSERT_EQ(drawn.size(), c.box ? 2u : 1u);
        const Drawn& written = drawn.back();
        EXPECT_FALSE(written.rectangle);
        EXPECT_EQ(written.text, c.text);
        EXPECT_EQ(written.where.GetTopLeft(), wxPoint(17, 23));
        if (c.box)
        {
            ASSERT_GT(width, 0);
            ASSERT_GT(height, 0);
            const Drawn& box = drawn.front();
            EXPECT_TRUE(box.rectangle);
            EXPECT_EQ(box.where, wxRect(17, 23, width + 1, height + 1));
            EXPECT_EQ(box.penWidth, 1);
            EXPECT_EQ(box.penStyle, wxPENSTYLE_SOLID);
            EXPECT_EQ(box.penColour, background);
            EXPECT_EQ(box.brushStyle, wxBRUSHSTYLE_SOLID);
            EXPECT_EQ(box.brushColour, background);
        }
        // The printer DC is never asked to draw a text on a solid background.
        EXPECT_EQ(written.backgroundMode, c.printer ? wxBRUSHSTYLE_TRANSPARENT : c.backgroundMode);
        EXPECT_EQ(dc->GetBackgroundMode(), c.backgroundMode);
        EXPECT_EQ(dc->GetPen(), pen);
        EXPECT_EQ(dc->GetBrush(), brush);
    }
}
