// The element table above the 2-D view: one row per primary element with its check box, and
// the mesh and simulation parameters below. The same walk finds the row under the mouse and,
// while hovering, redraws only the rows whose highlight changed.
#include "dc_tools.h"
#include "display_text.h"
#include "model.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/pen.h>

namespace
{
// The highlighted row of the last changed-rows call; full drawings leave it alone.
int gRememberedRow = -1;

// Headers and rows use the same 8-point face and differ only in weight.
wxFont TableFont(wxFontWeight weight)
{
    return wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, weight, false, "Arial");
}

// A table column: its x offset from the table's left edge, its header, and the value of the row
// being drawn.
struct Column
{
    int offset;
    wxString header;
    wxString value;
};

void DrawCells(wxDC* dc, int x, int y, const Column* columns, int count, bool headers,
               const wxString& separator)
{
    for (int i = 0; i < count; ++i)
    {
        wxString text = headers ? columns[i].header : columns[i].value;
        // Only values get the locale separator, and every '.' in them is replaced, names included,
        // e.g. "0.4" with ',' becomes "0,4".
        if (!headers)
            text.Replace(".", separator);
        vexal_views::DrawTextAt(dc, text, x + columns[i].offset, y);
    }
}
} // namespace

// Returns the index of the element whose row contains mouseY, or -1, and leaves *y below the
// parameter rows. With changedRowsOnly set, only rows whose highlight changed are drawn, but *y
// advances exactly as in a full drawing.
int TModel::DrawTable(wxDC* dc, int x, int* y, int mouseY, char decimalSeparator,
                      bool changedRowsOnly)
{
    int result = -1;
    // With a solid background mode, DrawTextAt paints each text's box, so a redrawn row covers its
    // old highlight.
    dc->SetBackgroundMode(wxSOLID);
    // Called before any row is drawn, because the rows read each element's overlap flag and the
    // model's meshed flag.
    MeshAndCheck();
    const wxString separator(wxUniChar(static_cast<unsigned char>(decimalSeparator)));

    const wxFont bold = TableFont(wxFONTWEIGHT_BOLD);
    const wxFont normal = TableFont(wxFONTWEIGHT_NORMAL);
    dc->SetFont(bold);

    // clang-format off
    Column columns[17] = {
        {25,  "Name",        {}},
        {145, _("X pos."),   {}},
        {190, _("Y pos."),   {}},
        {235, _("Z pos."),   {}},
        {280, _("X dim."),   {}},
        {335, _("Y dim."),   {}},
        {390, _("Z dim."),   {}},
        {445, "Lth",         {}},
        {500, "Cth",         {}},
        {550, _("Density"),  {}},
        {610, _("X count"),  {}},
        {655, _("Y count"),  {}},
        {700, _("Z count"),  {}},
        {745, _("X dist."),  {}},
        {790, _("Y dist."),  {}},
        {835, _("Z dist."),  {}},
        {880, _("Power"),    {}},
    };
    // clang-format on

    *y += 5;
    // Headers never change with the mouse, so a changed-rows pass skips them.
    if (!changedRowsOnly)
        DrawCells(dc, x, *y, columns, 17, true, separator);
    wxCoord textWidth = 0;
    wxCoord h = 0;
    // Row height comes from the bold font's extent and is used for every row and for the hit test.
    dc->GetTextExtent("Mg", &textWidth, &h);
    vexal_views::SelectNullFont(dc);
    dc->SetFont(normal);
    *y += h;

    // Bottom of the painter's order first; array copies get no row.
    for (int i = elements.GetCount() - 1; i >= 0; --i)
    {
        const TLayer* e = elements.Item(i);
        if (e->master != nullptr)
            continue;
        // The hit range is half-open: with *y = 20 and h = 13, mouseY 20 to 32 selects this row
        // and 33 falls to the next.
        if (*y <= mouseY && mouseY < *y + h)
        {
            result = i;
            dc->SetTextBackground(*wxBLUE);
            dc->SetTextForeground(*wxWHITE);
        }
        else
        {
            dc->SetTextBackground(*wxWHITE);
            dc->SetTextForeground(*wxBLACK);
        }
        // Red replaces the foreground even on a highlighted row, which keeps its blue background.
        if (e->overlap || !meshed)
            dc->SetTextForeground(*wxRED);

        // Rows are visited from the top, so this redraws exactly the rows that lost and
        // gained the highlight, and nothing while it stays put.
        const bool draw =
            !changedRowsOnly || (gRememberedRow != result && (i == result || i == gRememberedRow));
        // E.g. if the remembered row is 2 and the mouse moves onto row 4, rows 2 and 4 are
        // redrawn; if the mouse then leaves the table, result is -1 and only row 4 is redrawn, in
        // white.
        if (draw)
        {
            columns[0].value = vxplatform::DisplayText(e->name);
            columns[1].value = wxString::Format("%1g", e->position.x);
            columns[2].value = wxString::Format("%1g", e->position.y);
            columns[3].value = wxString::Format("%1g", e->position.z);
            columns[4].value = wxString::Format("%1g", e->dimensions.x);
            columns[5].value = wxString::Format("%1g", e->dimensions.y);
            columns[6].value = wxString::Format("%1g", e->dimensions.z);
            columns[7].value = wxString::Format("%1g", e->Lth);
            columns[8].value = wxString::Format("%1g", e->Cth);
            columns[9].value = wxString::Format("%1g", e->density);
            columns[10].value = wxString::Format("%i", e->countX);
            columns[11].value = wxString::Format("%i", e->countY);
            columns[12].value = wxString::Format("%i", e->countZ);
            columns[13].value = wxString::Format("%1g", e->distance.x);
            columns[14].value = wxString::Format("%1g", e->distance.y);
            columns[15].value = wxString::Format("%1g", e->distance.z);
            columns[16].value = vxplatform::DisplayText(e->powerText);
            DrawCells(dc, x, *y, columns, 17, false, separator);
        }
        // The check box is drawn on every pass, including for rows whose text was skipped; it does
        // not move *y.
        DrawCheckBox(dc, x, y, i);
        *y += h;
    }

    // Resets the colours so the parameter rows are black on white whatever the last element row
    // used.
    dc->SetTextBackground(*wxWHITE);
    dc->SetTextForeground(*wxBLACK);

    // Without results the last column, the current time, is left out (8 columns instead of 9).
    const bool withResults = results.GetValueCount() != 0;
    // clang-format off
    Column parameters[9] = {
        {25,  _("X grid"),       wxString::Format("%1g", grid.maxSpacing.x)},
        {80,  _("Y grid"),       wxString::Format("%1g", grid.maxSpacing.y)},
        {135, _("Z grid"),       wxString::Format("%1g", grid.maxSpacing.z)},
        {190, _("X parts"),      wxString::Format("%i", splitX)},
        {245, _("Y parts"),      wxString::Format("%i", splitY)},
        {300, _("Z parts"),      wxString::Format("%i", splitZ)},
        {355, _("Tolerance"),    wxString::Format("%1g", grid.tolerance)},
        {410, _("Time range"),   vxplatform::DisplayText(timeRange)},
        {490, _("Current time"), wxString::Format("%1gs", results.GetValue(0))},
    };
    // clang-format on
    const int parameterCount = withResults ? 9 : 8;

    vexal_views::SelectNullFont(dc);
    dc->SetFont(bold);
    if (!changedRowsOnly)
        DrawCells(dc, x, *y, parameters, parameterCount, true, separator);
    vexal_views::SelectNullFont(dc);
    dc->SetFont(normal);
    *y += h;
    // In a changed-rows pass *y still advances by two rows, so the returned layout matches a full
    // drawing.
    if (!changedRowsOnly)
        DrawCells(dc, x, *y, parameters, parameterCount, false, separator);
    *y += h;
    vexal_views::SelectNullFont(dc);

    if (changedRowsOnly)
        gRememberedRow = result;
    return result;
}

// The box is a 10-by-10 square from (x + 5, top + 1) to (x + 15, top + 11), drawn through the
// shared pen position of MoveTo and LineTo; a visible element gets both diagonals crossed inside
// it.
void TModel::DrawCheckBox(wxDC* dc, int x, int* y, int element) const
{
    const int top = *y;
    dc->SetPen(*wxBLACK_PEN);
    MoveTo(dc, x + 5, top + 1);
    LineTo(dc, x + 15, top + 1);
    LineTo(dc, x + 15, top + 11);
    LineTo(dc, x + 5, top + 11);
    LineTo(dc, x + 5, top + 1);
    if (elements.Item(element)->visible)
    {
        // Closing the square left the pen at (x + 5, top + 1), so this diagonal starts there; the
        // other one needs its own MoveTo.
        LineTo(dc, x + 15, top + 11);
        MoveTo(dc, x + 15, top + 1);
        LineTo(dc, x + 5, top + 11);
    }
    vexal_views::SelectNullPen(dc);
}
