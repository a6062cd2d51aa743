// The element table: rows, headers, parameter block and check boxes in an SVG recording and in
// bitmap pixels; the row under the mouse and the changed-rows redraw.
#include "view_test_support.h"

#include "foreign_texts.h"

#include <gtest/gtest.h>

#include <wx/dcsvg.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Base plate, a chip on it and a resistor row of two (one array copy).
void Board(TModel& m)
{
    AddBox(m, "Base", TVector3(0, 0, 0), TVector3(10, 10, 1));
    AddBox(m, "Chip", TVector3(2, 2, -1), TVector3(2, 2, 1));
    TLayer* r = AddBox(m, "R1.5", TVector3(6, 6, -1), TVector3(1, 1, 1));
    r->powerText = "0.25";
    r->countX = 2;
    r->distance = TVector3(2, 0, 0);
    // ExpandArrays adds one copy of the resistor, whose master points back to it, so the model
    // holds four elements but the table shows three rows; the resistor's name "R1.5" and power
    // text "0.25" carry points that the separator tests expect to see replaced.
    m.elements.ExpandArrays();
}

// Element indices of the rows, top to bottom: the list from its end, primaries only.
std::vector<int> RowElements(const TModel& m)
{
    std::vector<int> rows;
    // Walking from the last index matches the table's order, which lists elements in reverse;
    // copies are skipped because only elements without a master get a row.
    for (int i = m.GetElementCount() - 1; i >= 0; --i)
        if (m.GetElement(i)->master == nullptr)
            rows.push_back(i);
    return rows;
}

// Height of one table row on a bitmap DC: the bold 8-point "Mg".
int RowHeight()
{
    // Only the text extent is read, so a 10 x 10 picture is enough; the tests place row k at 5 + h
    // + k * h below the starting y, so this height must match the one the bitmap table uses.
    Picture picture(10, 10);
    picture.Dc()->SetFont(
        wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
    wxCoord w = 0, h = 0;
    picture.Dc()->GetTextExtent("Mg", &w, &h);
    return h;
}

// Holds one SVG drawing of the table: what DrawTable returned (the element index of the row under
// the mouse, or -1), the y it left behind, and the recorded file's text.
struct Recording
{
    int result;
    int y;
    std::string svg;
};

Recording RecordTable(TModel& m, int x, int y, int mouseY, char separator, bool changedOnly)
{
    const ScratchDir dir;
    const std::string path = dir.File("table.svg");
    Recording r{};
    r.y = y;
    {
        // The DC lives only inside this block; destroying it at the closing brace finishes the SVG
        // file before ReadFile reads it.
        wxSVGFileDC dc(path, 1000, 600);
        r.result = m.DrawTable(&dc, x, &r.y, mouseY, separator, changedOnly);
    }
    r.svg = ReadFile(path);
    return r;
}

std::vector<std::string> TextsOf(const std::string& svg)
{
    std::vector<std::string> texts;
    for (const SvgText& t : SvgTexts(svg))
        texts.push_back(t.text);
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& s)
{
    return std::find(texts.begin(), texts.end(), s) != texts.end();
}

// Forgets the highlighted row of earlier changed-rows calls.
void ForgetHighlight(TModel& m)
{
    Picture picture(10, 10);
    int y = 0;
    // Changed-rows mode (last argument true) is what updates the remembered highlighted row; a
    // mouse y far above the table leaves no row highlighted.
    m.DrawTable(picture.Dc(), 0, &y, -100000, '.', true);
}

bool IsBlueish(const wxColour& c)
{
    return c.Blue() > 200 && c.Red() < 60 && c.Green() < 60;
}

// Antialiased glyphs have few pixels of exactly black; dark ones are what text leaves.
bool IsDark(const wxColour& c)
{
    return c.Red() < 100 && c.Green() < 100 && c.Blue() < 100;
}

bool IsReddish(const wxColour& c)
{
    return c.Red() > 150 && c.Green() < 90 && c.Blue() < 90;
}

// Counts matching pixels in rows y0 up to but not including y1, clamped to the image;
// CountIf(image, 0, 5 + h, ...) covers only the header row.
int CountIf(const wxImage& image, int y0, int y1, bool (*test)(const wxColour&))
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.GetHeight(), y1); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (test(PixelAt(image, x, y)))
                ++n;
    return n;
}
} // namespace

TEST(ElementTable, HeadersAtTheirColumns)
{
    TModel m;
    Board(m);
    const Recording r = RecordTable(m, 30, 0, 0, '.', false);
    struct Column
    {
        const char* header;
        int offset;
    };
    // clang-format off
    const Column columns[] = {
        {"Name", 25},    {"X pos.", 145}, {"Y pos.", 190}, {"Z pos.", 235}, {"X dim.", 280},
        {"Y dim.", 335}, {"Z dim.", 390}, {"Lth", 445},    {"Cth", 500},    {"Density", 550},
        {"X count", 610}, {"Y count", 655}, {"Z count", 700}, {"X dist.", 745},
        {"Y dist.", 790}, {"Z dist.", 835}, {"Power", 880},
        {"X grid", 25},  {"Y grid", 80},  {"Z grid", 135}, {"X parts", 190}, {"Y parts", 245},
        {"Z parts", 300}, {"Tolerance", 355}, {"Time range", 410},
    };
    // clang-format on
    const std::vector<SvgText> texts = SvgTexts(r.svg);
    for (const Column& c : columns)
    {
        SCOPED_TRACE(c.header);
        auto it = std::find_if(texts.begin(), texts.end(),
                               [&](const SvgText& t) { return t.text == c.header; });
        ASSERT_NE(texts.end(), it);
        // With the table at x = 30, "Name" is expected at x = 55 and "Power" at 910; the second
        // group, starting again at offset 25, is the parameter block's headers on their own row.
        EXPECT_DOUBLE_EQ(30 + c.offset, it->x);
    }
    // Without any results loaded, the parameter block has no current-time column.
    EXPECT_FALSE(Contains(TextsOf(r.svg), "Current time"));
}

TEST(ElementTable, RowsInReversedPainterOrderWithoutCopies)
{
    TModel m;
    Board(m);
    const Recording r = RecordTable(m, 0, 0, 0, ',', false);
    // A mouse y of 0 lies on the header row, above every element row, so no row is under the
    // mouse.
    EXPECT_EQ(-1, r.result);
    std::vector<std::string> names;
    for (const SvgText& t : SvgTexts(r.svg))
        if (t.text == "Base" || t.text == "Chip" || t.text == "R1,5")
            names.push_back(t.text);
    std::vector<std::string> expected;
    for (int i : RowElements(m))
    {
        std::string name = m.GetElement(i)->name;
        // The expected names get the same point-to-comma swap the table applies to stored texts,
        // so "R1.5" is expected as "R1,5".
        std::replace(name.begin(), name.end(), '.', ',');
        expected.push_back(name);
    }
    // Three primaries, one row each; the copy of the resistor has none.
    ASSERT_EQ(3u, expected.size());
    EXPECT_EQ(expected, names);
}

TEST(ElementTable, CellTextsUseTheSeparator)
{
    TModel m;
    Board(m);
    const std::vector<std::string> texts = TextsOf(RecordTable(m, 0, 0, 0, ',', false).svg);
    // Stored texts and numbers: every '.' becomes the separator.
    EXPECT_TRUE(Contains(texts, "R1,5"));
    EXPECT_TRUE(Contains(texts, "0,25"));
    EXPECT_TRUE(Contains(texts, "0,4"));     // Lth
    EXPECT_TRUE(Contains(texts, "8,9e-06")); // density
    EXPECT_TRUE(Contains(texts, "385"));
    EXPECT_TRUE(Contains(texts, "0,01"));   // tolerance
    // The stored time range has no point to replace, so it shows exactly as stored.
    EXPECT_TRUE(Contains(texts, "100u 1")); // time range unchanged
    EXPECT_FALSE(Contains(texts, "R1.5"));
    EXPECT_FALSE(Contains(texts, "0.25"));
    // Headers keep their own points.
    EXPECT_TRUE(Contains(texts, "X pos."));
}

TEST(ElementTable, StoredTextsOfAnyEncodingAreShown)
{
    // Names, power texts and the time range as documents from other systems hold them.
    for (const vexal_test::ForeignText& c : vexal_test::kForeignTexts)
    {
        SCOPED_TRACE(c.label);
        TModel m;
        // Each stored string goes into the three stored texts the table shows, and each must come
        // out as its shown form.
        TLayer* e = AddBox(m, c.stored, TVector3(0, 0, 0), TVector3(1, 1, 1));
        e->powerText = std::string("P ") + c.stored;
        m.timeRange = std::string("R ") + c.stored;
        const std::vector<std::string> texts = TextsOf(RecordTable(m, 0, 0, 0, ',', false).svg);
        EXPECT_TRUE(Contains(texts, c.shown));
        EXPECT_TRUE(Contains(texts, std::string("P ") + c.shown));
        EXPECT_TRUE(Contains(texts, std::string("R ") + c.shown));
    }
}

TEST(ElementTable, CurrentTimeOnlyWithResults)
{
    TModel m;
    Board(m);
    // The first value is taken as the time; once results exist, the parameter block adds "Current
    // time" with that value, the separator and "s": 0.0015 shows as "0,0015s".
    m.results.values.Add(0.0015);
    m.results.values.Add(3.0);
    const std::vector<std::string> texts = TextsOf(RecordTable(m, 0, 0, 0, ',', false).svg);
    EXPECT_TRUE(Contains(texts, "Current time"));
    EXPECT_TRUE(Contains(texts, "0,0015s"));
}

TEST(ElementTable, EmptyModelHasHeadersAndParametersOnly)
{
    TModel m;
    const Recording r = RecordTable(m, 0, 40, 45, '.', false);
    EXPECT_EQ(-1, r.result);
    // 17 headers, 8 parameter headers and 8 values.
    EXPECT_EQ(33u, SvgTexts(r.svg).size());

    Picture picture(1000, 200);
    int y = 40;
    for (int mouseY : {-5, 40, 47, 60, 100})
        EXPECT_EQ(-1, m.DrawTable(picture.Dc(), 0, &(y = 40), mouseY, '.', false));
    // With no elements the table is 5 + h * (0 + 3) high: the header row plus the parameter
    // block's header and value rows.
    EXPECT_EQ(40 + 5 + 3 * RowHeight(), y);
}

TEST(ElementTable, RowUnderTheMouse)
{
    TModel m;
    Board(m);
    ASSERT_TRUE(m.MeshAndCheck());
    const std::vector<int> rows = RowElements(m);
    const int h = RowHeight();
    const int y0 = 10;
    // Row k starts one header row below y0 + 5; if h were 13, rows would start at 28, 41 and 54.
    auto rowTop = [&](int k) { return y0 + 5 + h + k * h; };
    struct Case
    {
        const char* name;
        int mouseY;
        int expected;
    };
    // A row's top pixel belongs to it and top + h belongs to the next row; rowTop(3) is the
    // parameter header row, which maps to no element.
    const Case cases[] = {
        {"AboveTheTable", 0, -1},
        {"InTheHeaderRow", y0 + 5, -1},
        {"FirstRowTop", rowTop(0), rows[0]},
        {"FirstRowBottom", rowTop(0) + h - 1, rows[0]},
        {"TopPlusHIsTheNextRow", rowTop(0) + h, rows[1]},
        {"LastRow", rowTop(2) + 1, rows[2]},
        {"ParameterHeader", rowTop(3), -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Picture picture(1000, 200);
        int y = y0;
        EXPECT_EQ(c.expected, m.DrawTable(picture.Dc(), 0, &y, c.mouseY, '.', false));
        // The drawn height is the same whatever the mouse hits: 5 plus three element rows and
        // three fixed rows.
        EXPECT_EQ(y0 + 5 + h * (3 + 3), y);
    }
}

TEST(ElementTable, HighlightedRowIsWhiteOnBlue)
{
    TModel m;
    Board(m);
    ASSERT_TRUE(m.MeshAndCheck());
    const int h = RowHeight();
    // With y starting at 0, element row 1 starts two rows below the 5-pixel margin; the mouse at
    // top1 + 2 falls inside it.
    const int top1 = 5 + h + h;
    Picture picture(1000, 200);
    int y = 0;
    m.DrawTable(picture.Dc(), 0, &y, top1 + 2, '.', false);
    const wxImage image = picture.Image();
    EXPECT_GT(CountIf(image, top1, top1 + h, IsBlueish), 100);
    EXPECT_EQ(0, CountIf(image, 0, top1, IsBlueish));
    EXPECT_EQ(0, CountIf(image, top1 + h, 200, IsBlueish));
    // The model meshed without overlaps, so no row may be drawn red.
    EXPECT_EQ(0, CountIf(image, 0, 200, IsReddish));
    // Dark text in the other rows.
    EXPECT_GT(CountIf(image, top1 - h, top1, IsDark), 10);
}

TEST(ElementTable, UnmeshedModelShowsEveryRowRed)
{
    TModel m;
    Board(m);
    // A box 1000 long leaves the model unmeshed; DrawTable is expected to show all four rows in
    // red whether or not the mouse is on one.
    AddBox(m, "Long", TVector3(0, 0, 0), TVector3(1000, 1, 1));
    const int h = RowHeight();
    Picture picture(1000, 200);
    int y = 0;
    m.DrawTable(picture.Dc(), 0, &y, 0, '.', false);
    ASSERT_FALSE(m.meshed);
    const wxImage image = picture.Image();
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        const int top = 5 + h + k * h;
        EXPECT_GT(CountIf(image, top, top + h, IsReddish), 10);
    }
    // Headers and parameters stay black.
    EXPECT_EQ(0, CountIf(image, 0, 5 + h, IsReddish));
    // With four element rows, the parameter block starts at 5 + h + 4h = 5 + 5h.
    EXPECT_EQ(0, CountIf(image, 5 + 5 * h, 200, IsReddish));
}

TEST(ElementTable, OverlappingRowsRedAlsoWhenHighlighted)
{
    TModel m;
    AddBox(m, "Free", TVector3(20, 0, 0), TVector3(2, 2, 2));
    AddBox(m, "A", TVector3(0, 0, 0), TVector3(2, 2, 2));
    AddBox(m, "B", TVector3(1, 1, 1), TVector3(2, 2, 2));
    // A (0..2) and B (1..3) share space, so the check fails and flags overlap; Free lies apart and
    // must stay black.
    ASSERT_FALSE(m.MeshAndCheck());
    const std::vector<int> rows = RowElements(m);
    const int h = RowHeight();
    int highlighted = -1;
    // The last overlapping row found is highlighted, so its text must be red on the blue band.
    for (int k = 0; k < 3; ++k)
        if (m.GetElement(rows[k])->overlap)
            highlighted = k;
    ASSERT_NE(-1, highlighted);
    Picture picture(1000, 200);
    int y = 0;
    m.DrawTable(picture.Dc(), 0, &y, 5 + h + highlighted * h + 1, '.', false);
    const wxImage image = picture.Image();
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(m.GetElement(rows[k])->name);
        const int top = 5 + h + k * h;
        const int red = CountIf(image, top, top + h, IsReddish);
        if (m.GetElement(rows[k])->overlap)
            EXPECT_GT(red, 5);
        else
            EXPECT_EQ(0, red);
    }
    const int top = 5 + h + highlighted * h;
    EXPECT_GT(CountIf(image, top, top + h, IsBlueish), 100);
}

TEST(ElementTable, CheckBoxesShowVisibility)
{
    TModel m;
    Board(m);
    ASSERT_TRUE(m.MeshAndCheck());
    const std::vector<int> rows = RowElements(m);
    m.ToggleVisible(rows[1]);
    const int h = RowHeight();
    const int x = 50;
    Picture picture(1000, 200);
    int y = 0;
    m.DrawTable(picture.Dc(), x, &y, 0, '.', false);
    // After drawing, the DC must hold no valid pen.
    EXPECT_FALSE(picture.Dc()->GetPen().IsOk());
    const wxImage image = picture.Image();
    auto dark = [&](int px, int py)
    {
        const wxColour c = PixelAt(image, px, py);
        // A pixel counts as dark when its channel sum is below 3 * 128 = 384, which lets
        // antialiased edges of the box lines pass.
        return c.Red() + c.Green() + c.Blue() < 3 * 128;
    };
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        const int top = 5 + h + k * h;
        // The square from (x + 5, top + 1) to (x + 15, top + 11), not filled.
        EXPECT_TRUE(dark(x + 10, top + 1));
        EXPECT_TRUE(dark(x + 10, top + 11));
        EXPECT_TRUE(dark(x + 5, top + 6));
        EXPECT_TRUE(dark(x + 15, top + 6));
        // The cross through the centre only for a visible element.
        EXPECT_EQ(m.GetElement(rows[k])->visible, dark(x + 10, top + 6));
        EXPECT_EQ(m.GetElement(rows[k])->visible, dark(x + 8, top + 4));
        // Three pixels below the top edge on the centre line lies on neither the frame nor the
        // cross, so a hidden row must leave it light.
        EXPECT_FALSE(dark(x + 10, top + 3) && !m.GetElement(rows[k])->visible);
    }
}

TEST(ElementTable, ChangedRowsRedrawOnlyTheMovedHighlight)
{
    TModel m;
    Board(m);
    ASSERT_TRUE(m.MeshAndCheck());
    const std::vector<int> rows = RowElements(m);
    auto nameOfRow = [&](int k) { return m.GetElement(rows[k])->name; };
    // Steps below depend on the remembered row, so the test starts from none.
    ForgetHighlight(m);

    // Row heights of the SVG recorder: found from the full table's rows.
    const Recording full = RecordTable(m, 0, 0, 0, '.', false);
    double firstRowY = 0, secondRowY = 0;
    for (const SvgText& t : SvgTexts(full.svg))
    {
        if (t.text == nameOfRow(0))
            firstRowY = t.y;
        if (t.text == nameOfRow(1))
            secondRowY = t.y;
    }
    // The SVG recorder may space rows differently from a bitmap, so h is measured from the gap
    // between the first two rows' name texts, rounded to the nearest pixel.
    const int h = static_cast<int>(secondRowY - firstRowY + 0.5);
    ASSERT_GT(h, 0);
    // The table is 5 + h * (rows + 3) high, so row k starts at 5 + h + k * h.
    ASSERT_EQ(5 + 6 * h, full.y);
    auto inRow = [&](int k) { return 5 + h + k * h + 1; };

    struct Step
    {
        const char* name;
        int mouseY;
        int expected;
        std::vector<int> redrawn;
    };
    // Each step redraws the row that lost the highlight and the row that gained it: moving from
    // row 1 to row 2 redraws {1, 2}, staying put redraws nothing, and leaving the rows redraws
    // only the old one.
    const Step steps[] = {
        {"OntoRowOne", inRow(1), rows[1], {1}},      {"StayOnRowOne", inRow(1) + 2, rows[1], {}},
        {"DownToRowTwo", inRow(2), rows[2], {1, 2}}, {"UpToRowZero", inRow(0), rows[0], {0, 2}},
        {"OffTheRows", 5 + 10 * h, -1, {0}},         {"StillOff", 0, -1, {}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        const Recording r = RecordTable(m, 0, 0, s.mouseY, '.', true);
        EXPECT_EQ(s.expected, r.result);
        // Even when only changed rows are drawn, y advances by the full table height.
        EXPECT_EQ(full.y, r.y);
        const std::vector<std::string> texts = TextsOf(r.svg);
        // No headers and no parameter block in changed-rows mode.
        EXPECT_FALSE(Contains(texts, "Name"));
        EXPECT_FALSE(Contains(texts, "X grid"));
        EXPECT_FALSE(Contains(texts, "100u 1"));
        for (int k = 0; k < 3; ++k)
        {
            const bool expected =
                std::find(s.redrawn.begin(), s.redrawn.end(), k) != s.redrawn.end();
            EXPECT_EQ(expected, Contains(texts, nameOfRow(k))) << "row " << k;
        }
        // Each redrawn row has its 17 cells (an empty power text leaves no trace in the file).
        std::size_t cells = 0;
        for (int k : s.redrawn)
            cells += m.GetElement(rows[k])->powerText.empty() ? 16 : 17;
        EXPECT_EQ(cells, texts.size());
    }
}

TEST(ElementTable, FullDrawingsLeaveTheRememberedRow)
{
    TModel m;
    Board(m);
    ASSERT_TRUE(m.MeshAndCheck());
    const std::vector<int> rows = RowElements(m);
    ForgetHighlight(m);
    const int h = RowHeight();
    Picture picture(1000, 200);
    int y = 0;
    // The changed-rows call over row 0 makes row 0 the remembered highlight.
    EXPECT_EQ(rows[0], m.DrawTable(picture.Dc(), 0, &y, 5 + h + 1, '.', true));
    // A full drawing over row 1 does not move the remembered highlight ...
    y = 0;
    // The full drawing reports row 1 under the mouse but leaves row 0 remembered.
    EXPECT_EQ(rows[1], m.DrawTable(picture.Dc(), 0, &y, 5 + 2 * h + 1, '.', false));
    // ... so staying on row 0 redraws nothing.
    const Recording r = RecordTable(m, 0, 0, 5 + h + 1, '.', true);
    EXPECT_EQ(rows[0], r.result);
    // Row 0 is already the remembered highlight, so no row changed and the SVG holds no text.
    EXPECT_TRUE(SvgTexts(r.svg).empty());
}
