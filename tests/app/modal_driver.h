// Drives a modal dialog from inside its own modal loop, the way a user would: the action runs
// once the dialog is shown, sets its controls and presses a button (OK through the dialog's own
// handler, Cancel through EndModal).
#pragma once

#include <functional>

#include <wx/dialog.h>

namespace vexal_test
{

// Runs action on the next modal dialog shown. The call returns at once; the action runs when
// the dialog's modal loop processes its first events. A dialog that never opens fails the test.
void WhenModalOpens(std::function<void(wxDialog&)> action);

// Sends the button event of id to the dialog, as a click on that button does.
void PressButton(wxDialog& dialog, int id);

} // namespace vexal_test
