// The main frame's print, page setup and print preview commands. All three use the one printer
// object of the application, so the settings the user makes stay for the whole session.
#include "main_frame.h"

#include <wx/printdlg.h>

#include "print_out.h"
#include "vexal_app.h"
#include "vx_window.h"

void MyFrame::OnPrint(wxCommandEvent& /*event*/)
{
    Vexal& app = wxGetApp();
    KRNPrintOut printout(app.printer, app.docName, canvas);
    // The library reports its own failures; a cancelled dialog is no error.
    app.printer->Print(this, &printout, true);
}

void MyFrame::OnPrintSetup(wxCommandEvent& /*event*/)
{
    // The GTK printer has no set-up of its own (wxPrinter::Setup does nothing there), so the
    // library's page set-up dialog edits the printer's print data instead.
    wxPrintDialogData& printerData = wxGetApp().printer->GetPrintDialogData();
    wxPageSetupDialogData setupData(printerData.GetPrintData());
    wxPageSetupDialog dialog(this, &setupData);
    if (dialog.ShowModal() == wxID_OK)
        printerData.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
}

void MyFrame::OnPrintPreview(wxCommandEvent& /*event*/)
{
    Vexal& app = wxGetApp();
    wxPrintDialogData& printerData = app.printer->GetPrintDialogData();
    auto* preview =
        new wxPrintPreview(new KRNPrintOut(app.printer, app.docName, canvas),
                           new KRNPrintOut(app.printer, app.docName, canvas), &printerData);
    // Without a usable printing system there is no page to show; the preview frame would
    // have nothing to display.
    if (!preview->IsOk())
    {
        delete preview;
        return;
    }
    wxWindow* top = app.GetTopWindow() ? app.GetTopWindow() : this;
    auto* frame =
        new wxPreviewFrame(preview, this, _("Print preview"), top->GetPosition(), top->GetSize(),
                           wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
    frame->Initialize();
    frame->Show(true);
}

void MyFrame::OnUpdatePrint(wxUpdateUIEvent& event)
{
    event.Enable(true);
}
