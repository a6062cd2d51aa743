// Readable GoogleTest output for wxWidgets values.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <ostream>

// Quoted and written as UTF-8, so an empty string shows as "".
inline void PrintTo(const wxString& text, std::ostream* os)
{
    *os << '"' << text.utf8_string() << '"';
}

inline void PrintTo(const wxSize& size, std::ostream* os)
{
    *os << size.x << " x " << size.y;
}

// Size comes first, then the top-left corner, as in 40 x 20 at (5, 10).
inline void PrintTo(const wxRect& rect, std::ostream* os)
{
    *os << rect.width << " x " << rect.height << " at (" << rect.x << ", " << rect.y << ")";
}
