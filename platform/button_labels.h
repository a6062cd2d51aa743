// The program's own labels on standard buttons. GTK draws a button with a standard identifier
// (OK, Cancel, Yes, ...) as its stock item, in the language of the messages locale, whatever
// label the program gave it; the program's dialogs speak the program's language instead.
#pragma once

#include <wx/defs.h>

class WXDLLIMPEXP_FWD_CORE wxButton;
class WXDLLIMPEXP_FWD_CORE wxWindow;

namespace vxplatform
{

/// Shows the button's own label (as the program translated it) instead of the toolkit's stock
/// item for its identifier. The identifier stays, and with it what the button does.
void UseOwnLabel(wxButton& button);

/// UseOwnLabel on every button among the window's descendants.
void UseOwnLabels(wxWindow& window);

} // namespace vxplatform
