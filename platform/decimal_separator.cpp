/*
 * Reads the user's decimal separator from the radix character of the locale that the environment
 * names, through a separate locale object so the process locale never switches. A test override in
 * s_override takes precedence, and "." stands in when the locale is unknown or not installed.
 */
#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace vxplatform
{

namespace
{
wxString s_override;
}

std::string UserNumericLocaleName()
{
    // The first variable that is set and non-empty wins, so an empty LC_ALL falls through to
    // LC_NUMERIC.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

wxString DecimalSeparatorOfLocale(const std::string& localeName)
{
    // A locale object of its own: the process's locale stays untouched.
    locale_t locale = newlocale(LC_NUMERIC_MASK, localeName.c_str(), locale_t(0));
    if (locale == locale_t(0))
        return wxString();
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    wxString separator;
    if (radix && *radix)
    {
        separator = wxString::FromUTF8(radix);
        // FromUTF8 gives an empty string for bytes that are not valid UTF-8; those are then taken
        // byte by byte.
        if (separator.empty())
            separator = wxString::From8BitData(radix);
    }
    freelocale(locale);
    return separator;
}

wxString GetUserDecimalSeparator()
{
    if (!s_override.empty())
        return s_override;
    const wxString separator = DecimalSeparatorOfLocale(UserNumericLocaleName());
    return separator.empty() ? wxString(".") : separator;
}

void SetDecimalSeparatorOverride(const wxString& separator)
{
    s_override = separator;
}

} // namespace vxplatform
