// The freedesktop side of the document-type registration: a shared-mime-info package for the
// document extension, a desktop entry that opens such documents with the program, and the
// program icon, all in the user's data folder, so that file managers open the documents with
// the program.
#pragma once

#include <string>

namespace vxplatform
{

/// What the desktop integration needs of a document type.
struct DesktopDocumentType
{
    std::string id;          ///< base name of the files written ("vexal")
    std::string mimeType;    ///< MIME type of the documents
    std::string extension;   ///< document extension with its dot (".vxl")
    std::string typeName;    ///< name of the type shown by file managers
    std::string openCommand; ///< command line that opens a document, "%1" standing for its path
    std::string iconPng;     ///< bytes of the program icon (PNG, 32 x 32)
};

/// Files that the integration writes for a type of this id, below the user's data folder
/// (user_data_folder.h).
std::string MimePackagePath(const std::string& id);
std::string DesktopEntryPath(const std::string& id);
std::string IconPath(const std::string& id);

/// Turns a command line of the registration ("\"prog\" \"%1\"": arguments separated by blanks,
/// double quotes grouping) into the Exec value of a desktop entry: "%1" becomes the field code
/// %f, every other argument is quoted and escaped as the desktop entry format requires, and a
/// relative program path (one containing '/') is made absolute against the current folder.
std::string DesktopExecFromCommand(const std::string& command);

/// Writes the mime package, the icon and the desktop entry, then refreshes the mime and desktop
/// databases when update-mime-database and update-desktop-database are installed (their
/// absence is no failure).
/// @param failedPath receives the file that could not be written when false is returned.
bool InstallDocumentType(const DesktopDocumentType& type, std::string* failedPath);

/// Deletes what InstallDocumentType wrote; files that are already missing are no failure.
/// @param failedPath receives the file that could not be deleted when false is returned.
bool RemoveDocumentType(const std::string& id, std::string* failedPath);

} // namespace vxplatform
