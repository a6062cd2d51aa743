/*
 * Registers a document type with the freedesktop desktop by writing an icon, a shared-mime-info
 * package and a desktop entry below the user's data folder, then running the database tools if
 * they are on PATH. The paths come from the id alone, so install and removal agree on the same
 * three files. The Exec value is built by splitting the registration's command line, mapping "%1"
 * to %f and quoting each argument. Every failure names the path involved through failedPath.
 */
#include "desktop_integration.h"

#include "safe_file.h"
#include "user_data_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

// posix_spawnp hands the child this process's current environment.
extern char** environ;

namespace fs = std::filesystem;

namespace vxplatform
{
namespace
{
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Quotes are escaped too because the values land inside double-quoted attributes as well as in
// element text.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char ch : text)
    {
        switch (ch)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Escapes for a value of type string in a desktop entry (applied after any quoting).
std::string DesktopStringEscape(const std::string& text)
{
    std::string out;
    for (char ch : text)
    {
        switch (ch)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// One argument of an Exec line, quoted so that no character of it is taken as syntax.
std::string QuoteExecArgument(const std::string& argument)
{
    std::string out = "\"";
    for (char ch : argument)
    {
        if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
            out += '\\';
        if (ch == '%')
            out += '%'; // a literal percent sign is written twice
        out += ch;
    }
    return out + "\"";
}

// Quotes toggle grouping and are dropped, and runs of blanks outside quotes separate arguments.
// For example, `"my prog" "%1"` gives the arguments `my prog` and `%1`. An empty pair `""` still
// counts as an argument because it sets inArgument.
std::vector<std::string> SplitCommand(const std::string& command)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    bool inArgument = false;
    for (char ch : command)
    {
        if (ch == '"')
        {
            quoted = !quoted;
            inArgument = true;
        }
        else if (ch == ' ' && !quoted)
        {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        }
        else
        {
            current += ch;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

// Writes a file through the safe writer, creating its folders first.
bool WriteFile(const std::string& path, const std::string& content)
{
    std::error_code error;
    // A failure here is ignored. It shows up as the write failing in ReplaceFileContents.
    fs::create_directories(fs::path(path).parent_path(), error);
    return ReplaceFileContents(path, content);
}

bool RemoveFile(const std::string& path)
{
    std::error_code error;
    // fs::remove reports a missing file by returning false without setting error, so a file that
    // is already gone counts as removed.
    fs::remove(path, error);
    return !error;
}

// Runs a program found on PATH with one argument, without a shell, and waits for it. A missing
// program is silently skipped: the databases are then refreshed at the next login or by the
// next package installation.
void RunIfInstalled(const char* program, const std::string& argument)
{
    bool found = false;
    const std::string pathList = Environment("PATH");
    size_t start = 0;
    // The `<=` lets a trailing colon produce a final empty entry. Empty entries are skipped rather
    // than read as the current folder, so "/usr/bin:" checks only /usr/bin.
    while (start <= pathList.size() && !found)
    {
        size_t end = pathList.find(':', start);
        if (end == std::string::npos)
            end = pathList.size();
        const std::string folder = pathList.substr(start, end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            found = true;
        start = end + 1;
    }
    if (!found)
        return;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tools' output goes to /dev/null and never reaches the program's terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string programArg = program;
    std::string pathArg = argument;
    // argv needs non-const char pointers, hence the writable copies.
    char* argv[] = {programArg.data(), pathArg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0)
    {
        int status = 0;
        // waitpid is retried on EINTR so that the child is always reaped before returning.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

void RefreshDatabases(const std::string& dataHome)
{
    RunIfInstalled("update-mime-database", dataHome + "/mime");
    RunIfInstalled("update-desktop-database", dataHome + "/applications");
}
} // namespace

std::string MimePackagePath(const std::string& id)
{
    return UserDataFolder() + "/mime/packages/" + id + ".xml";
}

std::string DesktopEntryPath(const std::string& id)
{
    return UserDataFolder() + "/applications/" + id + ".desktop";
}

std::string IconPath(const std::string& id)
{
    return UserDataFolder() + "/icons/hicolor/32x32/apps/" + id + ".png";
}

std::string DesktopExecFromCommand(const std::string& command)
{
    std::string exec;
    const std::vector<std::string> arguments = SplitCommand(command);
    // With the current folder /opt, `"bin/vexal" "%1"` becomes `"/opt/bin/vexal" %f`.
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        std::string argument = arguments[i];
        if (!exec.empty())
            exec += ' ';
        if (argument == "%1")
        {
            exec += "%f";
            continue;
        }
        // A program path with a folder must be absolute in a desktop entry; a bare name is
        // looked up on PATH and stays as it is.
        if (i == 0 && argument.find('/') != std::string::npos && argument[0] != '/')
        {
            std::error_code error;
            const fs::path absolute = fs::absolute(argument, error);
            if (!error)
                argument = absolute.lexically_normal().string();
        }
        exec += QuoteExecArgument(argument);
    }
    // This escaping runs after the quoting, so a `$` written as `\$` inside the quotes is stored
    // as `\\$` in the file.
    return DesktopStringEscape(exec);
}

bool InstallDocumentType(const DesktopDocumentType& type, std::string* failedPath)
{
    const std::string dataHome = UserDataFolder();
    if (dataHome.empty())
    {
        *failedPath = "$XDG_DATA_HOME";
        return false;
    }

    const std::string iconPath = IconPath(type.id);
    // The files are written in order: icon, mime package, desktop entry. A failure stops there,
    // and the files already written stay in place.
    if (!WriteFile(iconPath, type.iconPng))
    {
        *failedPath = iconPath;
        return false;
    }

    std::string mime = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info "
                       "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    mime += "  <mime-type type=\"" + XmlEscape(type.mimeType) + "\">\n";
    mime += "    <comment>" + XmlEscape(type.typeName) + "</comment>\n";
    mime += "    <icon name=\"" + XmlEscape(type.id) + "\"/>\n";
    // With the extension ".vxl", the pattern becomes "*.vxl".
    mime += "    <glob pattern=\"*" + XmlEscape(type.extension) + "\"/>\n";
    mime += "  </mime-type>\n"
            "</mime-info>\n";
    const std::string mimePath = MimePackagePath(type.id);
    if (!WriteFile(mimePath, mime))
    {
        *failedPath = mimePath;
        return false;
    }

    // NoDisplay: the entry serves the documents; it adds no item to the application menu.
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Vexal\n";
    entry += "Comment=" + DesktopStringEscape(type.typeName) + "\n";
    entry += "Exec=" + DesktopExecFromCommand(type.openCommand) + "\n";
    entry += "Icon=" + DesktopStringEscape(iconPath) + "\n";
    // The MimeType key holds a list, which the format ends with ';'.
    entry += "MimeType=" + DesktopStringEscape(type.mimeType) + ";\n";
    entry += "Terminal=false\n"
             "NoDisplay=true\n";
    const std::string entryPath = DesktopEntryPath(type.id);
    if (!WriteFile(entryPath, entry))
    {
        *failedPath = entryPath;
        return false;
    }

    // The databases are refreshed only after all three files are written.
    RefreshDatabases(dataHome);
    return true;
}

bool RemoveDocumentType(const std::string& id, std::string* failedPath)
{
    const std::string dataHome = UserDataFolder();
    if (dataHome.empty())
    {
        *failedPath = "$XDG_DATA_HOME";
        return false;
    }
    bool ok = true;
    // Removal goes on after a failure, and failedPath keeps the first path that failed. The
    // databases are refreshed even when removal fails.
    for (const std::string& path : {DesktopEntryPath(id), MimePackagePath(id), IconPath(id)})
    {
        if (!RemoveFile(path) && ok)
        {
            *failedPath = path;
            ok = false;
        }
    }
    RefreshDatabases(dataHome);
    return ok;
}

} // namespace vxplatform
