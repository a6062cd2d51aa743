#include "button_labels.h"

#include <wx/button.h>
#include <wx/window.h>

namespace vxplatform
{

void UseOwnLabel(wxButton& button)
{
    // The library shows a stock item whenever the identifier is a standard one and the label is
    // that identifier's standard label. Set while the button carries no identifier of that kind,
    // the label goes to the toolkit as plain text, which stays when the identifier comes back.
    const wxWindowID id = button.GetId();
    const wxString label = button.GetLabel();
    button.SetId(wxID_NONE);
    button.SetLabel(label);
    button.SetId(id);
}

void UseOwnLabels(wxWindow& window)
{
    for (wxWindow* child : window.GetChildren())
    {
        if (auto* button = wxDynamicCast(child, wxButton))
            UseOwnLabel(*button);
        UseOwnLabels(*child);
    }
}

} // namespace vxplatform
