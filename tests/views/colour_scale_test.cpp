// The colour map as numbers, and the legend drawn into a bitmap and into an SVG file.
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <wx/dcsvg.h>

namespace
{
// One TemperatureColour call: the inputs put on the model beforehand and the colour expected back.
struct ColourCase
{
    const char* name;
    int percent;
    // True lets a userMax above resultMax stretch the scale. In UserMaxTruncates, 16 * 25 / 30 =
    // 13.33 is taken as 13, which is why its blue (198) lies below Sample16's 244.
    bool relative;
    // Ignored when zero, when below resultMax or when relative is false, as the three Ignored
    // cases show.
    int userMax;
    double resultMax;
    int r, g, b;
};

// clang-format off
const ColourCase kColourCases[] = {
    {"Zero",                   0,   false, 0,  100, 0,   0,   0},
    {"Sample16",               16,  false, 0,  100, 0,   0,   244},
    {"Sample17",               17,  false, 0,  100, 0,   4,   255},
    {"BlueToCyanTop",          33,  false, 0,  100, 0,   248, 255},
    {"CyanToGreen",            34,  false, 0,  100, 0,   255, 247},
    {"Sample50",               50,  false, 0,  100, 0,   255, 2},
    {"GreenToYellow",          51,  false, 0,  100, 12,  255, 0},
    {"Sample67",               67,  false, 0,  100, 255, 254, 0},
    {"Sample84",               84,  false, 0,  100, 255, 0,   5},
    {"HundredIsNotMagenta",    100, false, 0,  100, 255, 0,   250},
    {"AboveHundredWhite",      101, false, 0,  100, 255, 255, 255},
    {"FarAboveWhite",          400, false, 0,  100, 255, 255, 255},
    {"UserMaxStretches",       100, true,  50, 25,  0,   255, 2},
    {"UserMaxBelowIgnored",    100, true,  20, 25,  255, 0,   250},
    {"UserMaxZeroIgnored",     100, true,  0,  25,  255, 0,   250},
    {"UserMaxTruncates",       16,  true,  30, 25,  0,   0,   198},
    {"AbsoluteIgnoresUserMax", 100, false, 50, 25,  255, 0,   250},
    {"NegativeIsBlack",        -20, false, 0,  100, 0,   0,   0},
    // A node value far beyond the scale: the band arithmetic must not overflow an int.
    {"HugeIsWhite",            20000000, false, 0, 100, 255, 255, 255},
    {"LargestIsWhite",         INT_MAX,  false, 0, 100, 255, 255, 255},
};
// clang-format on

const wxFont* FontOrNull(wxDC* dc)
{
    // Answers null when the DC holds no valid font, so a null result shows that the legend gave
    // back the DC without a font.
    return dc->GetFont().IsOk() ? &dc->GetFont() : nullptr;
}
} // namespace

// Each case sets scaleMax and results.maximum on a fresh model, then checks the colour's channels
// and that it is fully opaque.
TEST(ColourMap, BandsAndSampleValues)
{
    for (const ColourCase& c : kColourCases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.scaleMax = c.userMax;
        m.results.maximum = c.resultMax;
        const wxColour colour = m.TemperatureColour(c.percent, c.relative);
        EXPECT_EQ(ColourText(wxColour(c.r, c.g, c.b)), ColourText(colour));
        EXPECT_EQ(255, colour.Alpha());
    }
}

TEST(ColourMap, EveryPercentIsContinuous)
{
    TModel m;
    // Starting from 0 (black) also checks the step from 0 to 1 percent.
    wxColour previous = m.TemperatureColour(0, false);
    for (int p = 1; p <= 100; ++p)
    {
        SCOPED_TRACE(p);
        const wxColour c = m.TemperatureColour(p, false);
        // One percent is 15.3 steps of one channel: neighbours never jump further.
        const int change = std::abs(c.Red() - previous.Red()) +
                           std::abs(c.Green() - previous.Green()) +
                           std::abs(c.Blue() - previous.Blue());
        EXPECT_LE(change, 16);
        previous = c;
    }
}

TEST(Legend, BoxesInScaleColours)
{
    TModel m;
    Picture picture(300, 460);
    int right = 300;
    m.DrawLegend(picture.Dc(), 0, &right, 460, '.');
    // The legend leaves no pen, brush or font behind on the DC.
    EXPECT_FALSE(picture.Dc()->GetPen().IsOk());
    EXPECT_FALSE(picture.Dc()->GetBrush().IsOk());
    EXPECT_EQ(nullptr, FontOrNull(picture.Dc()));
    const wxImage image = picture.Image();

    // Row height (460 - 20) / 21 = 20; box i spans x 270..290 and y 430 - 20i .. 450 - 20i.
    for (int i = 0; i <= 20; ++i)
    {
        SCOPED_TRACE(i);
        const wxColour expected = m.TemperatureColour(5 * i, false);
        // The second probe lies three and four units inside each box's corner, so the whole box is
        // filled and not only its middle.
        EXPECT_EQ(ColourText(expected), ColourText(PixelAt(image, 280, 440 - 20 * i)));
        EXPECT_EQ(ColourText(expected), ColourText(PixelAt(image, 273, 434 - 20 * i)));
    }
    // Nothing right of the boxes or below the lowest one.
    EXPECT_EQ(0, CountColour(image, *wxBLACK, 293, 0, 300, 460));
    EXPECT_EQ(ColourText(*wxWHITE), ColourText(PixelAt(image, 280, 455)));
    // The legend gives back 40 units plus its widest label.
    EXPECT_LT(right, 300 - 40);
    // The margin of 120 allows for the widest label, such as "100 C ".
    EXPECT_GT(right, 300 - 40 - 120);
    // Labels end at the ticks, left of the boxes: something dark stands there.
    int dark = 0;
    // Dark means a channel sum below 200. The scan stops at x 260, short of the boxes at 270, so
    // it counts only labels and ticks.
    for (int y = 0; y < 460; ++y)
        for (int x = right; x < 260; ++x)
        {
            const wxColour c = PixelAt(image, x, y);
            if (c.Red() + c.Green() + c.Blue() < 200)
                ++dark;
        }
    EXPECT_GT(dark, 100);
}

TEST(Legend, LabelsUseTheSeparatorAndTheScale)
{
    struct Case
    {
        const char* name;
        double ambient;
        double resultMax;
        int userMax;
        char separator;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The labels are ambient + top * i / 20, where top is the larger of userMax and resultMax. For
    // example, 20 + 15 * 10 / 20 = 27.5 appears with the chosen separator. With userMax 150, i = 1
    // gives 7.5; with userMax 50, top stays 100 and i = 11 gives 55. The ">" and " C <" around
    // each value match the whole text between SVG tags, so "5 C" cannot match inside "55 C".
    const Case cases[] = {
        {"CommaSeparator", 20.0, 15.0, 0, ',', {">20 C <", ">27,5 C <", ">35 C <"}, {"27.5"}},
        {"PointSeparator", 20.0, 15.0, 0, '.', {">27.5 C <", ">35 C <"}, {"27,5"}},
        {"UserMaxAboveResults", 0.0, 100.0, 150, '.', {">150 C <", ">0 C <", ">7.5 C <"}, {}},
        {"UserMaxBelowResults", 0.0, 100.0, 50, '.', {">100 C <", ">55 C <", ">5 C <"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.ambient = c.ambient;
        m.results.maximum = c.resultMax;
        m.scaleMax = c.userMax;
        const ScratchDir dir;
        const std::string path = dir.File("legend.svg");
        {
            wxSVGFileDC dc(path, 300, 460);
            int right = 300;
            m.DrawLegend(&dc, 0, &right, 460, c.separator);
        }
        const std::string svg = ReadFile(path);
        ASSERT_FALSE(svg.empty());
        for (const std::string& s : c.present)
            EXPECT_NE(std::string::npos, svg.find(s)) << s;
        for (const std::string& s : c.absent)
            EXPECT_EQ(std::string::npos, svg.find(s)) << s;
    }
}

TEST(Legend, WindowTooSmallDoesNotFail)
{
    struct Case
    {
        const char* name;
        int width, height, top, bottom;
    };
    // The row height works out to (30 - 20) / 21 = 0 in the first case and is negative in the
    // second. The legend must still give back space and restore the pen.
    const Case cases[] = {
        {"ZeroRowHeight", 100, 30, 0, 30},
        {"BottomAboveTop", 100, 100, 80, 10},
        {"Empty", 1, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        Picture picture(c.width, c.height);
        int right = c.width;
        m.DrawLegend(picture.Dc(), c.top, &right, c.bottom, '.');
        EXPECT_LT(right, c.width - 40);
        EXPECT_FALSE(picture.Dc()->GetPen().IsOk());
    }
}

TEST(Legend, GivesBackFortyUnitsAndItsWidestLabel)
{
    struct Case
    {
        const char* name;
        double ambient;
        double resultMax;
        int userMax;
    };
    const Case cases[] = {
        {"DefaultScale", 0.0, 100.0, 0},
        {"WarmAmbient", 25.0, 12.5, 0},
        {"UserMaximum", 20.0, 10.0, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.ambient = c.ambient;
        m.results.maximum = c.resultMax;
        m.scaleMax = c.userMax;
        Picture picture(400, 460);
        // The labels measured in the legend's font on the same device context.
        picture.Dc()->SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                     wxFONTWEIGHT_NORMAL, false, "Arial"));
        // This mirrors the legend's choice of scale top: a userMax above the results' maximum
        // widens the labels. For example, UserMaximum reaches 20 + 1000 = 1020.
        const double top = c.userMax > c.resultMax ? c.userMax : c.resultMax;
        int widest = 0;
        for (int i = 0; i <= 20; ++i)
        {
            // This is the same format the legend writes, including the trailing space, so the
            // measured extents match its own.
            const wxString text = wxString::Format("%1G C ", c.ambient + top * i / 20);
            widest = std::max(widest, picture.Dc()->GetTextExtent(text).x);
        }
        // The test font is removed again so that DrawLegend starts from a DC without a font, as it
        // does in the other tests.
        picture.Dc()->SetFont(wxNullFont);
        ASSERT_GT(widest, 0);
        int right = 400;
        m.DrawLegend(picture.Dc(), 0, &right, 460, '.');
        // The width given back is exact: 40 units plus the widest label, with nothing else added.
        EXPECT_EQ(400 - 40 - widest, right);
    }
}
