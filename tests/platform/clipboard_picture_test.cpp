// The clipboard picture: the same drawing recorded as SVG and as a bitmap, and the data object
// that offers both forms.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "clipboard_picture.h"

namespace
{

// The fill 0,128,255 shows in the SVG as "#0080FF" and in the bitmap as the pixel checked inside
// the rectangle.
const wxColour kFill(0, 128, 255);

// A small drawing with a filled rectangle, a line and a text, as the drawing steps make them.
void DrawSample(wxDC* dc)
{
    dc->SetPen(wxPen(kFill, 1, wxPENSTYLE_SOLID));
    dc->SetBrush(wxBrush(kFill, wxBRUSHSTYLE_SOLID));
    dc->DrawRectangle(20, 30, 40, 20);
    dc->SetPen(*wxBLACK_PEN);
    dc->DrawLine(0, 0, 10, 10);
    dc->DrawText("Heat sink 2.5", 5, 60);
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
}

wxXmlDocument ParseSvg(const std::string& svg, bool* ok)
{
    // wxLogNull silences wx logging while it lives, so a parse failure is reported only through
    // ok.
    wxLogNull quiet;
    wxMemoryInputStream in(svg.data(), svg.size());
    wxXmlDocument document;
    *ok = document.Load(in);
    return document;
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The bytes a data object hands out for one format.
std::string DataFor(const wxDataObject& object, const wxDataFormat& format)
{
    const size_t size = object.GetDataSize(format);
    std::string bytes(size, '\0');
    // A size of zero or a failed GetDataHere yields an empty string, not a buffer of zeros.
    if (size == 0 || !object.GetDataHere(format, bytes.data()))
        return std::string();
    return bytes;
}

} // namespace

TEST(ClipboardPicture, RecordsTheSameDrawingAsSvgAndBitmap)
{
    std::vector<std::string> targets;
    vxplatform::ClipboardPicture picture;
    // RecordClipboardPicture calls the drawing function once for each form and fills picture.
    ASSERT_TRUE(vxplatform::RecordClipboardPicture(
        wxSize(120, 80),
        [&](wxDC* dc)
        {
            // The dynamic_cast tells the SVG context from the other one. The recorded order shows
            // that the bitmap is drawn first.
            targets.push_back(dynamic_cast<wxSVGFileDC*>(dc) ? "svg" : "bitmap");
            DrawSample(dc);
        },
        &picture));
    // The steps ran once for each form.
    EXPECT_EQ(targets, (std::vector<std::string>{"bitmap", "svg"}));

    bool ok = false;
    const wxXmlDocument document = ParseSvg(picture.svg, &ok);
    ASSERT_TRUE(ok) << picture.svg;
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_EQ(document.GetRoot()->GetName(), "svg");
    // The colour as hex, and the text standing alone between tags, show that the SVG carries what
    // the steps drew.
    EXPECT_NE(picture.svg.find("#0080FF"), std::string::npos);
    EXPECT_NE(picture.svg.find(">Heat sink 2.5<"), std::string::npos);

    ASSERT_TRUE(picture.bitmap.IsOk());
    EXPECT_EQ(picture.bitmap.GetSize(), wxSize(120, 80));
    const wxImage image = picture.bitmap.ConvertToImage();
    // The rectangle drawn at (20,30) with size 40 by 20 covers x 20..59 and y 30..49, so (40,40)
    // lies inside it. (100,10) lies outside every drawn item.
    EXPECT_EQ(PixelAt(image, 40, 40), kFill);
    EXPECT_EQ(PixelAt(image, 100, 10), *wxWHITE); // white where nothing was drawn
}

TEST(ClipboardPicture, SvgHasThePictureSize)
{
    vxplatform::ClipboardPicture picture;
    ASSERT_TRUE(vxplatform::RecordClipboardPicture(wxSize(321, 123), DrawSample, &picture));
    bool ok = false;
    const wxXmlDocument document = ParseSvg(picture.svg, &ok);
    ASSERT_TRUE(ok);
    // The recorder gives the physical size in cm; the drawing's units are in the view box.
    EXPECT_EQ(document.GetRoot()->GetAttribute("viewBox"), "0 0 321 123");
}

TEST(ClipboardPicture, EmptySizeGivesNoPicture)
{
    struct Case
    {
        const char* name;
        wxSize size;
    };
    const Case cases[] = {{"Zero", wxSize(0, 0)},
                          {"NoWidth", wxSize(0, 50)},
                          {"NoHeight", wxSize(50, 0)},
                          {"Negative", wxSize(-5, 20)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int calls = 0;
        vxplatform::ClipboardPicture picture;
        // A failed call must clear svg and leave no valid bitmap. The preset text shows that an
        // earlier value does not survive.
        picture.svg = "left over";
        EXPECT_FALSE(vxplatform::RecordClipboardPicture(
            c.size, [&](wxDC*) { ++calls; }, &picture));
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(picture.svg.empty());
        EXPECT_FALSE(picture.bitmap.IsOk());
    }
}

TEST(ClipboardPicture, DataObjectOffersSvgFirstAndPngOfTheSameSize)
{
    vxplatform::ClipboardPicture picture;
    ASSERT_TRUE(vxplatform::RecordClipboardPicture(wxSize(150, 90), DrawSample, &picture));
    std::unique_ptr<wxDataObject> object(vxplatform::MakeClipboardDataObject(picture));

    const wxDataFormat svgFormat(vxplatform::kSvgMimeType);
    // Exactly two formats can be fetched: the SVG under its MIME type, which is preferred, and the
    // bitmap.
    EXPECT_EQ(object->GetFormatCount(wxDataObject::Get), 2u);
    EXPECT_EQ(object->GetPreferredFormat(wxDataObject::Get), svgFormat);
    EXPECT_TRUE(object->IsSupported(wxDataFormat(wxDF_BITMAP), wxDataObject::Get));
    EXPECT_EQ(DataFor(*object, svgFormat), picture.svg);

    const std::string png = DataFor(*object, wxDataFormat(wxDF_BITMAP));
    ASSERT_GT(png.size(), 8u);
    // The first eight bytes are the PNG signature, so the bitmap format hands out PNG-encoded
    // bytes.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    wxMemoryInputStream in(png.data(), png.size());
    wxImage decoded;
    ASSERT_TRUE(decoded.LoadFile(in, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(decoded.GetSize(), wxSize(150, 90));
    // (30,40) lies inside the rectangle, so the decoded PNG must keep the exact fill colour.
    EXPECT_EQ(PixelAt(decoded, 30, 40), kFill);
}

TEST(ClipboardPicture, BitmapAloneIsOfferedAsImageOnly)
{
    vxplatform::ClipboardPicture picture;
    // Only the bitmap is set and svg stays empty, so the data object offers just one format.
    picture.bitmap = wxBitmap(30, 20, 24);
    std::unique_ptr<wxDataObject> object(vxplatform::MakeClipboardDataObject(picture));
    EXPECT_EQ(object->GetFormatCount(wxDataObject::Get), 1u);
    EXPECT_EQ(object->GetPreferredFormat(wxDataObject::Get), wxDataFormat(wxDF_BITMAP));
    EXPECT_FALSE(object->IsSupported(wxDataFormat(vxplatform::kSvgMimeType), wxDataObject::Get));
}
