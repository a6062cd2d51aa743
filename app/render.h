// The canvas's picture of the model (app/render.cpp) outside the canvas's members: the off-screen
// half of the paint handler, on its own so that it can be checked without reading the screen
// back.
#pragma once

#include <wx/bitmap.h>

class vxWindow;

/// The canvas's 2-D view drawn by the render routine's screen layout into a new white bitmap
/// of the client size and the screen's depth; an invalid bitmap when the client area is empty.
/// The bitmap has the canvas's content scale factor: the drawing works in the window's logical
/// units, as the mouse does, and the bitmap holds as many pixels as the screen shows for them.
wxBitmap DrawOffScreen(vxWindow* canvas);
