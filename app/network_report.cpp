#include "network_report.h"

#include <new>
#include <vector>

#include <wx/intl.h>
#include <wx/string.h>
#include <wx/utils.h>

#include "display_text.h"
#include "model.h"
#include "prompts.h"

namespace
{

// A message names at most this many elements; a large array of copies must not give a box
// taller than the screen.
constexpr std::size_t kMostNamed = 10;

// The element as the user finds it: its name in quotes, or its number in the element list
// when it has none.
wxString ElementLabel(const TModel& model, const TLayer* e)
{
    if (e->name.empty())
        return wxString::Format(_("no. %i"), model.IndexOf(e, true) + 1);
    return "\"" + vxplatform::DisplayText(e->name) + "\"";
}

wxString FindingText(const TModel& model, const TNetworkFinding& f)
{
    const wxString label = ElementLabel(model, f.element);
    switch (f.problem)
    {
    case NetworkProblem::BadMaterial:
        return wxString::Format(_("Element %s: Material properties must be > 0 !"), label);
    case NetworkProblem::UnfedPower:
        return wxString::Format(_("Element %s: its power reaches no cell of the grid (the element "
                                  "is thinner than the grid tolerance or has no size), so its heat "
                                  "would be lost."),
                                label);
    case NetworkProblem::NoAmbientPath:
        break;
    }
    if (f.start == PowerStart::NotZero)
        return wxString::Format(_("Element %s has no path for its heat to the ambient, and its "
                                  "power is not 0 at time 0: the simulator finds no solution for "
                                  "its temperatures. A power text that starts at 0, such as "
                                  "PWL(0 0 ...), avoids this."),
                                label);
    return wxString::Format(_("Element %s has no path for its heat to the ambient. Unless its "
                              "power is 0 at time 0, the simulator finds no solution for its "
                              "temperatures; a power text that starts at 0, such as "
                              "PWL(0 0 ...), avoids this."),
                            label);
}

// The texts one under the other, at most kMostNamed of them.
wxString JoinTexts(const std::vector<wxString>& texts)
{
    wxString joined;
    for (std::size_t i = 0; i < texts.size() && i < kMostNamed; ++i)
    {
        if (i > 0)
            joined += "\n\n";
        joined += texts[i];
    }
    if (texts.size() > kMostNamed)
        joined += "\n\n...";
    return joined;
}

} // namespace

bool ConfirmNetwork(TModel& model, wxWindow* parent, bool ask)
{
    std::vector<TNetworkFinding> findings;
    try
    {
        wxBusyCursor busy;
        findings = model.CheckNetwork();
    }
    catch (const std::bad_alloc&)
    {
        vxplatform::vxMessageBox(_("Not enough memory ! Netlist not generated !"), _("Error"),
                                 wxOK | wxICON_ERROR, parent);
        return false;
    }

    std::vector<wxString> errors, warnings;
    for (const TNetworkFinding& f : findings)
        (f.IsError() ? errors : warnings).push_back(FindingText(model, f));

    if (!errors.empty())
    {
        vxplatform::vxMessageBox(JoinTexts(errors) + "\n\n" + _("Netlist not generated !"),
                                 _("Error"), wxOK | wxICON_ERROR, parent);
        return false;
    }
    if (warnings.empty() || !ask)
        return true;
    return vxplatform::vxMessageBox(JoinTexts(warnings) + "\n\n" + _("Continue anyway ?"),
                                    _("Warning"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING,
                                    parent) == wxYES;
}

void ReportValuesWithoutTemperatures(const TModel& model, wxWindow* parent)
{
    const std::vector<const TLayer*> elements = model.ElementsWithoutTemperatures();
    if (elements.empty())
        return;
    wxString names;
    for (std::size_t i = 0; i < elements.size() && i < kMostNamed; ++i)
        names += (i > 0 ? ", " : "") + ElementLabel(model, elements[i]);
    if (elements.size() > kMostNamed)
        names += ", ...";
    vxplatform::vxMessageBox(
        wxString::Format(_("The results hold values that cannot be temperatures (the simulator "
                           "found no solution for them) at these elements: %s\nThey are not "
                           "shown as temperatures."),
                         names),
        _("Read data"), wxOK | wxICON_WARNING, parent);
}
