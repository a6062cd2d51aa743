// The user's decimal separator, for numbers shown to the user. It is read from the locale that
// the environment names (LC_ALL, then LC_NUMERIC, then LANG) without changing the C library's
// own locale, which stays "C" so that files are read and written with '.'.
#pragma once

#include <wx/string.h>

#include <string>

namespace vxplatform
{

/// The decimal separator of the user's locale; "." when the locale is unknown or not installed.
/// Returns the override instead when one is set.
wxString GetUserDecimalSeparator();

/// The decimal separator of the named locale (such as "de_DE.UTF-8"); empty when the locale is
/// not installed.
wxString DecimalSeparatorOfLocale(const std::string& localeName);

/// The name of the user's numeric locale as the environment gives it; "C" when none is set.
std::string UserNumericLocaleName();

/// Makes GetUserDecimalSeparator return separator (tests); an empty text removes the override.
void SetDecimalSeparatorOverride(const wxString& separator);

} // namespace vxplatform
