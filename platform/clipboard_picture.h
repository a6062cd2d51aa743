// The picture that the copy command puts on the clipboard. Where Windows keeps an enhanced
// metafile, this platform offers two forms of the same picture: vector graphics as SVG
// ("image/svg+xml") for programs that take them, and a bitmap (PNG) for those that take only
// images. The drawing is recorded by running the same drawing steps once into an SVG recorder
// and once into a bitmap.
#pragma once

#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class WXDLLIMPEXP_FWD_CORE wxDC;
class WXDLLIMPEXP_FWD_CORE wxDataObject;

namespace vxplatform
{

/// The MIME type under which the vector form is offered.
extern const char kSvgMimeType[];

/// One picture in the forms the clipboard offers.
struct ClipboardPicture
{
    std::string svg; ///< a whole SVG document (UTF-8); empty when only the bitmap exists
    wxBitmap bitmap; ///< the same picture on a white background
};

/// Draws the picture of the given size twice with draw: into an SVG recorder (a temporary file
/// that is read back and removed) and into a white bitmap. draw must run the same steps each
/// time. When the SVG cannot be recorded the picture keeps the bitmap alone.
/// @return false, with the picture left empty, when the size is empty or no bitmap can be made.
bool RecordClipboardPicture(const wxSize& size, const std::function<void(wxDC* dc)>& draw,
                            ClipboardPicture* picture);

/// A new data object for wxClipboard::SetData (which takes ownership): the SVG as
/// "image/svg+xml", preferred, when the picture has one, and the bitmap as an image.
wxDataObject* MakeClipboardDataObject(const ClipboardPicture& picture);

} // namespace vxplatform
