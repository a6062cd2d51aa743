// The printed page for real: the frame's print command, GTK's print dialog answered with its
// "Print to File" printer, and the PDF that GTK writes read back with poppler's pdftotext, which
// tells where every word stands, and pdftoppm, which gives its pixels. The page must hold its
// texts where the print layout puts them, as the preview shows them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/print.h>

#include "app_test_support.h"
#include "gtk_dialog_answer.h"
#include "model.h"
#include "ngspice_runner.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// One word of the PDF's text, its box in points from the page's top-left corner.
struct Word
{
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPage
{
    double width = 0; // points
    double height = 0;
    std::vector<Word> words;
};

// The value of attribute name="..." in line, read as a number in the C format.
double Attribute(const std::string& line, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return NAN;
    std::istringstream in(line.substr(at + key.size()));
    in.imbue(std::locale::classic());
    double value = NAN;
    in >> value;
    return value;
}

std::string Unescape(std::string text)
{
    const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& entity : kEntities)
        for (size_t at = text.find(entity.first); at != std::string::npos;
             at = text.find(entity.first, at + 1))
            text.replace(at, std::strlen(entity.first), entity.second);
    return text;
}

// The pages of pdftotext's box listing (-bbox): <page width= height=> and <word xMin= ...>.
std::vector<PdfPage> ParseBoxes(const std::string& listing)
{
    std::vector<PdfPage> pages;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.find("<page ") != std::string::npos)
        {
            pages.push_back({Attribute(line, "width"), Attribute(line, "height"), {}});
            continue;
        }
        const size_t open = line.find("<word ");
        const size_t textAt = line.find('>', open);
        const size_t close = line.find("</word>");
        if (open == std::string::npos || textAt == std::string::npos ||
            close == std::string::npos || pages.empty())
            continue;
        Word word;
        word.text = Unescape(line.substr(textAt + 1, close - textAt - 1));
        word.xMin = Attribute(line, "xMin");
        word.yMin = Attribute(line, "yMin");
        word.xMax = Attribute(line, "xMax");
        word.yMax = Attribute(line, "yMax");
        pages.back().words.push_back(word);
    }
    return pages;
}

// Where the print layout puts things on a page, in points: the print-out draws in screen
// pixels on a page of the paper's size in whole millimetres, and the library gives it the
// display's resolution as the screen's.
struct PageLayout
{
    explicit PageLayout(const PdfPage& page)
    {
        const int ppi = wxGetDisplayPPI().x;
        pointsPerUnit = 72.0 / ppi;
        const int widthMM = static_cast<int>(std::lround(page.width / 72.0 * 25.4));
        const int heightMM = static_cast<int>(std::lround(page.height / 72.0 * 25.4));
        width = static_cast<int>((widthMM * ppi) / 25.4);
        height = static_cast<int>((heightMM * ppi) / 25.4);
        left = width / 20;
        top = height / 20;
        right = static_cast<int>(width * 9.0 / 10.0);
        bottom = static_cast<int>(height * 9.0 / 10.0);
    }
    double At(double units) const { return units * pointsPerUnit; }

    double pointsPerUnit = 1;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// How far a word's box may stand from where the layout puts the text's top-left corner: the
// box is the font's, the layout's the text line's.
constexpr double kToleranceX = 1.5;
constexpr double kToleranceY = 3.0;
// The most that the printing system may move the page as a whole: half an inch.
constexpr double kMostPageShift = 36.0;

// Words of this text whose top-left corner lies within the tolerance of (x, y).
std::vector<const Word*> WordsAt(const PdfPage& page, const std::string& text, double x, double y)
{
    std::vector<const Word*> found;
    for (const Word& word : page.words)
        if (word.text == text && std::fabs(word.xMin - x) <= kToleranceX &&
            std::fabs(word.yMin - y) <= kToleranceY)
            found.push_back(&word);
    return found;
}

// Where the words of this text stand, for failure messages.
std::string PlacesOf(const PdfPage& page, const std::string& text)
{
    std::ostringstream out;
    out << "\"" << text << "\" stands at";
    int n = 0;
    for (const Word& word : page.words)
        if (word.text == text)
            out << (n++ ? ", " : " ") << "(" << word.xMin << ", " << word.yMin << ")";
    if (n == 0)
        out << " no place";
    return out.str();
}

void ExpectWordAt(const PdfPage& page, const std::string& text, double x, double y)
{
    EXPECT_EQ(WordsAt(page, text, x, y).size(), 1u)
        << "expected \"" << text << "\" at (" << x << ", " << y << "); " << PlacesOf(page, text);
}

// A rectangle of a page in points from its top-left corner.
struct PageBox
{
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// Part of a page as pdftoppm renders it, white where nothing is drawn, and where its pixels lie
// on the page.
struct PagePixels
{
    wxImage image;
    double pixelsPerPoint = 1;
    int left = 0; // the page's pixel column and row of the image's top-left pixel
    int top = 0;

    // The image's column and row of the pixel that holds a point of the page.
    int Column(double x) const { return static_cast<int>(std::floor(x * pixelsPerPoint)) - left; }
    int Row(double y) const { return static_cast<int>(std::floor(y * pixelsPerPoint)) - top; }
    // The page's coordinates of a column's or a row's left or top edge, in points.
    double X(int column) const { return (column + left) / pixelsPerPoint; }
    double Y(int row) const { return (row + top) / pixelsPerPoint; }

    // How far a pixel is from white, from 0 to 1 for black, by its darkest channel; 0 outside.
    double Darkness(int column, int row) const
    {
        if (column < 0 || row < 0 || column >= image.GetWidth() || row >= image.GetHeight())
            return 0;
        const int darkest = std::min(
            {image.GetRed(column, row), image.GetGreen(column, row), image.GetBlue(column, row)});
        return (255 - darkest) / 255.0;
    }

    // How much ink lies in a box: the sum of the darkness of the pixels wholly inside it.
    double InkIn(const PageBox& box) const
    {
        double ink = 0;
        for (int row = Row(box.yMin) + 1; Y(row + 1) <= box.yMax; ++row)
            for (int column = Column(box.xMin) + 1; X(column + 1) <= box.xMax; ++column)
                ink += Darkness(column, row);
        return ink;
    }
};

// Ink that one row of the table shows inside a text's extent and the row below or above (offset
// points away), with the same text at the same place, does not.
struct Showing
{
    int pixels = 0; // pixels clearly darker than their twins in the other row
    PageBox where;  // the pixels' bounds
};

// A pixel whose darkness exceeds its twin's by more than this shows something the twin does not.
// The two rows' texts lie a whole number of pixels apart but for a small fraction of one, which
// changes a pixel's darkness by less.
constexpr double kClearlyDarker = 0.25;

Showing ShowingIn(const PagePixels& pixels, const PageBox& extent, double offset)
{
    Showing showing;
    const int rowShift = static_cast<int>(std::lround(offset * pixels.pixelsPerPoint));
    for (int row = pixels.Row(extent.yMin) + 1; pixels.Y(row + 1) <= extent.yMax; ++row)
        for (int column = pixels.Column(extent.xMin) + 1; pixels.X(column + 1) <= extent.xMax;
             ++column)
        {
            const double extra =
                pixels.Darkness(column, row) - pixels.Darkness(column, row + rowShift);
            if (extra <= kClearlyDarker)
                continue;
            const PageBox pixel{pixels.X(column), pixels.Y(row), pixels.X(column + 1),
                                pixels.Y(row + 1)};
            if (showing.pixels++ == 0)
                showing.where = pixel;
            showing.where.xMin = std::min(showing.where.xMin, pixel.xMin);
            showing.where.yMin = std::min(showing.where.yMin, pixel.yMin);
            showing.where.xMax = std::max(showing.where.xMax, pixel.xMax);
            showing.where.yMax = std::max(showing.where.yMax, pixel.yMax);
        }
    return showing;
}

std::ostream& operator<<(std::ostream& out, const PageBox& box)
{
    return out << "x " << box.xMin << " to " << box.xMax << ", y " << box.yMin << " to "
               << box.yMax;
}

// The document of the tests: four elements with one-word names, ambient 20 C.
struct PrintedPageFixture : AppFixture
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        ASSERT_TRUE(GtkDialogAnswer::Usable()) << "GTK's printing functions were not found";
        ASSERT_TRUE(RunProgram("pdftotext", {"-v"}, dir.Path(), {}, 60).started)
            << "pdftotext is not on the PATH: install poppler-utils (tools/setup.sh does)";

        started->app().docName = "/home/user/heatsink.vxl";
        canvas->model.ambient = 20;
        AddElement(canvas->model, "Base", TVector3(0, 0, 0), TVector3(30, 20, 2), 8.9e-6);
        AddElement(canvas->model, "Spreader", TVector3(5, 5, 2), TVector3(20, 10, 1), 8.9e-6);
        AddElement(canvas->model, "Chip", TVector3(10, 7, 3), TVector3(5, 5, 1), 8.9e-6);
        AddElement(canvas->model, "Lid", TVector3(10, 7, 4), TVector3(5, 5, 1), 8.9e-6);
        canvas->Invalidate(false);
        ASSERT_TRUE(canvas->model.MeshAndCheck());
    }

    // Prints through the frame's print command to a PDF file and reads its pages back.
    std::vector<PdfPage> Print(int copies)
    {
        wxPrintData& data = started->app().printer->GetPrintDialogData().GetPrintData();
        data.SetNoCopies(copies);
        const std::string pdf = dir.File("page.pdf");
        if (!GtkDialogAnswer::ChooseFileOutput(data, pdf))
        {
            ADD_FAILURE() << "GTK's file printer could not be chosen";
            return {};
        }
        {
            GtkDialogAnswer answer(GtkDialogAnswer::Kind::PrintToFile, pdf);
            Command(wxID_PRINT);
            if (!answer.Answered())
            {
                ADD_FAILURE() << "the print dialog never offered GTK's file printer";
                return {};
            }
        }
        if (!FileExists(pdf))
        {
            ADD_FAILURE() << "printing wrote no " << pdf;
            return {};
        }
        const std::string listing = dir.File("words.html");
        if (RunProgram("pdftotext", {"-bbox", pdf, listing}, dir.Path(), {}, 60).exitStatus != 0)
        {
            ADD_FAILURE() << "pdftotext could not read " << pdf;
            return {};
        }
        return ParseBoxes(ReadFile(listing));
    }

    // A part of the first page of the last print as pdftoppm renders it at the resolution.
    PagePixels FirstPagePixels(double pixelsPerInch, const PageBox& part)
    {
        PagePixels pixels;
        pixels.pixelsPerPoint = pixelsPerInch / 72.0;
        pixels.left = static_cast<int>(std::floor(part.xMin * pixels.pixelsPerPoint));
        pixels.top = static_cast<int>(std::floor(part.yMin * pixels.pixelsPerPoint));
        const int width =
            static_cast<int>(std::ceil(part.xMax * pixels.pixelsPerPoint)) - pixels.left;
        const int height =
            static_cast<int>(std::ceil(part.yMax * pixels.pixelsPerPoint)) - pixels.top;
        const std::string prefix = dir.File("page");
        if (RunProgram("pdftoppm",
                       {"-r", std::to_string(static_cast<int>(pixelsPerInch)), "-f", "1", "-l", "1",
                        "-x", std::to_string(pixels.left), "-y", std::to_string(pixels.top), "-W",
                        std::to_string(width), "-H", std::to_string(height), "-singlefile", "-png",
                        dir.File("page.pdf"), prefix},
                       dir.Path(), {}, 60)
                .exitStatus != 0)
        {
            ADD_FAILURE() << "pdftoppm could not render " << dir.File("page.pdf");
            return pixels;
        }
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        if (!pixels.image.LoadFile(wxString::FromUTF8(prefix + ".png"), wxBITMAP_TYPE_PNG))
            ADD_FAILURE() << "no page image " << prefix << ".png";
        else if (pixels.image.GetWidth() != width || pixels.image.GetHeight() != height)
            ADD_FAILURE() << "pdftoppm rendered " << pixels.image.GetWidth() << " x "
                          << pixels.image.GetHeight() << " pixels, not " << width << " x "
                          << height;
        return pixels;
    }

    // The page holds the title, the element table and the colour scale's labels where the
    // print layout puts them. In landscape GTK moves the whole page by the difference between
    // the paper's bottom and left margins (it steps into the margins of the turned page, the
    // library steps back by those of the upright one), which the preview does not show; that
    // shift is measured at the title, centred at half the top margin, and everything else is
    // expected where the layout puts it relative to the title.
    void ExpectTheLayout(const PdfPage& page)
    {
        const PageLayout layout(page);
        const std::string title = "/home/user/heatsink.vxl";
        const Word* titleWord = nullptr;
        for (const Word& word : page.words)
            if (word.text == title)
                titleWord = &word;
        ASSERT_NE(titleWord, nullptr) << "the page has no title";
        const double dx = (titleWord->xMin + titleWord->xMax) / 2 - layout.At(layout.width / 2);
        const double dy = titleWord->yMin - layout.At(layout.top / 2);
        ASSERT_LE(std::fabs(dx), kMostPageShift) << PlacesOf(page, title);
        ASSERT_LE(std::fabs(dy), kMostPageShift) << PlacesOf(page, title);
        const auto atX = [&](double units) { return layout.At(units) + dx; };
        const auto atY = [&](double units) { return layout.At(units) + dy; };

        // The table's header row 5 units below the top margin, its first word per column.
        const double headerY = atY(layout.top + 5);
        // clang-format off
        const std::pair<int, const char*> kHeaders[] = {
            {25, "Name"}, {145, "X"}, {190, "Y"}, {235, "Z"}, {280, "X"}, {335, "Y"},
            {390, "Z"}, {445, "Lth"}, {500, "Cth"}, {550, "Density"}, {610, "X"}, {655, "Y"},
            {700, "Z"}, {745, "X"}, {790, "Y"}, {835, "Z"}, {880, "Power"},
        };
        // clang-format on
        for (const auto& header : kHeaders)
            ExpectWordAt(page, header.second, atX(layout.left + header.first), headerY);

        // The rows follow at the height of one text line each, the list's last element first.
        const TModel& model = canvas->model;
        const int count = model.GetElementCount();
        const TLayer* firstRow = model.GetElement(count - 1);
        double rowStep = 0;
        for (const Word& word : page.words)
            if (word.text == firstRow->name &&
                std::fabs(word.xMin - atX(layout.left + 25)) <= kToleranceX)
                rowStep = word.yMin - headerY;
        const int lineHeight = static_cast<int>(std::lround(rowStep / layout.pointsPerUnit));
        ASSERT_GE(lineHeight, 8) << "the first row stands at the header's height; "
                                 << PlacesOf(page, firstRow->name);
        ASSERT_LE(lineHeight, 20) << PlacesOf(page, firstRow->name);
        int row = 1;
        for (int i = count - 1; i >= 0; --i, ++row)
        {
            const TLayer* element = model.GetElement(i);
            SCOPED_TRACE(element->name);
            const double y = atY(layout.top + 5 + row * lineHeight);
            ExpectWordAt(page, element->name, atX(layout.left + 25), y);
            ExpectWordAt(page, wxString::Format("%1g", element->position.x).ToStdString(),
                         atX(layout.left + 145), y);
            ExpectWordAt(page, "0.4", atX(layout.left + 445), y);
            ExpectWordAt(page, "385", atX(layout.left + 500), y);
        }
        // The parameter block's headers and values.
        const double parametersY = atY(layout.top + 5 + row * lineHeight);
        ExpectWordAt(page, "Tolerance", atX(layout.left + 355), parametersY);
        ExpectWordAt(page, "Time", atX(layout.left + 410), parametersY);
        ExpectWordAt(page, wxString::Format("%1g", model.grid.tolerance).ToStdString(),
                     atX(layout.left + 355), parametersY + layout.At(lineHeight));
        ExpectWordAt(page, "100u", atX(layout.left + 410), parametersY + layout.At(lineHeight));

        // The colour scale's labels end 40 units left of the right margin (their last character
        // is a space), each at the top edge of its box; the boxes share the room below the
        // table.
        const int tableBottom = layout.top + 5 + (row + 2) * lineHeight;
        const int boxHeight = (layout.bottom - tableBottom - 20) / 21;
        const double labelEnd = atX(layout.right - 40);
        for (int i = 0; i <= 20; ++i)
        {
            const std::string value = std::to_string(20 + 5 * i);
            SCOPED_TRACE("label " + value + " C");
            const double y = atY(layout.bottom - 10 - (i + 1) * boxHeight);
            const Word* number = nullptr;
            const Word* unit = nullptr;
            for (const Word& word : page.words)
            {
                if (std::fabs(word.yMin - y) > kToleranceY || word.xMax > labelEnd + 0.5 ||
                    word.xMin < labelEnd - 40)
                    continue;
                if (word.text == value)
                    number = &word;
                if (word.text == "C")
                    unit = &word;
            }
            ASSERT_NE(number, nullptr) << "expected at y " << y << "; " << PlacesOf(page, value);
            ASSERT_NE(unit, nullptr) << "expected at y " << y << "; " << PlacesOf(page, "C");
            EXPECT_LT(number->xMax, unit->xMin);
            EXPECT_NEAR(unit->xMax, labelEnd, 4.0);
        }
    }

    ScratchDir dir;
};

} // namespace

TEST_F(PrintedPageFixture, PageHoldsTitleTableAndScaleLabelsWhereTheLayoutPutsThem)
{
    const std::vector<PdfPage> pages = Print(1);
    ASSERT_EQ(pages.size(), 1u);
    ExpectTheLayout(pages[0]);
}

// GTK prints copies by drawing the page again on the same device context, which the first copy
// left with the table's settings.
TEST_F(PrintedPageFixture, SecondCopyIsTheSamePage)
{
    const std::vector<PdfPage> pages = Print(2);
    ASSERT_EQ(pages.size(), 2u);
    ExpectTheLayout(pages[1]);
    ASSERT_EQ(pages[0].words.size(), pages[1].words.size());
    for (size_t i = 0; i < pages[0].words.size(); ++i)
    {
        const Word& first = pages[0].words[i];
        SCOPED_TRACE(first.text);
        EXPECT_EQ(WordsAt(pages[1], first.text, first.xMin, first.yMin).size(),
                  WordsAt(pages[0], first.text, first.xMin, first.yMin).size());
    }
}

// A text drawn on a solid background hides what lies beneath its box, on paper as in the
// preview: a name too long for the table's name column runs on under the next column, and
// there the box of the X position covers it over the text's whole extent, its advance and the
// font's height from ascent to descent. Where the box ends the name shows again.
//
// The page is rendered at 600 pixels per inch, a multiple of the printer's 300, on whose grid the
// rows stand: so the two rows lie a whole number of pixels apart and their texts render alike.
// Inside the extent of Chip's X position every pixel must be as light as its twin in Lid's row,
// where the same text stands on nothing: Chip's name may show through nowhere, neither in a
// strip at the box's end nor with its descenders below the box.
TEST_F(PrintedPageFixture, TableTextBoxHidesANameThatRunsIntoItsColumn)
{
    // Chip and Lid share their X position, 10; Chip's name runs far into the next column and
    // has glyphs that fill the line, descenders included.
    TLayer* chip = nullptr;
    for (int i = 0; i < canvas->model.GetElementCount(); ++i)
        if (canvas->model.GetElement(i)->name == "Chip")
            chip = canvas->model.GetElement(i);
    ASSERT_NE(chip, nullptr);
    chip->name = "Chip" + std::string(40, 'g');
    canvas->Invalidate(false);

    const std::vector<PdfPage> pages = Print(1);
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];

    // The rows of both: their names at the name column, the long one at the left of the page.
    const Word* lid = nullptr;
    const Word* longName = nullptr;
    for (const Word& word : page.words)
    {
        if (word.text == "Lid")
            lid = &word;
        if (word.text.rfind("Chipggg", 0) == 0)
            longName = &word;
    }
    ASSERT_NE(lid, nullptr) << PlacesOf(page, "Lid");
    ASSERT_NE(longName, nullptr) << PlacesOf(page, chip->name);
    ASSERT_NEAR(longName->xMin, lid->xMin, kToleranceX);
    // Lid's X position: the box that stands over Chip's name in Chip's row, one row apart.
    const Word* lidX = nullptr;
    for (const Word& word : page.words)
        if (word.text == "10" && std::fabs(word.yMin - lid->yMin) <= kToleranceY &&
            word.xMin > lid->xMax)
            lidX = &word;
    ASSERT_NE(lidX, nullptr) << PlacesOf(page, "10");
    const double rowOffset = longName->yMin - lid->yMin;
    ASSERT_GT(std::fabs(rowOffset), 5.0);

    // The text's extent in Lid's row and in Chip's, as the font gives it (the word's box), less
    // what the printer's and the rendering's rounding may take from a box that covers it: a
    // quarter of a point on every side.
    constexpr double kRounding = 0.25;
    const PageBox lidExtent{lidX->xMin + kRounding, lidX->yMin + kRounding, lidX->xMax - kRounding,
                            lidX->yMax - kRounding};
    const PageBox chipExtent{lidExtent.xMin, lidExtent.yMin + rowOffset, lidExtent.xMax,
                             lidExtent.yMax + rowOffset};
    // The same width of Chip's name right of the extent, where no other box covers it.
    const double width = lidX->xMax - lidX->xMin;
    const PageBox chipTail{lidX->xMax + 1.0, chipExtent.yMin, lidX->xMax + 1.0 + width,
                           chipExtent.yMax};

    const PageBox part{lidX->xMin - 5.0, std::min(lidX->yMin, lidX->yMin + rowOffset) - 3.0,
                       chipTail.xMax + 5.0, std::max(lidX->yMax, lidX->yMax + rowOffset) + 3.0};
    const PagePixels pixels = FirstPagePixels(600, part);
    ASSERT_TRUE(pixels.image.IsOk());

    const double textInk = pixels.InkIn(lidExtent);
    const double nameInk = pixels.InkIn(chipTail);
    ASSERT_GT(textInk, 20.0) << "no glyphs of Lid's X position";
    ASSERT_GT(nameInk, textInk / 2) << "Chip's name does not reach past the box";
    // Only the X position's own glyphs stand in the extent: nothing that Lid's row lacks.
    const Showing showing = ShowingIn(pixels, chipExtent, -rowOffset);
    EXPECT_EQ(showing.pixels, 0) << "Chip's name shows through the box of its X position at "
                                 << showing.where << "; the text's extent (less the rounding) is "
                                 << chipExtent << ". Ink " << pixels.InkIn(chipExtent) << " in it, "
                                 << textInk << " in Lid's, " << nameInk << " of the name beside it";
}
