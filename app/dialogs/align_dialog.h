// The align dialog: moves one primary element relative to a reference element, separately on
// each axis. Both are taken as the whole block of their array.
#pragma once

#include <wx/dialog.h>

class TLayer;
class TModel;
class wxTextCtrl;

// Where the element to align goes on one axis, with r the reference's position, R its extent
// and E the extent of the element to align.
enum AlignMode
{
    kAlignSameMinimum = 0, // p = r
    kAlignSameMaximum = 1, // p = r + R - E
    kAlignCentered = 2,    // p = r + (R - E) / 2
    kAlignBelow = 3,       // p = r - E
    kAlignAbove = 4,       // p = r + R
    kAlignNoChange = 5,    // p unchanged
};

class AlignDlg : public wxDialog
{
public:
    // picked is the absolute index of a primary element to align, or -1. The elements of the
    // remembered names are preset; every axis starts with "No change".
    AlignDlg(wxWindow* parent, wxWindowID id, TModel* model, int picked);
    ~AlignDlg() override;

    void OnSelectAlignElement(wxCommandEvent& event);
    void OnSelectReference(wxCommandEvent& event);
    void OnRadio(wxCommandEvent& event);
    // Moves the element to align and ends with wxID_OK, or says which element is missing, or on
    // which axis that it moves the new position would not be a finite number or the element or
    // the last copy of its array would end beyond the range of a double; then nothing moves.
    void OnOK(wxCommandEvent& event);

    // The names of the last element to align and the last reference element, kept for the
    // program's run (not in the settings); elements are found again by these names.
    static wxString lastAlignName;
    static wxString lastReferenceName;

private:
    // Shows the element selection preset to the given element; returns the chosen element, or
    // null when the selection was cancelled.
    TLayer* SelectElement(TLayer* current, const wxString& title);

    TModel* m_model;
    int m_mode[3] = {kAlignNoChange, kAlignNoChange, kAlignNoChange}; // X, Y, Z
    TLayer* m_alignElement = nullptr;
    TLayer* m_reference = nullptr;
    wxTextCtrl* m_alignName;     // ID_ALIGNLAYER
    wxTextCtrl* m_referenceName; // ID_REFLAYER

    wxDECLARE_EVENT_TABLE();
};
