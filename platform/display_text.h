// The 8-bit texts of the model (element names, power texts, the time range, lines of the
// material file) as the user sees them. The program that wrote a document may have stored them
// in UTF-8 or in a Windows code page; every byte sequence gives a text that can be shown.
#pragma once

#include <string>

#include <wx/string.h>

namespace vxplatform
{

/// The stored bytes decoded for display: as UTF-8 when the whole text is strict UTF-8 (no
/// overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence), otherwise byte
/// by byte as Windows-1252, with the five bytes that code page leaves undefined (0x81, 0x8D,
/// 0x8F, 0x90, 0x9D) read as Latin-1.
wxString DisplayText(const std::string& stored);

} // namespace vxplatform
