#include "network_report.h"

#include <cstddef>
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
    if (f.problem == NetworkProblem::AmbientNotFinite)
        return wxString::Format(_("The ambient temperature (%s) is not a finite number, so no "
                                  "temperature could be shown. Set it in the simulation "
                                  "parameters."),
                                wxString::Format("%g", model.ambient));
    const wxString label = ElementLabel(model, f.element);
    switch (f.problem)
    {
    case NetworkProblem::BadMaterial:
        return wxString::Format(_("Element %s: Material properties must be > 0 !"), label);
    case NetworkProblem::AmbientNotFinite:
    case NetworkProblem::Thin:
    case NetworkProblem::SharedCells:
    case NetworkProblem::NoAmbientPath:
        break;
    }
    if (f.start == PowerStart::NotZero)
        return wxString::Format(_("Element %s has no path for its heat to the ambient, and its "
                                  "power is not 0 at time 0: the simulator finds no solution for "
                                  "its temperatures. A power text that starts at 0, such as "
                                  "PWL(0 0 ...), avoids this, or \"uic\" after the final time in "
                                  "the simulation parameters (such as \"100m uic\"), which starts "
                                  "every element at the ambient temperature."),
                                label);
    return wxString::Format(_("Element %s has no path for its heat to the ambient. Unless its "
                              "power is 0 at time 0, the simulator finds no solution for its "
                              "temperatures; a power text that starts at 0, such as "
                              "PWL(0 0 ...), avoids this, or \"uic\" after the final time in the "
                              "simulation parameters (such as \"100m uic\"), which starts every "
                              "element at the ambient temperature."),
                            label);
}

// The axes of a thin element as the user reads them: "X, Z".
wxString AxisNames(int axes)
{
    wxString names;
    const char* const letters[] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis)
        if (axes & (1 << axis))
            names += (names.empty() ? "" : ", ") + wxString(letters[axis]);
    return names;
}

// One text for all thin elements of a kind, each named with its thin axes, at most kMostNamed
// of them: an array of foils must not give a box taller than the screen.
wxString ThinText(const TModel& model, const std::vector<const TNetworkFinding*>& thin,
                  bool powered)
{
    wxString names;
    for (std::size_t i = 0; i < thin.size() && i < kMostNamed; ++i)
        names += (i > 0 ? ", " : "") + ElementLabel(model, thin[i]->element) + " (" +
                 AxisNames(thin[i]->axes) + ")";
    if (thin.size() > kMostNamed)
        names += ", ...";
    if (powered)
        return wxString::Format(_("Elements whose two faces fall on one grid line (or whose "
                                  "dimension is below 0) on the axis in brackets cover no cell of "
                                  "their own. These are powered, and their power would go into a "
                                  "cell that is not theirs, or be lost: %s\nMake them thicker, "
                                  "move them away from that line, or make the grid tolerance in "
                                  "the options smaller."),
                                names);
    return wxString::Format(_("Elements whose two faces fall on one grid line (or whose dimension "
                              "is below 0) on the axis in brackets cover no cell of their own. The "
                              "heat capacity and resistances of these go into a cell that is not "
                              "theirs, or are lost: %s\nMake them thicker, move them away from "
                              "that line, or make the grid tolerance in the options smaller."),
                            names);
}

// The two elements of a shared-cells finding as the user reads them: "A" and "B", or the copies
// of one array.
wxString PairLabel(const TModel& model, const TNetworkFinding& f)
{
    if (f.other == f.element)
        return wxString::Format(_("copies of %s"), ElementLabel(model, f.element));
    return wxString::Format(_("%s and %s"), ElementLabel(model, f.element),
                            ElementLabel(model, f.other));
}

// One text for all pairs of elements that share cells, each named with its axes, at most
// kMostNamed of them. The netlist writer stamps both elements into a shared cell, so that the
// cell conducts and stores heat with both materials at once.
wxString SharedText(const TModel& model, const std::vector<const TNetworkFinding*>& shared)
{
    wxString names;
    for (std::size_t i = 0; i < shared.size() && i < kMostNamed; ++i)
        names += (i > 0 ? "; " : "") + PairLabel(model, *shared[i]) + " (" +
                 AxisNames(shared[i]->axes) + ")";
    if (shared.size() > kMostNamed)
        names += "; ...";
    return wxString::Format(_("Elements that reach into each other by less than the grid "
                              "tolerance on the axis in brackets are not taken as overlapping, "
                              "but share grid cells there. The netlist adds up the thermal "
                              "conductances and heat capacities of both in these cells, so they "
                              "take the material of both: %s\nMove them apart until they no "
                              "longer reach into each other, or make the grid tolerance in the "
                              "options smaller."),
                            names);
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

    // The thin elements of a kind share one text, and so do the pairs that share cells; each
    // such text stands where the first of its findings stands.
    enum Group
    {
        kAlone = -1,
        kThinPowered,
        kThinUnpowered,
        kShared,
        kGroups
    };
    auto groupOf = [](const TNetworkFinding& f)
    {
        if (f.problem == NetworkProblem::SharedCells)
            return kShared;
        if (f.problem == NetworkProblem::Thin)
            return f.IsError() ? kThinPowered : kThinUnpowered;
        return kAlone;
    };
    std::vector<const TNetworkFinding*> groups[kGroups];
    for (const TNetworkFinding& f : findings)
        if (const Group g = groupOf(f); g != kAlone)
            groups[g].push_back(&f);

    std::vector<wxString> errors, warnings;
    for (const TNetworkFinding& f : findings)
    {
        std::vector<wxString>& texts = f.IsError() ? errors : warnings;
        const Group g = groupOf(f);
        if (g == kAlone)
            texts.push_back(FindingText(model, f));
        else if (groups[g].front() == &f)
            texts.push_back(g == kShared ? SharedText(model, groups[g])
                                         : ThinText(model, groups[g], g == kThinPowered));
    }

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
