// The element table's headers stand apart in both languages: drawn by the started program, with
// the catalog and the font it really gets, no header reaches into the next column.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "app_test_support.h"
#include "main_frame.h"
#include "model.h"
#include "scripted_prompter.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// The table's column starts: the element header row and the parameter header row. The last
// column of each row is open to the right and has no neighbour to run into.
const std::vector<int> kElementColumns = {25,  145, 190, 235, 280, 335, 390, 445, 500,
                                          550, 610, 655, 700, 745, 790, 835, 880};
const std::vector<int> kParameterColumns = {25, 80, 135, 190, 245, 300, 355, 410};

// Free pixels a header leaves before the next column starts, so that neighbours read apart.
constexpr int kGap = 3;
// The canvas is cleared to this colour; header texts are drawn on their own white boxes.
const wxColour kClear(0, 160, 0);

// What "Arial" resolves to here, for the failure message.
std::string ArialFace()
{
    FILE* pipe = ::popen("fc-match Arial 2>/dev/null", "r");
    if (!pipe)
        return "unknown";
    char line[256] = "";
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    return read ? line : "unknown";
}

struct Band
{
    const char* name;
    const std::vector<int>* columns;
    int row; // 0 for the element headers, 1 for the parameter headers
};

// Columns whose header (text box or ink) runs into the kGap pixels before the next column.
std::vector<std::string> CrowdedColumns(const wxImage& image, const Band& band, int rowHeight)
{
    const int top = 5 + band.row * rowHeight;
    std::vector<std::string> crowded;
    const std::vector<int>& columns = *band.columns;
    for (size_t c = 0; c + 1 < columns.size(); ++c)
    {
        bool free = true;
        for (int y = top; y < top + rowHeight; ++y)
            for (int x = columns[c + 1] - kGap; x < columns[c + 1]; ++x)
                if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) !=
                    kClear)
                    free = false;
        if (!free)
            crowded.push_back(std::string(band.name) + " column " + std::to_string(c) + " at " +
                              std::to_string(columns[c]));
    }
    return crowded;
}

// Headers start where their columns start: the white text box is there.
int DrawnHeaders(const wxImage& image, const Band& band, int rowHeight)
{
    const int middle = 5 + band.row * rowHeight + rowHeight / 2;
    int drawn = 0;
    for (int x : *band.columns)
        if (wxColour(image.GetRed(x, middle), image.GetGreen(x, middle),
                     image.GetBlue(x, middle)) != kClear &&
            wxColour(image.GetRed(x - 1, middle), image.GetGreen(x - 1, middle),
                     image.GetBlue(x - 1, middle)) == kClear)
            ++drawn;
    return drawn;
}

} // namespace

TEST(TableHeaders, StandApartInEnglishAndGerman)
{
    SCOPED_TRACE("Arial resolves to " + ArialFace());
    for (const bool german : {false, true})
    {
        SCOPED_TRACE(german ? "German" : "English");
        ScopedScriptedPrompter prompts;
        const ScratchDir programDir;
        const std::string dir = MakeProgramDir(programDir, german);
        StartedApp started({wxString::FromUTF8(dir + "/vexal")});
        ASSERT_NE(started.frame(), nullptr);
        vxWindow* canvas = started.frame()->canvas;
        ASSERT_EQ(canvas->model.GetElementCount(), 0);

        wxBitmap bitmap(1000, 100, 24);
        int rowHeight = 0;
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(kClear));
            dc.Clear();
            int y = 0;
            canvas->model.DrawTable(&dc, 0, &y, 0, '.', false);
            // 5 pixels, the header row, the parameter headers and their values.
            rowHeight = (y - 5) / 3;
            ASSERT_EQ(5 + 3 * rowHeight, y);
        }
        const wxImage image = bitmap.ConvertToImage();
        for (const Band& band :
             {Band{"element", &kElementColumns, 0}, Band{"parameter", &kParameterColumns, 1}})
        {
            SCOPED_TRACE(band.name);
            EXPECT_EQ(DrawnHeaders(image, band, rowHeight), static_cast<int>(band.columns->size()));
            EXPECT_EQ(CrowdedColumns(image, band, rowHeight), std::vector<std::string>{});
        }
    }
}
