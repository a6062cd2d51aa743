// A file-backed tree of keys with named text values: the store below which the document type is
// registered. Key paths use '\' between their parts, as in "Vexal.Document.2\Shell\Open".
// Every key is a folder below the store's root; its values live in a file inside that folder.
#pragma once

#include <wx/string.h>

#include <string>

namespace vxplatform
{

/// An open key of the store.
struct KeyHandle
{
    std::string folder; ///< folder of the key; empty when no key is open
};

/// Environment variable that moves the store's root (used by the tests).
constexpr const char* kKeyStoreRootVariable = "VEXAL_KEY_STORE_ROOT";

/// Root folder of the store: $VEXAL_KEY_STORE_ROOT when set and not empty, otherwise
/// "vexal/classes" below the user's data folder ($XDG_DATA_HOME or ~/.local/share).
/// Empty when neither that variable nor HOME is usable.
std::string KeyStoreRoot();

/// Opens the key at path, creating it and every missing parent key.
/// @return false (and key->folder empty) when the path is malformed or the folders cannot be
///         created.
bool CreateKey(const wxString& path, KeyHandle* key);

/// Writes the text value called name into an open key, replacing an earlier value of that name;
/// an empty name is the key's default value.
bool SetKeyValue(const KeyHandle& key, const wxString& name, const wxString& data);

/// Closes a key opened by CreateKey.
void CloseKey(KeyHandle* key);

/// Deletes the key at path together with its values. Fails when the key does not exist or
/// still has sub-keys.
bool DeleteKey(const wxString& path);

/// Whether the key at path exists.
bool KeyExists(const wxString& path);

/// Reads a value; false when the key or the value does not exist.
bool QueryKeyValue(const wxString& path, const wxString& name, wxString* data);

} // namespace vxplatform
