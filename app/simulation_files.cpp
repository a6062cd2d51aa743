#include "simulation_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ios>
#include <istream>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>

#include <wx/filefn.h>
#include <wx/strconv.h>

#include "model.h"
#include "safe_file.h"

namespace
{

// An output stream buffer that appends everything to a string the caller owns, so that the
// netlist is held once in memory before it goes to the disk.
class StringSink : public std::streambuf
{
public:
    explicit StringSink(std::string& text) : m_text(text) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        m_text.append(data, static_cast<std::size_t>(count));
        return count;
    }
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            m_text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

private:
    std::string& m_text;
};

// The one place where the netlist reaches the disk: a temporary file beside the target, renamed
// over it once it is complete.
bool SaveNetlistText(const wxString& path, const std::string& text)
{
    return vxplatform::ReplaceFileContents(path, text);
}

// The part of a message file that is searched for the simulator's complaint: its errors come
// before any result table, and a listing can be far larger.
constexpr std::streamsize kMessageScanBytes = 1 << 20;

std::filesystem::path FileSystemPath(const wxString& name)
{
    const wxScopedCharBuffer bytes = name.fn_str();
    return std::filesystem::path(bytes.data() ? std::string(bytes.data(), bytes.length())
                                              : std::string());
}

void AddOnce(std::vector<wxString>& files, const wxString& file)
{
    if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
        files.push_back(file);
}

bool MentionsError(const std::string& line)
{
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("error") != std::string::npos;
}

} // namespace

bool IsRawMode(const TSpiceType& type)
{
    return type.spice3RawFile || type.ltSpiceRawFile;
}

wxString WithoutExtension(const wxString& documentPath)
{
    const size_t slash = documentPath.find_last_of('/');
    const size_t nameStart = slash == wxString::npos ? 0 : slash + 1;
    const size_t dot = documentPath.find_last_of('.');
    if (dot == wxString::npos || dot <= nameStart)
        return documentPath;
    return documentPath.substr(0, dot);
}

SimulatorCommand BuildSimulatorCommand(const TSpiceType& type, const wxString& program,
                                       const wxString& base, const wxString& logFile)
{
    SimulatorCommand command;
    command.arguments.push_back(program);
    command.workingDirectory = wxPathOnly(program);
    command.resultFile = base + (IsRawMode(type) ? ".raw" : ".out");
    command.logFile = logFile;
    AddOnce(command.writtenFiles, command.resultFile);

    if (type.spice2Syntax)
    {
        // The SPICE2 form reads the netlist from its standard input and writes the listing to
        // its standard output.
        command.standardInput = base + ".cir";
        command.standardOutput = base + ".out";
        AddOnce(command.writtenFiles, command.standardOutput);
        AddOnce(command.writtenFiles, logFile);
        return command;
    }

    if (type.batchMode)
        command.arguments.push_back("-b");
    if (type.outFile)
    {
        command.arguments.push_back("-o");
        command.arguments.push_back(base + ".out");
        AddOnce(command.writtenFiles, base + ".out");
    }
    command.arguments.push_back(base + ".cir");
    if (type.spice3RawFile)
    {
        command.arguments.push_back("-r");
        command.arguments.push_back(base + ".raw");
    }
    else if (type.ltSpiceRawFile)
    {
        command.arguments.push_back("-ascii");
        command.arguments.push_back(base + ".raw");
    }
    else if (!type.outFile)
        command.arguments.push_back(base + ".out");
    AddOnce(command.writtenFiles, logFile);
    return command;
}

bool IsSameFile(const wxString& a, const wxString& b)
{
    namespace fs = std::filesystem;
    const fs::path pathA = FileSystemPath(a);
    const fs::path pathB = FileSystemPath(b);
    if (pathA.empty() || pathB.empty())
        return false;
    std::error_code error;
    if (fs::equivalent(pathA, pathB, error))
        return true;
    // A name that does not exist yet is the other file exactly when it resolves to its path.
    const fs::path canonicalA = fs::weakly_canonical(fs::absolute(pathA, error), error);
    if (error)
        return false;
    const fs::path canonicalB = fs::weakly_canonical(fs::absolute(pathB, error), error);
    return !error && canonicalA == canonicalB;
}

wxString FindDocumentAmong(const wxString& documentPath, const std::vector<wxString>& files)
{
    for (const wxString& file : files)
        if (IsSameFile(file, documentPath))
            return file;
    return wxEmptyString;
}

wxString SimulatorLogName(const wxString& documentPath, const wxString& base)
{
    const wxString log = base + ".log";
    return IsSameFile(log, documentPath) ? documentPath + ".log" : log;
}

std::vector<wxString> SimulatorErrorLines(const wxString& path, size_t maxLines)
{
    std::vector<wxString> lines;
    std::ifstream in(FileSystemPath(path), std::ios::in | std::ios::binary);
    if (!in || maxLines == 0)
        return lines;
    std::string head(static_cast<size_t>(kMessageScanBytes), '\0');
    in.read(head.data(), kMessageScanBytes);
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));

    std::istringstream text(head);
    std::string line;
    bool inComplaint = false;
    while (lines.size() < maxLines && std::getline(text, line))
    {
        if (!inComplaint && !MentionsError(line))
            continue;
        inComplaint = true;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const size_t last = line.find_last_not_of(" \t\r");
        const std::string trimmed = line.substr(first, last - first + 1);
        // The simulator writes in whatever encoding it likes; what is not text in any of the
        // usual ones is shown byte by byte.
        wxString shown(trimmed.data(), wxConvWhateverWorks, trimmed.size());
        if (shown.empty())
            shown = wxString::From8BitData(trimmed.data(), trimmed.size());
        lines.push_back(shown);
    }
    return lines;
}

NetlistWrite WriteNetlistToFile(TModel& model, const wxString& path, bool raw, int* code,
                                long* nodeCount)
{
    *code = 0;
    *nodeCount = 0;
    try
    {
        std::string text;
        StringSink sink(text);
        std::ostream out(&sink);
        // A failing sink (memory) ends the writer with the sink's own exception instead of a
        // quietly bad stream.
        out.exceptions(std::ios::badbit);
        *code = model.WriteNetlist(out, nodeCount, raw);
        if (*code != 0)
            return NetlistWrite::ModelFailed;
        out.flush();
        return SaveNetlistText(path, text) ? NetlistWrite::Written : NetlistWrite::SaveFailed;
    }
    catch (const std::bad_alloc&)
    {
        // The node table of a half-written netlist numbers nothing that exists.
        model.nodes.Clear();
        *nodeCount = 0;
        return NetlistWrite::OutOfMemory;
    }
    catch (const std::ios_base::failure&)
    {
        model.nodes.Clear();
        *nodeCount = 0;
        return NetlistWrite::SaveFailed;
    }
}

ResultLoad LoadResultPoint(TResults& results, std::istream& in, bool raw, bool withHeader, int n,
                           bool rescale)
{
    try
    {
        if (withHeader)
        {
            if (raw)
                results.ReadRawHeader(in);
            else
                results.ReadOutHeader(in);
        }
        in.clear();
        if (raw)
            results.LoadRawPoint(in, n, rescale);
        else
            results.LoadOutPoint(in, n, rescale);
        // A read error inside the stream (a folder, a failing device) leaves it bad without an
        // exception; what was read up to then is not the file's content.
        if (in.bad())
        {
            results.Clear();
            return ResultLoad::Unreadable;
        }
        return ResultLoad::Loaded;
    }
    catch (const std::bad_alloc&)
    {
        results.Clear();
        return ResultLoad::OutOfMemory;
    }
    catch (const std::ios_base::failure&)
    {
        results.Clear();
        return ResultLoad::Unreadable;
    }
}
