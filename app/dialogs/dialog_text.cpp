#include "dialog_text.h"

#include <cstdio>
#include <memory>
#include <new>

#include <langinfo.h>
#include <locale.h>

#include <wx/strconv.h>
#include <wx/toplevel.h>
#include <wx/window.h>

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

locale_t ClassicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (locale == locale_t(0))
        throw std::bad_alloc();
    return locale;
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
