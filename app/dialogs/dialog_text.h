// Text helpers shared by the dialogs: the conversion of the controls' wide texts into the 8-bit
// texts of the model (names, power texts), the reading of numbers as the C library's atof and
// atoi read them (refusing those no double can hold), and the canvas whose decimal separator a
// dialog shows.
#pragma once

#include <string>

#include <wx/string.h>

class vxWindow;
class wxTextCtrl;
class wxWindow;

/// A text of a control as the model stores it, encoded with the encoding of the user's locale
/// (UTF-8 when the locale names plain ASCII or none). A character that encoding cannot hold
/// becomes '?'. The other way, from the model to a control, is vxplatform::DisplayText.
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

/// What the start of a control's text gives as a number.
enum class NumberReading
{
    kNumber,     // a number the model can hold
    kNone,       // no number at all
    kBeyondRange // a number beyond the range of a double, which would read as infinite
};

/// The number at the start of a control's text (separator to '.', then read as ParseDouble
/// reads it). value is set only for kNumber.
NumberReading ReadLeadingNumber(const wxString& text, const vxWindow* canvas, double& value);

/// The number a control's text gives, as ReadNumber reads it (0 for a text without one); false,
/// with value unchanged, when the number lies beyond the range of a double.
bool ReadFiniteNumber(const wxString& text, const vxWindow* canvas, double& value);

/// A field's name made of its row and its column (or group and row) as the dialog labels them.
wxString FieldName(const wxString& row, const wxString& column);

/// The dialogs' label of an axis (0 x, 1 y, 2 z): "X direction" and its kin, translated.
wxString DirectionName(int axis);

/// Reads a control that must give a finite number, as ReadFiniteNumber reads it. A number beyond
/// the range of a double is refused: the message names the field, its parent is the dialog, the
/// control gets the focus, and false is returned with value unchanged.
bool ReadFiniteField(wxTextCtrl* control, const wxString& field, wxWindow* dialog, double& value);
