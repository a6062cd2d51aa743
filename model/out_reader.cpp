// TResults: the listing-file reader. Reads the ".print tran" tables of a simulator listing: the
// header pass records where each table's rows begin and learns the times from the first table;
// a point is loaded by reading its row from every table in turn.
//
// The column titles are never looked at: the tables carry the node voltages in node order,
// three per table, as the netlist asks for them.
#include "results.h"

#include <cctype>
#include <istream>
#include <string>

#include "result_text.h"

using vexal_detail::ReadResultLine;

namespace
{
// A row may begin with the point's index: every digit from the first character on is skipped.
unsigned SkipRowIndex(const std::string& line)
{
    unsigned p = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9')
        ++p;
    return p;
}

bool IsPageBreak(const std::string& line)
{
    return !line.empty() && line[0] == '\f';
}

bool ContainsTransientTitle(const std::string& line)
{
    return line.find("TRANSIENT ANALYSIS") != std::string::npos ||
           line.find("Transient Analysis") != std::string::npos;
}

// A table header has at least 5 characters after its leading blanks, and these begin with TIME
// in any case or the line holds "Index".
bool IsTableHeader(const std::string& line)
{
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.size() - start < 5)
        return false;
    static const char kTime[] = "time";
    bool time = true;
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(line[start + i])) != kTime[i])
            time = false;
    return time || line.find("Index") != std::string::npos;
}
} // namespace

void TResults::ReadOutHeader(std::istream& in)
{
    Clear();

    std::string line;
    bool transient = false;
    while (!transient && ReadResultLine(in, line))
        transient = ContainsTransientTitle(line);

    bool firstTable = true;
    while (transient && ReadResultLine(in, line))
    {
        if (IsPageBreak(line))
            SkipPageHeader(in, line);
        if (!IsTableHeader(line))
            continue;

        ReadResultLine(in, line); // the line under the header
        const std::streampos rows = in.good() ? in.tellg() : std::streampos(-1);
        if (rows == std::streampos(-1))
            break; // the file ends under the header: no rows
        positions.Add(static_cast<long>(static_cast<std::streamoff>(rows)));
        if (!firstTable)
            continue;
        firstTable = false;

        // First table: its first row gives the column count.
        ReadResultLine(in, line);
        unsigned p = SkipRowIndex(line);
        unsigned before = p;
        times.Add(ParseValue(line, p));
        columnCount = 1;
        while (p < line.size() && p != before)
        {
            before = p;
            ParseValue(line, p);
            if (p - before > 2)
                ++columnCount;
        }

        // Its rows give the point count and the times, up to the first line of 2 characters
        // or fewer (a page header in between takes no place).
        pointCount = 0;
        while (line.size() > 2)
        {
            ++pointCount;
            ReadResultLine(in, line);
            if (IsPageBreak(line))
                SkipPageHeader(in, line);
            p = SkipRowIndex(line);
            times.Add(ParseValue(line, p));
        }
    }

    currentPoint = 1;
}

void TResults::LoadOutPoint(std::istream& in, int n, bool rescale)
{
    values.Clear();
    if (n < 1 || n > pointCount)
        n = pointCount;

    int columnsLeft = 0;
    int table = 0;
    unsigned position = 0;
    bool goingOn = true;
    std::string line;
    while (!in.eof() && goingOn && columnCount != 0)
    {
        if (columnsLeft == 0 && table < positions.GetCount())
        {
            in.seekg(positions.Get(table));
            ++table;
            for (int i = 0; i < n; ++i)
            {
                ReadResultLine(in, line);
                if (IsPageBreak(line))
                    SkipPageHeader(in, line);
            }
            columnsLeft = columnCount;
            position = SkipRowIndex(line);
            if (table > 1)
            {
                ParseValue(line, position); // this table's time column
                --columnsLeft;
            }
        }
        const unsigned before = position;
        const double value = ParseValue(line, position);
        if (position - before > 2)
            values.Add(value);
        else
            goingOn = false;
        --columnsLeft;
    }

    currentPoint = n;
    if (rescale)
        ComputeScale();
}

void TResults::SkipPageHeader(std::istream& in, std::string& line)
{
    ReadResultLine(in, line);
    if (line.find("Index") != std::string::npos)
    {
        ReadResultLine(in, line);
        ReadResultLine(in, line);
    }
}
