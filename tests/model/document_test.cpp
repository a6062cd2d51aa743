/*
 * Tests the model's text document: the exact bytes `TModel::Write` produces, how numbers are
 * formatted, and how `Read` copes with old, odd, cut, hostile and randomly damaged files. The
 * helpers pass every document through a real file opened in binary mode. `SaveToFile` writes a
 * model and returns the file's bytes, and `LoadBytes` resets a model and reads bytes back into it.
 * Most tests build a model in code, write it, read it into a second model, then compare fields or
 * bytes. Array copies appear only after `ExpandArrays` or `Rebuild`, never straight from `Read`.
 * Tests that change the global locale put back the classic "C" locale before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document.h"
#include "german_locale.h"
#include "model.h"
#include "scratch_dir.h"

namespace
{
// Every document goes through a real file, opened in binary mode as the canvas opens it, in a
// scratch folder of the test process's own.
std::string TempPath(const std::string& name)
{
    // A function-local static, so the scratch folder is made on the first call and shared by every
    // test in the process; each file name is reused and overwritten by later calls.
    static const vexal_test::ScratchDir dir;
    return dir.File(name);
}

// Returns the exact bytes on disk, carriage returns included, so tests can compare them with the
// expected documents byte for byte.
std::string SaveToFile(const TModel& model, const std::string& name = "save.vxl")
{
    const std::string path = TempPath(name);
    {
        // The stream lives in its own block so that its destructor flushes and closes the file
        // before `ReadFile` reads it back; `trunc` keeps a longer file from an earlier test from
        // leaving a tail.
        std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
        EXPECT_TRUE(out.good());
        // The result of `Write` is not checked here; the tests judge the bytes instead.
        model.Write(out);
    }
    return vexal_test::ReadFile(path);
}

// Loads bytes the way the canvas does: reset, then read from a file opened in binary mode.
// Returns what the reader answers: whether the bytes were a document.
bool LoadBytes(TModel& model, const std::string& bytes, const std::string& name = "load.vxl")
{
    const std::string path = TempPath(name);
    vexal_test::WriteFile(path, bytes);
    std::ifstream in(path, std::ios::in | std::ios::binary);
    EXPECT_TRUE(in.good());
    // Reset comes first because `Read` leaves alone any model field the file does not mention, as
    // the `splitX` check in `ReplacesTheListAndLeavesTheModelStale` shows.
    model.Reset();
    // The result is passed through so tests can check whether the reader took the bytes as a
    // document.
    return model.Read(in);
}

// Every line, the last included, gets CR LF after it; an empty list gives an empty string, and
// `Crlf({""})` gives a lone empty line.
std::string Crlf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

// The element is created and owned by the model; only name, position and dimensions are set, so
// every other field keeps a new element's value.
TLayer* AddElement(TModel& m, const char* name, TVector3 pos, TVector3 dims)
{
    TLayer* e = m.AddElement();
    e->name = name;
    e->position = pos;
    e->dimensions = dims;
    return e;
}

// The small model of the exact-bytes test: two primaries and one array copy between them.
void BuildSmallModel(TModel& m)
{
    // Spacing, time range, split counts and ambient fill the five model lines that follow the
    // header in `kSmallDocument`.
    m.grid.maxSpacing.Set(0.5, 100, 0.0001);
    m.timeRange = "10u 2";
    m.splitX = 2;
    m.splitY = 3;
    m.splitZ = 4;
    m.ambient = 25.5;
    // The chip's numbers test the six-digit format: 1234.5678 is written as 1234.57, 0.00001 as
    // 1e-05 and 2500000 as 2.5e+06.
    TLayer* chip =
        AddElement(m, "Chip", TVector3(1234.5678, 0.00001, -2), TVector3(2500000, 1, 0.25));
    chip->Lth = 0.00015;
    chip->Cth = 710;
    chip->density = 2.33e-06;
    chip->powerText = "PULSE(0 1 0 1u 1u 10m 20m)";
    // `countX` 2 with a distance of 3 in x gives one copy of the chip, placed 3 further along x.
    chip->countX = 2;
    chip->distance.Set(3, 0, 0);
    TLayer* board = AddElement(m, "Board", TVector3(0, 0, 5), TVector3(10, 20, 1.5));
    board->Lth = 0.0003;
    board->Cth = 1100;
    board->density = 1.9e-06;
    // A hidden board, so the document has one "Sichtbar 0" line beside the chip's "Sichtbar 1".
    board->visible = false;
    // Copies follow the primaries; move the chip's copy between the two primaries, as the
    // painter's sort may leave it.
    m.elements.ExpandArrays();
    // After expansion the list holds Chip, Board and then Chip's copy: two primaries and one copy.
    ASSERT_EQ(m.GetElementCount(), 3);
    // Swapping indexes 1 and 2 gives Chip, copy, Board. The expected blocks are then numbered
    // "Element 0" and "Element 2": each block carries its element's index in the list, and the
    // copy at index 1 is not written.
    m.elements.Swap(1, 2);
    ASSERT_EQ(m.GetElement(1)->master, chip);
}

// Header line, five model lines, then one block per primary only. An empty power text is still
// written as "Leistung " with its blank, and array counts and distances are written even when they
// make no copy.
const std::string kSmallDocument = Crlf({
    "Vexal-Datendatei",
    "Dimensionen 0.5 100 0.0001",
    "Simulation 10u 2",
    "AnzElemente 2 3 4",
    "Umgebungstemperatur 25.5",
    "Element 0",
    "Name Chip",
    "Pos 1234.57 1e-05 -2",
    "Dims 2.5e+06 1 0.25",
    "Lth 0.00015",
    "Cth 710",
    "Dichte 2.33e-06",
    "AbsLevel 0",
    "Sichtbar 1",
    "Leistung PULSE(0 1 0 1u 1u 10m 20m)",
    "Anzahl 2 1 1",
    "Abstand 3 0 0",
    "Element 2",
    "Name Board",
    "Pos 0 0 5",
    "Dims 10 20 1.5",
    "Lth 0.0003",
    "Cth 1100",
    "Dichte 1.9e-06",
    "AbsLevel 0",
    "Sichtbar 0",
    "Leistung ",
    "Anzahl 1 1 1",
    "Abstand 0 0 0",
});

// What a newly constructed `TModel` writes: spacing 1 1 1, time range "100u 1", split counts 1 1
// 1, ambient 0 and no element blocks. These differ from the values left by `Reset`, which
// `EmptyAndTruncatedFilesKeepTheResetValues` checks.
const std::string kEmptyDocument = Crlf({
    "Vexal-Datendatei",
    "Dimensionen 1 1 1",
    "Simulation 100u 1",
    "AnzElemente 1 1 1",
    "Umgebungstemperatur 0",
});

// An element block as it is written, with the given name and extra lines replacing the tail.
std::string Block(const std::string& opener, const std::string& name)
{
    // The fields stop at "AbsLevel"; callers append the visible, power, count and distance lines
    // they need. `Variants` expects the values 1 2 3, 4 5 6, 0.1, 200 and 3e-06 for every first
    // element.
    return Crlf({opener, "Name " + name, "Pos 1 2 3", "Dims 4 5 6", "Lth 0.1", "Cth 200",
                 "Dichte 3e-06", "AbsLevel 0"});
}

// `EXPECT_DOUBLE_EQ` allows a difference of a few units in the last place, so a value read back
// from "1234.57" matches the literal 1234.57.
void ExpectVector(const TVector3& v, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    EXPECT_DOUBLE_EQ(v.z, z);
}

// A locale whose numbers use ',' as decimal point and '.' to group thousands.
struct CommaNumbers : std::numpunct<char>
{
    // Under this facet a locale-aware stream would print 1234.57 as "1.234,57", so any use of the
    // stream's locale by the writer would show up in the bytes.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // "\3" groups digits in threes, so thousands separators appear in integer parts of four or
    // more digits.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

// A new model with no elements writes exactly `kEmptyDocument`.
TEST(DocumentWriteTest, NewModelIsFiveLines)
{
    TModel m;
    EXPECT_EQ(SaveToFile(m), kEmptyDocument);
}

TEST(DocumentWriteTest, SmallDocumentExactBytes)
{
    TModel m;
    BuildSmallModel(m);
    // The copy placed between the two primaries must not shift the block numbering or add a block.
    EXPECT_EQ(SaveToFile(m), kSmallDocument);
}

// Ambient is written the way a default `ostream` writes a double, six significant digits in `%g`
// style. 999999 fits in six digits and stays as it is, while 1e6 needs seven and becomes 1e+06.
// 123456789 rounds to 1.23457e+08, and 0.1 + 0.2, stored as 0.30000000000000004, prints as 0.3.
TEST(DocumentWriteTest, NumbersInDefaultStreamFormat)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {0.5, "0.5"},           {100, "100"},         {0.0001, "0.0001"},
        {0.00001, "1e-05"},     {2.5e6, "2.5e+06"},   {1234.5678, "1234.57"},
        {999999, "999999"},     {1e6, "1e+06"},       {-0.25, "-0.25"},
        {123456789, "1.23457e+08"}, {1e-300, "1e-300"}, {0.1 + 0.2, "0.3"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TModel m;
        m.ambient = c.value;
        const std::string doc = SaveToFile(m);
        // The whole line, CR LF included, is searched, so a longer rendering such as
        // "0.30000000000000004" or a trailing character would not match.
        const std::string line = std::string("Umgebungstemperatur ") + c.text + "\r\n";
        EXPECT_NE(doc.find(line), std::string::npos) << doc;
    }
}

TEST(DocumentWriteTest, ArrayCopiesAreNotWrittenAndComeBackOnExpansion)
{
    TModel m;
    TLayer* p = AddElement(m, "P", TVector3(0, 0, 0), TVector3(1, 1, 1));
    p->countX = 2;
    p->distance.Set(5, 0, 0);
    // The primary at x 0 with `countX` 2 and distance 5 gives one copy, so the list holds two
    // elements.
    m.elements.ExpandArrays();
    ASSERT_EQ(m.GetElementCount(), 2);
    const std::string doc = SaveToFile(m);
    // The array is recorded only in the primary's count line; no block exists for the copy at
    // index 1.
    EXPECT_NE(doc.find("\r\nAnzahl 2 1 1\r\n"), std::string::npos);
    EXPECT_EQ(doc.find("Element 1"), std::string::npos);

    TModel back;
    LoadBytes(back, doc);
    // `Read` brings back only the primary; copies are not made while reading.
    ASSERT_EQ(back.GetElementCount(), 1);
    back.elements.ExpandArrays();
    ASSERT_EQ(back.GetElementCount(), 2);
    EXPECT_EQ(back.GetElement(1)->master, back.GetElement(0));
    // The rebuilt copy sits at the primary's x of 0 plus the distance of 5.
    EXPECT_DOUBLE_EQ(back.GetElement(1)->position.x, 5);
}

TEST(DocumentWriteTest, TextWithLineFeedCannotBreakTheDocument)
{
    TModel m;
    // Line feeds inside text values are written as blanks. Otherwise "2" or "lines" would start a
    // line of its own and be read as a key or field.
    m.timeRange = "1u\n2";
    TLayer* e = AddElement(m, "two\nlines", TVector3(1, 2, 3), TVector3(4, 5, 6));
    e->powerText = "PWL(0 0\n1 1)";
    const std::string doc = SaveToFile(m);
    EXPECT_NE(doc.find("\r\nSimulation 1u 2\r\n"), std::string::npos);
    EXPECT_NE(doc.find("\r\nName two lines\r\n"), std::string::npos);
    EXPECT_NE(doc.find("\r\nLeistung PWL(0 0 1 1)\r\n"), std::string::npos);

    TModel back;
    LoadBytes(back, doc);
    ASSERT_EQ(back.GetElementCount(), 1);
    // The name comes back as one line, and the position and dimensions after it still read
    // correctly, so the fields that follow did not shift.
    EXPECT_EQ(back.GetElement(0)->name, "two lines");
    ExpectVector(back.GetElement(0)->position, 1, 2, 3);
    ExpectVector(back.GetElement(0)->dimensions, 4, 5, 6);
}

TEST(DocumentWriteTest, WriteVectorWritesOneLine)
{
    std::ostringstream out;
    // -0.00001 is written as -1e-05, in the same six-digit format as the model lines, followed by
    // CR LF.
    WriteVector(TVector3(1, 2.5, -0.00001), out);
    EXPECT_EQ(out.str(), "1 2.5 -1e-05\r\n");
}

// Neither the global C++ locale, the C library's locale nor the caller's stream settings may
// change a byte of the document or a value read from it.
TEST(DocumentLocaleTest, LocaleAndStreamSettingsDoNotMatter)
{
    // The locale takes ownership of the facet created with `new` and deletes it when the last
    // locale using it goes away.
    const std::locale comma(std::locale::classic(), new CommaNumbers);
    // `global` returns the locale it replaces, which is put back once the block ends.
    const std::locale previous = std::locale::global(comma);
    {
        TModel m;
        BuildSmallModel(m);
        std::ostringstream out;
        // A comma locale, a precision of 2, fixed notation, a forced decimal point and a forced
        // plus sign would each change the numbers if the writer used the stream's settings. The
        // expected bytes are still `kSmallDocument`.
        out.imbue(comma);
        out.precision(2);
        out.setf(std::ios::fixed | std::ios::showpoint | std::ios::showpos);
        m.Write(out);
        EXPECT_EQ(out.str(), kSmallDocument);

        TModel back;
        std::istringstream in(kSmallDocument);
        in.imbue(comma);
        // The input stream is imbued with the comma locale too, yet "1234.57" must still read with
        // '.' as the decimal point.
        back.Read(in);
        ASSERT_EQ(back.GetElementCount(), 2);
        ExpectVector(back.GetElement(0)->position, 1234.57, 1e-05, -2);
        EXPECT_DOUBLE_EQ(back.ambient, 25.5);
    }
    std::locale::global(previous);

    const vexal_test::GermanLocale german;
    const std::string commaName = german.Name();
    // An empty name is taken to mean the system has no locale with a comma decimal point, and the
    // second half is skipped.
    const bool haveCommaLocale = !commaName.empty();
    if (haveCommaLocale)
    {
        // A named global locale also sets the C library's locale.
        std::locale::global(std::locale(commaName.c_str()));
        char buffer[32];
        // Confirms the C library itself now formats 1.5 as "1,5", so the write and read below
        // really run under a comma C locale.
        std::snprintf(buffer, sizeof buffer, "%g", 1.5);
        EXPECT_STREQ(buffer, "1,5");
        TModel m;
        BuildSmallModel(m);
        std::ostringstream out;
        m.Write(out);
        EXPECT_EQ(out.str(), kSmallDocument);
        TModel back;
        std::istringstream in(kSmallDocument);
        back.Read(in);
        ASSERT_EQ(back.GetElementCount(), 2);
        ExpectVector(back.grid.maxSpacing, 0.5, 100, 0.0001);
        EXPECT_DOUBLE_EQ(back.GetElement(0)->Lth, 0.00015);
    }
    // Both the C++ global locale and the C library's locale are reset before the skip.
    // `GTEST_SKIP` returns from the test, so later tests must not see the comma locale whichever
    // path was taken.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    if (!haveCommaLocale)
        GTEST_SKIP() << "no locale with ',' as decimal point on this system";
}

// The four elements cover an empty power text, arrays along each axis, a hidden element, an empty
// name, counts of 0 and -1, and very small and very large dimensions.
TEST(DocumentRoundTripTest, ModelBuiltInCodeComesBackAndWritesTheSameBytes)
{
    TModel m;
    m.grid.maxSpacing.Set(0.25, 0.125, 2);
    m.timeRange = "1m 10";
    m.splitX = 3;
    m.splitY = 1;
    m.splitZ = 7;
    m.ambient = -12.75;
    struct Spec
    {
        const char* name;
        TVector3 pos, dims;
        double lth, cth, density;
        bool visible;
        const char* power;
        int cx, cy, cz;
        TVector3 dist;
    };
    // clang-format off
    const Spec specs[] = {
        {"Heat sink", {0, 0, 0}, {50, 40, 3}, 0.2, 900, 2.7e-06, true, "", 1, 1, 1, {}},
        {"Die", {10, 10, 3}, {5, 5, 0.5}, 0.15, 710, 2.33e-06, true, "5", 2, 3, 1, {10, 8, 0}},
        {"Resistor R1 (hidden)", {1, 35, 3}, {2, 1.25, 0.5}, 0.03, 800, 4e-06, false,
         "PWL(0 0 1m 2 2m 0)", 1, 1, 4, {0, 0, 0.75}},
        {"", {-1.5, -2.5, 8}, {1e-05, 3e+07, 1}, 0, 0, 0, true, "SIN(0 1 50)", 0, -1, 1,
         {-1, 0, 0}},
    };
    // clang-format on
    for (const Spec& s : specs)
    {
        TLayer* e = AddElement(m, s.name, s.pos, s.dims);
        e->Lth = s.lth;
        e->Cth = s.cth;
        e->density = s.density;
        e->visible = s.visible;
        e->powerText = s.power;
        e->countX = s.cx;
        e->countY = s.cy;
        e->countZ = s.cz;
        e->distance = s.dist;
    }
    // Expansion adds copies after the primaries. Die gives 2 x 3 x 1 = 6 elements, 5 of them
    // copies, and the resistor gives 1 x 1 x 4 = 4, 3 of them copies. The last element's product
    // of 0 x -1 x 1 gives none.
    m.elements.ExpandArrays();
    const std::string doc = SaveToFile(m);

    TModel back;
    LoadBytes(back, doc);
    // A freshly read model is neither meshed nor checked, whatever the model that wrote it was.
    EXPECT_FALSE(back.meshed);
    EXPECT_FALSE(back.checked);
    ExpectVector(back.grid.maxSpacing, 0.25, 0.125, 2);
    EXPECT_EQ(back.timeRange, "1m 10");
    EXPECT_EQ(back.splitX, 3);
    EXPECT_EQ(back.splitY, 1);
    EXPECT_EQ(back.splitZ, 7);
    EXPECT_DOUBLE_EQ(back.ambient, -12.75);
    // Only the four primaries come back, in their list order.
    ASSERT_EQ(back.GetElementCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const Spec& s = specs[i];
        const TLayer* e = back.GetElement(i);
        SCOPED_TRACE(s.name);
        EXPECT_EQ(e->name, s.name);
        ExpectVector(e->position, s.pos.x, s.pos.y, s.pos.z);
        ExpectVector(e->dimensions, s.dims.x, s.dims.y, s.dims.z);
        EXPECT_DOUBLE_EQ(e->Lth, s.lth);
        EXPECT_DOUBLE_EQ(e->Cth, s.cth);
        EXPECT_DOUBLE_EQ(e->density, s.density);
        EXPECT_EQ(e->visible, s.visible);
        EXPECT_EQ(e->powerText, s.power);
        EXPECT_EQ(e->countX, s.cx);
        EXPECT_EQ(e->countY, s.cy);
        EXPECT_EQ(e->countZ, s.cz);
        ExpectVector(e->distance, s.dist.x, s.dist.y, s.dist.z);
        // Every element read back is a primary, owned by the model that read it.
        EXPECT_EQ(e->master, nullptr);
        EXPECT_EQ(e->owner, &back);
    }
    // Writing the read model again, to a second file, must give the same bytes as the first
    // document.
    EXPECT_EQ(SaveToFile(back, "again.vxl"), doc);
}

// The values are compared exactly: 1234.5678 comes back as the double nearest to 1234.57, because
// the document keeps six significant digits. 0.00001 survives unchanged because its written form
// "1e-05" reads back to the same double.
TEST(DocumentRoundTripTest, ValuesRoundedToSixDigits)
{
    TModel m;
    AddElement(m, "e", TVector3(1234.5678, 0.00001, 0), TVector3(1, 1, 1));
    TModel back;
    LoadBytes(back, SaveToFile(m));
    ASSERT_EQ(back.GetElementCount(), 1);
    EXPECT_EQ(back.GetElement(0)->position.x, 1234.57);
    EXPECT_EQ(back.GetElement(0)->position.y, 0.00001);
}

TEST(DocumentReadTest, ReplacesTheListAndLeavesTheModelStale)
{
    TModel m;
    // This leaves stale state behind: an element with two copies, one stored result, and the
    // meshed and checked flags set. `Read` must clear all of it.
    TLayer* old = AddElement(m, "old", TVector3(0, 0, 0), TVector3(1, 1, 1));
    old->countX = 3;
    m.elements.ExpandArrays();
    m.results.values.Add(1.0);
    m.meshed = m.checked = true;
    m.splitX = 9; // not reset: a file without split counts leaves this alone
    const std::string doc =
        Block("Layer 0", "A") + "Leistung \r\n" + Block("Layer 1", "B") + "Leistung 1\r\n";
    std::istringstream in(Crlf({"Vexal-Datendatei", "Dimensionen 1 1 1", "Simulation 1 2"}) + doc);
    m.Read(in);
    ASSERT_EQ(m.GetElementCount(), 2);
    EXPECT_EQ(m.GetElement(0)->name, "A");
    EXPECT_EQ(m.GetElement(1)->name, "B");
    // Old blocks carry no counts, so both elements stay primaries and no copy appears.
    EXPECT_EQ(m.GetElement(0)->master, nullptr);
    EXPECT_EQ(m.GetElement(1)->master, nullptr);
    EXPECT_FALSE(m.meshed);
    EXPECT_FALSE(m.checked);
    // Results from before the read are dropped, since they belonged to the old list.
    EXPECT_EQ(m.results.GetValueCount(), 0);
    EXPECT_EQ(m.splitX, 9);
}

// Older and unusual documents that the reader accepts.
TEST(DocumentReadTest, Variants)
{
    // Every case shares these three lines, so spacing and time range are checked for every
    // variant.
    const std::string head =
        Crlf({"Vexal-Datendatei", "Dimensionen 0.5 0.25 2", "Simulation 10u 1"});
    struct Case
    {
        const char* what;
        std::string bytes;
        int elements;
        int split[3];
        double ambient;
        const char* firstName;
        bool visible;
        const char* power;
        int counts[3];
        TVector3 distance;
        const char* secondName;
    };
    const std::string current = Block("Element 0", "A") +
                                Crlf({"Sichtbar 1", "Leistung 2", "Anzahl 2 3 4", "Abstand 1 2 3"});
    // An old block ends at its power line, so visible stays true, counts stay 1 1 1 and distance
    // stays 0 0 0, the values the cases expect.
    const std::string oldA = Block("Layer 0", "A") + Crlf({"Leistung 2"});
    const std::string oldB = Block("Layer 1", "B") + Crlf({"Leistung "});
    std::string lfOnly = head + Crlf({"AnzElemente 2 3 4", "Umgebungstemperatur 20"}) + current;
    // Removes every carriage return, leaving lines ended by a line feed alone.
    lfOnly.erase(std::remove(lfOnly.begin(), lfOnly.end(), '\r'), lfOnly.end());
    // clang-format off
    const Case cases[] = {
        {"current", head + Crlf({"AnzElemente 2 3 4", "Umgebungstemperatur 20"}) + current, 1,
         {2, 3, 4}, 20, "A", true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"model line skipped",
         head + Crlf({"Modell irgendwas", "AnzElemente 2 3 4", "Umgebungstemperatur 20"})
             + current,
         1, {2, 3, 4}, 20, "A", true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"no split counts", head + Crlf({"Umgebungstemperatur 20"}) + current, 1, {1, 1, 1},
         20, "A", true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"no ambient", head + Crlf({"AnzElemente 2 3 4"}) + current, 1, {2, 3, 4}, 0, "A", true,
         "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"neither", head + current, 1, {1, 1, 1}, 0, "A", true, "2", {2, 3, 4}, {1, 2, 3},
         nullptr},
        {"old blocks", head + Crlf({"Modell x"}) + oldA + oldB, 2, {1, 1, 1}, 0, "A", true, "2",
         {1, 1, 1}, {0, 0, 0}, "B"},
        {"old block without trailing line feed",
         head + oldA + oldB.substr(0, oldB.size() - 2), 2, {1, 1, 1}, 0, "A", true, "2",
         {1, 1, 1}, {0, 0, 0}, "B"},
        {"old block then current block", head + oldA + Block("Element 1", "B")
                                             + Crlf({"Sichtbar 0", "Leistung ", "Anzahl 5 1 1",
                                                     "Abstand 2 0 0"}),
         2, {1, 1, 1}, 0, "A", true, "2", {1, 1, 1}, {0, 0, 0}, "B"},
        {"LF only", lfOnly, 1, {2, 3, 4}, 20, "A", true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"lines between blocks passed over",
         head + Crlf({"", "Kommentar", "Elementx"}) + current + Crlf({"garbage"}), 1,
         {1, 1, 1}, 0, "A", true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"element numbers ignored",
         head + Block("Element 99999999999999999999", "A")
             + Crlf({"Sichtbar 1", "Leistung 2", "Anzahl 2 3 4", "Abstand 1 2 3"})
             + Block("Element -7", "B") + Crlf({"Leistung "}),
         2, {1, 1, 1}, 0, "A", true, "2", {2, 3, 4}, {1, 2, 3}, "B"},
        {"split counts short", head + Crlf({"AnzElemente 5"}) + current, 1, {5, 1, 1}, 0, "A",
         true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"split counts with extra blanks", head + Crlf({"AnzElemente  5   6 7 "}) + current, 1,
         {5, 6, 7}, 0, "A", true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"split counts not numbers", head + Crlf({"AnzElemente a b c"}) + current, 1, {0, 0, 0},
         0, "A", true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"split count overflow", head + Crlf({"AnzElemente 99999999999 -99999999999 3"})
                                     + current,
         1, {2147483647, -2147483647 - 1, 3}, 0, "A", true, "2", {2, 3, 4}, {1, 2, 3}, nullptr},
        {"array counts short", head + Block("Element 0", "A")
                                   + Crlf({"Sichtbar 1", "Leistung 2", "Anzahl 2",
                                           "Abstand 1 2 3"}),
         1, {1, 1, 1}, 0, "A", true, "2", {2, 1, 1}, {1, 2, 3}, nullptr},
        {"array counts with two blanks", head + Block("Element 0", "A")
                                             + Crlf({"Sichtbar 1", "Leistung 2",
                                                     "Anzahl 2  3 4", "Abstand 1 2 3"}),
         1, {1, 1, 1}, 0, "A", true, "2", {2, 3, 3}, {1, 2, 3}, nullptr},
        {"count line at end of file", head + Block("Element 0", "A")
                                          + "Sichtbar 1\r\nLeistung 2\r\nAnzahl 2 3 4",
         1, {1, 1, 1}, 0, "A", true, "2", {2, 3, 4}, {0, 0, 0}, nullptr},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        // Every variant here must be accepted as a document. Where the split-count or ambient line
        // is missing, split counts keep `Reset`'s 1 1 1 and ambient keeps 0. Lines outside blocks
        // that are not keys, an "Elementx" with no blank, and any number after an opener are
        // ignored, so file order alone decides list order. Split counts that are not numbers read
        // as 0, and out-of-range counts clamp to the limits of `int`. A short count line keeps 1
        // for the missing axes. With "Anzahl 2  3 4", the double blank makes z repeat y's 3.
        EXPECT_TRUE(LoadBytes(m, c.bytes));
        ExpectVector(m.grid.maxSpacing, 0.5, 0.25, 2);
        EXPECT_EQ(m.timeRange, "10u 1");
        EXPECT_EQ(m.splitX, c.split[0]);
        EXPECT_EQ(m.splitY, c.split[1]);
        EXPECT_EQ(m.splitZ, c.split[2]);
        EXPECT_DOUBLE_EQ(m.ambient, c.ambient);
        ASSERT_EQ(m.GetElementCount(), c.elements);
        const TLayer* e = m.GetElement(0);
        EXPECT_EQ(e->name, c.firstName);
        ExpectVector(e->position, 1, 2, 3);
        ExpectVector(e->dimensions, 4, 5, 6);
        EXPECT_DOUBLE_EQ(e->Lth, 0.1);
        EXPECT_DOUBLE_EQ(e->Cth, 200);
        EXPECT_DOUBLE_EQ(e->density, 3e-06);
        EXPECT_EQ(e->visible, c.visible);
        EXPECT_EQ(e->powerText, c.power);
        EXPECT_EQ(e->countX, c.counts[0]);
        EXPECT_EQ(e->countY, c.counts[1]);
        EXPECT_EQ(e->countZ, c.counts[2]);
        ExpectVector(e->distance, c.distance.x, c.distance.y, c.distance.z);
        // Only cases with two blocks give a second name to check.
        if (c.secondName != nullptr)
        {
            EXPECT_EQ(m.GetElement(1)->name, c.secondName);
            ExpectVector(m.GetElement(1)->position, 1, 2, 3);
            EXPECT_DOUBLE_EQ(m.GetElement(1)->density, 3e-06);
        }
    }
}

// With no visible line, the power line that follows is still read as the power line and visible
// stays true. The expected values fit this rule: a visible line of nine characters or fewer keeps
// true, and otherwise its tenth character decides, '1' meaning visible. So "Sichtbar 10" and
// "Sichtbarx1" are visible, while "Sichtbar 2" and "Sichtbar x1" are not.
TEST(DocumentReadTest, VisibleAndPowerLines)
{
    const std::string head = Crlf({"Vexal-Datendatei", "Dimensionen 1 1 1", "Simulation 1 1"});
    struct Case
    {
        const char* visibleLine; // null: no such line
        const char* powerLine;
        bool visible;
        const char* power;
    };
    // clang-format off
    const Case cases[] = {
        {"Sichtbar 1", "Leistung 3", true, "3"},
        {"Sichtbar 0", "Leistung 3", false, "3"},
        {"Sichtbar 2", "Leistung 3", false, "3"},
        {"Sichtbar x1", "Leistung 3", false, "3"},
        {"Sichtbar 10", "Leistung 3", true, "3"},
        {"Sichtbar", "Leistung 3", true, "3"},
        {"Sichtbar ", "Leistung 3", true, "3"},
        {"Sichtbarx1", "Leistung 3", true, "3"},
        {nullptr, "Leistung 3", true, "3"},
        {"Sichtbar 1", "Leistung ", true, ""},
        {"Sichtbar 1", "Leistung", true, ""},
        {"Sichtbar 1", "", true, ""},
        {"Sichtbar 1", "Power___ V(1) * 2 ", true, "V(1) * 2 "},
        {"Sichtbar 1", "Leistung  lead blank", true, " lead blank"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // The trace names both lines, so a failure shows which pairing broke.
        SCOPED_TRACE(std::string(c.visibleLine ? c.visibleLine : "(none)") + " / " + c.powerLine);
        std::string doc = head + Block("Element 0", "A");
        if (c.visibleLine != nullptr)
            doc += Crlf({c.visibleLine});
        // The power value is what follows the first nine characters, whatever those are. "Power___
        // V(1) * 2 " gives "V(1) * 2 ", a second blank after "Leistung" stays in the text, and a
        // line too short to have a value gives an empty text.
        doc += Crlf({c.powerLine, "Anzahl 1 1 1", "Abstand 0 0 0"});
        TModel m;
        LoadBytes(m, doc);
        ASSERT_EQ(m.GetElementCount(), 1);
        EXPECT_EQ(m.GetElement(0)->visible, c.visible);
        EXPECT_EQ(m.GetElement(0)->powerText, c.power);
    }
}

// Each number is taken from the front of its field the way `strtod` reads it, stopping at the
// first character it cannot use. That is how "zero" gives 0, "5x" gives 5, ".5" gives 0.5, "0x10"
// gives 16, "1e" gives 1 and "1,5" gives 1. A missing field reads as 0. Leading blanks or a double
// blank make a later field repeat the one before it. A tab does not separate fields, so "1\t2 3"
// reads as 1, 3, 0.
TEST(DocumentReadTest, NumbersAsTheCLibraryReadsThem)
{
    struct Case
    {
        const char* line; // the "Pos" value
        double x, y, z;
    };
    // clang-format off
    const Case cases[] = {
        {"1 2 3", 1, 2, 3},
        {"1  2 3", 1, 2, 2}, // two blanks: y and z both get the second number
        {"1.5e2 -2.5E-1 +7", 150, -0.25, 7},
        {"1e-005 2.5e+006 0", 1e-05, 2.5e+06, 0},
        {"1,5 2,5 3,5", 1, 2, 3},
        {"abc 2 x", 0, 2, 0},
        {"", 0, 0, 0},
        {"4", 4, 0, 0},
        {"4 5", 4, 5, 0},
        {"  7 8 9", 7, 7, 7},
        {"1\t2 3", 1, 3, 0},
        {"12abc 3x 4", 12, 3, 4},
        {"0x10 1e 2.", 16, 1, 2},
    };
    // clang-format on
    const std::string head = Crlf({"Vexal-Datendatei", "Dimensionen 1 1 1", "Simulation 1 1"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const std::string doc = head + "Element 0\r\nName A\r\nPos " + c.line +
                                "\r\nDims 1 1 1\r\nLth zero\r\nCth 5x\r\nDichte .5\r\n";
        TModel m;
        LoadBytes(m, doc);
        ASSERT_EQ(m.GetElementCount(), 1);
        ExpectVector(m.GetElement(0)->position, c.x, c.y, c.z);
        EXPECT_EQ(m.GetElement(0)->Lth, 0.0);
        EXPECT_EQ(m.GetElement(0)->Cth, 5.0);
        EXPECT_EQ(m.GetElement(0)->density, 0.5);
    }
}

TEST(DocumentReadTest, ReadLineDropsOneCarriageReturn)
{
    // Only a carriage return right before a line feed is dropped. "b\r\r\n" keeps one CR, a CR in
    // mid-line as in "c\rd" stays, and "\r\n" and "\n" each give an empty line.
    std::istringstream in("a\r\nb\r\r\n\r\n\nc\rd\nlast");
    EXPECT_EQ(ReadLine(in), "a");
    EXPECT_EQ(ReadLine(in), "b\r");
    EXPECT_EQ(ReadLine(in), "");
    EXPECT_EQ(ReadLine(in), "");
    EXPECT_EQ(ReadLine(in), "c\rd");
    // "c\rd" ended with a line feed, so the stream has not yet hit its end.
    EXPECT_FALSE(in.eof());
    EXPECT_EQ(ReadLine(in), "last");
    // The last line has no line feed; reading it sets eof and still returns its text.
    EXPECT_TRUE(in.eof());
    // Once the stream is exhausted, `ReadLine` keeps returning empty strings rather than failing.
    EXPECT_EQ(ReadLine(in), "");
    EXPECT_EQ(ReadLine(in), "");
    TVector3 v(1, 2, 3);
    ReadVector(v, in);
    // At the end of the stream `ReadVector` sets all three values to 0; it does not leave the 1 2
    // 3 they held.
    ExpectVector(v, 0, 0, 0);
}

TEST(DocumentReadTest, LongLinesAreCutAndTheRestDropped)
{
    // The name line is three limits plus 17 characters long.
    const std::string longName(3 * kMaxDocumentLine + 17, 'n');
    const std::string head = Crlf({"Vexal-Datendatei", "Dimensionen 1 1 1", "Simulation 1 1"});
    const std::string doc = head + Crlf({"Element 0", "Name " + longName, "Pos 1 2 3"});
    TModel m;
    LoadBytes(m, doc);
    ASSERT_EQ(m.GetElementCount(), 1);
    // Only the first `kMaxDocumentLine` characters are kept. The rest of the line is dropped, not
    // read as further lines, so "Pos 1 2 3" is still the position.
    EXPECT_EQ(m.GetElement(0)->name, longName.substr(0, kMaxDocumentLine));
    ExpectVector(m.GetElement(0)->position, 1, 2, 3);

    // A line exactly at the limit keeps all of it and loses its carriage return.
    std::istringstream in(std::string(kMaxDocumentLine, 'x') + "\r\nnext\r\n");
    // A line exactly at the limit is followed by CR LF and keeps all its characters.
    EXPECT_EQ(ReadLine(in), std::string(kMaxDocumentLine, 'x'));
    // The line after it starts cleanly, with no leftover of the previous one.
    EXPECT_EQ(ReadLine(in), "next");
}

TEST(DocumentReadTest, EmptyAndTruncatedFilesKeepTheResetValues)
{
    TModel empty;
    // An empty file is refused and leaves `Reset`'s values: no elements, spacing 0 0 0, an empty
    // time range, split counts 1 1 1 and ambient 0.
    EXPECT_FALSE(LoadBytes(empty, ""));
    EXPECT_EQ(empty.GetElementCount(), 0);
    ExpectVector(empty.grid.maxSpacing, 0, 0, 0);
    EXPECT_EQ(empty.timeRange, "");
    EXPECT_EQ(empty.splitX, 1);
    EXPECT_EQ(empty.splitY, 1);
    EXPECT_EQ(empty.splitZ, 1);
    EXPECT_EQ(empty.ambient, 0.0);

    // Cut the small document at every byte: reading never fails, and every element whose block
    // is complete up to its count line matches the full document's.
    TModel full;
    {
        std::istringstream in(kSmallDocument);
        full.Read(in);
    }
    ASSERT_EQ(full.GetElementCount(), 2);
    // The cut runs from 0 to the full size inclusive, so every prefix is read, from the empty one
    // to the whole document.
    for (std::size_t cut = 0; cut <= kSmallDocument.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        TModel m;
        std::istringstream in(kSmallDocument.substr(0, cut));
        m.Reset();
        // Each prefix starts from a reset model, matching `LoadBytes`.
        m.Read(in);
        ASSERT_LE(m.GetElementCount(), 2);
        for (int i = 0; i < m.GetElementCount(); ++i)
        {
            const TLayer* e = m.GetElement(i);
            // A cut inside a name line gives the front of that name, so each read name must be a
            // prefix of the full document's name at the same index.
            EXPECT_TRUE(full.GetElement(i)->name.compare(0, e->name.size(), e->name) == 0);
            // No cut, even one inside a count line, may leave `countX` below 1.
            EXPECT_GE(e->countX, 1);
        }
    }

    // A block cut after its name: the remaining fields keep a new element's values.
    TModel cutBlock;
    // Cut right before the chip's position line, so the block has its opener and name and nothing
    // more.
    LoadBytes(cutBlock, kSmallDocument.substr(0, kSmallDocument.find("Pos 1234")));
    ASSERT_EQ(cutBlock.GetElementCount(), 1);
    const TLayer* e = cutBlock.GetElement(0);
    EXPECT_EQ(e->name, "Chip");
    ExpectVector(e->position, 0, 0, 0);
    EXPECT_EQ(e->Lth, 0.0);
    EXPECT_TRUE(e->visible);
    EXPECT_EQ(e->powerText, "");
    EXPECT_EQ(e->countX, 1);
    EXPECT_EQ(e->countY, 1);
    EXPECT_EQ(e->countZ, 1);
    // Ambient comes from the model lines before the cut block and is kept.
    EXPECT_DOUBLE_EQ(cutBlock.ambient, 25.5);
}

// Whether a file is a document at all: every form that opened before still does, and files of
// other kinds, in which not one line is the document's own, are refused.
TEST(DocumentReadTest, DocumentsAndFilesOfOtherKinds)
{
    std::string lfOnly = kSmallDocument;
    lfOnly.erase(std::remove(lfOnly.begin(), lfOnly.end(), '\r'), lfOnly.end());
    // Old blocks after a "Modell" line, with no split-count, ambient, visible, count or distance
    // lines.
    const std::string oldBlocks =
        Crlf({"Vexal-Datendatei", "Dimensionen 1 1 1", "Simulation 10u 1", "Modell alt"}) +
        Block("Layer 0", "A") + Crlf({"Leistung "}) + Block("Layer 1", "B") + Crlf({"Leistung 1"});
    // Every byte value twice, 512 bytes in all.
    std::string binary;
    for (int b = 0; b < 256; ++b)
        binary.push_back(static_cast<char>(b));
    binary += binary;
    // A small file in PDF form, whose bytes are used only as non-document input.
    const std::string pdf = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n"
                            "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                            "2 0 obj\n<< /Length 44 >>\nstream\nx\x9c\x03\x00\x00\x00\x00\x01\n"
                            "endstream\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    struct Case
    {
        const char* what;
        std::string bytes;
        bool document;
        int elements;
    };
    // clang-format off
    const Case cases[] = {
        {"current document", kSmallDocument, true, 2},
        {"new model", kEmptyDocument, true, 0},
        {"LF only", lfOnly, true, 2},
        {"old blocks without the later lines", oldBlocks, true, 2},
        {"header only", "Vexal-Datendatei", true, 0},
        {"another header line", "Vexal 1.0\r\nDimensionen 1 1 1\r\nSimulation 1 1\r\n", true, 0},
        {"no header line",
         Crlf({"Dimensionen 1 1 1", "Simulation 1 1", "AnzElemente 1 1 1"}), true, 0},
        {"time range the only model line",
         Crlf({"Titel", "Abmessungen 1 1 1", "Simulation 1 1"}), true, 0},
        {"split counts the only model line",
         Crlf({"Titel", "Abmessungen 1 1 1", "Zeitbereich 1 1", "AnzElemente 2 2 2"}), true, 0},
        {"only element blocks after other lines",
         Crlf({"Liste", "Abmessungen 1 1 1", "Zeitbereich 1 1", "Kommentar"})
             + Block("Layer 0", "A") + Crlf({"Leistung "}),
         true, 1},
        {"empty file", "", false, 0},
        {"line ends only", "\r\n\r\n\n\n\n\n", false, 0},
        {"binary bytes", binary, false, 0},
        {"nul bytes", std::string(300, '\0'), false, 0},
        {"a PDF", pdf, false, 0},
        {"text with other lines",
         "Notes on the board\nElemente 3\nsee Element 2\nName Board\nPos 1 2 3\n", false, 0},
        {"header cut short", "Vexal-Daten", false, 0},
        {"keys without their blank", "Vexal\nDimensionen\nSimulation\nElement\nLayer\n", false, 0},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        // Refused files are the empty file, files of line ends or raw bytes, and text whose lines
        // are not the document's. "Name" and "Pos" lines outside a block do not count. A cut-short
        // header and keys with no blank after them are refused too.
        EXPECT_EQ(LoadBytes(m, c.bytes), c.document);
        EXPECT_EQ(m.GetElementCount(), c.elements);
    }
}

// Files that are not documents at all: the reader ends, holds bounded text and leaves a model
// that writes a proper document.
TEST(DocumentReadTest, HostileFiles)
{
    // Every byte value 64 times over, 16384 bytes.
    std::string allBytes;
    for (int rep = 0; rep < 64; ++rep)
        for (int b = 0; b < 256; ++b)
            allBytes.push_back(static_cast<char>(b));
    std::string manyElements = kEmptyDocument;
    // 20000 block openers ended by a bare line feed and followed by a blank, with no fields.
    for (int i = 0; i < 20000; ++i)
        manyElements += "Element \n";
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"only a header", "Vexal-Datendatei"},
        {"nul bytes", std::string(5000, '\0')},
        {"every byte value", allBytes},
        {"carriage returns only", std::string(100000, '\r')},
        {"line feeds only", std::string(100000, '\n')},
        {"one long line without line feed", std::string(3 * kMaxDocumentLine, '7')},
        {"long number line",
         "x\nDimensionen " + std::string(2 * kMaxDocumentLine, '9') + "\nSimulation "
             + std::string(2 * kMaxDocumentLine, '.')},
        {"long zeros then digit", "x\nDimensionen 0." + std::string(kMaxDocumentLine, '0') + "1"},
        {"element lines only", manyElements},
        {"block openers inside a block", kEmptyDocument + Crlf({"Element 0", "Element 1",
                                                                "Layer 2", "Element 3"})},
        {"huge array counts", kEmptyDocument + Block("Element 0", "A")
                                  + Crlf({"Sichtbar 1", "Leistung ",
                                          "Anzahl 2000000000 2000000000 2000000000",
                                          "Abstand 1 1 1"})},
        {"counts line without values",
         kEmptyDocument + Block("Element 0", "A") + Crlf({"Sichtbar 1", "Leistung ", "Anzahl"})},
        {"nan and inf", "h\nDimensionen nan inf -inf\nSimulation x\nUmgebungstemperatur nan\n"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        LoadBytes(m, c.bytes);
        // Every element needs at least one line, so the element count can never exceed the number
        // of line feeds.
        std::size_t lineFeeds = std::count(c.bytes.begin(), c.bytes.end(), '\n');
        EXPECT_LE(static_cast<std::size_t>(m.GetElementCount()), lineFeeds);
        // Whatever the input, no kept text is longer than one line's limit.
        EXPECT_LE(m.timeRange.size(), kMaxDocumentLine);
        for (int i = 0; i < m.GetElementCount(); ++i)
        {
            EXPECT_LE(m.GetElement(i)->name.size(), kMaxDocumentLine);
            EXPECT_LE(m.GetElement(i)->powerText.size(), kMaxDocumentLine);
            EXPECT_EQ(m.GetElement(i)->master, nullptr);
        }
        const std::string saved = SaveToFile(m, "hostile.vxl");
        // Whatever was read, saving it must start with the 16-character header line and its CR LF,
        // 18 bytes in all.
        EXPECT_EQ(saved.compare(0, 18, "Vexal-Datendatei\r\n"), 0);
    }

    TModel many;
    LoadBytes(many, manyElements);
    // Each opener starts a block that takes the next nine lines as its fields (the level's
    // skip of nine characters eats a whole "Element " line), and the lookahead gives the tenth
    // back as the next opener.
    EXPECT_EQ(many.GetElementCount(), 20000 / 10);

    TModel huge;
    // `cases[10]` is "huge array counts". `Read` keeps the count of 2000000000 as given without
    // making any copy, so reading costs nothing for it.
    LoadBytes(huge, cases[10].bytes);
    ASSERT_EQ(huge.GetElementCount(), 1);
    EXPECT_EQ(huge.GetElement(0)->countX, 2000000000);
}

// Random damage to real documents, seeded so that every run sees the same files. Each damaged
// file must read without fault, and what it reads as must survive a save and load unchanged.
TEST(DocumentReadTest, MutatedDocuments)
{
    TModel source;
    BuildSmallModel(source);
    // A third primary with a power text is appended after the small model's list, so the base
    // document has three blocks.
    TLayer* extra = AddElement(source, "Extra", TVector3(3, 4, 5), TVector3(1, 1, 1));
    extra->powerText = "PWL(0 0 1 2)";
    const std::string base = SaveToFile(source, "mutation_base.vxl");
    std::string oldBase = base;
    oldBase.erase(std::remove(oldBase.begin(), oldBase.end(), '\r'), oldBase.end());
    // Three seeds: the CR LF document, the same with line feeds only, and the small document twice
    // in a row, whose second header and model lines come after blocks.
    const std::string seeds[] = {base, oldBase, kSmallDocument + kSmallDocument};
    // Characters that separate lines, fields and numbers, plus NUL, a high byte and a tab.
    const char interesting[] = {'\r', '\n', ' ', '\0', '1', '.', 'e', '-', '\xff', '\t'};

    // A fixed seed, and `mt19937`'s sequence is fixed by the standard, so every run and platform
    // damages the documents the same way.
    std::mt19937 random(20240611u);
    auto pick = [&random](std::size_t n)
    { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 3000; ++round)
    {
        std::string doc = seeds[round % 3];
        // From one to six edits per round.
        const int edits = 1 + static_cast<int>(pick(6));
        for (int k = 0; k < edits; ++k)
        {
            // `at` can equal the size, so inserts at the very end are possible.
            const std::size_t at = pick(doc.size() + 1);
            switch (pick(7))
            {
            case 0: // flip one byte
                // A flip needs a byte to flip, which `at` equal to the size does not give.
                if (at < doc.size())
                    doc[at] = static_cast<char>(random());
                break;
            case 1: // insert a byte that means something to the reader
                doc.insert(at, 1, interesting[pick(sizeof interesting)]);
                break;
            case 2: // delete a run
                // `erase` stops at the end of the string when the run reaches past it.
                doc.erase(at, pick(40));
                break;
            case 3: // duplicate a run
                // For an empty document, `pick` returns 0, and `substr(0)` of it is empty.
                doc.insert(at, doc.substr(pick(doc.size()), pick(80)));
                break;
            case 4: // truncate
                // `at` is never past the size, so this only shortens or keeps the document.
                doc.resize(at);
                break;
            case 5: // a long run of one byte
                // Inserts up to 4999 copies of one interesting byte.
                doc.insert(at, pick(5000), interesting[pick(sizeof interesting)]);
                break;
            default: // insert an opener or a key line
            {
                const char* lines[] = {"Element 1\r\n", "Layer \n",    "Anzahl 3\r\n",
                                       "Sichtbar\r\n",  "Modell \r\n", "AnzElemente 0 -1\n"};
                doc.insert(at, lines[pick(6)]);
                break;
            }
            }
        }
        SCOPED_TRACE(round);
        TModel m;
        std::istringstream in(doc);
        m.Reset();
        m.Read(in);
        const std::size_t lineFeeds = std::count(doc.begin(), doc.end(), '\n');
        // Each element needs at least one line, so there can be no more elements than line feeds.
        ASSERT_LE(static_cast<std::size_t>(m.GetElementCount()), lineFeeds);
        std::ostringstream first;
        m.Write(first);
        TModel again;
        std::istringstream in2(first.str());
        // Whatever the damaged file read as, the model's own output must be accepted as a
        // document.
        ASSERT_TRUE(again.Read(in2));
        std::ostringstream second;
        again.Write(second);
        // Writing the reloaded model must give the same bytes as the first write, so one save
        // brings any damaged file to a fixed point.
        ASSERT_EQ(second.str(), first.str());
    }
}

// Array counts whose product is 0 or below, or beyond what the list takes, make no copy, and
// they must cost no time either: a count of 0 on one axis beside counts in the billions on the
// other two once ran through billions of empty iterations before the document opened.
TEST(DocumentReadTest, ArrayCountsThatMakeNoCopiesOpenAtOnce)
{
    // The largest `int`.
    const char* const big = "2147483647";
    struct Case
    {
        std::string counts;
        int elements; // after the rebuild: the odd array's primary plus the 2 x 1 x 1 array
        bool meshed;
    };
    const std::string b(big);
    // Each of the first six cases has a count of 0 or below on some axis. Odd then gets no copy,
    // Pair still gets its one copy, and the model meshes.
    const Case cases[] = {
        {"0 " + b + " " + b, 3, true},
        {b + " 0 " + b, 3, true},
        {b + " " + b + " 0", 3, true},
        {b + " " + b + " -1", 3, true},
        {"-2147483648 " + b + " " + b, 3, true},
        {b + " -5 -5", 3, true},
        // All counts positive but far too many copies: the list keeps its primaries only and
        // the mesh refuses the model.
        {b + " " + b + " 2", 2, false},
        {"65536 1 2", 2, false},
    };
    vexal_test::ScratchDir scratch;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.counts);
        const std::string document =
            kEmptyDocument + Block("Element 0", "Odd") +
            Crlf({"Sichtbar 1", "Leistung ", "Anzahl " + c.counts, "Abstand 1 1 1"}) +
            Block("Element 1", "Pair") +
            Crlf({"Sichtbar 1", "Leistung ", "Anzahl 2 1 1", "Abstand 10 0 0"});
        // `Write` is used as returning the path of the file it wrote, opened here in binary mode
        // as the canvas does.
        std::ifstream in(scratch.Write("counts.vxl", document), std::ios::in | std::ios::binary);
        TModel m;
        m.Reset();
        m.Read(in);
        // Reading makes no copies, so even the largest counts leave only the two primaries.
        ASSERT_EQ(m.GetElementCount(), 2);
        // `Rebuild` both expands arrays and meshes, as the checks of the element count and
        // `meshed` after it show.
        m.Rebuild();
        EXPECT_EQ(m.GetElementCount(), c.elements);
        EXPECT_EQ(m.meshed, c.meshed);
        int copies = 0;
        for (int i = 0; i < m.GetElementCount(); ++i)
            if (m.GetElement(i)->master != nullptr)
            {
                ++copies;
                // Any copy must belong to Pair, since Odd's counts must never give one.
                EXPECT_EQ(m.GetElement(i)->master->name, "Pair");
            }
        // Copies are whatever `Rebuild` added beyond the two primaries.
        EXPECT_EQ(copies, c.elements - 2);
    }
}
