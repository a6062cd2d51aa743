// Releasing the drawing tools of a device context: every drawing operation selects the
// library's null pen, brush and font again before it returns.
#pragma once

class wxDC;

namespace vexal_views
{
// wxNullPen / wxNullBrush / wxNullFont on every DC except the SVG recorder of the clipboard
// picture, which writes the style of each selection and drawing into its file and cannot hold a
// null tool (it asserts); there the transparent pen and brush take their place, which draw
// nothing either, and the font stays as it was.
void SelectNullPen(wxDC* dc);
void SelectNullBrush(wxDC* dc);
void SelectNullFont(wxDC* dc);
} // namespace vexal_views
