/*
 * Loads the options dialog from the "dlgOptions" resource, fills its controls from the
 * TSpiceSettings it was given, and writes them back only in OnOK. The SPICE type choice drives the
 * five flag boxes and the options line. Choosing a table row other than 0 overwrites them with
 * that row's values and disables them. Going back to row 0 enables them again and restores the
 * stored options line. Nothing is written to the settings before OnOK, so closing the dialog any
 * other way leaves them as they were.
 */
#include "options_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "prompts.h"

// clang-format off
// The two ngspice types ask for the KLU sparse solver, which keeps large grids fast.
const TSpiceType SpiceTypeTable[kSpiceTypeCount] = {
    // batch  out    raw3   rawLT  spice2  name                              options
    {false, false, false, false, false, "(User select)",                  ""},
    {true,  false, true,  false, false, "WinSpice3, SPICE3f4, SPICE3f5",  "TRTOL=7 KLU"},
    {true,  false, false, true,  false, "LTSPICE",                        "TRTOL=7"},
    {true,  true,  false, false, false, "SPICE3, OUT files",              "TRTOL=7 KLU"},
    {false, false, false, false, true,  "SPICE2",                         "LIMPTS=0 NUMDGT=6"},
    {false, false, false, false, false, "PSPICE",                         "LIMPTS=0 NUMDGT=6"},
};

// Routing wxID_OK to OnOK replaces wxDialog's default OK handling, so the settings are copied
// before the dialog ends.
wxBEGIN_EVENT_TABLE(VxOptDlg, wxDialog)
    EVT_BUTTON(wxID_OK,                 VxOptDlg::OnOK)
    EVT_BUTTON(XRCID("IDS_SPICEPFAD"),  VxOptDlg::OnBrowseSpice)
    EVT_BUTTON(XRCID("IDS_MATPFAD"),    VxOptDlg::OnBrowseMaterials)
    EVT_CHOICE(XRCID("IDS_SPICETYPE"),  VxOptDlg::OnSpiceType)
wxEND_EVENT_TABLE()
// clang-format on

VxOptDlg::VxOptDlg(wxWindow* parent, int /*id*/, TSpiceSettings* edited) : m_settings(edited)
{
    // If the resource is missing, wxCHECK_RET reports it and returns from the constructor, leaving
    // every control pointer null.
    const bool loaded = wxXmlResource::Get()->LoadDialog(this, parent, "dlgOptions");
    wxCHECK_RET(loaded, "the resources lack \"dlgOptions\"");
    // XRCCTRL finds each control by its resource name and casts it, so these names must match the
    // resource file.
    m_spicePath = XRCCTRL(*this, "IDE_SPICEPFAD", wxTextCtrl);
    m_materialPath = XRCCTRL(*this, "IDE_MATPFAD", wxTextCtrl);
    m_tolerance = XRCCTRL(*this, "IDS_IGNORSIZE", wxTextCtrl);
    m_options = XRCCTRL(*this, "IDS_SPICEOPTIONS", wxTextCtrl);
    m_batchMode = XRCCTRL(*this, "IDS_BATCHMODE", wxCheckBox);
    m_outFile = XRCCTRL(*this, "IDS_OUTFILE", wxCheckBox);
    m_rawFile = XRCCTRL(*this, "IDS_RAWFILE", wxCheckBox);
    m_ltSpiceRawFile = XRCCTRL(*this, "IDS_LTSPICE_RAW", wxCheckBox);
    m_spice2Syntax = XRCCTRL(*this, "IDS_SPICE2SYNTAX", wxCheckBox);
    m_spiceType = XRCCTRL(*this, "IDS_SPICETYPE", wxChoice);

    // Only the first m_typeCount table rows are appended, so a choice position equals the table
    // index of its row.
    for (int i = 0; i < m_typeCount; ++i)
        m_spiceType->Append(SpiceTypeTable[i].name);
    // A stored index that the dialog does not offer (an old or edited settings file) shows as
    // "(User select)" with the stored flags, so that nothing changes until the user chooses.
    const int index = m_settings->typeIndex;
    m_spiceType->SetSelection(index >= 0 && index < m_typeCount ? index : 0);

    // ChangeValue fills the text fields without sending text-change events.
    m_spicePath->ChangeValue(m_settings->spicePath);
    m_materialPath->ChangeValue(m_settings->materialPath);
    // The flags come from the stored settings, not from the table row of the stored index, so a
    // saved combination is shown as it was saved.
    m_batchMode->SetValue(m_settings->type.batchMode);
    m_outFile->SetValue(m_settings->type.outFile);
    m_rawFile->SetValue(m_settings->type.spice3RawFile);
    m_ltSpiceRawFile->SetValue(m_settings->type.ltSpiceRawFile);
    m_spice2Syntax->SetValue(m_settings->type.spice2Syntax);
    m_tolerance->ChangeValue(m_settings->toleranceText);
    m_options->ChangeValue(m_settings->options);

    // This must run after the selection is set, because it reads the selection to decide which
    // controls are enabled.
    EnableOptions();
    m_spicePath->SetFocus();
    Fit();
}

VxOptDlg::~VxOptDlg() = default;

void VxOptDlg::EnableOptions()
{
    // A selection of wxNOT_FOUND (-1) is not 0, so it disables the controls just as a named type
    // does.
    const bool userSelect = m_spiceType->GetSelection() == 0;
    m_batchMode->Enable(userSelect);
    m_outFile->Enable(userSelect);
    m_rawFile->Enable(userSelect);
    m_ltSpiceRawFile->Enable(userSelect);
    m_spice2Syntax->Enable(userSelect);
    m_options->Enable(userSelect);
}

void VxOptDlg::OnSpiceType(wxCommandEvent& /*event*/)
{
    const int selection = m_spiceType->GetSelection();
    // For example, choosing position 2 checks batch mode and the second raw-file box, clears the
    // other three boxes and sets the options line to "TRTOL=7".
    if (selection > 0 && selection < kSpiceTypeCount)
    {
        const TSpiceType& row = SpiceTypeTable[selection];
        m_batchMode->SetValue(row.batchMode);
        m_outFile->SetValue(row.outFile);
        m_rawFile->SetValue(row.spice3RawFile);
        m_ltSpiceRawFile->SetValue(row.ltSpiceRawFile);
        m_spice2Syntax->SetValue(row.spice2Syntax);
        m_options->ChangeValue(row.options);
    }
    else if (selection == 0)
        m_options->ChangeValue(m_settings->options);
    // This runs after the values change. Returning to row 0 re-enables boxes that still show the
    // previous row's flags; only the options line is restored to the stored text.
    EnableOptions();
}

void VxOptDlg::OnBrowseSpice(wxCommandEvent& /*event*/)
{
    // Programs on this platform have no extension of their own: every file is offered.
    const wxString path = vxplatform::vxFileSelector(
        _("Search SPICE"), wxEmptyString, wxEmptyString, wxEmptyString,
        wxFileSelectorDefaultWildcardStr, wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    // An empty result leaves the field's text as it was.
    if (!path.empty())
        m_spicePath->ChangeValue(path);
}

void VxOptDlg::OnBrowseMaterials(wxCommandEvent& /*event*/)
{
    // The selector starts with a default file name and offers only .txt files.
    const wxString path =
        vxplatform::vxFileSelector(_("Search material property file"), wxEmptyString, "vexal.txt",
                                   "txt", "*.txt", wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    if (!path.empty())
        m_materialPath->ChangeValue(path);
}

void VxOptDlg::OnOK(wxCommandEvent& /*event*/)
{
    // Nothing is checked here: the paths, the options line and the tolerance are stored as the
    // text the user left in the fields.
    m_settings->spicePath = m_spicePath->GetValue();
    m_settings->materialPath = m_materialPath->GetValue();
    m_settings->type.batchMode = m_batchMode->GetValue();
    m_settings->type.outFile = m_outFile->GetValue();
    m_settings->type.spice3RawFile = m_rawFile->GetValue();
    m_settings->type.ltSpiceRawFile = m_ltSpiceRawFile->GetValue();
    m_settings->type.spice2Syntax = m_spice2Syntax->GetValue();
    m_settings->options = m_options->GetValue();
    // The stored index is the choice position, so it is also the SpiceTypeTable row.
    m_settings->typeIndex = m_spiceType->GetSelection();
    m_settings->toleranceText = m_tolerance->GetValue();
    EndModal(wxID_OK);
}
