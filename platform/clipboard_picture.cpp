#include "clipboard_picture.h"

#include <fstream>
#include <iterator>

#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

namespace vxplatform
{

const char kSvgMimeType[] = "image/svg+xml";

namespace
{

// The SVG recorder writes a file; it is made in the temporary folder, read back whole and
// removed again. An empty answer means that no recording exists.
std::string RecordSvg(const wxSize& size, const std::function<void(wxDC* dc)>& draw)
{
    const wxString path = wxFileName::CreateTempFileName("vexal_copy");
    if (path.empty())
        return std::string();
    {
        wxSVGFileDC dc(path, size.x, size.y);
        if (dc.IsOk())
            draw(&dc);
    } // the recorder completes its file when it is destroyed

    std::string svg;
    {
        std::ifstream in(path.fn_str(), std::ios::in | std::ios::binary);
        if (in)
            svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    wxRemoveFile(path);
    // A recording that was cut short has no closing tag; offer none rather than a broken one.
    if (svg.find("</svg>") == std::string::npos)
        svg.clear();
    return svg;
}

} // namespace

bool RecordClipboardPicture(const wxSize& size, const std::function<void(wxDC* dc)>& draw,
                            ClipboardPicture* picture)
{
    *picture = ClipboardPicture();
    if (size.x <= 0 || size.y <= 0)
        return false;

    wxBitmap bitmap(size.x, size.y, 24);
    if (!bitmap.IsOk())
        return false;
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(&dc);
    }
    picture->bitmap = bitmap;
    picture->svg = RecordSvg(size, draw);
    return true;
}

wxDataObject* MakeClipboardDataObject(const ClipboardPicture& picture)
{
    auto* composite = new wxDataObjectComposite;
    if (!picture.svg.empty())
    {
        auto* svg = new wxCustomDataObject(wxDataFormat(kSvgMimeType));
        svg->SetData(picture.svg.size(), picture.svg.data());
        composite->Add(svg, true);
    }
    // The bitmap is offered as PNG, which needs the library's PNG handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (picture.bitmap.IsOk())
        composite->Add(new wxBitmapDataObject(picture.bitmap), picture.svg.empty());
    return composite;
}

} // namespace vxplatform
