// Releasing the drawing tools of a device context: every drawing operation selects the
// library's null pen, brush and font again before it returns. And text drawn the same way on
// every device context, the printer's included.
#pragma once

class wxDC;
class wxString;

namespace vexal_views
{
// wxNullPen / wxNullBrush / wxNullFont on every DC except the SVG recorder of the clipboard
// picture, which writes the style of each selection and drawing into its file and cannot hold a
// null tool (it asserts); there the transparent pen and brush take their place, which draw
// nothing either, and the font stays as it was.
void SelectNullPen(wxDC* dc);
void SelectNullBrush(wxDC* dc);
void SelectNullFont(wxDC* dc);

// wxDC::DrawText of text with its top-left corner at (x, y), in the DC's text colours and, when
// its background mode is solid, on a box of its text background colour. wxGTK's printer DC
// draws such a text and its box at the page's top-left corner instead; there the box is drawn
// as a rectangle of the text's extent and the text over it with a transparent background.
void DrawTextAt(wxDC* dc, const wxString& text, int x, int y);
} // namespace vexal_views
