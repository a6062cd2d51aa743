/*
 * Loads the align dialog from resources and presets the element to align and the reference, first
 * from the remembered names and then from the picked index. The radio buttons set one mode per
 * axis through a lookup table, and the two select buttons open a modal element selection. On OK
 * the reference's position and array extent give a new position axis by axis. That position is
 * built in a copy and written to the element only after every axis that moves has passed its
 * checks. The static names outlive each dialog, so the next one finds the same elements again.
 */
#include "align_dialog.h"

#include <cmath>

#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "display_text.h"
#include "model.h"
#include "number_field.h"
#include "prompts.h"
#include "selection_dialog.h"

// clang-format off
wxBEGIN_EVENT_TABLE(AlignDlg, wxDialog)
    EVT_BUTTON(wxID_OK,                     AlignDlg::OnOK)
    EVT_BUTTON(XRCID("ID_SELALIGNLAYER"),   AlignDlg::OnSelectAlignElement)
    EVT_BUTTON(XRCID("ID_SELREFLAYER"),     AlignDlg::OnSelectReference)
    EVT_RADIOBUTTON(XRCID("ID_XMIN"),       AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_XMAX"),       AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_XCENTER"),    AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_XLOWER"),     AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_XHIGHER"),    AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_XKEEP"),      AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_YMIN"),       AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_YMAX"),       AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_YCENTER"),    AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_YLOWER"),     AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_YHIGHER"),    AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_YKEEP"),      AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_ZMIN"),       AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_ZMAX"),       AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_ZCENTER"),    AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_ZLOWER"),     AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_ZHIGHER"),    AlignDlg::OnRadio)
    EVT_RADIOBUTTON(XRCID("ID_ZKEEP"),      AlignDlg::OnRadio)
wxEND_EVENT_TABLE()
// clang-format on

wxString AlignDlg::lastAlignName;
wxString AlignDlg::lastReferenceName;

namespace
{
// Ties one radio button's resource name to an axis (0 for X, 1 for Y, 2 for Z) and to the
// alignment mode it selects; OnRadio searches kRadioModes for the button that fired.
struct RadioMode
{
    const char* name;
    int axis;
    int mode;
};

// clang-format off
const RadioMode kRadioModes[] = {
    {"ID_XMIN", 0, kAlignSameMinimum}, {"ID_XMAX", 0, kAlignSameMaximum},
    {"ID_XCENTER", 0, kAlignCentered}, {"ID_XLOWER", 0, kAlignBelow},
    {"ID_XHIGHER", 0, kAlignAbove},    {"ID_XKEEP", 0, kAlignNoChange},
    {"ID_YMIN", 1, kAlignSameMinimum}, {"ID_YMAX", 1, kAlignSameMaximum},
    {"ID_YCENTER", 1, kAlignCentered}, {"ID_YLOWER", 1, kAlignBelow},
    {"ID_YHIGHER", 1, kAlignAbove},    {"ID_YKEEP", 1, kAlignNoChange},
    {"ID_ZMIN", 2, kAlignSameMinimum}, {"ID_ZMAX", 2, kAlignSameMaximum},
    {"ID_ZCENTER", 2, kAlignCentered}, {"ID_ZLOWER", 2, kAlignBelow},
    {"ID_ZHIGHER", 2, kAlignAbove},    {"ID_ZKEEP", 2, kAlignNoChange},
};
// clang-format on

int Count(const TLayer* element, int axis)
{
    // Axis 0 gives countX, 1 gives countY, and any other value gives countZ.
    return axis == 0 ? element->countX : (axis == 1 ? element->countY : element->countZ);
}

// The length of the element's whole array on the axis.
double Extent(const TLayer* element, int axis)
{
    // Example: a dimension of 2, a distance of 3 and a count of 4 give 2 + 3 * 3 = 11; with a
    // count of 1 the extent is the dimension alone.
    return element->dimensions[axis] +
           element->distance[axis] * (static_cast<double>(Count(element, axis)) - 1.0);
}

// Fails for null and for an element that IndexOf no longer finds in the model.
bool InModel(const TModel* model, const TLayer* element)
{
    return element != nullptr && model->IndexOf(element, false) != -1;
}
} // namespace

AlignDlg::AlignDlg(wxWindow* parent, wxWindowID /*id*/, TModel* model, int picked) : m_model(model)
{
    const bool loaded = wxXmlResource::Get()->LoadDialog(this, parent, "dlgAlign");
    wxCHECK_RET(loaded, "the resources lack \"dlgAlign\"");
    // The text controls only show names; the chosen elements themselves are held in m_alignElement
    // and m_reference.
    m_alignName = XRCCTRL(*this, "ID_ALIGNLAYER", wxTextCtrl);
    m_referenceName = XRCCTRL(*this, "ID_REFLAYER", wxTextCtrl);

    // One element takes at most one role, the align role first; later elements of the same name
    // replace earlier ones.
    for (int i = 0; i < m_model->GetElementCount(); ++i)
    {
        TLayer* element = m_model->GetElement(i);
        // Array copies are skipped, so a remembered name can only select a primary element.
        if (element->master != nullptr)
            continue;
        const wxString name = vxplatform::DisplayText(element->name);
        if (name == lastAlignName)
        {
            m_alignElement = element;
            m_alignName->SetValue(lastAlignName);
        }
        else if (name == lastReferenceName)
        {
            m_reference = element;
            m_referenceName->SetValue(lastReferenceName);
        }
    }

    // A valid picked index overrides any align element found by name and becomes the remembered
    // name; -1 or an index out of range keeps the preset.
    if (picked >= 0 && picked < m_model->GetElementCount())
    {
        m_alignElement = m_model->GetElement(picked);
        lastAlignName = vxplatform::DisplayText(m_alignElement->name);
        m_alignName->SetValue(lastAlignName);
    }

    // These checked buttons match the kAlignNoChange that m_mode starts with; setting a radio
    // button's value in code sends no radio event.
    XRCCTRL(*this, "ID_XKEEP", wxRadioButton)->SetValue(true);
    XRCCTRL(*this, "ID_YKEEP", wxRadioButton)->SetValue(true);
    XRCCTRL(*this, "ID_ZKEEP", wxRadioButton)->SetValue(true);
}

AlignDlg::~AlignDlg() = default;

TLayer* AlignDlg::SelectElement(TLayer* current, const wxString& title)
{
    int k = m_model->IndexOf(current, true);
    // Without a current element, or when IndexOf does not find it, the selection starts at the
    // first entry.
    if (k == -1)
        k = 0;
    // k is passed by address, and the selection dialog writes the chosen index there while
    // ShowModal runs.
    auto* select = new TLySelDlg(this, wxID_ANY, m_model, &k);
    select->SetTitle(title);
    const int result = select->ShowModal();
    select->Destroy();
    // A preselected entry always names an element, so k is now an absolute index.
    if (result != wxID_OK || k < 0 || k >= m_model->GetElementCount())
        return nullptr;
    return m_model->GetElement(k);
}

void AlignDlg::OnSelectAlignElement(wxCommandEvent& /*event*/)
{
    if (TLayer* element = SelectElement(m_alignElement, _("Select element to align")))
    {
        m_alignElement = element;
        lastAlignName = vxplatform::DisplayText(element->name);
        m_alignName->SetValue(lastAlignName);
    }
}

void AlignDlg::OnSelectReference(wxCommandEvent& /*event*/)
{
    if (TLayer* element = SelectElement(m_reference, _("Select reference element")))
    {
        m_reference = element;
        lastReferenceName = vxplatform::DisplayText(element->name);
        m_referenceName->SetValue(lastReferenceName);
    }
}

void AlignDlg::OnRadio(wxCommandEvent& event)
{
    for (const RadioMode& radio : kRadioModes)
    {
        // Only the entry whose XRCID equals the event's id changes m_mode, and only on that
        // entry's axis.
        if (event.GetId() == XRCID(radio.name))
            m_mode[radio.axis] = radio.mode;
    }
}

void AlignDlg::OnOK(wxCommandEvent& /*event*/)
{
    // The reference is checked first, so with neither element chosen only the reference message
    // appears.
    if (!InModel(m_model, m_reference))
    {
        vxplatform::vxMessageBox(_("Reference element not selected !"), _("Error"),
                                 wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    if (!InModel(m_model, m_alignElement))
    {
        vxplatform::vxMessageBox(_("No element to align selected !"), _("Error"),
                                 wxOK | wxICON_EXCLAMATION, this);
        return;
    }

    // Both extents before anything moves: the two may be the same element.
    double alignExtent[3];
    double referenceExtent[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        alignExtent[axis] = Extent(m_alignElement, axis);
        referenceExtent[axis] = Extent(m_reference, axis);
    }
    // The new position is computed whole and taken only when on every axis it moves, it gives a
    // finite number and the element and its array's last copy end within the range of a double,
    // as the element dialog demands: arrays near the end of that range can reach beyond it. An
    // axis left as it is stays as the element dialog or the document left it.
    const int counts[3] = {m_alignElement->countX, m_alignElement->countY, m_alignElement->countZ};
    // A working copy: the element's stored position stays untouched unless every checked axis
    // passes.
    TVector3 position = m_alignElement->position;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double r = m_reference->position[axis];
        const double bigR = referenceExtent[axis];
        const double e = alignExtent[axis];
        double& p = position[axis];
        // Example with r = 10, R = 20 and E = 4: same minimum gives 10, same maximum 26, centred
        // 18, below 6, above 30.
        switch (m_mode[axis])
        {
        case kAlignSameMinimum:
            p = r;
            break;
        case kAlignSameMaximum:
            p = r + bigR - e;
            break;
        case kAlignCentered:
            p = r + (bigR - e) / 2.0;
            break;
        case kAlignBelow:
            p = r - e;
            break;
        case kAlignAbove:
            p = r + bigR;
            break;
        default:
            break;
        }
        // An axis left unchanged keeps its copied coordinate and skips both checks.
        if (m_mode[axis] == kAlignNoChange)
            continue;
        if (!std::isfinite(p))
        {
            vxplatform::vxMessageBox(
                wxString::Format(_("Aligned this way, the position in %s would not be a finite "
                                   "number !"),
                                 DirectionName(axis)),
                _("Error"), wxOK | wxICON_EXCLAMATION, this);
            return;
        }
        // The whole position, including the axes already computed, is checked against this
        // element's dimensions, counts and distances; any answer other than kNothing ends OnOK
        // with nothing moved.
        if (RefuseBeyondRange(position, m_alignElement->dimensions, counts,
                              m_alignElement->distance, axis, this) != BeyondRange::kNothing)
            return;
    }
    // Reached only after all three axes passed, so a failure on Z also leaves X and Y where they
    // were.
    m_alignElement->position = position;
    EndModal(wxID_OK);
}
