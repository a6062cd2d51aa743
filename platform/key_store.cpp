#include "key_store.h"

#include "safe_file.h"
#include "user_data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace vxplatform
{
namespace
{
// The values of a key are kept in this file inside the key's folder. A key folder's name never
// contains '%' unescaped (see EncodePart), so no key can share this name.
const char* const kValuesFile = "%values";

// Whether a file in a key folder belongs to the key's values rather than being a sub-key: the
// values file itself, or a temporary of an interrupted write of it (the safe writer's
// ".%values.XXXXXX", or "%values.tmp" of earlier versions). Like the values file, their names
// hold a '%' that no encoded key name can have.
bool IsValuesFile(const std::string& name)
{
    return name == kValuesFile || name == "%values.tmp" || name.rfind(".%values.", 0) == 0;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Folder name of one key name: '%' and '/' are escaped, as is the leading dot of "." and "..".
std::string EncodePart(const std::string& part)
{
    std::string out;
    for (char ch : part)
    {
        if (ch == '%')
            out += "%25";
        else if (ch == '/')
            out += "%2F";
        else
            out += ch;
    }
    if (part == "." || part == "..")
        out = "%2E" + out.substr(1);
    return out;
}

// Folder of the key at path; empty when the path has an empty part or the root is unknown.
fs::path KeyFolder(const wxString& path)
{
    const std::string root = KeyStoreRoot();
    if (root.empty() || path.empty())
        return fs::path();
    fs::path folder(root);
    const std::string text = path.utf8_string();
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find('\\', start);
        const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
        if (part.empty())
            return fs::path();
        folder /= EncodePart(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return folder;
}

// Values are stored one per line as "name=data"; '%', '=', CR and LF are escaped as %XX.
std::string EscapeValueText(const std::string& text)
{
    std::string out;
    for (char ch : text)
    {
        switch (ch)
        {
        case '%':
            out += "%25";
            break;
        case '=':
            out += "%3D";
            break;
        case '\n':
            out += "%0A";
            break;
        case '\r':
            out += "%0D";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

std::string UnescapeValueText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0)
        {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

using ValueList = std::vector<std::pair<std::string, std::string>>;

bool ReadValues(const fs::path& folder, ValueList* values)
{
    values->clear();
    std::ifstream in(folder / kValuesFile, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
    {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        values->emplace_back(UnescapeValueText(line.substr(0, eq)),
                             UnescapeValueText(line.substr(eq + 1)));
    }
    return true;
}

// Writes the values through the safe writer, so that a failed write leaves the earlier values
// intact.
bool WriteValues(const fs::path& folder, const ValueList& values)
{
    std::ostringstream out;
    for (const auto& value : values)
        out << EscapeValueText(value.first) << '=' << EscapeValueText(value.second) << '\n';
    return ReplaceFileContents((folder / kValuesFile).string(), out.str());
}
} // namespace

std::string KeyStoreRoot()
{
    const std::string moved = Environment(kKeyStoreRootVariable);
    if (!moved.empty())
        return moved;
    const std::string dataFolder = UserDataFolder();
    if (dataFolder.empty())
        return std::string();
    return dataFolder + "/vexal/classes";
}

bool CreateKey(const wxString& path, KeyHandle* key)
{
    key->folder.clear();
    const fs::path folder = KeyFolder(path);
    if (folder.empty())
        return false;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error))
        return false;
    key->folder = folder.string();
    return true;
}

bool SetKeyValue(const KeyHandle& key, const wxString& name, const wxString& data)
{
    if (key.folder.empty())
        return false;
    const fs::path folder(key.folder);
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
    ValueList values;
    ReadValues(folder, &values);
    const std::string valueName = name.utf8_string();
    const std::string valueData = data.utf8_string();
    bool replaced = false;
    for (auto& value : values)
    {
        if (value.first == valueName)
        {
            value.second = valueData;
            replaced = true;
        }
    }
    if (!replaced)
        values.emplace_back(valueName, valueData);
    return WriteValues(folder, values);
}

void CloseKey(KeyHandle* key)
{
    key->folder.clear();
}

bool DeleteKey(const wxString& path)
{
    const fs::path folder = KeyFolder(path);
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return false;
    std::vector<fs::path> valueFiles;
    for (const auto& entry : fs::directory_iterator(folder, error))
    {
        if (!IsValuesFile(entry.path().filename().string()))
            return false; // a sub-key
        valueFiles.push_back(entry.path());
    }
    if (error)
        return false;
    for (const fs::path& file : valueFiles)
    {
        fs::remove(file, error);
        if (error)
            return false;
    }
    return fs::remove(folder, error) && !error;
}

bool KeyExists(const wxString& path)
{
    const fs::path folder = KeyFolder(path);
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder, error);
}

bool QueryKeyValue(const wxString& path, const wxString& name, wxString* data)
{
    const fs::path folder = KeyFolder(path);
    ValueList values;
    if (folder.empty() || !ReadValues(folder, &values))
        return false;
    const std::string valueName = name.utf8_string();
    for (const auto& value : values)
    {
        if (value.first == valueName)
        {
            *data = wxString::FromUTF8(value.second);
            return true;
        }
    }
    return false;
}

} // namespace vxplatform
