// The canvas's picture of the model: the render routine on the screen and on paper, the paint
// handler's off-screen drawing, the one-page print-out, the clipboard copy and the frame's
// print commands, on a canvas of the started program.
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/cmndata.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/dcscreen.h>
#include <wx/mstream.h>
#include <wx/print.h>
#include <wx/xml/xml.h>

#include "app_test_support.h"
#include "clipboard_picture.h"
#include "main_frame.h"
#include "print_out.h"
#include "render.h"
#include "scripted_prompter.h"
#include "vexal_app.h"
#include "vx_window.h"
#include "wx_printers.h"

using namespace vexal_test;

namespace
{

const wxColour kWhite(255, 255, 255);

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Pixels of exactly this colour in [x0, x1) x [y0, y1), clipped to the image.
int CountColour(const wxImage& image, const wxColour& colour, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(y1, image.GetHeight()); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image.GetWidth()); ++x)
            if (PixelAt(image, x, y) == colour)
                ++n;
    return n;
}

int CountColour(const wxImage& image, const wxColour& colour)
{
    return CountColour(image, colour, 0, 0, image.GetWidth(), image.GetHeight());
}

// Pixels that are not white in [x0, x1) x [y0, y1).
int CountInk(const wxImage& image, int x0, int y0, int x1, int y1)
{
    const int area = (std::min(x1, image.GetWidth()) - std::max(0, x0)) *
                     (std::min(y1, image.GetHeight()) - std::max(0, y0));
    return area - CountColour(image, kWhite, x0, y0, x1, y1);
}

// Topmost row holding a pixel of this colour, -1 when none.
int FirstRowWith(const wxImage& image, const wxColour& colour)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        if (CountColour(image, colour, 0, y, image.GetWidth(), y + 1) > 0)
            return y;
    return -1;
}

// The palette colours of list indices 1 and 2 (index 0 is black, which text shares).
const wxColour kPalette1(128, 0, 0);
const wxColour kPalette2(0, 128, 0);

// The picture of a canvas's 2-D view as the paint handler makes it: a white bitmap of the
// client size and the screen layout of the render routine.
wxImage RenderScreen(vxWindow* canvas, int width = 0, int height = 0)
{
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        canvas->Render(&dc, width, height, false);
    }
    return bitmap.ConvertToImage();
}

// A page as the library's preview hands it to the print-out: a white bitmap of the page's
// pixels, with the resolutions and the paper size that the printing system reports.
struct BitmapPage
{
    static constexpr int kWidthMM = 297;
    static constexpr int kHeightMM = 210;
    static constexpr int kPPI = 96;

    explicit BitmapPage(int scale = 1)
        : width(kWidthMM * kPPI * scale * 10 / 254), height(kHeightMM * kPPI * scale * 10 / 254),
          bitmap(width, height, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printerPPI = kPPI * scale;
    }
    // Prints page `page` of the print-out onto the bitmap and answers the picture.
    wxImage Print(KRNPrintOut& printout, int page = 1)
    {
        printout.SetDC(&dc);
        printout.SetPPIScreen(kPPI, kPPI);
        printout.SetPPIPrinter(printerPPI, printerPPI);
        printout.SetPageSizePixels(width, height);
        printout.SetPageSizeMM(kWidthMM, kHeightMM);
        printed = printout.OnPrintPage(page);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    int width;
    int height;
    int printerPPI = kPPI;
    wxBitmap bitmap;
    wxMemoryDC dc;
    bool printed = false;
};

// Page size in screen pixels as the print-out computes it.
constexpr int kPageWidth = BitmapPage::kWidthMM * BitmapPage::kPPI * 10 / 254;
constexpr int kPageHeight = BitmapPage::kHeightMM * BitmapPage::kPPI * 10 / 254;

bool IsWellFormedXml(const std::string& text)
{
    wxMemoryInputStream in(text.data(), text.size());
    wxLogNull quiet;
    wxXmlDocument document;
    return document.Load(in) && document.GetRoot() && document.GetRoot()->GetName() == "svg";
}

struct RenderFixture : AppFixture
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        started->app().docName = "/home/user/heatsink.vxl";
        frame->SetClientSize(900, 700);
        Pump();
    }
    void TearDown() override
    {
        // Preview frames float on the main frame; close them with it.
        DestroyOtherWindows();
        AppFixture::TearDown();
    }

    // Three elements side by side in x: after the painter's sort their list indices (and so
    // their palette colours) follow from their places, one of them black.
    void ThreeElements()
    {
        AddElement(canvas->model, "Left", TVector3(0, 0, 0), TVector3(10, 10, 2), 8.9e-6);
        AddElement(canvas->model, "Middle", TVector3(12, 0, 0), TVector3(10, 10, 2), 8.9e-6);
        AddElement(canvas->model, "Right", TVector3(24, 0, 0), TVector3(10, 10, 2), 8.9e-6);
        canvas->Invalidate(false);
        ASSERT_TRUE(canvas->model.MeshAndCheck());
    }
    // A table with so many rows that it fills a page.
    void ManyElements(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "E" + std::to_string(i);
            AddElement(canvas->model, name.c_str(), TVector3(i * 2.0, 0, 0), TVector3(1, 1, 1),
                       8.9e-6);
        }
        canvas->Invalidate(false);
    }
    // An element that needs more grid lines than an axis may have.
    void UnmeshableElement()
    {
        AddElement(canvas->model, "Long", TVector3(0, 0, 0), TVector3(300, 1, 1), 8.9e-6);
        canvas->Invalidate(false);
        ASSERT_FALSE(canvas->model.MeshAndCheck());
    }
};

} // namespace

TEST_F(RenderFixture, ScreenShowsTableAxesLegendAndElements)
{
    ThreeElements();
    const wxImage image = RenderScreen(canvas);
    // Each element in its palette colour, below the table.
    EXPECT_GT(CountColour(image, kPalette1), 500);
    EXPECT_GT(CountColour(image, kPalette2), 500);
    int top = 0;
    {
        wxBitmap scratch(10, 10, 24);
        wxMemoryDC dc(scratch);
        canvas->model.DrawTable(&dc, 0, &top, 0, '.', false);
    }
    EXPECT_GE(FirstRowWith(image, kPalette1), top);
    // The table's text at the top left, the legend's top box (magenta-like) at the right edge.
    EXPECT_GT(CountInk(image, 0, 0, 300, top), 200);
    const int width = canvas->GetClientSize().x;
    EXPECT_GT(CountColour(image, canvas->model.TemperatureColour(100, false), width - 31, top,
                          width - 9, canvas->GetClientSize().y),
              20);
}

TEST_F(RenderFixture, WithoutTableTheViewStartsAtTheTop)
{
    ThreeElements();
    const int withTable = FirstRowWith(RenderScreen(canvas), kPalette1);
    canvas->tableShown = 0;
    const wxImage image = RenderScreen(canvas);
    const int withoutTable = FirstRowWith(image, kPalette1);
    ASSERT_GE(withoutTable, 0);
    EXPECT_LT(withoutTable, withTable);
    // No table text at the top left: only the axis cross below the 10-unit inset.
    EXPECT_EQ(0, CountInk(image, 70, 0, 600, 8));
}

TEST_F(RenderFixture, PageSizeArgumentsChangeNothingOnTheScreen)
{
    ThreeElements();
    const wxImage plain = RenderScreen(canvas, 0, 0);
    const wxImage sized = RenderScreen(canvas, 3000, 2000);
    ASSERT_EQ(plain.GetSize(), sized.GetSize());
    EXPECT_EQ(0,
              memcmp(plain.GetData(), sized.GetData(), plain.GetWidth() * plain.GetHeight() * 3));
}

TEST_F(RenderFixture, PaintDrawsWhatRenderDraws)
{
    ThreeElements();
    const wxImage expected = RenderScreen(canvas);
    ASSERT_GT(CountColour(expected, kPalette1), 500);

    const wxBitmap bitmap = DrawOffScreen(canvas);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), canvas->GetClientSize());
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_EQ(image.GetSize(), expected.GetSize());
    EXPECT_EQ(CountColour(expected, kPalette1), CountColour(image, kPalette1));
    EXPECT_EQ(CountColour(expected, kPalette2), CountColour(image, kPalette2));
    EXPECT_EQ(
        0, memcmp(image.GetData(), expected.GetData(), image.GetWidth() * image.GetHeight() * 3));

    // A real paint of the window runs the same steps and leaves the model fitted to the client
    // area: the fit's scale is what the off-screen drawing left.
    const double scale = canvas->model.scale2D;
    canvas->model.scale2D = 123.0;
    canvas->Refresh();
    canvas->Update();
    Pump();
    if (canvas->model.scale2D != 123.0)
    {
        EXPECT_DOUBLE_EQ(canvas->model.scale2D, scale);
    }
}

TEST_F(RenderFixture, EmptyClientAreaHasNoOffScreenPicture)
{
    ThreeElements();
    canvas->SetClientSize(0, 0);
    Pump();
    if (canvas->GetClientSize().x > 0 && canvas->GetClientSize().y > 0)
        GTEST_SKIP() << "the toolkit keeps a minimum size";
    EXPECT_FALSE(DrawOffScreen(canvas).IsOk());
}

TEST_F(RenderFixture, OpenGLModeDrawsNothingIntoTheDcAndNoTable)
{
    ThreeElements();
    canvas->model.ToggleOpenGL();
    ASSERT_TRUE(canvas->model.IsOpenGL());
    const wxImage image = RenderScreen(canvas);
    EXPECT_EQ(0, CountInk(image, 0, 0, image.GetWidth(), image.GetHeight()));
    // A paint in OpenGL mode goes through the GL context and leaves the mode as it is.
    canvas->Refresh();
    canvas->Update();
    Pump();
    EXPECT_TRUE(canvas->model.IsOpenGL());
}

TEST_F(RenderFixture, DegenerateModelsAndWindowsDoNotCrash)
{
    struct Case
    {
        const char* name;
        int elements; // 0 none, 1 unmeshable, 3 three elements
        wxSize client;
    };
    // clang-format off
    const Case cases[] = {
        {"EmptyModel",            0, wxSize(900, 700)},
        {"UnmeshableModel",       1, wxSize(900, 700)},
        {"TooLowForTheLegend",    3, wxSize(400, 30)},
        {"TooNarrowForTheLegend", 3, wxSize(20, 300)},
        {"EmptyClientArea",       3, wxSize(0, 0)},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        canvas->model.Reset();
        if (c.elements == 1)
            UnmeshableElement();
        else if (c.elements == 3)
            ThreeElements();
        else
            canvas->Invalidate(false);
        canvas->SetClientSize(c.client);
        Pump();
        if (c.client.x > 0 && c.client.y > 0 && canvas->GetClientSize().x > 0 &&
            canvas->GetClientSize().y > 0)
        {
            const wxImage image = RenderScreen(canvas);
            if (c.elements != 3)
            {
                // The axis cross and the legend still appear; no cells.
                EXPECT_GT(CountInk(image, 0, 0, image.GetWidth(), image.GetHeight()), 100);
                EXPECT_EQ(0, CountColour(image, kPalette1));
            }
        }
        canvas->Refresh();
        canvas->Update();
        Pump();

        KRNPrintOut printout(started->app().printer, "page", canvas);
        BitmapPage page;
        page.Print(printout);
        EXPECT_TRUE(page.printed);
        // The copy of these models is checked with the other clipboard uses below.
    }
}

TEST_F(RenderFixture, UnmeshableModelShowsRedRowsAndNoCells)
{
    UnmeshableElement();
    const wxImage image = RenderScreen(canvas);
    // Smoothed red text: count pixels that are clearly red.
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90)
                ++red;
    EXPECT_GT(red, 50);
    EXPECT_EQ(0, CountColour(image, kPalette1));
}

// ---------------------------------------------------------------------------------------------
// The print-out

TEST_F(RenderFixture, PrintOutHasOnePage)
{
    KRNPrintOut printout(started->app().printer, "Title", canvas);
    EXPECT_EQ(printout.GetTitle(), "Title");
    EXPECT_EQ(printout.canvas, canvas);
    EXPECT_EQ(printout.printer, started->app().printer);
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    EXPECT_FALSE(printout.HasPage(0));
    int pages[4] = {0, 0, 0, 0};
    printout.GetPageInfo(&pages[0], &pages[1], &pages[2], &pages[3]);
    for (int p : pages)
        EXPECT_EQ(p, 1);
}

TEST_F(RenderFixture, PageHoldsTitleTableAndView)
{
    ThreeElements();
    KRNPrintOut printout(started->app().printer, "heatsink", canvas);
    BitmapPage page;
    const wxImage image = page.Print(printout);
    ASSERT_TRUE(page.printed);

    const int top = kPageHeight / 20;
    const int left = kPageWidth / 20;
    // The title centred at half the top margin, nothing else above the table.
    EXPECT_GT(CountInk(image, kPageWidth / 2 - 100, top / 2, kPageWidth / 2 + 100, top), 30);
    EXPECT_EQ(0, CountInk(image, 0, 0, kPageWidth, top / 2));
    EXPECT_EQ(0, CountInk(image, 0, top / 2, kPageWidth / 2 - 150, top));
    // The table from the left margin.
    EXPECT_EQ(0, CountInk(image, 0, top, left, kPageHeight));
    EXPECT_GT(CountInk(image, left, top, left + 300, top + 60), 200);
    // The view below it, inside the margins.
    const int firstCell = FirstRowWith(image, kPalette1);
    EXPECT_GT(firstCell, top + 60);
    EXPECT_GT(CountColour(image, kPalette2), 500);
    const int bottom = static_cast<int>(kPageHeight * 9.0 / 10.0);
    EXPECT_EQ(0, CountInk(image, 0, bottom + 1, kPageWidth, kPageHeight));

    // Any page number gives the same page.
    KRNPrintOut again(started->app().printer, "heatsink", canvas);
    BitmapPage other;
    const wxImage seven = other.Print(again, 7);
    EXPECT_EQ(0,
              memcmp(image.GetData(), seven.GetData(), image.GetWidth() * image.GetHeight() * 3));
}

namespace
{
// The smallest rectangle holding every pixel that is not white in rows [0, rows).
wxRect InkBox(const wxImage& image, int rows)
{
    wxRect box;
    for (int y = 0; y < std::min(rows, image.GetHeight()); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (PixelAt(image, x, y) != kWhite)
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return box;
}
} // namespace

TEST_F(RenderFixture, TitleStandsCentredAtHalfTheTopMargin)
{
    struct Case
    {
        const char* name;
        const char* title;
        int scale; // printer resolution over the screen's
    };
    // clang-format off
    const Case cases[] = {
        {"ShortTitle",   "a.vxl",                              1},
        {"LongTitle",    "/home/user/models/pump housing.vxl", 1},
        {"FinerPrinter", "/home/user/heatsink.vxl",            2},
    };
    // clang-format on
    ThreeElements();
    canvas->tableShown = 1;
    const int top = kPageHeight / 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        started->app().docName = c.title;
        KRNPrintOut printout(started->app().printer, "ignored", canvas);
        BitmapPage page(c.scale);
        const wxImage printed = page.Print(printout);

        // The same text, with the same font, drawn where it belongs: half its width left of
        // the middle of the page, its top at half the top margin.
        wxBitmap bitmap(page.width, page.height, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetUserScale(c.scale, c.scale);
            dc.SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                              false, "Arial"));
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(c.title, &w, &h);
            dc.DrawText(c.title, kPageWidth / 2 - w / 2, top / 2);
        }
        const wxRect expected = InkBox(bitmap.ConvertToImage(), page.height);
        ASSERT_FALSE(expected.IsEmpty());
        // The title fits in the top margin, above the table.
        ASSERT_LT(expected.GetBottom(), top * c.scale);
        EXPECT_EQ(expected, InkBox(printed, top * c.scale));
    }
}

TEST_F(RenderFixture, PageScaleFollowsThePrinterResolution)
{
    ThreeElements();
    // A printer of twice the screen's resolution: the page has twice the pixels and the same
    // picture at twice the size.
    KRNPrintOut printout(started->app().printer, "heatsink", canvas);
    BitmapPage fine(2);
    const wxImage image = fine.Print(printout);
    double scaleX = 0, scaleY = 0;
    BitmapPage probe(2);
    KRNPrintOut second(started->app().printer, "heatsink", canvas);
    second.SetDC(&probe.dc);
    second.SetPPIScreen(BitmapPage::kPPI, BitmapPage::kPPI);
    second.SetPPIPrinter(2 * BitmapPage::kPPI, 2 * BitmapPage::kPPI);
    second.SetPageSizePixels(probe.width, probe.height);
    second.SetPageScale(&probe.dc);
    probe.dc.GetUserScale(&scaleX, &scaleY);
    EXPECT_DOUBLE_EQ(scaleX, 2.0);
    EXPECT_DOUBLE_EQ(scaleY, 2.0);

    KRNPrintOut plain(started->app().printer, "heatsink", canvas);
    BitmapPage normal;
    const wxImage small = normal.Print(plain);
    EXPECT_NEAR(FirstRowWith(image, kPalette1), 2 * FirstRowWith(small, kPalette1), 3);
}

TEST_F(RenderFixture, TableTallerThanThePageLeavesTheViewOut)
{
    ManyElements(70);
    KRNPrintOut printout(started->app().printer, "long", canvas);
    BitmapPage page;
    canvas->model.scale2D = 123.0;
    const wxImage image = page.Print(printout);
    // Neither the axis cross nor the fit ran.
    EXPECT_EQ(canvas->model.scale2D, 123.0);
    const int top = kPageHeight / 20;
    EXPECT_GT(CountInk(image, kPageWidth / 2 - 100, top / 2, kPageWidth / 2 + 100, top), 10);
    // Rows down to the page's bottom edge, but no legend boxes and no cells.
    EXPECT_GT(CountInk(image, 0, kPageHeight - 40, 300, kPageHeight), 50);
    EXPECT_EQ(0, CountColour(image, kPalette1));
    EXPECT_EQ(0, CountColour(image, canvas->model.TemperatureColour(100, false)));

    // On the screen the view's steps still run, with a rectangle whose top lies below its
    // bottom: the fit leaves a scale other than the axis cross's 1.0.
    canvas->SetClientSize(900, 300);
    Pump();
    canvas->model.scale2D = 123.0;
    RenderScreen(canvas);
    EXPECT_NE(canvas->model.scale2D, 123.0);
    EXPECT_NE(canvas->model.scale2D, 1.0);
}

TEST_F(RenderFixture, PrintingFromOpenGLSwitchesTheCanvasTo2D)
{
    ThreeElements();
    canvas->model.ToggleOpenGL();
    KRNPrintOut printout(started->app().printer, "heatsink", canvas);
    BitmapPage page;
    const wxImage image = page.Print(printout);
    EXPECT_FALSE(canvas->model.IsOpenGL());
    EXPECT_GT(CountColour(image, kPalette1), 500);
}

TEST_F(RenderFixture, PostScriptPageHoldsTitleTableAndView)
{
    ThreeElements();
    // Numbers on the page use the user's separator.
    canvas->decimalSep = ",";
    const ScratchDir dir;
    const std::string path = dir.File("page.ps");
    wxPrintData data;
    data.SetFilename(path);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetOrientation(wxLANDSCAPE);
    data.SetPaperId(wxPAPER_A4);
    {
        wxPostScriptDC dc(data);
        ASSERT_TRUE(dc.IsOk());
        ASSERT_TRUE(dc.StartDoc("heatsink"));
        dc.StartPage();
        KRNPrintOut printout(started->app().printer, "heatsink", canvas);
        printout.SetDC(&dc);
        printout.SetPPIScreen(96, 96);
        const wxSize ppi = dc.GetPPI();
        printout.SetPPIPrinter(ppi.x, ppi.y);
        int w = 0, h = 0;
        dc.GetSize(&w, &h);
        printout.SetPageSizePixels(w, h);
        dc.GetSizeMM(&w, &h);
        printout.SetPageSizeMM(w, h);
        EXPECT_TRUE(printout.OnPrintPage(1));
        dc.EndPage();
        dc.EndDoc();
    }
    const std::string ps = ReadFile(path);
    ASSERT_FALSE(ps.empty());
    // The title, a table header and a row, the parameter block.
    EXPECT_NE(ps.find("(0,4)"), std::string::npos); // conductivity 0.4 of every row
    EXPECT_EQ(ps.find("(0.4)"), std::string::npos);
    for (const char* text : {"(/home/user/heatsink.vxl)", "(Name)", "(Middle)", "(X grid)"})
    {
        SCOPED_TRACE(text);
        EXPECT_NE(ps.find(text), std::string::npos);
    }
    // The cells of two elements in their palette colours, 128 / 255 red and green.
    EXPECT_NE(ps.find("0.501961 0.000000 0.000000 setrgbcolor"), std::string::npos);
    EXPECT_NE(ps.find("0.000000 0.501961 0.000000 setrgbcolor"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The clipboard copy

// Both modes in one test: the display has one clipboard, which test programs running side by
// side would otherwise take from each other.
TEST_F(RenderFixture, CopyOffersSvgAndBitmapIn2DAndTheScreenAreaInOpenGL)
{
    ThreeElements();
    const wxImage screen = RenderScreen(canvas);
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    frame->ProcessWindowEvent(copy); // routed from the frame to the canvas

    if (!wxTheClipboard->Open())
        GTEST_SKIP() << "no clipboard on this display";
    const bool hasSvg = wxTheClipboard->IsSupported(wxDataFormat(vxplatform::kSvgMimeType));
    const bool hasBitmap = wxTheClipboard->IsSupported(wxDF_BITMAP);
    wxCustomDataObject svgData{wxDataFormat(vxplatform::kSvgMimeType)};
    const bool gotSvg = hasSvg && wxTheClipboard->GetData(svgData);
    wxBitmapDataObject bitmapData;
    const bool gotBitmap = hasBitmap && wxTheClipboard->GetData(bitmapData);
    wxTheClipboard->Close();
    ASSERT_TRUE(gotSvg);
    ASSERT_TRUE(gotBitmap);

    const std::string svg(static_cast<const char*>(svgData.GetData()), svgData.GetSize());
    EXPECT_TRUE(IsWellFormedXml(svg));
    for (const char* text : {">Name<", ">Middle<", ">X grid<"})
    {
        SCOPED_TRACE(text);
        EXPECT_NE(svg.find(text), std::string::npos);
    }
    EXPECT_NE(svg.find("#800000"), std::string::npos);  // the palette's (128, 0, 0)
    EXPECT_NE(svg.find("#008000"), std::string::npos);  // and (0, 128, 0)
    EXPECT_EQ(svg.find("heatsink"), std::string::npos); // no title on the copy

    // The bitmap is the screen's picture: the legend taking its room first changes nothing.
    const wxImage copied = bitmapData.GetBitmap().ConvertToImage();
    ASSERT_EQ(copied.GetSize(), screen.GetSize());
    EXPECT_EQ(
        0, memcmp(copied.GetData(), screen.GetData(), screen.GetWidth() * screen.GetHeight() * 3));

    // OpenGL mode: the canvas's area of the screen as a bitmap alone.
    canvas->Refresh();
    canvas->Update();
    Pump();
    canvas->model.ToggleOpenGL();
    canvas->OnCopy(copy);
    ASSERT_TRUE(wxTheClipboard->Open());
    const bool hasScreenSvg = wxTheClipboard->IsSupported(wxDataFormat(vxplatform::kSvgMimeType));
    wxBitmapDataObject screenData;
    const bool gotScreen = wxTheClipboard->GetData(screenData);
    wxTheClipboard->Close();
    EXPECT_FALSE(hasScreenSvg);
    ASSERT_TRUE(gotScreen);
    EXPECT_EQ(screenData.GetBitmap().GetSize(), canvas->GetClientSize());
    // The model is still in OpenGL mode: copying changes no mode.
    EXPECT_TRUE(canvas->model.IsOpenGL());

    // Models that do not mesh, empty models and tiny windows copy without trouble: the
    // picture has the client size.
    canvas->model.ToggleOpenGL();
    struct Case
    {
        const char* name;
        int elements; // 0 none, 1 unmeshable
        wxSize client;
    };
    const Case cases[] = {{"EmptyModel", 0, wxSize(600, 400)},
                          {"UnmeshableModel", 1, wxSize(600, 400)},
                          {"TooLowForTheLegend", 1, wxSize(300, 25)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        canvas->model.Reset();
        if (c.elements == 1)
            UnmeshableElement();
        else
            canvas->Invalidate(false);
        canvas->SetClientSize(c.client);
        Pump();
        canvas->OnCopy(copy);
        ASSERT_TRUE(wxTheClipboard->Open());
        wxBitmapDataObject data;
        const bool got = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        ASSERT_TRUE(got);
        EXPECT_EQ(data.GetBitmap().GetSize(), canvas->GetClientSize());
    }
}

// ---------------------------------------------------------------------------------------------
// The frame's print commands

TEST_F(RenderFixture, PrintCommandsAreAlwaysEnabled)
{
    for (int id : {wxID_PRINT, wxID_PRINT_SETUP, wxID_PREVIEW})
    {
        SCOPED_TRACE(id);
        wxUpdateUIEvent update(id);
        update.SetEventObject(frame);
        EXPECT_TRUE(frame->ProcessWindowEvent(update));
        EXPECT_TRUE(update.GetSetEnabled());
        EXPECT_TRUE(update.GetEnabled());
    }
}

TEST_F(RenderFixture, PreviewShowsThePageInItsOwnFrame)
{
    ThreeElements();
    wxCommandEvent command(wxEVT_MENU, wxID_PREVIEW);
    frame->ProcessWindowEvent(command);
    Pump();

    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* p = wxDynamicCast(window, wxPreviewFrame))
            preview = p;
    ASSERT_NE(preview, nullptr) << "the printing system offered no preview";
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->GetTitle(), "Print preview");
    EXPECT_EQ(preview->GetName(), "frame");
    EXPECT_EQ(preview->GetParent(), frame);
    EXPECT_EQ(preview->GetSize(), frame->GetSize());
    wxPrintPreviewBase* pages = nullptr;
    for (wxWindow* child : preview->GetChildren())
        if (auto* bar = wxDynamicCast(child, wxPreviewControlBar))
            pages = bar->GetPrintPreview();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetMaxPage(), 1);
    EXPECT_EQ(pages->GetMinPage(), 1);
    auto* shown = dynamic_cast<KRNPrintOut*>(pages->GetPrintout());
    auto* forPrinting = dynamic_cast<KRNPrintOut*>(pages->GetPrintoutForPrinting());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(forPrinting, nullptr);
    EXPECT_NE(shown, forPrinting);
    EXPECT_EQ(shown->canvas, canvas);
    EXPECT_EQ(shown->GetTitle(), "/home/user/heatsink.vxl");
    EXPECT_TRUE(prompts.messages.empty());
}
