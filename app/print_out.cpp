#include "print_out.h"

#include <wx/dc.h>

#include "vx_window.h"

KRNPrintOut::KRNPrintOut(wxPrinter* printerUsed, const wxString& title, vxWindow* printedCanvas)
    : wxPrintout(title), canvas(printedCanvas), printer(printerUsed)
{
}

KRNPrintOut::~KRNPrintOut() = default;

void KRNPrintOut::OnBeginPrinting()
{
    wxPrintout::OnBeginPrinting();
}

void KRNPrintOut::OnEndPrinting()
{
    wxPrintout::OnEndPrinting();
}

bool KRNPrintOut::HasPage(int page)
{
    return page == 1;
}

void KRNPrintOut::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    *minPage = 1;
    *maxPage = 1;
    *selPageFrom = 1;
    *selPageTo = 1;
}

void KRNPrintOut::SetPageScale(wxDC* dc)
{
    int screenX = 0, screenY = 0, printerX = 0, printerY = 0;
    GetPPIScreen(&screenX, &screenY);
    GetPPIPrinter(&printerX, &printerY);
    int dcWidth = 0, dcHeight = 0, pageWidth = 0, pageHeight = 0;
    dc->GetSize(&dcWidth, &dcHeight);
    GetPageSizePixels(&pageWidth, &pageHeight);
    // A printing system that reports no resolution or no page would give an infinite scale;
    // the page is then drawn unscaled.
    if (screenX <= 0 || screenY <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return;
    const double scaleX = static_cast<double>(printerX) / screenX;
    const double scaleY = static_cast<double>(printerY) / screenY;
    dc->SetUserScale(dcWidth * scaleX / pageWidth, dcHeight * scaleY / pageHeight);
}

bool KRNPrintOut::OnPrintPage(int /*page*/)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    SetPageScale(dc);
    int widthMM = 0, heightMM = 0, screenX = 0, screenY = 0;
    GetPageSizeMM(&widthMM, &heightMM);
    GetPPIScreen(&screenX, &screenY);
    // The page in screen pixels, which under the page scale fills the paper.
    const int width = static_cast<int>((widthMM * screenX) / 25.4);
    const int height = static_cast<int>((heightMM * screenY) / 25.4);
    canvas->Render(dc, width, height, true);
    return true;
}
