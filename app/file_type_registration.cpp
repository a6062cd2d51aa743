/*
 * Writes or deletes the document type's key-store entries row by row from FileTypeTable, then
 * installs or removes the desktop integration built from four of those rows. Row data starting
 * with '$' is expanded against the program path before it is written. Every failure shows a
 * message box and the loop goes on with the next row, so one failed key does not stop the rest.
 */
#include "file_type_registration.h"

#include "desktop_integration.h"
#include "prompts.h"
#include "vexal_resources.h"

#include <wx/msgdlg.h>

// clang-format off
const FileTypeEntry FileTypeTable[kFileTypeRows] = {
    {L".vxl",                                                nullptr,         L"Vexal.Document.2"},
    {L".vxl",                                                L"Content Type", L"application/Vexal"},
    {L".vxl\\ShellNew",                                      L"NullFile",     L""},
    {L"Vexal.Document.2",                                    nullptr,         L"Vexal Modell"},
    {L"Vexal.Document.2\\protocol",                          nullptr,         nullptr},
    {L"Vexal.Document.2\\protocol\\StdFileEditing",          nullptr,         nullptr},
    {L"Vexal.Document.2\\protocol\\StdFileEditing\\verb",    nullptr,         nullptr},
    {L"Vexal.Document.2\\protocol\\StdFileEditing\\verb\\0", nullptr,         L"&Bearbeiten"},
    {L"Vexal.Document.2\\protocol\\StdFileEditing\\verb\\1", nullptr,         L"&Oeffnen"},
    {L"Vexal.Document.2\\Shell",                             nullptr,         nullptr},
    {L"Vexal.Document.2\\Shell\\Bearbeiten",                 nullptr,         nullptr},
    {L"Vexal.Document.2\\Shell\\Bearbeiten\\Command",        nullptr,
     L"$wnotepad.exe \"%1\""},
    {L"Vexal.Document.2\\Shell\\Open",                       nullptr,         nullptr},
    {L"Vexal.Document.2\\Shell\\Open\\Command",              nullptr,         L"$p \"%1\""},
    {L"Vexal.Document.2\\DefaultIcon",                       nullptr,         L"$P,0"},
};
// clang-format on

const char* const kDesktopId = "vexal";
const wchar_t* const kSystemProgramFolder = L"/usr/bin/";

namespace
{
// Rows whose data the desktop integration takes over.
constexpr int kRowType = 0;
// These indices must follow the table's row order; moving a row changes what the desktop entry
// receives.
constexpr int kRowContentType = 1;
constexpr int kRowTypeName = 3;
constexpr int kRowOpenCommand = 13;

// The three messages run before any locale exists and stay untranslated.
void ShowRegistrationError(const char* text, const wxString& caption)
{
    // The null parent gives the message box no owner window.
    vxplatform::vxMessageBox(text, caption, wxOK | wxICON_EXCLAMATION, nullptr);
}

wxString ValueName(const FileTypeEntry& row)
{
    // A null value name becomes an empty string, which SetRegistryValue writes as the key's
    // default value.
    return row.valueName ? wxString(row.valueName) : wxString();
}
} // namespace

wxString ExpandFileTypeData(const wxString& data, const wxString& programPath,
                            const wxString& systemFolder)
{
    // Data that does not start with '$', or is shorter than two characters, is returned unchanged,
    // so a lone "$" stays as it is.
    if (!data.StartsWith("$") || data.length() < 2)
        return data;
    const wxString rest = data.Mid(2);
    // The rest keeps everything after the two-character code. For example, with program path
    // "/opt/app/prog", the open-command row "$p \"%1\"" becomes "\"/opt/app/prog\" \"%1\"".
    switch (static_cast<wchar_t>(data[1].GetValue()))
    {
    case L'w':
    {
        // For example, "$wX" with the default folder "/usr/bin/" becomes "/usr/bin/X", and a
        // folder given without a trailing slash gets one added.
        wxString folder = systemFolder;
        if (!folder.EndsWith("/"))
            folder += "/";
        return folder + rest;
    }
    case L'p':
        return "\"" + programPath + "\"" + rest;
    case L'P':
        return programPath + rest;
    // An unknown code letter returns the whole data, including the '$'.
    default:
        return data;
    }
}

bool CreateRegistryKey(const wxString& keyPath, vxplatform::KeyHandle* key)
{
    if (vxplatform::CreateKey(keyPath, key))
        return true;
    ShowRegistrationError("Error registring key", keyPath);
    return false;
}

bool SetRegistryValue(const vxplatform::KeyHandle& key, const wxString& valueName,
                      const wxString& data)
{
    if (vxplatform::SetKeyValue(key, valueName, data))
        return true;
    ShowRegistrationError("Error setting key", valueName);
    return false;
}

void RegisterFileType(const wxString& programPath)
{
    for (const FileTypeEntry& row : FileTypeTable)
    {
        vxplatform::KeyHandle key;
        if (!CreateRegistryKey(row.key, &key))
            continue;
        // Rows with null data only create the key.
        if (row.data)
            SetRegistryValue(key, ValueName(row), ExpandFileTypeData(row.data, programPath));
        // The key is closed whether or not the value was written.
        vxplatform::CloseKey(&key);
    }

    vxplatform::DesktopDocumentType type;
    type.id = kDesktopId;
    // The extension is the key of row 0, with its leading dot.
    type.extension = wxString(FileTypeTable[kRowType].key).utf8_string();
    type.mimeType = wxString(FileTypeTable[kRowContentType].data).utf8_string();
    type.typeName = wxString(FileTypeTable[kRowTypeName].data).utf8_string();
    // The open command is the expanded "$p" row, so the desktop entry runs the quoted program path
    // with the file argument.
    type.openCommand =
        ExpandFileTypeData(FileTypeTable[kRowOpenCommand].data, programPath).utf8_string();
    type.iconPng = GetAppIconPng();
    std::string failedPath;
    if (!vxplatform::InstallDocumentType(type, &failedPath))
        ShowRegistrationError("Error registring key", wxString::FromUTF8(failedPath));
}

void UnregisterFileType()
{
    const wchar_t* lastKey = nullptr;
    // Walking the table backwards deletes children before their parents, the reverse of the
    // creation order.
    for (int row = kFileTypeRows - 1; row >= 0; --row)
    {
        const wchar_t* key = FileTypeTable[row].key;
        // Adjacent rows with the same key, such as rows 1 and 0, are deleted only once; equal keys
        // that are not adjacent are not skipped.
        if (lastKey && wxString(key) == wxString(lastKey))
            continue;
        lastKey = key;
        if (!vxplatform::DeleteKey(key))
            ShowRegistrationError("Error deleting key", key);
    }

    std::string failedPath;
    // The desktop integration is removed even when some keys failed to delete.
    if (!vxplatform::RemoveDocumentType(kDesktopId, &failedPath))
        ShowRegistrationError("Error deleting key", wxString::FromUTF8(failedPath));
}
