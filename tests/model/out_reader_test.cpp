// Listing-file reader: hand-made listings in the SPICE3 (ngspice) and SPICE2 forms written to
// disk, page breaks, several tables, point selection, and hostile listings under a memory limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "memory_limit.h"
#include "results.h"
#include "scratch_dir.h"

using vexal_test::ScratchDir;

namespace
{
// Values of the hand-made listings; all of them print exactly with six decimals.
double TimeOf(int row)
{
    return row * 0.125;
}

double ValueOf(int node, int row)
{
    return node <= 1 ? -1.0 : node * 1.5 + row * 0.25;
}

std::string Format(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

const std::string kRule(80, '-');

struct Listing
{
    std::string text;
    std::vector<long> tableStarts; // offset of each table's first row
};

// A listing as ngspice 39 writes it with "-b -o": tables of three nodes with an index column,
// TAB separated with a trailing TAB, and a page break (form feed, "Index" line, rule) after
// every rowsPerPage rows. A wider separator (a TAB followed by blanks) widens the rows alone.
Listing NgspiceListing(int nodes, int rows, int rowsPerPage, const std::string& separator = "\t")
{
    Listing l;
    l.text = "\nNote: No compatibility mode selected!\n\n\nCircuit: vexal netzliste\n\n"
             "Initial Transient Solution\n--------------------------\n\n"
             "Node                                   Voltage\n\n\nNo. of Data Rows : " +
             std::to_string(rows) + "\n";
    for (int first = 1; first <= nodes; first += 3)
    {
        const int last = std::min(nodes, first + 2);
        std::string titles = "Index   time            ";
        for (int n = first; n <= last; ++n)
        {
            std::string t = "v(" + std::to_string(n) + ")";
            titles += t + std::string(16 - t.size(), ' ');
        }
        l.text +=
            "                                vexal netzliste\n"
            "                                Transient Analysis  Sat Dec 12 18:38:39  2026\n" +
            kRule + "\n" + titles + "\n" + kRule + "\n";
        l.tableStarts.push_back(static_cast<long>(l.text.size()));
        for (int r = 0; r < rows; ++r)
        {
            if (r > 0 && r % rowsPerPage == 0)
                l.text += "\f\n" + titles + "\n" + kRule + "\n";
            l.text += std::to_string(r) + separator + Format("%e", TimeOf(r)) + separator;
            for (int n = first; n <= last; ++n)
                l.text += Format(ValueOf(n, r) < 0 ? "%.5e" : "%e", ValueOf(n, r)) + separator;
            l.text += "\n";
        }
        l.text += "\n";
    }
    l.text +=
        "\n\nTotal analysis time (seconds) = 0.022\n\nTotal elapsed time (seconds) = 0.052 \n";
    return l;
}

// A SPICE2-style listing: upper-case title, "TIME" header line, a blank line under it, rows that
// begin with blanks, values separated by blanks; page breaks with a title page header.
Listing Spice2Listing(int nodes, int rows, int rowsPerPage)
{
    Listing l;
    l.text = "1*******07/01/24 ******** SPICE 2G.6 3/15/83 ********12:00:00*****\n"
             "0VEXAL NETZLISTE\n\n"
             "0****     TRANSIENT ANALYSIS               TEMPERATURE =   27.000 DEG C\n\n"
             "0*************************************************************************\n\n";
    for (int first = 1; first <= nodes; first += 3)
    {
        const int last = std::min(nodes, first + 2);
        std::string titles = "       TIME       ";
        for (int n = first; n <= last; ++n)
            titles += "V(" + std::to_string(n) + ")        ";
        l.text += "\n" + titles + "\n\n";
        l.tableStarts.push_back(static_cast<long>(l.text.size()));
        for (int r = 0; r < rows; ++r)
        {
            if (r > 0 && r % rowsPerPage == 0)
                l.text += "\f1******* SPICE 2G.6 ********\n";
            l.text += "   " + Format("%.6E", TimeOf(r));
            for (int n = first; n <= last; ++n)
                l.text += "   " + Format("%.6E", ValueOf(n, r));
            l.text += "\n";
        }
        l.text += "\n";
    }
    l.text += "0          JOB CONCLUDED\n";
    return l;
}

std::vector<double> PointValues(int nodes, int row)
{
    std::vector<double> v{TimeOf(row)};
    for (int n = 1; n <= nodes; ++n)
        v.push_back(ValueOf(n, row));
    return v;
}

void ExpectLoaded(TResults& r, std::istream& in, int n, const std::vector<double>& expected)
{
    in.clear();
    r.LoadOutPoint(in, n, true);
    ASSERT_EQ(r.GetValueCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(r.GetValue(static_cast<int>(i)), expected[i]) << "value " << i;
}
} // namespace

TEST(OutReader, TablesOfBothFormsLoadEveryPoint)
{
    struct Case
    {
        const char* name;
        bool ngspice;
        int nodes;
        int rows;
        int rowsPerPage;
    };
    // clang-format off
    const Case cases[] = {
        {"SevenNodesThreeTables",      true,  7, 12, 5},
        {"SixNodesTwoFullTables",      true,  6, 12, 5},
        {"FiveNodes",                  true,  5, 3,  100},
        {"OneNode",                    true,  1, 4,  2},
        {"PageBreakAfterFirstRow",     true,  4, 6,  1},
        {"OneRow",                     true,  3, 1,  10},
        {"Spice2SevenNodes",           false, 7, 12, 5},
        {"Spice2SixNodes",             false, 6, 9,  4},
        {"Spice2TwoNodes",             false, 2, 3,  100},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Listing l = c.ngspice ? NgspiceListing(c.nodes, c.rows, c.rowsPerPage)
                                    : Spice2Listing(c.nodes, c.rows, c.rowsPerPage);
        ScratchDir dir;
        std::ifstream in(dir.Write("l.out", l.text), std::ios::binary);
        TResults r;
        r.ReadOutHeader(in);

        EXPECT_EQ(r.columnCount, 1 + std::min(3, c.nodes));
        EXPECT_EQ(r.GetPointCount(), c.rows);
        EXPECT_EQ(r.GetCurrentPoint(), 1);
        EXPECT_EQ(r.GetValueCount(), 0);
        ASSERT_EQ(r.positions.GetCount(), static_cast<int>(l.tableStarts.size()));
        for (std::size_t t = 0; t < l.tableStarts.size(); ++t)
            EXPECT_EQ(r.positions.Get(static_cast<int>(t)), l.tableStarts[t]) << "table " << t;
        ASSERT_GE(r.times.GetCount(), c.rows);
        for (int j = 0; j < c.rows; ++j)
            EXPECT_DOUBLE_EQ(r.GetTimes()[j], TimeOf(j)) << "row " << j;
        // The line that ends the first table is read as one more time.
        EXPECT_EQ(r.times.GetCount(), c.rows + 1);
        EXPECT_DOUBLE_EQ(r.times.Get(c.rows), 0.0);

        // Variable map and raw-file fields stay at their reset values.
        EXPECT_EQ(r.variableMap.GetCount(), 0);
        EXPECT_EQ(r.variableCount, 0);
        EXPECT_FALSE(r.binary);

        for (int n = 1; n <= c.rows; ++n)
        {
            SCOPED_TRACE(n);
            ExpectLoaded(r, in, n, PointValues(c.nodes, n - 1));
            EXPECT_EQ(r.GetCurrentPoint(), n);
        }
        for (int n : {0, -1, c.rows + 1, 1000})
        {
            SCOPED_TRACE(n);
            ExpectLoaded(r, in, n, PointValues(c.nodes, c.rows - 1));
            EXPECT_EQ(r.GetCurrentPoint(), c.rows);
        }
    }
}

TEST(OutReader, ScaleSkipsSourcesAndTime)
{
    const Listing l = NgspiceListing(7, 4, 100);
    ScratchDir dir;
    std::ifstream in(dir.Write("s.out", l.text), std::ios::binary);
    TResults r;
    r.NextSource();
    r.NextSource();
    r.ReadOutHeader(in);
    in.clear();
    r.LoadOutPoint(in, 2, true);
    EXPECT_DOUBLE_EQ(r.GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(r.GetMaximum(), ValueOf(7, 1));
    in.clear();
    r.LoadOutPoint(in, 3, false);
    EXPECT_DOUBLE_EQ(r.GetMaximum(), ValueOf(7, 1));
}

TEST(OutReader, TableHeaderForms)
{
    struct Case
    {
        const char* name;
        std::string header;
        bool table;
    };
    // clang-format off
    const Case cases[] = {
        {"UpperCase",        "    TIME        V(1)",  true},
        {"LowerCase",        "time v(1)",             true},
        {"MixedCase",        "  Time\tv(1)",          true},
        {"IndexAnywhere",    "Row Index time v(1)",   true},
        {"OnlyTime",         "     TIME",             false},
        {"TimeAndBlank",     "TIME ",                 true},
        {"ShortIndex",       "Index",                 true},
        {"TimeNotFirst",     "  at TIME 0",           false},
        {"Timer",            "TIMER 12",              true},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string text = "title\n TRANSIENT ANALYSIS\n" + c.header +
                                 "\n--\n"
                                 "0\t1.000000e-03\t2.500000e+00\n1\t2.000000e-03\t3.500000e+00\n\n";
        ScratchDir dir;
        std::ifstream in(dir.Write("h.out", text), std::ios::binary);
        TResults r;
        r.ReadOutHeader(in);
        EXPECT_EQ(r.columnCount, c.table ? 2 : 0);
        EXPECT_EQ(r.GetPointCount(), c.table ? 2 : 0);
        in.clear();
        r.LoadOutPoint(in, 0, true);
        EXPECT_EQ(r.GetValueCount(), c.table ? 2 : 0);
        if (c.table)
        {
            EXPECT_DOUBLE_EQ(r.GetValue(1), 3.5);
        }
    }
}

TEST(OutReader, PageHeaders)
{
    const std::string head = "x\nTransient Analysis\nIndex time v(1)\n----\n";
    struct Case
    {
        const char* name;
        std::string rows;
        std::vector<double> times;
        std::vector<double> last; // values of the last point
    };
    // clang-format off
    const Case cases[] = {
        // The form feed and the two page-header lines are neither rows nor times.
        {"IndexPageHeader",
         "0\t1.0e+00\t1.5e+00\n\f\nIndex time v(1)\n----\n1\t2.0e+00\t2.5e+00\n\n",
         {1.0, 2.0}, {2.0, 2.5}},
        // Without "Index" the one line after the form feed is a row.
        {"LineAfterFormFeedIsRow",
         "0\t1.0e+00\t1.5e+00\n\f\n1\t2.0e+00\t2.5e+00\n2\t3.0e+00\t3.5e+00\n\n",
         {1.0, 2.0, 3.0}, {3.0, 3.5}},
        // Text after the form feed on its own line does not matter.
        {"FormFeedWithText",
         "0\t1.0e+00\t1.5e+00\n\fpage 2\nIndex time v(1)\n----\n1\t2.0e+00\t2.5e+00\n\n",
         {1.0, 2.0}, {2.0, 2.5}},
        // A second form feed read as the page header's last line is a short line: it ends the
        // first table, and the "Index" line after it starts a further table.
        {"PageHeaderAfterPageHeader",
         "0\t1.0e+00\t1.5e+00\n\f\nIndex\n--\n\f\nIndex\n--\n1\t2.0e+00\t2.5e+00\n\n",
         {1.0}, {1.0, 1.5, 2.5}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::ifstream in(dir.Write("p.out", head + c.rows), std::ios::binary);
        TResults r;
        r.ReadOutHeader(in);
        ASSERT_EQ(r.GetPointCount(), static_cast<int>(c.times.size()));
        for (std::size_t j = 0; j < c.times.size(); ++j)
            EXPECT_DOUBLE_EQ(r.GetTimes()[j], c.times[j]);
        ExpectLoaded(r, in, 0, c.last);
    }
}

TEST(OutReader, RowForms)
{
    const std::string head = "TRANSIENT ANALYSIS\n   TIME   V(1)   V(2)\n\n";
    struct Case
    {
        const char* name;
        std::string row;
        int columns;
        double time;
        std::vector<double> loaded;
    };
    // clang-format off
    const Case cases[] = {
        {"Spice3Index",      "17\t5.000000e-01\t1.250000e+00\t2.50\t",  3, 0.5,  {0.5, 1.25, 2.5}},
        {"Spice2Blanks",     "   5.000000E-01   1.250000E+00   2.5",    3, 0.5,  {0.5, 1.25, 2.5}},
        // A row that begins with a digit of the time loses it to the index skip.
        {"TimeLosesDigits",  "1.5e-01  2.0e+00  3.0e+00",               3, 0.05, {0.05, 2.0, 3.0}},
        // A value of 2 characters or fewer after the position ends the point there.
        {"ShortValueEnds",   "0\t5.0e-01\t7\t3.0e+00",                  2, 0.5,  {0.5}},
        {"UnreadableTime",   "0\tx\t1.0e+00",                           1, 0.0,  {}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::ifstream in(dir.Write("r.out", head + c.row + "\n\n"), std::ios::binary);
        TResults r;
        r.ReadOutHeader(in);
        EXPECT_EQ(r.columnCount, c.columns);
        ASSERT_EQ(r.GetPointCount(), 1);
        EXPECT_DOUBLE_EQ(r.GetTimes()[0], c.time);
        ExpectLoaded(r, in, 1, c.loaded);
    }
}

TEST(OutReader, SecondReadReplacesTheFirst)
{
    ScratchDir dir;
    const std::string a = dir.Write("a.out", NgspiceListing(7, 5, 100).text);
    const std::string b = dir.Write("b.out", "no transient results here\n");
    TResults r;
    std::ifstream inA(a, std::ios::binary);
    r.ReadOutHeader(inA);
    inA.clear();
    r.LoadOutPoint(inA, 0, true);
    ASSERT_EQ(r.GetValueCount(), 8);
    std::ifstream inB(b, std::ios::binary);
    r.ReadOutHeader(inB);
    EXPECT_EQ(r.GetValueCount(), 0);
    EXPECT_EQ(r.GetPointCount(), 0);
    EXPECT_EQ(r.columnCount, 0);
    EXPECT_EQ(r.positions.GetCount(), 0);
    EXPECT_EQ(r.times.GetCount(), 0);
    inB.clear();
    r.LoadOutPoint(inB, 0, true);
    EXPECT_EQ(r.GetValueCount(), 0);
}

// One store reads two listings with the same header, so that their first tables begin at the
// same place, but with rows of different widths: where the rows of the first listing began must
// not be taken for the second.
TEST(OutReader, SecondListingWithOtherRowWidthsLoadsItsOwnRows)
{
    const int nodes = 7;
    const int rows = 9;
    const Listing narrow = NgspiceListing(nodes, rows, 4);
    const Listing wide = NgspiceListing(nodes, rows, 4, "\t      ");
    ASSERT_EQ(narrow.tableStarts.front(), wide.tableStarts.front());
    struct Read
    {
        const char* name;
        const Listing& listing;
    };
    const Read reads[] = {{"narrow", narrow}, {"wide", wide}};
    ScratchDir dir;
    TResults r;
    for (const Read& read : reads)
    {
        SCOPED_TRACE(read.name);
        std::ifstream in(dir.Write(std::string(read.name) + ".out", read.listing.text),
                         std::ios::binary);
        r.ReadOutHeader(in);
        ASSERT_EQ(r.GetPointCount(), rows);
        // Last to first and back, so that the row places kept for every row are used.
        for (int n = rows; n >= 1; --n)
        {
            SCOPED_TRACE(n);
            ExpectLoaded(r, in, n, PointValues(nodes, n - 1));
        }
        for (int n = 1; n <= rows; ++n)
        {
            SCOPED_TRACE(n);
            ExpectLoaded(r, in, n, PointValues(nodes, n - 1));
        }
    }
}

// Hostile listings: read in a memory-limited child first, then here for the expectations.
namespace
{
struct HostileOut
{
    const char* name;
    std::string file;
    int columns;
    int points;
    int valueCount;
};

bool Consistent(const TResults& r)
{
    const long bound = static_cast<long>(r.columnCount) * (r.positions.GetCount() + 1) + (1 << 20);
    return r.pointCount >= 0 && r.columnCount >= 0 &&
           r.times.GetCount() == (r.positions.GetCount() > 0 ? r.pointCount + 1 : 0) &&
           (r.columnCount > 0 || r.values.GetCount() == 0) && r.values.GetCount() <= bound;
}

void ReadAndLoad(const std::string& path, TResults& r)
{
    std::ifstream in(path, std::ios::binary);
    r.ReadOutHeader(in);
    in.clear();
    r.LoadOutPoint(in, 1, true);
    in.clear();
    r.LoadOutPoint(in, 0, true);
}

bool ReadsConsistently(const std::string& path)
{
    TResults r;
    ReadAndLoad(path, r);
    return Consistent(r);
}

std::vector<HostileOut> HostileListings()
{
    const std::string head = "TRANSIENT ANALYSIS\nIndex time v(1) v(2) v(3)\n--\n";
    const std::string row = "0\t1.0\t2.0\t3.0\t4.0\n";
    std::string wideRow = "0";
    while (wideRow.size() < 3 * 1024 * 1024)
        wideRow += "\t1.000000e+00";
    std::string manyTables = head + row + "1\t2.0\t3.0\t4.0\t5.0\n\n";
    for (int i = 0; i < 50000; ++i)
        manyTables += "Index time v v v\n-\n" + row + "1\t2.0\t3.0\t4.0\t5.0\n\n";
    std::string manyFormFeeds = head + row;
    for (int i = 0; i < 100000; ++i)
        manyFormFeeds += "\f\n";
    std::string manyRows = head;
    for (int i = 0; i < 100000; ++i)
        manyRows += row;
    return {
        {"EmptyFile", "", 0, 0, 0},
        {"NoTransientSection", "Circuit: x\nIndex time v(1)\n--\n0\t1.0\t2.0\n\n", 0, 0, 0},
        {"TransientTitleAtTheEnd", "x\nTransient Analysis", 0, 0, 0},
        {"NoTableHeader", "TRANSIENT ANALYSIS\nsome text\n0\t1.0\t2.0\n", 0, 0, 0},
        {"HeaderAtTheEnd", "TRANSIENT ANALYSIS\nIndex time v(1)", 0, 0, 0},
        {"HeaderAndRuleAtTheEnd", "TRANSIENT ANALYSIS\nIndex time v(1)\n--", 0, 0, 0},
        {"HeaderWithoutRows", "TRANSIENT ANALYSIS\nIndex time v(1)\n--\n", 1, 0, 0},
        // The file ends on the row: loading stops after the time (end of the stream).
        {"RowWithoutLineFeed", head + "0\t1.0e+00\t2.0e+00\t3.0e+00\t4.0e+00", 4, 1, 1},
        {"FormFeedAtTheEnd", head + row + "\f", 4, 1, 4},
        {"FormFeedIndexAtTheEnd", head + row + "\f\nIndex", 4, 1, 4},
        {"GarbageRows", head + "zzz\nyyy\n\n", 1, 2, 0},
        {"NoLineFeedAtAll", std::string(3 * 1024 * 1024, 'T'), 0, 0, 0},
        {"VeryLongPreambleLine", std::string(3 * 1024 * 1024, 'x') + "\n" + head + row + "\n", 4, 1,
         4},
        {"VeryWideRow", head + wideRow + "\n\n", 80660, 1, 80660},
        {"ManyTables", manyTables, 4, 2, 4 + 3 * 50000},
        {"ManyFormFeeds", manyFormFeeds, 4, 1, 4},
        {"ManyRows", manyRows + "\n", 4, 100000, 4},
        {"SecondTableCutShort",
         head + row + "1\t1.5\t2.5\t3.5\t4.5\n\nIndex time v(4)\n--\n0\t1.0\t9.0\n", 4, 2, 4},
    };
}
} // namespace

TEST(OutReaderHostile, BoundedAndConsistent)
{
    for (const HostileOut& c : HostileListings())
    {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.Write("h.out", c.file);
        const int code =
            vexal_test::RunWithMemoryLimit(256u << 20, [&] { return ReadsConsistently(path); });
        ASSERT_EQ(code, 0) << "reader failed or ran out of memory in the limited child";

        TResults r;
        ReadAndLoad(path, r);
        EXPECT_TRUE(Consistent(r));
        EXPECT_EQ(r.columnCount, c.columns);
        EXPECT_EQ(r.GetPointCount(), c.points);
        EXPECT_EQ(r.GetValueCount(), c.valueCount);
    }
}

// Loading a point against the loader as it first was: seek to every table, read n rows from its
// start, then take the values. Kept here as the reference that the loader must match.
namespace
{
std::vector<double> LoadByRereading(TResults& r, std::istream& in, int n)
{
    auto skipIndex = [](const std::string& line)
    {
        unsigned p = 0;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9')
            ++p;
        return p;
    };
    std::vector<double> values;
    if (n < 1 || n > r.pointCount)
        n = r.pointCount;
    int columnsLeft = 0;
    int table = 0;
    unsigned position = 0;
    bool goingOn = true;
    std::string line;
    while (!in.eof() && goingOn && r.columnCount != 0)
    {
        if (columnsLeft == 0 && table < r.positions.GetCount())
        {
            in.seekg(r.positions.Get(table));
            ++table;
            for (int i = 0; i < n; ++i)
            {
                line.clear();
                std::getline(in, line);
                if (!line.empty() && line[0] == '\f')
                    r.SkipPageHeader(in, line);
            }
            columnsLeft = r.columnCount;
            position = skipIndex(line);
            if (table > 1)
            {
                TResults::ParseValue(line, position);
                --columnsLeft;
            }
        }
        const unsigned before = position;
        const double value = TResults::ParseValue(line, position);
        if (position - before > 2)
            values.push_back(value);
        else
            goingOn = false;
        --columnsLeft;
    }
    return values;
}

// Compares the loader with the reference for every point of the listing (and the out-of-range
// requests that mean the last point). The points are loaded in three orders, each by a store
// that has just read the header: first to last, last to first, and at random with repeats, so
// that the loads find the places of the rows that the header pass and the loads before them
// kept in every state.
void ExpectSameAsRereading(const std::string& path, unsigned seed = 1)
{
    int points = 0;
    {
        std::ifstream in(path, std::ios::binary);
        TResults r;
        r.ReadOutHeader(in);
        points = r.pointCount;
    }
    struct Order
    {
        const char* name;
        std::vector<int> points;
    };
    Order orders[] = {{"ascending", {}}, {"descending", {}}, {"at random", {}}};
    for (int n = -1; n <= points + 1; ++n)
        orders[0].points.push_back(n);
    orders[1].points.assign(orders[0].points.rbegin(), orders[0].points.rend());
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < 2 * orders[0].points.size(); ++i)
        orders[2].points.push_back(orders[0].points[random() % orders[0].points.size()]);

    for (const Order& order : orders)
    {
        SCOPED_TRACE(order.name);
        std::ifstream in(path, std::ios::binary);
        TResults r;
        r.ReadOutHeader(in);
        std::ifstream reference(path, std::ios::binary);
        for (int n : order.points)
        {
            SCOPED_TRACE(n);
            in.clear();
            r.LoadOutPoint(in, n, false);
            reference.clear();
            const std::vector<double> expected = LoadByRereading(r, reference, n);
            ASSERT_EQ(r.GetValueCount(), static_cast<int>(expected.size()));
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(r.GetValue(static_cast<int>(i)), expected[i]) << "value " << i;
        }
    }
}

// A stream buffer over a file that counts the bytes its reader takes (bytes fetched but dropped
// by a seek do not count).
class CountingFileBuf : public std::streambuf
{
public:
    explicit CountingFileBuf(const std::string& path)
    {
        m_file.open(path, std::ios::in | std::ios::binary);
    }
    long long Taken() const { return m_fetched - (egptr() - gptr()); }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const std::streamsize n = m_file.sgetn(m_buffer, sizeof m_buffer);
        if (n <= 0)
            return traits_type::eof();
        m_fetched += n;
        setg(m_buffer, m_buffer, m_buffer + n);
        return traits_type::to_int_type(*gptr());
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override
    {
        const off_type unread = egptr() - gptr();
        if (dir == std::ios_base::cur)
            off -= unread;
        Drop();
        return m_file.pubseekoff(off, dir, which);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        Drop();
        return m_file.pubseekpos(pos, which);
    }

private:
    void Drop()
    {
        m_fetched -= egptr() - gptr();
        setg(m_buffer, m_buffer, m_buffer);
    }

    std::filebuf m_file;
    char m_buffer[4096];
    long long m_fetched = 0;
};

// A first table of many rows followed by lines that are table headers and rows at once (they
// hold "Index" after their numbers): a table begins at every other of them, among the rows that
// the table before needs, so reading n rows from each table's start reads the same lines again
// for every table, and every table gives a value.
std::string OverlappingTables(int firstRows, int overlapLines)
{
    std::string text = "TRANSIENT ANALYSIS\nIndex time v(1)\n--\n";
    for (int i = 0; i < firstRows; ++i)
        text += std::to_string(i) + "\t" + std::to_string(i) + ".5e-3\t1.25\n";
    text += "\n";
    for (int t = 0; t < overlapLines; ++t)
        text += "0\t1.0e-3\t" + std::to_string(t) + ".75\tIndex\n";
    return text;
}
} // namespace

// Listings as simulators write them load exactly as the reference loads them, point by point.
TEST(OutReaderLoading, SaneListingsLoadAsByRereading)
{
    ScratchDir dir;
    const std::string listings[] = {
        NgspiceListing(7, 12, 5).text,
        NgspiceListing(6, 12, 5).text,
        NgspiceListing(1, 4, 2).text,
        NgspiceListing(10, 30, 7).text,
        NgspiceListing(4, 6, 1).text,
        Spice2Listing(7, 12, 5).text,
        Spice2Listing(2, 3, 100).text,
        Spice2Listing(9, 25, 4).text,
        NgspiceListing(5, 3, 100).text.substr(0, NgspiceListing(5, 3, 100).text.size() - 60),
    };
    for (const std::string& text : listings)
    {
        SCOPED_TRACE(text.size());
        ExpectSameAsRereading(dir.Write("sane.out", text));
    }
}

// Random listings made of the lines a listing holds (table headers, rules, rows of various
// widths, page breaks, short lines) in random order, many of them with tables that overlap:
// every point loads as the reference loads it.
TEST(OutReaderLoading, RandomListingsLoadAsByRereading)
{
    const char* const kinds[] = {
        "Index time v(1) v(2)",
        "   TIME   V(1)",
        "--",
        "",
        "x",
        "\f",
        "\fpage",
        "Index",
        "Index 1.0e+00 2.0e+00 3.0e+00",
        "1\t2.5e-01\t3.5e+00",
        "2\t5.0e-01\t4.5e+00\t5.5e+00\t6.5e+00",
        "   1.000000E-01   2.000000E+00   3.000000E+00",
        "3\t7.5e-01\t7",
        "4\t1.0e+00\t8.5e+00\t9.5e+00",
        "zzz",
    };
    const int kindCount = static_cast<int>(sizeof kinds / sizeof kinds[0]);
    std::mt19937 random(8675309u);
    ScratchDir dir;
    int overlapping = 0;
    for (int round = 0; round < 600; ++round)
    {
        std::string text = "title\nTRANSIENT ANALYSIS\nIndex time v(1) v(2) v(3)\n--\n";
        // Without rows of its own the first table's first row is a random line: a page break
        // there is read by the header pass as a row but by the loads as a page header.
        const int firstRows = static_cast<int>(random() % 30);
        for (int i = 0; i < firstRows; ++i)
            text += std::to_string(i) + "\t" + std::to_string(i + 1) + ".0e-03\t1.5\t2.5\t3.5\n";
        const int lines = static_cast<int>(random() % 120);
        for (int i = 0; i < lines; ++i)
            text += std::string(kinds[random() % kindCount]) + "\n";
        if (random() % 4 == 0 && !text.empty())
            text.pop_back(); // no line feed after the last line
        SCOPED_TRACE(round);
        const std::string path = dir.Write("random.out", text);
        ExpectSameAsRereading(path, static_cast<unsigned>(round));

        // Count the listings in which a table begins among the rows read for the one before.
        std::ifstream in(path, std::ios::binary);
        TResults r;
        r.ReadOutHeader(in);
        for (int t = 0; t + 1 < r.positions.GetCount() && r.pointCount > 0; ++t)
        {
            in.clear();
            in.seekg(r.positions.Get(t));
            std::string line;
            for (int i = 0; i < r.pointCount; ++i)
            {
                std::getline(in, line);
                if (!line.empty() && line[0] == '\f')
                    r.SkipPageHeader(in, line);
            }
            if (in.good() && in.tellg() > r.positions.Get(t + 1))
            {
                ++overlapping;
                break;
            }
        }
    }
    EXPECT_GT(overlapping, 100);
}

// Many short tables that begin among the rows of the ones before: loading a point reads each
// byte of the listing a bounded number of times, not once for every table.
TEST(OutReaderLoading, OverlappingTablesAreReadOnce)
{
    ScratchDir dir;
    const int rows = 3000;
    const std::string text = OverlappingTables(rows, 2 * rows);
    const std::string path = dir.Write("overlap.out", text);
    CountingFileBuf buffer(path);
    std::istream in(&buffer);
    TResults r;
    r.ReadOutHeader(in);
    ASSERT_EQ(r.pointCount, rows);
    ASSERT_EQ(r.columnCount, 2);
    ASSERT_EQ(r.positions.GetCount(), 1 + rows);

    // The last point: the first table's last row, then from every table whose row lies inside
    // the file the value of the overlap line it lands on.
    long long before = buffer.Taken();
    in.clear();
    r.LoadOutPoint(in, 0, true);
    EXPECT_LE(buffer.Taken() - before, 3 * static_cast<long long>(text.size()));
    ASSERT_EQ(r.GetValueCount(), 2 + rows / 2);
    EXPECT_EQ(r.GetValue(1), 1.25);
    for (int t = 0; t < rows / 2; ++t)
        ASSERT_EQ(r.GetValue(2 + t), 2 * t + rows + 1 + 0.75) << t;

    // The first point: every table gives one value but the last, which begins at the end of
    // the file.
    before = buffer.Taken();
    in.clear();
    r.LoadOutPoint(in, 1, false);
    EXPECT_LE(buffer.Taken() - before, 3 * static_cast<long long>(text.size()));
    EXPECT_EQ(r.GetValueCount(), 1 + rows);

    ExpectSameAsRereading(dir.Write("small.out", OverlappingTables(150, 400)));
}

// Stepping through every point, as the animation does, reads each row of every table about once
// in all, not once for every later point.
TEST(OutReaderLoading, SteppingThroughAllPointsReadsEachRowOnce)
{
    ScratchDir dir;
    const int nodes = 12;
    const int rows = 400;
    const Listing l = NgspiceListing(nodes, rows, 50);
    CountingFileBuf buffer(dir.Write("walk.out", l.text));
    std::istream in(&buffer);
    TResults r;
    r.ReadOutHeader(in);
    in.clear();
    r.LoadOutPoint(in, 0, true);
    const long long before = buffer.Taken();
    for (int n = 1; n <= rows; ++n)
    {
        SCOPED_TRACE(n);
        in.clear();
        r.LoadOutPoint(in, n, true);
        const std::vector<double> expected = PointValues(nodes, n - 1);
        ASSERT_EQ(r.GetValueCount(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(r.GetValue(static_cast<int>(i)), expected[i]) << "value " << i;
    }
    EXPECT_LE(buffer.Taken() - before, 2 * static_cast<long long>(l.text.size()));
}

// A first row that is a page break: the header pass reads it as a row, a load reads the page
// header and takes the line after it. Every point still loads as the reference loads it.
TEST(OutReaderLoading, FirstRowOnAPageBreakLoadsAsByRereading)
{
    const std::string head = "TRANSIENT ANALYSIS\nIndex time v(1) v(2)\n--\n";
    const std::string rows = "0\t1.0e-03\t1.5e+00\t2.5e+00\n1\t2.0e-03\t3.5e+00\t4.5e+00\n"
                             "2\t3.0e-03\t5.5e+00\t6.5e+00\n\n";
    // clang-format off
    const std::string listings[] = {
        head + "\fpage 2\nIndex time v(1) v(2)\n--\n" + rows,
        head + "\fpage 2\n" + rows,
        head + "\f page\n\f page\nIndex\n--\n" + rows,
    };
    // clang-format on
    ScratchDir dir;
    for (const std::string& text : listings)
    {
        SCOPED_TRACE(text);
        ExpectSameAsRereading(dir.Write("ff.out", text));
    }
}
