#include "number_field.h"

#include <climits>
#include <cmath>

#include <stdlib.h>

#include <wx/intl.h>
#include <wx/textctrl.h>

#include "dialog_text.h"
#include "model.h"
#include "prompts.h"

namespace
{

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipSpace(const std::string& text, std::size_t p)
{
    while (p < text.size() && IsCSpace(text[p]))
        ++p;
    return p;
}

// The decimal number at the start of the text (after white space): sign, digits with at most
// one '.', an exponent when digits follow the 'e'. False, with value unchanged, when there is
// no digit; infinite when the number lies beyond the range of a double.
bool ScanDecimal(const std::string& text, double& value)
{
    const std::size_t n = text.size();
    const std::size_t start = SkipSpace(text, 0);
    std::size_t p = start;
    if (p < n && (text[p] == '+' || text[p] == '-'))
        ++p;
    std::size_t digits = 0;
    while (p < n && IsDigit(text[p]))
        ++p, ++digits;
    if (p < n && text[p] == '.')
    {
        ++p;
        while (p < n && IsDigit(text[p]))
            ++p, ++digits;
    }
    if (digits == 0)
        return false;
    if (p < n && (text[p] == 'e' || text[p] == 'E'))
    {
        std::size_t q = p + 1;
        if (q < n && (text[q] == '+' || text[q] == '-'))
            ++q;
        if (q < n && IsDigit(text[q]))
        {
            while (q < n && IsDigit(text[q]))
                ++q;
            p = q;
        }
    }
    // Only the scanned characters go to strtod, so that it cannot take a hexadecimal number.
    const std::string number = text.substr(start, p - start);
    value = strtod_l(number.c_str(), nullptr, ClassicLocale());
    return true;
}

// Whether the text starts (after white space and an optional sign) as strtod's spelling of
// infinity or NaN. strtod takes "infinity" and "nan(...)" as longer forms and otherwise stops
// after the three letters, so "inf" or "nan" in any case decides.
bool StartsAsInfinityOrNaN(const std::string& text)
{
    std::size_t p = SkipSpace(text, 0);
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    const auto startsWith = [&](const char* word)
    {
        for (std::size_t i = 0; word[i] != '\0'; ++i)
        {
            if (p + i >= text.size())
                return false;
            char c = text[p + i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i])
                return false;
        }
        return true;
    };
    return startsWith("inf") || startsWith("nan");
}

} // namespace

NumberReading ParseLeadingNumber(const std::string& text, double& value)
{
    double number = 0.0;
    if (!ScanDecimal(text, number))
        return StartsAsInfinityOrNaN(text) ? NumberReading::kNotFinite : NumberReading::kNone;
    // A decimal number is not finite only when it overflows the double (1e400); one that
    // underflows reads as 0 or a tiny number.
    if (!std::isfinite(number))
        return NumberReading::kNotFinite;
    value = number;
    return NumberReading::kNumber;
}

double ParseDouble(const std::string& text)
{
    double value = 0.0;
    ScanDecimal(text, value);
    return value;
}

double ParseDouble(const wxString& text)
{
    return ParseDouble(text.utf8_string());
}

int ParseInt(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    const std::size_t n = bytes.size();
    std::size_t p = SkipSpace(bytes, 0);
    bool negative = false;
    if (p < n && (bytes[p] == '+' || bytes[p] == '-'))
        negative = bytes[p++] == '-';
    long long value = 0;
    while (p < n && IsDigit(bytes[p]))
    {
        value = value * 10 + (bytes[p++] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double ReadNumber(const wxString& text, const vxWindow* canvas)
{
    return ParseDouble(PointText(text, canvas));
}

NumberReading ReadLeadingNumber(const wxString& text, const vxWindow* canvas, double& value)
{
    return ParseLeadingNumber(PointText(text, canvas).utf8_string(), value);
}

bool ReadFiniteNumber(const wxString& text, const vxWindow* canvas, double& value)
{
    double number = 0.0;
    if (ReadLeadingNumber(text, canvas, number) == NumberReading::kNotFinite)
        return false;
    value = number;
    return true;
}

wxString FieldName(const wxString& row, const wxString& column)
{
    return row + " (" + column + ")";
}

wxString DirectionName(int axis)
{
    return axis == 0 ? _("X direction") : (axis == 1 ? _("Y direction") : _("Z direction"));
}

void SelectRefusedField(wxTextCtrl* control)
{
    control->SetFocus();
    // Selected here, not left to the toolkit: whether a field selects its text when it takes
    // the focus is a desktop setting.
    control->SelectAll();
}

bool ReadFiniteField(wxTextCtrl* control, const wxString& field, wxWindow* dialog, double& value)
{
    if (ReadFiniteNumber(control->GetValue(), CanvasOf(dialog), value))
        return true;
    vxplatform::vxMessageBox(wxString::Format(_("%s must be a finite number !"), field), _("Error"),
                             wxOK | wxICON_EXCLAMATION, dialog);
    SelectRefusedField(control);
    return false;
}

BeyondRange RefuseBeyondRange(const TVector3& position, const TVector3& dimensions,
                              const int counts[3], const TVector3& distance, int axis,
                              wxWindow* dialog)
{
    const BeyondRange beyond = BeyondRangeOnAxis(position, dimensions, counts, distance, axis);
    if (beyond == BeyondRange::kNothing)
        return beyond;
    const wxString message =
        beyond == BeyondRange::kElement
            ? _("In %s the element would end beyond the range of numbers !")
            : _("In %s the last copy of the array would lie beyond the range of numbers !");
    vxplatform::vxMessageBox(wxString::Format(message, DirectionName(axis)), _("Error"),
                             wxOK | wxICON_EXCLAMATION, dialog);
    return beyond;
}
