// The print-out handed to the library's printing and print preview: a one-page document whose
// page is the canvas's 2-D view under a title line, scaled so that one logical unit on paper is
// as large as one pixel on the screen.
#pragma once

#include <wx/print.h>

class vxWindow;

class KRNPrintOut : public wxPrintout
{
public:
    /// title goes to the library (print queue, preview); the page shows the document name.
    KRNPrintOut(wxPrinter* printer, const wxString& title, vxWindow* canvas);
    ~KRNPrintOut() override;

    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    /// Only page 1 exists.
    bool HasPage(int page) override;
    /// Draws the one page whatever the number.
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

    /// Scales dc so that a screen pixel's worth of logical units covers the same size on the
    /// page as on the screen.
    void SetPageScale(wxDC* dc);

    vxWindow* canvas;   ///< whose model is printed; not owned
    wxPrinter* printer; ///< the printer this print-out was made for; not owned, not read
};
