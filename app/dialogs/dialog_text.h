// Text helpers shared by the dialogs: the conversion of the controls' wide texts into the 8-bit
// texts of the model (names, power texts), the canvas that a dialog belongs to, and numbers shown
// with the canvas's decimal separator. Reading numbers from the controls is number_field.h's.
#pragma once

#include <string>

#include <locale.h>

#include <wx/string.h>

class vxWindow;
class wxWindow;

/// A text of a control as the model stores it, encoded with the encoding of the user's locale
/// (UTF-8 when the locale names plain ASCII or none). A character that encoding cannot hold
/// becomes '?'. The other way, from the model to a control, is vxplatform::DisplayText.
std::string StoredText(const wxString& shown);

/// The model canvas that a dialog belongs to: the window itself, the nearest of its parents that
/// is the canvas, or the canvas among the children of a top-level parent (the frame); null when
/// there is none.
vxWindow* CanvasOf(wxWindow* window);

/// The parent for the dialogs of the canvas's commands: the canvas's frame. A dialog whose parent
/// is the OpenGL canvas itself makes the canvas's drawing area a native window, after which its
/// 2-D painting no longer reaches the screen (GTK 3 on X11); the dialogs find the canvas through
/// CanvasOf all the same.
wxWindow* DialogParent(vxWindow* canvas);

/// The "C" locale as an object of its own, so that numbers are written and read with '.'
/// whatever locale the process has set.
locale_t ClassicLocale();

/// A number formatted with a C format ("%1G" unless given), shown with the canvas's decimal
/// separator.
wxString NumberText(double value, const vxWindow* canvas, const char* format = "%1G");

/// The text with the canvas's decimal separator turned into '.' (no change without a canvas).
wxString PointText(wxString text, const vxWindow* canvas);

/// The text with every '.' turned into the canvas's decimal separator.
wxString LocaleText(wxString text, const vxWindow* canvas);
