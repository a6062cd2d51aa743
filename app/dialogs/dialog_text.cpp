#include "dialog_text.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "prompts.h"
#include "vx_window.h"

namespace
{

// The character set of the locale that the environment names for text (LC_ALL, LC_CTYPE,
// LANG), read without touching the C library's own locale. The plain C locale names ASCII, of
// which UTF-8 is the superset that the library itself uses there, so it is taken instead.
std::string UserCodeset()
{
    const locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (user == locale_t(0))
        return "UTF-8";
    std::string codeset = nl_langinfo_l(CODESET, user);
    freelocale(user);
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" ||
        codeset == "US-ASCII")
        return "UTF-8";
    return codeset;
}

// The conversion for the user's encoding; the user's locale does not change while the program
// runs.
const wxMBConv& UserConversion()
{
    static const std::unique_ptr<wxMBConv> conversion = []() -> std::unique_ptr<wxMBConv>
    {
        const std::string codeset = UserCodeset();
        if (codeset == "UTF-8" || codeset == "utf8")
            return std::make_unique<wxMBConvStrictUTF8>();
        auto named = std::make_unique<wxCSConv>(codeset);
        if (!named->IsOk())
            return std::make_unique<wxMBConvStrictUTF8>();
        return named;
    }();
    return *conversion;
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The "C" locale as an object of its own, so that numbers read with '.' whatever locale the
// process has set.
locale_t ClassicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (locale == locale_t(0))
        throw std::bad_alloc();
    return locale;
}

} // namespace

std::string StoredText(const wxString& shown)
{
    if (shown.empty())
        return std::string();
    const wxMBConv& conversion = UserConversion();
    const wxScopedCharBuffer whole = shown.mb_str(conversion);
    if (whole.length() > 0)
        return std::string(whole.data(), whole.length());

    // Some character has no code in the user's encoding: convert one character at a time.
    std::string stored;
    for (wxString::const_iterator it = shown.begin(); it != shown.end(); ++it)
    {
        const wxString single(*it);
        const wxScopedCharBuffer one = single.mb_str(conversion);
        if (one.length() > 0)
            stored.append(one.data(), one.length());
        else
            stored.push_back('?');
    }
    return stored;
}

double ParseDouble(const std::string& text)
{
    double value = 0.0;
    ParseLeadingDouble(text, value);
    return value;
}

bool ParseLeadingDouble(const std::string& text, double& value)
{
    const std::size_t n = text.size();
    std::size_t p = 0;
    while (p < n && IsCSpace(text[p]))
        ++p;
    const std::size_t start = p;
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
    const std::string number = text.substr(start, p - start);
    value = strtod_l(number.c_str(), nullptr, ClassicLocale());
    return true;
}

double ParseDouble(const wxString& text)
{
    return ParseDouble(text.utf8_string());
}

int ParseInt(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    const std::size_t n = bytes.size();
    std::size_t p = 0;
    while (p < n && IsCSpace(bytes[p]))
        ++p;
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

vxWindow* CanvasOf(wxWindow* window)
{
    for (wxWindow* w = window; w != nullptr; w = w->GetParent())
    {
        if (auto* canvas = dynamic_cast<vxWindow*>(w))
            return canvas;
        if (!w->IsTopLevel())
            continue;
        for (wxWindow* child : w->GetChildren())
        {
            if (auto* canvas = dynamic_cast<vxWindow*>(child))
                return canvas;
        }
    }
    return nullptr;
}

wxWindow* DialogParent(vxWindow* canvas)
{
    wxWindow* frame = wxGetTopLevelParent(canvas);
    return frame != nullptr ? frame : canvas;
}

wxString NumberText(double value, const vxWindow* canvas, const char* format)
{
    // Formatted in the "C" locale, whose decimal point is '.', for this thread only.
    char buffer[64];
    const locale_t previous = uselocale(ClassicLocale());
    std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    return LocaleText(wxString::FromAscii(buffer), canvas);
}

wxString PointText(wxString text, const vxWindow* canvas)
{
    if (canvas != nullptr)
        canvas->ToPointDecimal(text);
    return text;
}

wxString LocaleText(wxString text, const vxWindow* canvas)
{
    if (canvas != nullptr)
        canvas->ToLocaleDecimal(text);
    return text;
}

double ReadNumber(const wxString& text, const vxWindow* canvas)
{
    return ParseDouble(PointText(text, canvas));
}

NumberReading ReadLeadingNumber(const wxString& text, const vxWindow* canvas, double& value)
{
    double number = 0.0;
    if (!ParseLeadingDouble(PointText(text, canvas).utf8_string(), number))
        return NumberReading::kNone;
    // Only decimal digits are read, so the one way to a value that is not finite is a number
    // that overflows the double (1e400); one that underflows reads as 0 or a tiny number.
    if (!std::isfinite(number))
        return NumberReading::kBeyondRange;
    value = number;
    return NumberReading::kNumber;
}

bool ReadFiniteNumber(const wxString& text, const vxWindow* canvas, double& value)
{
    double number = 0.0;
    if (ReadLeadingNumber(text, canvas, number) == NumberReading::kBeyondRange)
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

bool ReadFiniteField(wxTextCtrl* control, const wxString& field, wxWindow* dialog, double& value)
{
    if (ReadFiniteNumber(control->GetValue(), CanvasOf(dialog), value))
        return true;
    vxplatform::vxMessageBox(wxString::Format(_("%s must be a finite number !"), field), _("Error"),
                             wxOK | wxICON_EXCLAMATION, dialog);
    control->SetFocus();
    control->SelectAll();
    return false;
}
