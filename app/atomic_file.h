// Replacing a file without ever destroying its previous contents.
#pragma once

#include <string>

#include <wx/string.h>

// Writes bytes to a new file beside path and renames it over path only after every byte was
// written and flushed to the disk. On any failure (disk full, no permission, missing folder) the
// new file is removed, an existing file at path stays exactly as it was, and the result is false.
// A symbolic link at path is followed, so the file it names is replaced and the link stays.
bool ReplaceFileContents(const wxString& path, const std::string& bytes);
