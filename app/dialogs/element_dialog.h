// The element dialog: every property of one primary element (name, position, dimensions, array
// count and distance, material values, power text), with a material selection from the material
// property file. It writes into the element it was given and nothing else.
#pragma once

#include <wx/dialog.h>

#include "model_types.h"

class TLayer;
class wxTextCtrl;

class TElementDlg : public wxDialog
{
public:
    // materialPath is the material file setting: used as it is when it has a folder part, else
    // taken in the program folder appDir (which ends with "/").
    TElementDlg(wxWindow* parent, wxWindowID id, TLayer* element, const wxString& materialPath,
                const wxString& appDir);
    ~TElementDlg() override;

    // Takes over the values of a material chosen from the material property file; the name only
    // when the name field is empty.
    void OnMaterial(wxCommandEvent& event);
    // Stores the fields into the element and ends with wxID_OK, unless a number field holds a
    // number that is not finite (beyond the range of a double, or infinity or NaN), a dimension
    // or a material value is not above 0, or the element or the last copy of its array would
    // end beyond the range of a double: then it says so, puts the caret back into the field
    // concerned, stays open and leaves the element as it was.
    void OnOK(wxCommandEvent& event);

private:
    // The material file's path from the setting.
    wxString MaterialFilePath() const;
    // Whether the element, and the last copy of its array, begin and end within the range of a
    // double on every axis; if not, says so for the first axis where they do not and puts the
    // caret into the field concerned: the position for the element itself, the distance for
    // the last copy.
    bool EndsWithinRange(const TVector3& position, const TVector3& dimensions, const int counts[3],
                         const TVector3& distance);

    wxTextCtrl* m_name;          // IDC_EDIT1
    wxTextCtrl* m_position[3];   // IDC_EDIT2 .. IDC_EDIT4
    wxTextCtrl* m_dimensions[3]; // IDC_EDIT5 .. IDC_EDIT7
    wxTextCtrl* m_count[3];      // ID_ANZX .. ID_ANZZ
    wxTextCtrl* m_distance[3];   // ID_DISTX .. ID_DISTZ
    wxTextCtrl* m_conductivity;  // IDC_EDIT8
    wxTextCtrl* m_heatCapacity;  // IDC_EDIT9
    wxTextCtrl* m_density;       // IDC_EDIT10
    wxTextCtrl* m_power;         // IDC_EDIT11
    TLayer* m_element;
    wxString m_materialPath;
    wxString m_appDir;

    wxDECLARE_EVENT_TABLE();
};
