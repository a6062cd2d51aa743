// The document file: a header, four lines of model parameters and one block of keyed lines per
// primary element. Lines end in CR LF; numbers are written as a stream writes them by default
// with '.' as the decimal point and read with the C library's conversions in the "C" locale,
// whatever locale the process or the caller's stream uses.
#include "document.h"

#include <climits>
#include <cstring>
#include <istream>
#include <locale>
#include <new>
#include <ostream>
#include <sstream>

#include <locale.h>
#include <stdlib.h>

#include "model.h"

namespace
{
const char* const kEol = "\r\n";

// Keys of an element block, in the order they are written. The reader finds most values by the
// length of their key, so both sides take the lengths from this one table.
enum BlockKey
{
    kKeyName,
    kKeyPos,
    kKeyDims,
    kKeyLth,
    kKeyCth,
    kKeyDensity,
    kKeyAbsLevel,
    kKeyVisible,
    kKeyPower,
    kKeyCount,
    kKeyDistance,
};

const char* const kBlockKeys[] = {"Name",     "Pos",      "Dims",     "Lth",    "Cth",    "Dichte",
                                  "AbsLevel", "Sichtbar", "Leistung", "Anzahl", "Abstand"};

// Model lines.
const char* const kHeader = "Vexal-Datendatei";
const char* const kSpacingKey = "Dimensionen ";
const char* const kTimeRangeKey = "Simulation ";
const char* const kOldModelKey = "Modell ";
const char* const kSplitKey = "AnzElemente ";
const char* const kAmbientKey = "Umgebungstemperatur ";
const char* const kElementKey = "Element ";
const char* const kOldElementKey = "Layer ";

std::size_t KeyLength(BlockKey key)
{
    return std::strlen(kBlockKeys[key]);
}

bool StartsWith(const std::string& line, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    return line.size() >= n && line.compare(0, n, prefix) == 0;
}

// The "C" locale as a locale object of its own: the conversions below never look at the
// process's current locale, so a locale set elsewhere cannot change how a document reads.
locale_t ClassicCLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (locale == locale_t(0))
        throw std::bad_alloc();
    return locale;
}

// atof of the text from position 'from'; 0 when nothing there is a number.
double ParseDouble(const std::string& text, std::size_t from)
{
    if (from >= text.size())
        return 0.0;
    return strtod_l(text.c_str() + from, nullptr, ClassicCLocale());
}

// atoi of the text from position 'from', saturated to the range of int.
int ParseInt(const std::string& text, std::size_t from)
{
    if (from >= text.size())
        return 0;
    const long v = strtol_l(text.c_str() + from, nullptr, 10, ClassicCLocale());
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One count of a count line: the line ends (nothing but white space left) before the count, the
// count keeps its value; otherwise it is atoi of the rest, 0 when that is no number.
int ParseCount(const std::string& line, std::size_t from, int current)
{
    std::size_t p = from;
    while (p < line.size() && IsCSpace(line[p]))
        ++p;
    if (p >= line.size())
        return current;
    return ParseInt(line, from);
}

// How the reader steps through the blank-separated fields of a line; both ways are fixed by the
// file format. Vector and array-count lines step over the rest of the current field and then
// exactly one blank (after two blanks the conversion skips the second, and the same number is
// read twice). The split-count line steps over any blanks and then over the next field,
// stopping at the blank after it.
enum class FieldStep
{
    RestAndOneBlank,
    BlanksThenField,
};

std::size_t NextField(const std::string& line, std::size_t p, FieldStep step)
{
    const std::size_t n = line.size();
    if (step == FieldStep::BlanksThenField)
        while (p < n && line[p] == ' ')
            ++p;
    while (p < n && line[p] != ' ')
        ++p;
    if (step == FieldStep::RestAndOneBlank && p < n)
        ++p;
    return p;
}

// Reads up to the next line feed (consumed, not returned), keeping at most
// kMaxDocumentLine + 1 characters so that a carriage return at the end can still be seen.
std::string ReadRawLine(std::istream& in)
{
    std::string line;
    const std::istream::sentry ok(in, true);
    if (!ok)
        return line;
    std::streambuf* buffer = in.rdbuf();
    typedef std::char_traits<char> Traits;
    for (;;)
    {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof()))
        {
            in.setstate(std::ios::eofbit);
            break;
        }
        const char ch = Traits::to_char_type(c);
        if (ch == '\n')
            break;
        if (line.size() <= kMaxDocumentLine)
            line.push_back(ch);
    }
    return line;
}

// Takes the next characters of a key and its blank, whatever they are.
void SkipKey(std::istream& in, std::size_t length)
{
    in.ignore(static_cast<std::streamsize>(length + 1));
}

void SkipKey(std::istream& in, BlockKey key)
{
    SkipKey(in, KeyLength(key));
}

// Takes as many characters as the model key has (its blank included), whatever they are, and
// tells whether they were the key.
bool TakeKey(std::istream& in, const char* key)
{
    std::string taken(std::strlen(key), '\0');
    in.read(&taken[0], static_cast<std::streamsize>(taken.size()));
    taken.resize(static_cast<std::size_t>(in.gcount()));
    return taken == key;
}

// Whether a line read outside an element block is one of the document's own: the header, a
// model line or the opener of an element block. One such line makes a file a document, so
// files without the header or with lines of their own in between still open; a file of
// another kind has none.
bool IsDocumentLine(const std::string& line)
{
    for (const char* key : {kHeader, kSpacingKey, kTimeRangeKey, kOldModelKey, kSplitKey,
                            kAmbientKey, kElementKey, kOldElementKey})
        if (StartsWith(line, key))
            return true;
    return false;
}

// A stream that formats numbers as a default stream of the "C" locale does.
class TClassicFormatter : public std::ostringstream
{
public:
    TClassicFormatter() { imbue(std::locale::classic()); }

    // Hands the text formatted so far to the output stream and starts afresh.
    void FlushTo(std::ostream& target)
    {
        const std::string text = str();
        target.write(text.data(), static_cast<std::streamsize>(text.size()));
        str(std::string());
    }
};

// Writes a text value. A line feed inside it would end the line early and shift every value
// after it on reading, so it is written as a blank.
void PutText(std::ostream& s, const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    s << line;
}

void PutVector(std::ostream& s, const TVector3& v)
{
    s << v.x << ' ' << v.y << ' ' << v.z;
}
} // namespace

std::string ReadLine(std::istream& in)
{
    std::string line = ReadRawLine(in);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kMaxDocumentLine)
        line.resize(kMaxDocumentLine);
    return line;
}

void ReadVector(TVector3& target, std::istream& in)
{
    // The carriage return stays in the line; the conversion stops at it.
    const std::string line = ReadRawLine(in);
    target.x = ParseDouble(line, 0);
    std::size_t p = NextField(line, 0, FieldStep::RestAndOneBlank);
    target.y = ParseDouble(line, p);
    p = NextField(line, p, FieldStep::RestAndOneBlank);
    target.z = ParseDouble(line, p);
}

void WriteVector(const TVector3& v, std::ostream& out)
{
    TClassicFormatter s;
    PutVector(s, v);
    s << kEol;
    s.FlushTo(out);
}

void TLayer::WriteRecord(std::ostream& out) const
{
    TClassicFormatter s;
    s << kBlockKeys[kKeyName] << ' ';
    PutText(s, name);
    s << kEol;
    s << kBlockKeys[kKeyPos] << ' ';
    PutVector(s, position);
    s << kEol;
    s << kBlockKeys[kKeyDims] << ' ';
    PutVector(s, dimensions);
    s << kEol;
    s << kBlockKeys[kKeyLth] << ' ' << Lth << kEol;
    s << kBlockKeys[kKeyCth] << ' ' << Cth << kEol;
    s << kBlockKeys[kKeyDensity] << ' ' << density << kEol;
    s << kBlockKeys[kKeyAbsLevel] << ' ' << 0 << kEol;
    s << kBlockKeys[kKeyVisible] << ' ' << (visible ? 1 : 0) << kEol;
    s << kBlockKeys[kKeyPower] << ' ';
    PutText(s, powerText);
    s << kEol;
    s << kBlockKeys[kKeyCount] << ' ' << countX << ' ' << countY << ' ' << countZ << kEol;
    s << kBlockKeys[kKeyDistance] << ' ';
    PutVector(s, distance);
    s << kEol;
    s.FlushTo(out);
}

void TLayer::ReadRecord(std::istream& in)
{
    SkipKey(in, kKeyName);
    name = ReadLine(in);
    SkipKey(in, kKeyPos);
    ReadVector(position, in);
    SkipKey(in, kKeyDims);
    ReadVector(dimensions, in);
    SkipKey(in, kKeyLth);
    Lth = ParseDouble(ReadLine(in), 0);
    SkipKey(in, kKeyCth);
    Cth = ParseDouble(ReadLine(in), 0);
    SkipKey(in, kKeyDensity);
    density = ParseDouble(ReadLine(in), 0);
    SkipKey(in, kKeyAbsLevel);
    ReadLine(in); // always 0

    // Older files have no visibility line: the element then stays visible. A line with nothing
    // after the key also leaves it visible.
    const std::size_t valueAt = KeyLength(kKeyVisible) + 1;
    std::string line = ReadLine(in);
    if (StartsWith(line, kBlockKeys[kKeyVisible]))
    {
        if (line.size() > valueAt)
            visible = line[valueAt] == '1';
        line = ReadLine(in);
    }

    // The power line is taken by position; its key is not compared.
    const std::size_t powerAt = KeyLength(kKeyPower) + 1;
    powerText = line.size() > powerAt ? line.substr(powerAt) : std::string();

    // Older files end the block here. Look at the next line and give it back to the caller when
    // it is not the count line; at the end of the file the stream stays at its end.
    const std::streampos mark = in.tellg();
    line = ReadLine(in);
    if (!StartsWith(line, kBlockKeys[kKeyCount]))
    {
        if (!in.eof())
            in.seekg(mark);
        return;
    }
    // The key runs up to the first blank; each count begins after the blank that ends the
    // field before it.
    std::size_t p = NextField(line, KeyLength(kKeyCount), FieldStep::RestAndOneBlank);
    countX = ParseCount(line, p, countX);
    p = NextField(line, p, FieldStep::RestAndOneBlank);
    countY = ParseCount(line, p, countY);
    p = NextField(line, p, FieldStep::RestAndOneBlank);
    countZ = ParseCount(line, p, countZ);

    SkipKey(in, kKeyDistance);
    ReadVector(distance, in);
}

void TModel::Write(std::ostream& out) const
{
    TClassicFormatter s;
    s << kHeader << kEol;
    s << kSpacingKey;
    PutVector(s, grid.maxSpacing);
    s << kEol;
    s << kTimeRangeKey;
    PutText(s, timeRange);
    s << kEol;
    s << kSplitKey << splitX << ' ' << splitY << ' ' << splitZ << kEol;
    s << kAmbientKey << ambient << kEol;
    s.FlushTo(out);

    // The number on an element line is the list index, array copies counted; copies themselves
    // are made afresh after every load and are not written.
    const int n = elements.GetCount();
    for (int i = 0; i < n; ++i)
    {
        const TLayer* e = elements.Item(i);
        if (e->master != nullptr)
            continue;
        s << kElementKey << i << kEol;
        s.FlushTo(out);
        e->WriteRecord(out);
    }
}

bool TModel::Read(std::istream& in)
{
    Clear();
    // Every line outside the element blocks is looked at for whether the stream is a document.
    bool document = false;
    auto nextLine = [&in, &document]()
    {
        std::string line = ReadLine(in);
        document = document || IsDocumentLine(line);
        return line;
    };

    nextLine(); // the header; its text is not needed
    document = TakeKey(in, kSpacingKey) || document;
    ReadVector(grid.maxSpacing, in);
    document = TakeKey(in, kTimeRangeKey) || document;
    timeRange = ReadLine(in);

    // The next three lines are each optional; values the file leaves out keep what the reset
    // gave them.
    std::string line = nextLine();
    if (StartsWith(line, kOldModelKey))
        line = nextLine();
    if (StartsWith(line, kSplitKey))
    {
        std::size_t p = std::strlen(kSplitKey);
        splitX = ParseCount(line, p, splitX);
        p = NextField(line, p, FieldStep::BlanksThenField);
        splitY = ParseCount(line, p, splitY);
        p = NextField(line, p, FieldStep::BlanksThenField);
        splitZ = ParseCount(line, p, splitZ);
        line = nextLine();
    }
    if (StartsWith(line, kAmbientKey))
    {
        ambient = ParseDouble(line, std::strlen(kAmbientKey));
        line = nextLine();
    }

    // Every line that opens an element block adds one element; anything else is passed over.
    // Each turn consumes at least one line, so the loop ends at the end of the stream.
    while (!in.eof() && !in.fail())
    {
        if (StartsWith(line, kOldElementKey) || StartsWith(line, kElementKey))
        {
            TLayer* e = AddElement();
            e->ReadRecord(in);
        }
        line = nextLine();
    }
    return document;
}
