// Reading the numbers that the dialogs' fields hold, and the messages that refuse them. Numbers
// are read as the C library's atof and atoi read them, with '.' as decimal point whatever the
// locale (a control's text has the canvas's decimal separator turned into '.' first). A text
// whose number no double of the model can hold, one beyond the range of a double or a spelling
// of infinity or NaN, is told apart from a number and from no number at all, so that a dialog
// can refuse it with a message naming the field.
#pragma once

#include <string>

#include <wx/string.h>

class vxWindow;
class wxTextCtrl;
class wxWindow;
struct TVector3;
enum class BeyondRange;

/// What the start of a text gives as a number.
enum class NumberReading
{
    kNumber,   // a number the model can hold
    kNone,     // no number at all
    kNotFinite // a number beyond the range of a double (1e400), or a spelling of infinity or NaN
};

/// The number at the start of a text: white space skipped, then the longest decimal number
/// (sign, digits, '.', exponent), read with '.' as decimal point. kNotFinite for a number beyond
/// the range of a double, and for what the C library's strtod would read as infinite or not a
/// number: "inf", "infinity", "nan" or "nan(...)", in any case, with an optional sign. No
/// hexadecimal number is read: of "0x10" only the leading "0" is a number. value is set only
/// for kNumber.
NumberReading ParseLeadingNumber(const std::string& text, double& value);

/// The number at the start of a text as atof reads it: the leading decimal number, infinite when
/// it lies beyond the range of a double; 0 when there is none. Unlike the C library's atof it
/// takes no hexadecimal number, "inf" or "nan" (those read as 0), and it does not depend on the
/// locale.
double ParseDouble(const std::string& text);
double ParseDouble(const wxString& text);

/// The integer at the start of a text as atoi reads it, saturated to the range of int.
int ParseInt(const wxString& text);

/// The number a control's text gives: separator to '.', then ParseDouble.
double ReadNumber(const wxString& text, const vxWindow* canvas);

/// The number at the start of a control's text: separator to '.', then ParseLeadingNumber.
/// value is set only for kNumber.
NumberReading ReadLeadingNumber(const wxString& text, const vxWindow* canvas, double& value);

/// The number a control's text gives, 0 for a text without one; false, with value unchanged,
/// when the text's number is not finite (NumberReading::kNotFinite).
bool ReadFiniteNumber(const wxString& text, const vxWindow* canvas, double& value);

/// A field's name made of its row and its column (or group and row) as the dialog labels them.
wxString FieldName(const wxString& row, const wxString& column);

/// The dialogs' label of an axis (0 x, 1 y, 2 z): "X direction" and its kin, translated.
wxString DirectionName(int axis);

/// Puts the caret back into a field whose text was refused: the field gets the keyboard focus
/// with its whole text selected, so that what the user types next replaces it.
void SelectRefusedField(wxTextCtrl* control);

/// Reads a control that must give a finite number, as ReadFiniteNumber reads it. A number that
/// is not finite is refused: "%s must be a finite number !" naming the field, with the dialog
/// as parent; then SelectRefusedField, and false is returned with value unchanged.
bool ReadFiniteField(wxTextCtrl* control, const wxString& field, wxWindow* dialog, double& value);

/// What of an element at position, with these dimensions, array counts and distances, would end
/// beyond the range of a double on the axis (BeyondRangeOnAxis). Unless nothing would, it is
/// refused with a message naming the axis, "In %s the element would end beyond the range of
/// numbers !" or "In %s the last copy of the array would lie beyond the range of numbers !",
/// with the dialog as parent.
BeyondRange RefuseBeyondRange(const TVector3& position, const TVector3& dimensions,
                              const int counts[3], const TVector3& distance, int axis,
                              wxWindow* dialog);
