/*
 * Lets a test work a modal dialog from inside that dialog's own modal loop. WhenModalOpens queues
 * the action with CallAfter, so it runs only once an event loop dispatches; the action then gets
 * the first modal dialog among the top-level windows. PressButton sends a button event straight to
 * the dialog's event handler.
 */
#include "modal_driver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/toplevel.h>

namespace vexal_test
{

namespace
{
wxDialog* ShownModalDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}
} // namespace

void WhenModalOpens(std::function<void(wxDialog&)> action)
{
    wxTheApp->CallAfter(
        [action]
        {
            wxDialog* dialog = ShownModalDialog();
            if (!dialog)
            {
                ADD_FAILURE() << "no modal dialog was shown";
                return;
            }
            action(*dialog);
            // A dialog the action left open would block the test for ever.
            if (dialog->IsModal())
            {
                ADD_FAILURE() << "the dialog was left open";
                dialog->EndModal(wxID_CANCEL);
            }
        });
}

void PressButton(wxDialog& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    // With no control of that id, the dialog itself becomes the event's object.
    event.SetEventObject(button ? button : &dialog);
    dialog.GetEventHandler()->ProcessEvent(event);
}

} // namespace vexal_test
