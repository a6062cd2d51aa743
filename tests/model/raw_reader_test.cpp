// Raw-file reader: hand-made binary and ASCII raw files written to disk, the CR-LF repair, the
// separator lines, point selection, and hostile files under a memory limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "german_locale.h"
#include "memory_limit.h"
#include "results.h"
#include "scratch_dir.h"

using vexal_test::ScratchDir;

namespace
{
std::string LittleEndian(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    std::string out;
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return out;
}

double FromLittleEndian(const unsigned char (&b)[8])
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    double v = 0.0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Raw-file header with the given variable names and counts, lines ended by eol.
std::string RawHeader(const std::vector<std::string>& names, int points, const std::string& eol,
                      const std::string& pointsKey = "No. Points: ")
{
    // Header lines are joined with the chosen eol, so the same helper builds LF and CR LF files.
    // pointsKey lets a test change the point-count key. The variable count is taken from
    // names.size(), so the declared and listed variable counts always agree.
    std::string h = "Title: vexal netzliste" + eol + "Date: Mon Jan  1 00:00:00 2024" + eol +
                    "Plotname: Transient Analysis" + eol + "Flags: real" + eol +
                    "No. Variables: " + std::to_string(names.size()) + eol + pointsKey +
                    std::to_string(points) + eol + "Variables:" + eol;
    // Variable indices start at 0, and each line reads "\t<index>\t<name>\tvoltage". Callers
    // therefore pass "time" first, because the reader is expected to treat column 0 as the time.
    for (std::size_t i = 0; i < names.size(); ++i)
        h += "\t" + std::to_string(i) + "\t" + names[i] + "\tvoltage" + eol;
    return h;
}

// points[j][k]: value k (0 = time) of point j.
std::string BinaryBlock(const std::vector<std::vector<double>>& points)
{
    // Point-major layout of 8 bytes per value: a point of n variables takes 8n bytes. kThreePoints
    // gives 3 points of 24 bytes, 72 bytes in all.
    std::string out;
    for (const auto& p : points)
        for (double v : p)
            out += LittleEndian(v);
    return out;
}

std::string AsciiBlock(const std::vector<std::vector<double>>& points, const std::string& eol,
                       const std::string& separator)
{
    std::string out;
    char buf[64];
    for (std::size_t j = 0; j < points.size(); ++j)
    {
        for (std::size_t k = 0; k < points[j].size(); ++k)
        {
            // "%.15e" prints 16 significant digits, for example 1.5 becomes
            // "1.500000000000000e+00" (21 characters). That is enough for every test value to read
            // back as the same double.
            std::snprintf(buf, sizeof buf, "%.15e", points[j][k]);
            // The first value of a point is preceded by the point number and two tabs, and each
            // later value by one tab. The separator is appended after every point, the last one
            // included.
            out += (k == 0 ? std::to_string(j) + "\t\t" : std::string("\t")) + buf + eol;
        }
        out += separator;
    }
    return out;
}

// The time runs first and every value differs, so reading a wrong point or a wrong column changes
// a compared number.
const std::vector<std::vector<double>> kThreePoints = {
    {0.0, 1.5, 2.5},
    {0.25, 3.0, -4.0},
    {1.0, 7.125, 9.5},
};

struct Loaded
{
    int pointCount = 0;
    std::vector<double> times;
    std::vector<double> values;
};

// The stream state is cleared first because an earlier read may have hit the end of the file. The
// set failbit would otherwise make every later read fail. An ASSERT_EQ failure returns from this
// helper only, not from the calling test.
void ExpectPoint(TResults& r, std::istream& in, int n, const std::vector<double>& expected)
{
    in.clear();
    r.LoadRawPoint(in, n, true);
    ASSERT_EQ(r.GetValueCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(r.GetValue(static_cast<int>(i)), expected[i]) << "value " << i;
}
} // namespace

// start is both the input and the output position. The cases show the expected behaviour: one
// leading tab is stepped over, blanks are skipped, and parsing stops at the first character that
// cannot continue the number ("2e3x" ends at 5, on the x). With no number, 0.0 comes back and p
// has moved past the tab (end 1) or not at all (end 0). A trailing CR is left unconsumed (end 3).
TEST(RawReaderParseValue, Table)
{
    struct Case
    {
        const char* name;
        std::string line;
        unsigned start;
        double value;
        unsigned end;
    };
    // clang-format off
    const Case cases[] = {
        {"TabSteppedOver",        "\t1.5",            0, 1.5,    4},
        {"BlanksSkipped",         "  2e3x",           0, 2000.0, 5},
        {"SecondTabIsBlank",      "\t\t-3.25e-1",     0, -0.325, 10},
        {"NothingAfterTab",       "\tabc",            0, 0.0,    1},
        {"NothingAtAll",          "abc",              0, 0.0,    0},
        {"EndOfLine",             "1.0",              3, 0.0,    3},
        {"EmptyLine",             "",                 0, 0.0,    0},
        {"FromMiddle",            "0\t4.000000e+00\t", 1, 4.0,   14},
        {"TrailingCarriageReturn", "\t12\r",          0, 12.0,   3},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        unsigned p = c.start;
        // In FromMiddle, p starts on the tab at 1, the 12-character number fills positions 2
        // through 13, and p ends on the final tab at 14.
        EXPECT_DOUBLE_EQ(TResults::ParseValue(c.line, p), c.value);
        EXPECT_EQ(p, c.end);
    }
}

TEST(RawReaderParseValue, IgnoresTheProgramLocale)
{
    const vexal_test::GermanLocale locale;
    // The current name is copied into a string because a later setlocale call may overwrite the
    // buffer that the returned pointer refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const bool german =
        locale.Available() && std::setlocale(LC_NUMERIC, locale.Name().c_str()) != nullptr;
    unsigned p = 0;
    const double v = TResults::ParseValue("\t2.5e+00", p);
    // The locale is restored before any expectation or skip can leave the test, so later tests
    // never run under the German numeric locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german)
        GTEST_SKIP() << "no German locale, installed or built with localedef";
    // The German locale uses a comma as the decimal separator, yet all 8 characters of "\t2.5e+00"
    // are expected to be consumed as 2.5.
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_EQ(p, 8u);
}

TEST(RawReaderBinary, LineFeedFileRecordsPointsAndLoadsThem)
{
    ScratchDir dir;
    const std::string header = RawHeader({"time", "v(1)", "v(2)"}, 3, "\n") + "Binary:\n";
    const std::string path = dir.Write("b.raw", header + BinaryBlock(kThreePoints));
    std::ifstream in(path, std::ios::binary);
    TResults r;
    // Reading the header is expected to record the point count, the byte offset and the time of
    // every point without loading any values; hence value count 0 below.
    r.ReadRawHeader(in);

    EXPECT_TRUE(r.binary);
    EXPECT_FALSE(r.crlfRepair);
    EXPECT_EQ(r.variableCount, 3);
    EXPECT_EQ(r.GetPointCount(), 3);
    // largestNode is 2 because the highest node named is v(2).
    EXPECT_EQ(r.largestNode, 2);
    EXPECT_EQ(r.GetValueCount(), 0);
    ASSERT_EQ(r.positions.GetCount(), 3);
    for (int j = 0; j < 3; ++j)
    {
        // Each point holds 3 doubles, 24 bytes, so point j starts at header.size() + 24 * j; for
        // example point 2 starts at header.size() + 48.
        EXPECT_EQ(r.positions.Get(j), static_cast<long>(header.size() + 24 * j));
        EXPECT_DOUBLE_EQ(r.GetTimes()[j], kThreePoints[j][0]);
    }

    // Point numbers here are 1-based: loading n = 1 gives the first point, and the current point
    // is then 1.
    ExpectPoint(r, in, 1, kThreePoints[0]);
    EXPECT_EQ(r.GetCurrentPoint(), 1);
    ExpectPoint(r, in, 2, kThreePoints[1]);
    EXPECT_DOUBLE_EQ(r.GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(r.GetMaximum(), 3.0);
    // n = 0, a negative number, and any number above the 3 points all load the last point and
    // report 3 as current.
    for (int n : {0, -5, 6})
    {
        SCOPED_TRACE(n);
        ExpectPoint(r, in, n, kThreePoints[2]);
        EXPECT_EQ(r.GetCurrentPoint(), 3);
    }
}

// Long files are read in chunks of whole points: every point of a file that spans many chunks
// is recorded at its offset with its time, whatever the point size, up to the last point whose
// data is complete; points larger than a chunk are recorded as well.
TEST(RawReaderBinary, ManyPointsAcrossChunks)
{
    // Each case writes `points` full points, then `tail` bytes of a point that is never finished.
    // The reader is expected to record min(points, declared) points.
    struct Case
    {
        int variables;
        int points;   // points written in full
        int declared; // "No. Points:"
        int tail;     // bytes of a cut-off point after the last full one
    };
    // In the fourth case, 131073 variables take 131073 * 8 = 1048584 bytes per point, 8 bytes over
    // a mebibyte. In the fifth case the 8000-byte tail is far short of that, so only 2 points
    // remain. In the second case the 12-byte tail is short of the 16-byte point.
    const Case cases[] = {
        {3, 100003, 100003, 0},   // 24-byte points: chunks do not end on a point boundary
        {2, 70000, 90000, 12},    // fewer points than declared, and a partial one
        {7, 50000, 40000, 0},     // more points than declared
        {131073, 3, 3, 0},        // each point a little over a megabyte
        {131073, 2, 5, 8 * 1000}, // and one cut off
    };
    ScratchDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.variables);
        std::vector<std::string> names = {"time"};
        for (int k = 1; k < c.variables; ++k)
            names.push_back("v(" + std::to_string(k) + ")");
        const std::string header = RawHeader(names, c.declared, "\n") + "Binary:\n";
        std::string bytes = header;
        for (int j = 0; j < c.points; ++j)
        {
            // Times 0.5 * j are exact in binary, so the exact comparison of times below is sound.
            bytes += LittleEndian(0.5 * j);
            for (int k = 1; k < c.variables; ++k)
                bytes += LittleEndian(j == c.points - 1 ? k + 0.25 : 1.0);
        }
        bytes += std::string(static_cast<std::size_t>(c.tail), '\x01');
        std::ifstream in(dir.Write("long.raw", bytes), std::ios::binary);
        TResults r;
        r.ReadRawHeader(in);
        const int expected = std::min(c.points, c.declared);
        ASSERT_EQ(r.GetPointCount(), expected);
        ASSERT_EQ(r.positions.GetCount(), expected);
        ASSERT_EQ(r.times.GetCount(), expected);
        const long pointBytes = 8L * c.variables;
        for (int j = 0; j < expected; ++j)
        {
            ASSERT_EQ(r.positions.Get(j), static_cast<long>(header.size()) + j * pointBytes) << j;
            ASSERT_EQ(r.GetTimes()[j], 0.5 * j) << j;
        }
        // Only when no point was cut off by the declared count is the last recorded point the one
        // holding the k + 0.25 values. For the case with 50000 points and 40000 declared, point
        // 40000 still holds 1.0.
        if (expected == c.points)
        {
            in.clear();
            r.LoadRawPoint(in, 0, false);
            ASSERT_EQ(r.GetValueCount(), c.variables);
            // Value 0 is the time of the last point; for example 0.5 * 100002 = 50001 in the first
            // case.
            EXPECT_EQ(r.GetValue(0), 0.5 * (c.points - 1));
            EXPECT_EQ(r.GetValue(c.variables - 1), c.variables - 1 + 0.25);
        }
    }
}

// After text-mode writing, the 13 10 pair becomes 13 13 10, and the repair must give back 13 10.
// The lone 13 bytes and the bare 10 bytes of the second pattern test the other paths. The high
// bytes 0x40 and 0x3F keep the exponent away from all ones, so both values are finite and
// EXPECT_DOUBLE_EQ can compare them.
TEST(RawReaderBinary, CrLfRepairRestoresLineFeedBytes)
{
    // Bytes 13 10 inside a double, and a lone 13 followed by another byte.
    const unsigned char withPair[8] = {0x0D, 0x0A, 0x01, 0x02, 0x03, 0x04, 0x05, 0x40};
    const unsigned char withLoneCr[8] = {0x0D, 0x33, 0x0A, 0x0D, 0x0D, 0x0A, 0x0A, 0x3F};
    const double a = FromLittleEndian(withPair);
    const double b = FromLittleEndian(withLoneCr);
    // b is also used as the time of the third point, so the recorded times pass through the repair
    // as well as the loaded values.
    const std::vector<std::vector<double>> points = {{0.0, a, 1.0}, {0.5, 2.0, b}, {b, a, 3.0}};

    // A file written in text mode on a CR LF system: every byte 10 became 13 10.
    std::string raw =
        RawHeader({"time", "v(1)", "v(2)"}, 3, "\n") + "Binary:\n" + BinaryBlock(points);
    std::string written;
    std::vector<long> starts;
    // The added 8 is the length of "Binary:\n", so point data starts at headerLength in the
    // unconverted text.
    const std::size_t headerLength = RawHeader({"time", "v(1)", "v(2)"}, 3, "\n").size() + 8;
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        // Each point offset is noted in the converted output before any CR is inserted at that
        // byte. A point whose first byte is 10 therefore begins at its inserted CR, and later
        // offsets grow by one for each earlier 10 byte.
        if (i >= headerLength && (i - headerLength) % 24 == 0)
            starts.push_back(static_cast<long>(written.size()));
        // Header line feeds gain a CR too, so "Binary:" ends in CR LF, like a whole file written
        // in text mode.
        if (raw[i] == '\n')
            written += '\r';
        written += raw[i];
    }

    ScratchDir dir;
    std::ifstream in(dir.Write("crlf.raw", written), std::ios::binary);
    TResults r;
    r.ReadRawHeader(in);
    EXPECT_TRUE(r.binary);
    EXPECT_TRUE(r.crlfRepair);
    ASSERT_EQ(r.GetPointCount(), 3);
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ(r.positions.Get(j), starts[static_cast<std::size_t>(j)]);
        EXPECT_DOUBLE_EQ(r.GetTimes()[j], points[static_cast<std::size_t>(j)][0]);
    }
    for (int n = 1; n <= 3; ++n)
    {
        SCOPED_TRACE(n);
        ExpectPoint(r, in, n, points[static_cast<std::size_t>(n - 1)]);
    }
}

TEST(RawReaderBinary, ReadBinaryValueAtTheEndGivesZero)
{
    ScratchDir dir;
    std::ifstream in(dir.Write("short.bin", LittleEndian(6.5) + "\x01\x02\x03"), std::ios::binary);
    TResults r;
    EXPECT_DOUBLE_EQ(r.ReadBinaryValue(in), 6.5);
    // Only 3 of the 8 bytes remain, so the second read is expected to give 0.0 and leave the
    // stream at end of file.
    EXPECT_DOUBLE_EQ(r.ReadBinaryValue(in), 0.0);
    EXPECT_TRUE(in.eof());
}

TEST(RawReaderAscii, SeparatorLinesAndValues)
{
    struct Case
    {
        const char* name;
        std::string eol;
        std::string separator;
        // separators is the number of lines after each point that the reader is expected to count.
        // "\n \n" is one empty line and one holding a blank, so it gives 2. In CR LF files a
        // separator is a line holding only a CR.
        int separators;
    };
    // clang-format off
    const Case cases[] = {
        {"NoSeparator",             "\n",   "",       0},
        {"OneEmptyLine",            "\n",   "\n",     1},
        {"TwoShortLines",           "\n",   "\n \n",  2},
        {"CrLfLoneCarriageReturn",  "\r\n", "\r\n",   1},
        {"CrLfNoSeparator",         "\r\n", "",       0},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string header =
            RawHeader({"time", "v(1)", "v(2)"}, 3, c.eol) + "Values:" + c.eol;
        const std::string path =
            dir.Write("a.raw", header + AsciiBlock(kThreePoints, c.eol, c.separator));
        std::ifstream in(path, std::ios::binary);
        TResults r;
        r.ReadRawHeader(in);
        EXPECT_FALSE(r.binary);
        EXPECT_EQ(r.separatorLines, c.separators);
        ASSERT_EQ(r.GetPointCount(), 3);
        ASSERT_EQ(r.positions.GetCount(), 3);
        // Only the first offset is checked, since later ones depend on the printed text lengths.
        // The times show that each point was still found.
        EXPECT_EQ(r.positions.Get(0), static_cast<long>(header.size()));
        for (int j = 0; j < 3; ++j)
            EXPECT_DOUBLE_EQ(r.GetTimes()[j], kThreePoints[static_cast<std::size_t>(j)][0]);
        // Loading out of order, and n = 0 last, checks that each load seeks to the recorded
        // offset. n = 0 maps to index 2, the last point.
        for (int n : {1, 2, 3, 0})
        {
            SCOPED_TRACE(n);
            ExpectPoint(r, in, n, kThreePoints[static_cast<std::size_t>(n == 0 ? 2 : n - 1)]);
        }
    }
}

TEST(RawReaderAscii, SinglePointIsReadToTheEnd)
{
    // With one point, any number of trailing separator lines (0, 1 or 2 here, as traced by size)
    // must not stop point 0 from loading that point.
    for (const std::string separator : {"", "\n", "\n\n"})
    {
        SCOPED_TRACE(separator.size());
        ScratchDir dir;
        const std::vector<std::vector<double>> one = {{0.5, 4.0, 5.0}};
        const std::string path =
            dir.Write("one.raw", RawHeader({"time", "v(1)", "v(2)"}, 1, "\n") + "Values:\n" +
                                     AsciiBlock(one, "\n", separator));
        std::ifstream in(path, std::ios::binary);
        TResults r;
        r.ReadRawHeader(in);
        ASSERT_EQ(r.GetPointCount(), 1);
        ExpectPoint(r, in, 0, one[0]);
    }
}

TEST(RawReaderHeader, VariableLayouts)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> names;
        std::vector<int> map;
        int largest;
        // value of each variable in the file, and the expected loaded values
        std::vector<double> inFile;
        std::vector<double> loaded;
    };
    // clang-format off
    const Case cases[] = {
        {"TimeNodesCurrent", {"time", "v(1)", "v(2)", "i(v1)"}, {0, 1, 2, -1}, 2,
         {0.5, 1.0, 2.0, -9.0}, {0.5, 1.0, 2.0}},
        {"NodesInOtherOrder", {"time", "V(2)", "V(1)"}, {0, 2, 1}, 2,
         {0.5, 2.0, 1.0}, {0.5, 1.0, 2.0}},
        {"CurrentFirst", {"TIME", "I(V1)", "V(1)", "V(2)"}, {0, -1, 1, 2}, 2,
         {0.5, -9.0, 1.0, 2.0}, {0.5, 1.0, 2.0}},
        {"UpperCaseTime", {"Time", "v(1)"}, {0, 1}, 1, {0.5, 3.0}, {0.5, 3.0}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every layout is checked in both formats with a single point.
        for (bool binary : {true, false})
        {
            SCOPED_TRACE(binary ? "binary" : "ascii");
            std::string file = RawHeader(c.names, 1, "\n");
            file += binary ? "Binary:\n" + BinaryBlock({c.inFile})
                           : "Values:\n" + AsciiBlock({c.inFile}, "\n", "");
            ScratchDir dir;
            std::ifstream in(dir.Write("v.raw", file), std::ios::binary);
            TResults r;
            r.ReadRawHeader(in);
            ASSERT_EQ(r.variableMap.GetCount(), static_cast<int>(c.map.size()));
            for (std::size_t k = 0; k < c.map.size(); ++k)
                EXPECT_EQ(r.variableMap.Get(static_cast<int>(k)), c.map[k]) << k;
            EXPECT_EQ(r.largestNode, c.largest);
            ExpectPoint(r, in, 0, c.loaded);
        }
    }
}

TEST(RawReaderHeader, KeysAndEndings)
{
    struct Case
    {
        const char* name;
        std::string file;
        int points;
        int variables;
    };
    // The header lines between the title and the variable list; then time, v(1) and 102 points.
    const std::string vars = "\t0\ttime\ttime\n\t1\tv(1)\tvoltage\n";
    // 102 points of {1.0, 2.0}, 16 bytes each, follow the header as binary data.
    const std::string data =
        "Binary:\n" + BinaryBlock(std::vector<std::vector<double>>(102, {1.0, 2.0}));
    auto file = [&](const std::string& title, const std::string& lines)
    { return title + "\n" + lines + vars + data; };
    const std::string counts = "No. Variables: 2\nNo. Points: 102\n";
    // Keys are expected to match anywhere in a line, with or without a blank after the colon, and
    // with trailing blanks or a CR after the count. The header is expected to need a line
    // containing "Title:", so "Titel: x" yields no points and no variables. When one line holds
    // both keys, only the variable count is set.
    const Case cases[] = {
        {"BlankAfterColon", file("Title: x", counts + "Variables:\n"), 102, 2},
        {"NoBlank", file("Title: x", "No. Variables:2\nNo. Points:102\nVariables:\n"), 102, 2},
        {"TrailingCr", file("Title: x", "No. Variables: 2\r\nNo. Points: 102\r\n\n"), 102, 2},
        {"PaddedCount", file("Title: x", "No. Variables: 2\nNo. Points: 102   \n\n"), 102, 2},
        {"KeyInsideLine", file("Title: x", "x No. Variables: 2\n# No. Points: 102\n\n"), 102, 2},
        {"EndedByEmptyLine", file("Title: x", counts + "\n"), 102, 2},
        {"TitleAnywhere", file("Circuit Title: x", counts + "Variables:\n"), 102, 2},
        {"NoTitle", file("Titel: x", counts + "Variables:\n"), 0, 0},
        // Only an empty line or one beginning "Variables:" ends the header; a lone carriage
        // return or a shorter line is read past.
        {"LoneCrDoesNotEnd", file("Title: x", counts + "\r\nVariables:\n"), 102, 2},
        {"NineCharactersDoNotEnd", file("Title: x", counts + "Variables\nVariables:\n"), 102, 2},
        {"VariablesWithCount", file("Title: x", counts + "Variables: 2\n"), 102, 2},
        // One line with both keys sets the variable count only.
        {"BothKeysInOneLine", file("Title: x", "No. Variables: 2 No. Points: 102\n\n"), 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::ifstream in(dir.Write("k.raw", c.file), std::ios::binary);
        TResults r;
        r.ReadRawHeader(in);
        EXPECT_EQ(r.GetPointCount(), c.points);
        EXPECT_EQ(r.variableCount, c.variables);
        in.clear();
        r.LoadRawPoint(in, 0, true);
        // A file whose header gave points loads both values of point 0; one that gave none loads
        // nothing.
        EXPECT_EQ(r.GetValueCount(), c.points > 0 ? 2 : 0);
    }
}

TEST(RawReaderHeader, ClearsThePreviousResultsButKeepsTheSourceCount)
{
    ScratchDir dir;
    const std::string good = dir.Write("g.raw", RawHeader({"time", "v(1)", "v(2)"}, 3, "\n") +
                                                    "Binary:\n" + BinaryBlock(kThreePoints));
    const std::string bad = dir.Write("n.raw", "not a raw file\n");
    TResults r;
    // One source is announced before reading. The maximum check below relies on node 1 then being
    // the source.
    r.NextSource();
    std::ifstream in(good, std::ios::binary);
    r.ReadRawHeader(in);
    in.clear();
    // n = 0 loads the last point, {1.0, 7.125, 9.5}. The expected maximum of 9.5 comes from node 2
    // alone; the larger value 7.125 of node 1 would not change it, but 9.5 > 7.125 shows node 2 is
    // looked at.
    r.LoadRawPoint(in, 0, true);
    ASSERT_EQ(r.GetValueCount(), 3);
    // Node 1 is a source: the scale looks at node 2 only.
    EXPECT_DOUBLE_EQ(r.GetMaximum(), 9.5);

    std::ifstream in2(bad, std::ios::binary);
    // A file that is not a raw file is expected to clear values, points, offsets and the variable
    // map, while the source count set by NextSource survives.
    r.ReadRawHeader(in2);
    EXPECT_EQ(r.GetValueCount(), 0);
    EXPECT_EQ(r.GetPointCount(), 0);
    EXPECT_EQ(r.positions.GetCount(), 0);
    EXPECT_EQ(r.variableMap.GetCount(), 0);
    EXPECT_EQ(r.GetSourceCount(), 1);
}

// Hostile files: every one is read in a child process with a limited address space, then again
// here for the detailed expectations.
namespace
{
struct HostileRaw
{
    const char* name;
    std::string file;
    int points;     // expected point count
    int valueCount; // expected values after loading the last point
};

// These are the invariants every hostile file must keep. The point count is never negative and
// never above the recorded offsets, and there is one time per offset. The values never outnumber
// the variable count (a negative count treated as 0) or the map entries, and there are no values
// without points.
bool Consistent(const TResults& r)
{
    return r.pointCount >= 0 && r.pointCount <= r.positions.GetCount() &&
           r.positions.GetCount() == r.times.GetCount() &&
           r.values.GetCount() <= std::max(r.variableCount, 0) &&
           r.values.GetCount() <= r.variableMap.GetCount() &&
           (r.pointCount > 0 || r.values.GetCount() == 0);
}

// The state is cleared before each load so that an end-of-file from the previous read cannot block
// the next. Loading last, first, then last again seeks both backwards and forwards.
void ReadAndLoad(const std::string& path, TResults& r)
{
    std::ifstream in(path, std::ios::binary);
    r.ReadRawHeader(in);
    in.clear();
    r.LoadRawPoint(in, 0, true);
    in.clear();
    r.LoadRawPoint(in, 1, true);
    in.clear();
    r.LoadRawPoint(in, 0, true);
}

bool ReadsConsistently(const std::string& path)
{
    TResults r;
    ReadAndLoad(path, r);
    return Consistent(r);
}

std::vector<HostileRaw> HostileRawFiles()
{
    const std::string vars3 = "\t0\ttime\ttime\n\t1\tv(1)\tvoltage\n\t2\tv(2)\tvoltage\n";
    const std::string bin = "Binary:\n" + BinaryBlock({{0.0, 1.0, 2.0}, {1.0, 3.0, 4.0}});
    const std::string ascii =
        "Values:\n" + AsciiBlock({{0.0, 1.0, 2.0}, {1.0, 3.0, 4.0}}, "\n", "");
    // A 3 MiB line with no line feed inside it, and 200000 empty lines.
    const std::string longLine(3 * 1024 * 1024, 'x');
    const std::string manyShortLines(200000, '\n');
    // A raw file: title, the given count lines, then the variables time, v(1), v(2) and rest.
    auto raw = [&](const std::string& counts, const std::string& rest)
    { return "Title: t\n" + counts + "Variables:\n" + vars3 + rest; };
    // Three variables and two points, with the given variable lines and data.
    auto named = [&](const std::string& v1, const std::string& v2, const std::string& rest)
    {
        // This builder lets a case choose the variable lines for columns 1 and 2, to test node
        // names and indices.
        return "Title: t\nNo. Variables: 3\nNo. Points: 2\nVariables:\n\t0\ttime\ttime\n" + v1 +
               "\n" + v2 + "\n" + rest;
    };
    const std::string v3p2 = "No. Variables: 3\nNo. Points: 2\n";
    // huge declares INT_MAX variables and 2e9 points. overflow uses 20-digit counts, above 2^64
    // (about 1.8e19), so the counts fit no integer type.
    const std::string huge = "No. Variables: 2147483647\nNo. Points: 2000000000\n";
    const std::string overflow =
        "No. Variables: 99999999999999999999\nNo. Points: 99999999999999999999\n";
    // In the truncated binary cases, bin.substr(8, 20) skips the 8-byte "Binary:\n" and adds 20
    // bytes, short of a 24-byte point, so 2 points remain. The repaired variant starts
    // "Binary:\r\n", since substr(7) keeps the line feed. AsciiTruncatedPoint cuts 25 characters:
    // the last value line of 23 characters plus 2 of the line before, so only 1 point is whole.
    // VeryLongTitleLine's substr(9) drops the 9-character "Title: t\n" so that the long title
    // takes its place.
    return {
        {"EmptyFile", "", 0, 0},
        {"OnlyTitle", "Title: t\n", 0, 0},
        {"TitleWithoutLineFeed", "Title: t", 0, 0},
        {"BinaryMarkerAtTheEnd", raw(v3p2, "Binary:"), 0, 0},
        {"BinaryWithoutData", raw(v3p2, "Binary:\n"), 0, 0},
        {"BinaryClaimsHugePointCount", raw("No. Variables: 3\nNo. Points: 2000000000\n", bin), 2,
         3},
        {"BinaryClaimsHugeCounts", raw(huge, bin), 0, 0},
        {"BinaryOverflowingCounts", raw(overflow, bin), 0, 0},
        {"BinaryNegativeCounts", raw("No. Variables: -3\nNo. Points: -7\n", bin), 0, 0},
        {"BinaryZeroVariables", raw("No. Variables: 0\nNo. Points: 2\n", bin), 2, 0},
        {"BinaryTruncatedPoint", raw("No. Variables: 3\nNo. Points: 3\n", bin + bin.substr(8, 20)),
         2, 3},
        {"BinaryTruncatedRepaired",
         raw("No. Variables: 3\nNo. Points: 3\n", "Binary:\r" + bin.substr(7) + bin.substr(8, 20)),
         2, 3},
        {"BinaryHugeNodeNumber", named("\t1\tv(999999999)", "\t2\tv(1)", bin), 2, 0},
        {"BinaryNodeNumberOverflow", named("\t1\tv(99999999999999999999)", "\t2\tv(1)", bin), 2, 0},
        {"BinaryNodeNamedTwice", named("\t1\tv(1)", "\t2\tv(1)", bin), 2, 0},
        {"BinaryNegativeNode", named("\t1\tv(-4)", "\t2\tv(1)", bin), 2, 2},
        {"BinaryIndexOutOfRange", named("\t1\tv(1)", "\t2000000000\tv(2)", bin), 2, 0},
        {"BinaryNoPointCount", raw("No. Variables: 3\n", bin), 0, 0},
        {"AsciiClaimsHugePointCount", raw("No. Variables: 3\nNo. Points: 2000000000\n", ascii), 2,
         3},
        {"AsciiClaimsHugeVariables", raw("No. Variables: 2147483647\nNo. Points: 2\n", ascii), 0,
         0},
        {"AsciiTruncatedPoint", raw(v3p2, ascii.substr(0, ascii.size() - 25)), 1, 3},
        {"AsciiNoValues", raw(v3p2, "Values:\n"), 0, 0},
        {"AsciiGarbageValues", raw(v3p2, "Values:\n0\t\tx\n\ty\n\tz\n"), 1, 3},
        {"AsciiManySeparatorLines", raw(v3p2, "Values:\n0\t\t0\n\t1\n\t2\n" + manyShortLines), 1,
         3},
        {"VeryLongTitleLine", "Title: " + longLine + "\n" + raw(v3p2, bin).substr(9), 2, 3},
        {"NoLineFeedAtAll", "Title: " + longLine, 0, 0},
        {"VeryLongVariableLine", named("\t1\tv(1)\t" + longLine, "\t2\tv(2)", bin), 2, 3},
        {"HeaderNeverEnds", "Title: t\n" + longLine + "\nNo. Variables: 3\n" + longLine, 0, 0},
    };
}
} // namespace

TEST(RawReaderHostile, BoundedAndConsistent)
{
    for (const HostileRaw& c : HostileRawFiles())
    {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.Write("h.raw", c.file);
        // 256u << 20 is 268435456 bytes. Storage sized from a claimed count of INT_MAX variables
        // at 8 bytes each would need about 17e9 bytes, far over this limit.
        const int code =
            vexal_test::RunWithMemoryLimit(256u << 20, [&] { return ReadsConsistently(path); });
        ASSERT_EQ(code, 0) << "reader failed or ran out of memory in the limited child";

        TResults r;
        // The same file is read again in this process, because the child returns only its result
        // code and the expected counts must be compared here.
        ReadAndLoad(path, r);
        EXPECT_TRUE(Consistent(r));
        EXPECT_EQ(r.GetPointCount(), c.points);
        EXPECT_EQ(r.GetValueCount(), c.valueCount);
    }
}
