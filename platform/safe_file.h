// Replacing a file's contents so that no failure can destroy what the file held before: the
// document save, the key store and the desktop integration write every file through here.
#pragma once

#include <string>

#include <wx/string.h>

namespace vxplatform
{

/// Writes bytes to a new file beside path and renames it over path only after every byte was
/// written and flushed to the disk. An existing file keeps its permissions; a new file gets the
/// usual ones (0666 less the umask). A symbolic link at path is followed, so the file it names
/// is replaced and the link stays. On any failure (disk full, no permission, missing folder)
/// the new file is removed, an existing file at path stays exactly as it was, and the result
/// is false.
/// @param path the file's path as the system takes it (bytes, no conversion)
bool ReplaceFileContents(const std::string& path, const std::string& bytes);

/// The same for a path as the library holds it, converted with the file-name encoding; false
/// when the path is empty or cannot be converted.
bool ReplaceFileContents(const wxString& path, const std::string& bytes);

} // namespace vxplatform
