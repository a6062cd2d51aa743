// TResults: the listing-file reader. Reads the ".print tran" tables of a simulator listing: the
// header pass records where each table's rows begin and learns the times from the first table;
// a point is loaded by reading its row from every table in turn. Where the rows of each table
// begin is kept as the header pass and the loads meet them, so stepping through all points
// reads every row about once instead of once for every later point.
//
// The column titles are never looked at: the tables carry the node voltages in node order,
// three per table, as the netlist asks for them.
#include "results.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <deque>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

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

// The page header after a form feed: a line, and when it holds "Index" two more; line keeps the
// last line read. The bytes read are added to *taken when it is given.
void ReadPageHeader(std::istream& in, std::string& line, std::streamoff* taken)
{
    ReadResultLine(in, line, taken);
    if (line.find("Index") != std::string::npos)
    {
        ReadResultLine(in, line, taken);
        ReadResultLine(in, line, taken);
    }
}

// One row as a load reads it: a line, or the line after the page header that a page break
// begins. Returns the number of bytes read, which is how far the read position moved.
std::streamoff ReadRowStep(std::istream& in, std::string& line)
{
    std::streamoff taken = 0;
    ReadResultLine(in, line, &taken);
    if (IsPageBreak(line))
        ReadPageHeader(in, line, &taken);
    return taken;
}

// Keeps where the header pass's rows of the first table begin, for the loads. A load reads every
// row as ReadRowStep does; the header pass reads the rows after the first in the same way, and
// the first as one line whatever it is: so the places are kept only when the first row is no
// page break, and only as long as the file has not ended.
class RowStartRecorder
{
public:
    RowStartRecorder(std::vector<std::vector<long>>& rowStarts, long firstRow, bool sameSteps)
        : m_starts(rowStarts.emplace_back()), m_recording(sameSteps)
    {
        m_starts.push_back(firstRow);
    }

    // Called after each row read, with the bytes that it took: keeps where the next row begins.
    void operator()(const std::istream& in, std::streamoff taken)
    {
        m_recording = m_recording && in.good();
        if (m_recording)
            m_starts.push_back(m_starts.back() + static_cast<long>(taken));
    }

private:
    std::vector<long>& m_starts;
    bool m_recording;
};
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
        const std::streampos rowsAt = in.good() ? in.tellg() : std::streampos(-1);
        if (rowsAt == std::streampos(-1))
            break; // the file ends under the header: no rows
        const long rows = static_cast<long>(static_cast<std::streamoff>(rowsAt));
        positions.Add(rows);
        if (!firstTable)
            continue;
        firstTable = false;

        // First table: its first row gives the column count.
        std::streamoff taken = 0;
        ReadResultLine(in, line, &taken);
        RowStartRecorder record(rowStarts, rows, !IsPageBreak(line));
        record(in, taken);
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
            record(in, ReadRowStep(in, line));
            p = SkipRowIndex(line);
            times.Add(ParseValue(line, p));
        }
    }

    currentPoint = 1;
}

namespace
{
// The row of one table that a point is loaded from: the last line read after the table's first
// n rows (a page header takes no place), and whether the file ended on the way.
struct TableRow
{
    std::shared_ptr<const std::string> line;
    bool atEnd = false;
};

// Finds the wanted row of every table of a listing.
//
// Tables are taken in turn, each by reading its first n rows from where it begins, or from the
// last place before row n where a row is known to begin (TableRows::ReadRow). While each table
// begins at or after the place where the rows of the one before ended, as in every listing a
// simulator writes, that reads each line once. A listing whose tables overlap (a table that
// begins among the rows read for the one before) would have the same lines read again for every
// table; from the first overlap on, the rows of all further tables are found in one pass over
// the rest of the file instead (TableRows::FindRemaining).
class TableRows
{
public:
    TableRows(TResults& results, std::istream& in, int n) : m_results(results), m_in(in), m_n(n)
    {
        m_rows.resize(static_cast<std::size_t>(results.positions.GetCount()));
        results.rowStarts.resize(m_rows.size());
        // The pass below relies on tables that begin in file order, as the header pass records
        // them.
        for (int k = 0; k < results.positions.GetCount(); ++k)
            if (results.positions.Get(k) < 0 ||
                (k > 0 && results.positions.Get(k) < results.positions.Get(k - 1)))
                m_inFileOrder = false;
    }

    // The row of table t; tables are asked for in order, each once.
    const TableRow& Get(int t, const std::string& previousLine)
    {
        TableRow& row = m_rows[static_cast<std::size_t>(t)];
        if (m_found > t)
            return row;
        const long start = m_results.positions.Get(t);
        if (t > 0 && m_n > 0 && start < m_end && m_inFileOrder)
        {
            FindRemaining(t);
            m_found = m_results.positions.GetCount();
            return row;
        }
        // With n = 0 no row is read and the line read last stays.
        std::string line = previousLine;
        if (m_n > 0)
            m_end = ReadRow(t, start, line);
        else
        {
            m_in.seekg(start);
            const std::streampos here = m_in.good() ? m_in.tellg() : std::streampos(-1);
            m_end = here == std::streampos(-1) ? LONG_MAX : static_cast<long>(here);
        }
        row.atEnd = m_in.eof();
        row.line = std::make_shared<const std::string>(std::move(line));
        m_found = t + 1;
        return row;
    }

private:
    // Row n of table t, the n-th row step from where the table begins. The steps are read from
    // the last place known before row n where a step begins, and where each step read ends is
    // kept, so that every row of a table is read once however many points are loaded. Returns
    // where the step after row n begins, LONG_MAX when the file ended or the place cannot be
    // told.
    long ReadRow(int t, long start, std::string& line)
    {
        std::vector<long>& starts = m_results.rowStarts[static_cast<std::size_t>(t)];
        if (starts.empty() || starts.front() != start)
            starts.assign(1, start);
        const std::size_t n = static_cast<std::size_t>(m_n);
        std::size_t k = std::min(n, starts.size()); // the row the first step reads
        m_in.seekg(starts[k - 1]);
        for (; k <= n; ++k)
        {
            const std::streamoff taken = ReadRowStep(m_in, line);
            if (k == starts.size() && m_in.good())
                starts.push_back(starts.back() + static_cast<long>(taken));
        }
        return m_in.good() && starts.size() > n ? starts[n] : LONG_MAX;
    }

    // One line of the file: its text as the reader keeps it, where the next line begins, and
    // whether a line feed ended it.
    struct Line
    {
        long offset = 0;
        std::string text;
        long next = 0;
        bool terminated = false;
    };

    // The line that begins at offset x; x is a line start at or after every line asked for
    // before. Lines are read in file order and kept while a later request may still need them.
    const Line* LineAt(long x)
    {
        while (!m_window.empty() && m_window.front().offset < x)
            m_window.pop_front();
        if (!m_window.empty() && m_window.front().offset == x)
            return &m_window.front();
        if (m_window.empty() && m_readAt >= 0 && x > m_readAt)
        {
            // Lines no walk steps on: read past them rather than seek, which would drop the
            // stream's buffer.
            m_in.ignore(static_cast<std::streamsize>(x - m_readAt));
            m_readAt = x;
        }
        if (!m_window.empty() || m_readAt != x)
        {
            // Not a line start that the lines read so far lead to: read from x itself.
            m_window.clear();
            m_in.clear();
            m_in.seekg(x);
            m_readAt = x;
        }
        // Only lines the walks step on are kept: the window grows by at most a page header.
        Line line;
        line.offset = x;
        if (!ReadResultLine(m_in, line.text))
        {
            m_readAt = -1;
            return nullptr; // x is the end of the file
        }
        line.terminated = !m_in.eof();
        const std::streampos here = line.terminated ? m_in.tellg() : std::streampos(-1);
        line.next = here == std::streampos(-1) ? -1 : static_cast<long>(here);
        m_readAt = line.next;
        m_window.push_back(std::move(line));
        return &m_window.back();
    }

    // One row step from the line at x, as the stream-reading loop takes it: the row read, where
    // the next step begins (-1 when the file ended on the way) and whether it ended.
    struct Step
    {
        std::shared_ptr<const std::string> text;
        long next = -1;
        bool atEnd = false;
    };

    Step StepFrom(long x)
    {
        long at = x;
        bool ended = false;
        // Reads one line as ReadResultLine does; past the end of the file every line is empty.
        auto read = [this, &at, &ended]() -> std::string
        {
            if (ended)
                return std::string();
            const Line* line = LineAt(at);
            if (line == nullptr || !line->terminated)
                ended = true;
            if (line == nullptr)
                return std::string();
            at = line->next;
            return line->text;
        };
        std::string text = read();
        if (IsPageBreak(text))
        {
            text = read();
            if (text.find("Index") != std::string::npos)
            {
                read();
                text = read();
            }
        }
        Step step;
        step.text = std::make_shared<const std::string>(std::move(text));
        step.atEnd = ended;
        step.next = ended ? -1 : at;
        return step;
    }

    // The rows of tables t.. in one pass. A walk takes n row steps from its table's start, each
    // from where the last one ended; two walks that reach the same line go on together from
    // there, so they are kept as one group that moves once per line, with each member's own
    // number of steps still to go. Every line starts at most one step.
    void FindRemaining(int t)
    {
        struct Member
        {
            long finishAt; // the group's step count after which this member's row is read
            int table;
            bool operator>(const Member& o) const { return finishAt > o.finishAt; }
        };
        using Heap = std::priority_queue<Member, std::vector<Member>, std::greater<Member>>;
        struct Group
        {
            long steps = 0;
            Heap members;
        };
        std::map<long, Group> groups; // by the line where each group's next step begins

        const int count = m_results.positions.GetCount();
        int next = t;
        m_window.clear();
        m_readAt = -2;
        while (next < count || !groups.empty())
        {
            long x = next < count ? m_results.positions.Get(next) : LONG_MAX;
            if (!groups.empty() && groups.begin()->first < x)
                x = groups.begin()->first;
            Group group;
            auto found = groups.find(x);
            if (found != groups.end())
            {
                group = std::move(found->second);
                groups.erase(found);
            }
            for (; next < count && m_results.positions.Get(next) == x; ++next)
                group.members.push(Member{group.steps + m_n, next});

            const Step step = StepFrom(x);
            ++group.steps;
            while (!group.members.empty() && group.members.top().finishAt == group.steps)
            {
                TableRow& row = m_rows[static_cast<std::size_t>(group.members.top().table)];
                row.line = step.text;
                row.atEnd = step.atEnd;
                group.members.pop();
            }
            if (group.members.empty())
                continue;
            if (step.next < 0)
            {
                // Past the end of the file every further row is empty.
                const auto empty = std::make_shared<const std::string>();
                for (; !group.members.empty(); group.members.pop())
                {
                    TableRow& row = m_rows[static_cast<std::size_t>(group.members.top().table)];
                    row.line = empty;
                    row.atEnd = true;
                }
                continue;
            }
            Group& there = groups[step.next];
            if (there.members.size() < group.members.size())
                std::swap(there, group);
            // The smaller group joins the larger; its members' step counts are restated in the
            // larger group's terms.
            for (; !group.members.empty(); group.members.pop())
            {
                Member m = group.members.top();
                m.finishAt = m.finishAt - group.steps + there.steps;
                there.members.push(m);
            }
        }
    }

    TResults& m_results;
    std::istream& m_in;
    const int m_n;
    std::vector<TableRow> m_rows;
    bool m_inFileOrder = true;
    int m_found = 0;       // tables whose rows are known
    long m_end = LONG_MAX; // where the rows read for the last table ended
    std::deque<Line> m_window;
    long m_readAt = -2; // offset the stream reads next within the pass (-1 at the end)
};
} // namespace

void TResults::LoadOutPoint(std::istream& in, int n, bool rescale)
{
    values.Clear();
    if (n < 1 || n > pointCount)
        n = pointCount;

    TableRows rows(*this, in, n);
    int columnsLeft = 0;
    int table = 0;
    unsigned position = 0;
    bool goingOn = true;
    bool atEnd = in.eof();
    std::shared_ptr<const std::string> line = std::make_shared<const std::string>();
    while (!atEnd && goingOn && columnCount != 0)
    {
        if (columnsLeft == 0 && table < positions.GetCount())
        {
            const TableRow& row = rows.Get(table, *line);
            line = row.line;
            atEnd = row.atEnd;
            ++table;
            columnsLeft = columnCount;
            position = SkipRowIndex(*line);
            if (table > 1)
            {
                ParseValue(*line, position); // this table's time column
                --columnsLeft;
            }
        }
        const unsigned before = position;
        const double value = ParseValue(*line, position);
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
    ReadPageHeader(in, line, nullptr);
}
