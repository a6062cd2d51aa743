// Registration of the document type (".vxl", class "Vexal.Document.2") for the command-line
// switches "/reg" and "/unreg": the rows of FileTypeTable are written to the key store, or
// deleted from it, and the matching desktop integration (mime package, desktop entry, icon) is
// installed or removed. Failures are reported in message boxes through the prompt handler.
#pragma once

#include "key_store.h"

#include <wx/string.h>

/// One row of the table: a key path, the value to write into it and the value's text.
struct FileTypeEntry
{
    const wchar_t* key;       ///< path of the key, parts separated by '\'
    const wchar_t* valueName; ///< nullptr for the key's default value
    const wchar_t* data;      ///< nullptr when the row only creates the key
};

constexpr int kFileTypeRows = 15;

/// The registration, parents before their children.
extern const FileTypeEntry FileTypeTable[kFileTypeRows];

/// Base name of the desktop-integration files ("vexal.desktop", "vexal.xml", "vexal.png").
extern const char* const kDesktopId;

/// The folder that "$w" expands to: the platform's program folder.
extern const wchar_t* const kSystemProgramFolder;

/// Expands data beginning with "$": "$w" the folder systemFolder followed by '/' unless it
/// already ends in one, "$p" the program path in double quotes, "$P" the program path as it is;
/// the data from its third character on is appended. Other data is returned unchanged.
wxString ExpandFileTypeData(const wxString& data, const wxString& programPath,
                            const wxString& systemFolder = kSystemProgramFolder);

/// Opens or creates the key; shows "Error registring key" (caption: the key path) on failure.
bool CreateRegistryKey(const wxString& keyPath, vxplatform::KeyHandle* key);

/// Writes a text value (an empty name is the default value); shows "Error setting key"
/// (caption: the value name) on failure.
bool SetRegistryValue(const vxplatform::KeyHandle& key, const wxString& valueName,
                      const wxString& data);

/// Writes every row of the table, then the desktop integration.
/// @param programPath argument 0 of the command line, as the library hands it over.
void RegisterFileType(const wxString& programPath);

/// Deletes the table's keys from the last row to the first, then the desktop integration.
void UnregisterFileType();
