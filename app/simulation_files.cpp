#include "simulation_files.h"

#include <ios>
#include <istream>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>

#include <wx/filefn.h>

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
                                       const wxString& base)
{
    SimulatorCommand command;
    command.arguments.push_back(program);
    command.workingDirectory = wxPathOnly(program);
    command.resultFile = base + (IsRawMode(type) ? ".raw" : ".out");

    if (type.spice2Syntax)
    {
        // The SPICE2 form reads the netlist from its standard input and writes the listing to
        // its standard output.
        command.standardInput = base + ".cir";
        command.standardOutput = base + ".out";
        return command;
    }

    if (type.batchMode)
        command.arguments.push_back("-b");
    if (type.outFile)
    {
        command.arguments.push_back("-o");
        command.arguments.push_back(base + ".out");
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
    return command;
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
