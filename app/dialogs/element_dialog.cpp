#include "element_dialog.h"

#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "dialog_text.h"
#include "display_text.h"
#include "material_dialog.h"
#include "model.h"
#include "number_field.h"
#include "prompts.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TElementDlg, wxDialog)
    EVT_BUTTON(wxID_OK,     TElementDlg::OnOK)
    EVT_BUTTON(wxID_YES,    TElementDlg::OnMaterial)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// Longer names are cut to this many characters.
const size_t kMaxNameLength = 49;

// A row of three fields that must each give a finite number; false after the message for the
// first field whose number is not finite.
bool ReadFiniteVector(wxTextCtrl* const controls[3], const wxString& row, wxWindow* dialog,
                      TVector3& v)
{
    double* components[3] = {&v.x, &v.y, &v.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!ReadFiniteField(controls[axis], FieldName(row, DirectionName(axis)), dialog,
                             *components[axis]))
            return false;
    }
    return true;
}

// The first of three values that is not above 0 (also NaN), or -1.
int FirstNotPositive(const double values[3])
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(values[i] > 0.0))
            return i;
    }
    return -1;
}

void ShowVector(wxTextCtrl* const controls[3], const TVector3& v, const vxWindow* canvas)
{
    controls[0]->SetValue(NumberText(v.x, canvas));
    controls[1]->SetValue(NumberText(v.y, canvas));
    controls[2]->SetValue(NumberText(v.z, canvas));
}
} // namespace

TElementDlg::TElementDlg(wxWindow* parent, wxWindowID /*id*/, TLayer* element,
                         const wxString& materialPath, const wxString& appDir)
    : m_element(element), m_materialPath(materialPath), m_appDir(appDir)
{
    const bool loaded = wxXmlResource::Get()->LoadDialog(this, parent, "dlgLayer");
    wxCHECK_RET(loaded, "the resources lack \"dlgLayer\"");
    SetTitle(_("Modify element"));

    m_name = XRCCTRL(*this, "IDC_EDIT1", wxTextCtrl);
    m_position[0] = XRCCTRL(*this, "IDC_EDIT2", wxTextCtrl);
    m_position[1] = XRCCTRL(*this, "IDC_EDIT3", wxTextCtrl);
    m_position[2] = XRCCTRL(*this, "IDC_EDIT4", wxTextCtrl);
    m_dimensions[0] = XRCCTRL(*this, "IDC_EDIT5", wxTextCtrl);
    m_dimensions[1] = XRCCTRL(*this, "IDC_EDIT6", wxTextCtrl);
    m_dimensions[2] = XRCCTRL(*this, "IDC_EDIT7", wxTextCtrl);
    m_conductivity = XRCCTRL(*this, "IDC_EDIT8", wxTextCtrl);
    m_heatCapacity = XRCCTRL(*this, "IDC_EDIT9", wxTextCtrl);
    m_density = XRCCTRL(*this, "IDC_EDIT10", wxTextCtrl);
    m_power = XRCCTRL(*this, "IDC_EDIT11", wxTextCtrl);
    m_count[0] = XRCCTRL(*this, "ID_ANZX", wxTextCtrl);
    m_count[1] = XRCCTRL(*this, "ID_ANZY", wxTextCtrl);
    m_count[2] = XRCCTRL(*this, "ID_ANZZ", wxTextCtrl);
    m_distance[0] = XRCCTRL(*this, "ID_DISTX", wxTextCtrl);
    m_distance[1] = XRCCTRL(*this, "ID_DISTY", wxTextCtrl);
    m_distance[2] = XRCCTRL(*this, "ID_DISTZ", wxTextCtrl);

    const vxWindow* canvas = CanvasOf(parent);
    m_name->SetValue(vxplatform::DisplayText(element->name));
    ShowVector(m_position, element->position, canvas);
    ShowVector(m_dimensions, element->dimensions, canvas);
    m_conductivity->SetValue(NumberText(element->Lth, canvas));
    m_heatCapacity->SetValue(NumberText(element->Cth, canvas));
    m_density->SetValue(NumberText(element->density, canvas));
    m_power->SetValue(LocaleText(vxplatform::DisplayText(element->powerText), canvas));
    m_count[0]->SetValue(wxString::Format("%i", element->countX));
    m_count[1]->SetValue(wxString::Format("%i", element->countY));
    m_count[2]->SetValue(wxString::Format("%i", element->countZ));
    ShowVector(m_distance, element->distance, canvas);
}

TElementDlg::~TElementDlg() = default;

wxString TElementDlg::MaterialFilePath() const
{
    if (!wxPathOnly(m_materialPath).empty())
        return m_materialPath;
    return m_appDir + m_materialPath;
}

void TElementDlg::OnMaterial(wxCommandEvent& /*event*/)
{
    const vxWindow* canvas = CanvasOf(this);
    wxString path = MaterialFilePath();
    double conductivity = ReadNumber(m_conductivity->GetValue(), canvas);
    double heatCapacity = ReadNumber(m_heatCapacity->GetValue(), canvas);
    double density = ReadNumber(m_density->GetValue(), canvas);
    wxString materialName;

    // The selection is modal over this dialog, so it opens in front of it.
    auto* select = new TMatSelDlg(this, wxID_ANY, &path, &conductivity, &heatCapacity, &density,
                                  &materialName);
    select->SetTitle(_("Select material"));
    const int result = select->ShowModal();
    select->Destroy();

    if (result == wxID_OK)
    {
        m_conductivity->SetValue(NumberText(conductivity, canvas));
        m_heatCapacity->SetValue(NumberText(heatCapacity, canvas));
        m_density->SetValue(NumberText(density, canvas));
        if (m_name->GetValue().length() == 0)
            m_name->SetValue(materialName);
    }
    SetFocus();
}

void TElementDlg::OnOK(wxCommandEvent& /*event*/)
{
    // Everything is read and checked first, so that a refused OK followed by Cancel leaves the
    // element as it was when the dialog opened. No number that is not finite reaches the
    // element: every number field refuses one with a message that names the field, before the
    // dimensions and material values are checked to be above 0. Last, sums of finite numbers
    // are checked: the end of the element and of the last copy of its array.
    const vxWindow* canvas = CanvasOf(this);
    TVector3 position;
    if (!ReadFiniteVector(m_position, _("Position"), this, position))
        return;
    TVector3 dimensions;
    if (!ReadFiniteVector(m_dimensions, _("Dimensions"), this, dimensions))
        return;
    TVector3 distance;
    if (!ReadFiniteVector(m_distance, _("Distance"), this, distance))
        return;
    const wxString material = _("Material");
    double conductivity = 0.0;
    double heatCapacity = 0.0;
    double density = 0.0;
    if (!ReadFiniteField(m_conductivity, FieldName(material, _("spec. Lth")), this, conductivity) ||
        !ReadFiniteField(m_heatCapacity, FieldName(material, _("spec. Cth")), this, heatCapacity) ||
        !ReadFiniteField(m_density, FieldName(material, _("Density")), this, density))
        return;

    // A value not above 0 puts the caret back into the first field of its row that holds one.
    const double sizes[3] = {dimensions.x, dimensions.y, dimensions.z};
    if (const int axis = FirstNotPositive(sizes); axis >= 0)
    {
        vxplatform::vxMessageBox(_("Dimensions must be > 0 !"), _("Error"),
                                 wxOK | wxICON_EXCLAMATION, this);
        SelectRefusedField(m_dimensions[axis]);
        return;
    }
    const double materialValues[3] = {conductivity, heatCapacity, density};
    if (const int i = FirstNotPositive(materialValues); i >= 0)
    {
        wxTextCtrl* const fields[3] = {m_conductivity, m_heatCapacity, m_density};
        vxplatform::vxMessageBox(_("Material properties must be > 0 !"), _("Error"),
                                 wxOK | wxICON_EXCLAMATION, this);
        SelectRefusedField(fields[i]);
        return;
    }

    const int counts[3] = {ParseInt(m_count[0]->GetValue()), ParseInt(m_count[1]->GetValue()),
                           ParseInt(m_count[2]->GetValue())};
    if (!EndsWithinRange(position, dimensions, counts, distance))
        return;

    // A name or power text still as the dialog showed it keeps its bytes, so that a document
    // from a system with another encoding is not rewritten by confirming the dialog; what the
    // user changed is stored in the user's encoding.
    const wxString name = m_name->GetValue().Left(kMaxNameLength);
    if (name != vxplatform::DisplayText(m_element->name))
        m_element->name = StoredText(name);
    m_element->position = position;
    m_element->dimensions = dimensions;
    m_element->Lth = conductivity;
    m_element->Cth = heatCapacity;
    m_element->density = density;
    const wxString power = PointText(m_power->GetValue(), canvas);
    if (power != vxplatform::DisplayText(m_element->powerText))
        m_element->powerText = StoredText(power);
    m_element->countX = counts[0];
    m_element->countY = counts[1];
    m_element->countZ = counts[2];
    m_element->distance = distance;
    EndModal(wxID_OK);
}

bool TElementDlg::EndsWithinRange(const TVector3& position, const TVector3& dimensions,
                                  const int counts[3], const TVector3& distance)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        switch (RefuseBeyondRange(position, dimensions, counts, distance, axis, this))
        {
        case BeyondRange::kNothing:
            break;
        case BeyondRange::kElement:
            SelectRefusedField(m_position[axis]);
            return false;
        case BeyondRange::kLastCopy:
            SelectRefusedField(m_distance[axis]);
            return false;
        }
    }
    return true;
}
