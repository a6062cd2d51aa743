// Bitmap text for OpenGL: 256 display lists, one per character code, so that glCallLists with a
// byte string draws the string at the current raster position. This takes the place of the
// Windows call that makes such lists from a device context's font; here each glyph is drawn by
// the GUI library into a bitmap and stored as a glBitmap.
#pragma once

class wxFont;

namespace vxplatform
{

/// Compiles the display lists base + 0 .. base + 255 in the current OpenGL context: list
/// base + c draws character c (ISO 8859-1) of font in the current raster colour with its origin
/// on the baseline at the raster position, and moves the raster position right by the
/// character's advance. The control codes (0..31, 127..159) draw nothing and do not move.
/// The lists must exist already (glGenLists) and are freed with glDeleteLists while the same
/// context is current.
void MakeGlyphLists(const wxFont& font, unsigned int base);

} // namespace vxplatform
