// TResults: the raw-file reader. Reads SPICE raw files, binary or ASCII: the header once, to
// learn the variables and where every time point lies, then one point at a time on request.
//
// Everything the reader allocates is bounded by what the file can hold: points are recorded
// only when their data is present in full, and the scratch space of a load is sized by the
// number of node variables, not by the node numbers that the file names.
#include "results.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <locale.h>
#include <string>
#include <vector>

#include "result_text.h"

using vexal_detail::ParseResultInt;
using vexal_detail::ReadResultLine;
using vexal_detail::SkipTabs;

namespace
{
constexpr int kBinaryValueBytes = 8;
// The header pass reads binary points in chunks of about this many bytes.
constexpr std::streamoff kChunkBytes = 1 << 20;

// Little-endian IEEE 754, whatever the byte order of this machine. (Written out, the compiler
// sees a plain eight-byte load where the machine is little-endian.)
double DecodeBinaryValue(const unsigned char* bytes)
{
    const std::uint64_t bits = std::uint64_t(bytes[0]) | std::uint64_t(bytes[1]) << 8 |
                               std::uint64_t(bytes[2]) << 16 | std::uint64_t(bytes[3]) << 24 |
                               std::uint64_t(bytes[4]) << 32 | std::uint64_t(bytes[5]) << 40 |
                               std::uint64_t(bytes[6]) << 48 | std::uint64_t(bytes[7]) << 56;
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads one binary value. Returns false when the file ended before all 8 bytes were stored;
// value is then 0.0. With the CR-LF repair a carriage return directly before a line feed is
// dropped: the file was written in text mode, which turned every byte 10 into 13 10.
bool ReadBinaryBytes(std::istream& in, bool crlfRepair, double& value)
{
    unsigned char bytes[kBinaryValueBytes] = {};
    int stored = 0;
    if (!crlfRepair)
    {
        in.read(reinterpret_cast<char*>(bytes), kBinaryValueBytes);
        stored = static_cast<int>(in.gcount());
    }
    else
    {
        std::istream::sentry ok(in, true);
        if (ok)
        {
            std::streambuf* buf = in.rdbuf();
            const int eof = std::char_traits<char>::eof();
            for (int read = 0; stored < kBinaryValueBytes && read < 2 * kBinaryValueBytes; ++read)
            {
                const int c = buf->sbumpc();
                if (c == eof)
                {
                    in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
                    break;
                }
                if (c == '\r' && buf->sgetc() == '\n')
                    continue;
                bytes[stored++] = static_cast<unsigned char>(c);
            }
        }
    }
    if (stored < kBinaryValueBytes)
    {
        value = 0.0;
        return false;
    }
    value = DecodeBinaryValue(bytes);
    return true;
}

// Length of the stream in bytes, or -1 when it cannot be told. The read position is kept.
std::streamoff StreamLength(std::istream& in)
{
    const std::streampos here = in.tellg();
    if (here == std::streampos(-1))
        return -1;
    in.seekg(0, std::ios_base::end);
    const std::streampos end = in.tellg();
    in.clear();
    in.seekg(here);
    return end == std::streampos(-1) ? -1 : static_cast<std::streamoff>(end);
}

// Binary data block, points that lie at fixed distances and fit a chunk: read a chunk of whole
// points at a time, in file order, and take each point's time from its first eight bytes.
// Returns the number of points recorded.
int RecordPointsByChunks(TResults& r, std::istream& in, std::streamoff start,
                         std::streamoff pointBytes, int wanted)
{
    const int pointsPerChunk = static_cast<int>(kChunkBytes / pointBytes);
    r.positions.Reserve(wanted);
    r.times.Reserve(wanted);
    std::vector<char> chunk;
    in.seekg(start);
    int recorded = 0;
    while (recorded < wanted)
    {
        const int n = std::min(pointsPerChunk, wanted - recorded);
        chunk.resize(static_cast<std::size_t>(n * pointBytes));
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamoff got = in.gcount();
        for (int k = 0; k < n && k * pointBytes + kBinaryValueBytes <= got; ++k)
        {
            const unsigned char* bytes =
                reinterpret_cast<const unsigned char*>(chunk.data()) + k * pointBytes;
            r.positions.Add(static_cast<long>(start + recorded * pointBytes));
            r.times.Add(DecodeBinaryValue(bytes));
            ++recorded;
        }
        if (got < static_cast<std::streamoff>(chunk.size()))
            break;
    }
    return recorded;
}

// Binary data block, points at fixed distances that are larger than a chunk: only the time of
// each is read. Returns the number of points recorded.
int RecordPointsBySeeking(TResults& r, std::istream& in, std::streamoff start,
                          std::streamoff pointBytes, int wanted)
{
    int recorded = 0;
    for (int j = 0; j < wanted; ++j)
    {
        const std::streamoff position = start + j * pointBytes;
        in.seekg(position);
        double time = 0.0;
        if (!ReadBinaryBytes(in, false, time))
            break;
        r.positions.Add(static_cast<long>(position));
        r.times.Add(time);
        ++recorded;
    }
    return recorded;
}

// Binary data block with the CR-LF repair: the points have no fixed size, so every value is read
// from where the one before ended. Returns the number of points recorded, each complete.
int RecordRepairedPoints(TResults& r, std::istream& in, int wanted)
{
    int recorded = 0;
    for (int j = 0; j < wanted; ++j)
    {
        const std::streampos position = in.tellg();
        if (position == std::streampos(-1))
            break;
        double time = 0.0;
        bool complete = ReadBinaryBytes(in, true, time);
        for (int k = 1; complete && k < r.variableCount; ++k)
        {
            double skipped = 0.0;
            complete = ReadBinaryBytes(in, true, skipped);
        }
        if (!complete)
            break;
        r.positions.Add(static_cast<long>(static_cast<std::streamoff>(position)));
        r.times.Add(time);
        ++recorded;
    }
    return recorded;
}

// Binary data block: time of every point, positions computed from the point size. Only points
// whose values all lie inside the file are recorded; the header's count is an upper bound.
void ReadBinaryBlock(TResults& r, std::istream& in)
{
    const std::streampos startPos = in.good() ? in.tellg() : std::streampos(-1);
    const std::streamoff length = StreamLength(in);
    if (startPos == std::streampos(-1) || length < 0)
    {
        r.pointCount = 0;
        return;
    }
    const std::streamoff start = startPos;
    const int valuesPerPoint = std::max(r.variableCount, 1);
    const std::streamoff pointBytes =
        static_cast<std::streamoff>(valuesPerPoint) * kBinaryValueBytes;
    // Every point takes at least pointBytes (the repair only removes bytes while reading).
    const std::streamoff fitting = length > start ? (length - start) / pointBytes : 0;
    const int wanted =
        static_cast<int>(std::min<std::streamoff>(std::max(r.pointCount, 0), fitting));

    if (r.crlfRepair)
        r.pointCount = RecordRepairedPoints(r, in, wanted);
    else if (pointBytes <= kChunkBytes)
        r.pointCount = RecordPointsByChunks(r, in, start, pointBytes, wanted);
    else
        r.pointCount = RecordPointsBySeeking(r, in, start, pointBytes, wanted);
}

// ASCII data block: one time line, variable count - 1 value lines and a fixed number of short
// separator lines per point, learned from the first point. A point cut short by the end of the
// file is not recorded; the point count becomes the smaller of the header's and the records'.
void ReadAsciiBlock(TResults& r, std::istream& in)
{
    std::string line;
    for (bool first = true;; first = false)
    {
        const std::streampos position = in.tellg();
        if (position == std::streampos(-1) || !ReadResultLine(in, line))
            break;
        std::size_t at = line.find('\t');
        at = SkipTabs(line, at == std::string::npos ? line.size() : at);
        unsigned p = static_cast<unsigned>(at);
        const double time = TResults::ParseValue(line, p);

        bool complete = true;
        for (int k = 1; complete && k < r.variableCount; ++k)
            complete = ReadResultLine(in, line);
        if (!complete)
            break;
        r.positions.Add(static_cast<long>(static_cast<std::streamoff>(position)));
        r.times.Add(time);

        if (first)
        {
            bool ended = true;
            for (;;)
            {
                const std::streampos lineStart = in.tellg();
                if (lineStart == std::streampos(-1) || !ReadResultLine(in, line))
                    break;
                if (line.size() >= 2)
                {
                    in.seekg(lineStart);
                    ended = false;
                    break;
                }
                ++r.separatorLines;
            }
            if (ended)
                break;
        }
        else
        {
            for (int i = 0; i < r.separatorLines; ++i)
                ReadResultLine(in, line);
        }
    }
    r.pointCount = std::max(0, std::min(r.pointCount, r.positions.GetCount()));
}

// True when the first mapped variables of the map name the time and the nodes 1..m - 1, each
// exactly once: the only layout a loaded point can be read from. Any other file (a node named
// twice or missing, a node number beyond what the file carries) loads no values, which the
// caller's node-count check then reports.
bool MapsTimeAndNodesOnce(const TArray<int>& map, int mapped, int m)
{
    std::vector<bool> seen(static_cast<std::size_t>(m), false);
    for (int k = 0; k < mapped; ++k)
    {
        const int node = map.Get(k);
        if (node < 0)
            continue;
        if (node >= m || seen[static_cast<std::size_t>(node)])
            return false;
        seen[static_cast<std::size_t>(node)] = true;
    }
    return true;
}

locale_t ClassicLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
} // namespace

void TResults::ReadRawHeader(std::istream& in)
{
    Clear();
    separatorLines = 0;

    std::string line;
    ReadResultLine(in, line);
    if (line.find("Title:") == std::string::npos)
        return;

    do
    {
        ReadResultLine(in, line);
        const std::size_t colon = line.find(':');
        const char* value = colon == std::string::npos ? "" : line.c_str() + colon + 1;
        if (line.find("No. Variables:") != std::string::npos)
            variableCount = ParseResultInt(value);
        else if (line.find("No. Points:") != std::string::npos)
            pointCount = ParseResultInt(value);
    } while (!line.empty() && line.compare(0, 10, "Variables:") != 0);

    ReadResultLine(in, line);
    while (!line.empty() && line[0] == '\t')
    {
        std::size_t at = SkipTabs(line, 0);
        const int index = ParseResultInt(line.c_str() + at);
        at = line.find('\t', at);
        at = SkipTabs(line, at == std::string::npos ? line.size() : at);
        const char* name = line.c_str() + at;

        int node = -1;
        if ((name[0] == 'v' || name[0] == 'V') && name[1] == '(')
        {
            node = ParseResultInt(name + 2);
            if (node > largestNode)
                largestNode = node;
        }
        else if (name[0] == 't' || name[0] == 'T')
            node = 0;
        variableMap.Add(0);
        variableMap.Set(index, node);
        ReadResultLine(in, line);
    }

    binary = line.find("Binary:") != std::string::npos;
    if (binary)
    {
        crlfRepair = line.size() > 7 && line[7] == '\r';
        ReadBinaryBlock(*this, in);
    }
    else
        ReadAsciiBlock(*this, in);
}

void TResults::LoadRawPoint(std::istream& in, int n, bool rescale)
{
    values.Clear();
    if (n < 1 || n > pointCount)
        n = pointCount;

    if (n >= 1 && n <= positions.GetCount())
    {
        in.seekg(positions.Get(n - 1));

        // A point holds m values (m = variables mapped to the time or a node), so node numbers
        // from m on cannot be loaded and need no room: the scratch holds exactly m entries.
        const int mapped = std::min(variableCount, variableMap.GetCount());
        int m = 0;
        for (int k = 0; k < mapped; ++k)
            if (variableMap.Get(k) >= 0)
                ++m;
        if (!MapsTimeAndNodesOnce(variableMap, mapped, m))
            m = 0;
        std::vector<double> scratch(static_cast<std::size_t>(m), 0.0);

        std::string line;
        for (int k = 0; m > 0 && k < variableCount; ++k)
        {
            double value = 0.0;
            if (binary)
                value = ReadBinaryValue(in);
            else
            {
                ReadResultLine(in, line);
                std::size_t at = 0;
                if (k == 0)
                {
                    at = line.find('\t');
                    if (at == std::string::npos)
                        at = line.size();
                }
                unsigned p = static_cast<unsigned>(SkipTabs(line, at));
                value = ParseValue(line, p);
            }
            const int node = k < mapped ? variableMap.Get(k) : -1;
            if (node >= 0 && node < m)
                scratch[static_cast<std::size_t>(node)] = value;
        }
        if (m > 0)
            for (double v : scratch)
                values.Add(v);
    }

    currentPoint = n;
    if (rescale)
        ComputeScale();
}

double TResults::ReadBinaryValue(std::istream& in)
{
    double value = 0.0;
    ReadBinaryBytes(in, crlfRepair, value);
    return value;
}

double TResults::ParseValue(const std::string& line, unsigned& position)
{
    if (position < line.size() && line[position] == '\t')
        ++position;
    if (position >= line.size())
        return 0.0;
    const char* start = line.c_str() + position;
    char* end = nullptr;
    const locale_t c = ClassicLocale();
    // The C locale whatever the program's locale: result files always use '.'.
    const double value = c ? strtod_l(start, &end, c) : std::strtod(start, &end);
    if (end == start)
        return 0.0;
    position += static_cast<unsigned>(end - start);
    return value;
}
