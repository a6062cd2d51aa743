// Text helpers shared by the dialogs: the conversion between the 8-bit texts of the model (names,
// power texts, lines of the material file) and the wide texts of the controls, the reading of
// numbers as the C library's atof and atoi read them, and the canvas whose decimal separator a
// dialog shows.
#pragma once

#include <string>

#include <wx/string.h>

class vxWindow;
class wxWindow;

/// An 8-bit text of the model as the user sees it. The bytes are decoded with the encoding of
/// the user's locale (UTF-8 when the locale names plain ASCII or none); bytes that are not valid
/// there, such as a document written on a system with another encoding, are read as
/// Windows-1252, and where that leaves a byte undefined, as Latin-1, so nothing vanishes.
wxString DisplayText(const std::string& stored);

/// A text of a control as the model stores it, encoded with the encoding of the user's locale.
/// A character that encoding cannot hold becomes '?'.
std::string StoredText(const wxString& shown);

/// The number at the start of a text as atof reads it: white space skipped, then the longest
/// decimal number (sign, digits, '.', exponent); 0 when there is none. Unlike the C library's
/// atof it takes no hexadecimal number, "inf" or "nan", and it does not depend on the locale.
double ParseDouble(const std::string& text);
/// The same; false, with value unchanged, when the text does not start with a number.
bool ParseLeadingDouble(const std::string& text, double& value);
double ParseDouble(const wxString& text);

/// The integer at the start of a text as atoi reads it, saturated to the range of int.
int ParseInt(const wxString& text);

/// The model canvas that a dialog belongs to: the window itself, the nearest of its parents that
/// is the canvas, or the canvas among the children of a top-level parent (the frame); null when
/// there is none.
vxWindow* CanvasOf(wxWindow* window);

/// The parent for the dialogs of the canvas's commands: the canvas's frame. A dialog whose parent
/// is the OpenGL canvas itself makes the canvas's drawing area a native window, after which its
/// 2-D painting no longer reaches the screen (GTK 3 on X11); the dialogs find the canvas through
/// CanvasOf all the same.
wxWindow* DialogParent(vxWindow* canvas);

/// A number formatted with a C format ("%1G" unless given), shown with the canvas's decimal
/// separator.
wxString NumberText(double value, const vxWindow* canvas, const char* format = "%1G");

/// The text with the canvas's decimal separator turned into '.' (no change without a canvas).
wxString PointText(wxString text, const vxWindow* canvas);

/// The text with every '.' turned into the canvas's decimal separator.
wxString LocaleText(wxString text, const vxWindow* canvas);

/// The number a control's text gives: separator to '.', then ParseDouble.
double ReadNumber(const wxString& text, const vxWindow* canvas);
