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

wxBEGIN_EVENT_TABLE(VxOptDlg, wxDialog)
    EVT_BUTTON(wxID_OK,                 VxOptDlg::OnOK)
    EVT_BUTTON(XRCID("IDS_SPICEPFAD"),  VxOptDlg::OnBrowseSpice)
    EVT_BUTTON(XRCID("IDS_MATPFAD"),    VxOptDlg::OnBrowseMaterials)
    EVT_CHOICE(XRCID("IDS_SPICETYPE"),  VxOptDlg::OnSpiceType)
wxEND_EVENT_TABLE()
// clang-format on

VxOptDlg::VxOptDlg(wxWindow* parent, int /*id*/, TSpiceSettings* edited) : settings(edited)
{
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgOptions"))
    {
        wxFAIL_MSG("the resource dialog dlgOptions is missing");
        return;
    }
    spicePath = XRCCTRL(*this, "IDE_SPICEPFAD", wxTextCtrl);
    materialPath = XRCCTRL(*this, "IDE_MATPFAD", wxTextCtrl);
    tolerance = XRCCTRL(*this, "IDS_IGNORSIZE", wxTextCtrl);
    options = XRCCTRL(*this, "IDS_SPICEOPTIONS", wxTextCtrl);
    batchMode = XRCCTRL(*this, "IDS_BATCHMODE", wxCheckBox);
    outFile = XRCCTRL(*this, "IDS_OUTFILE", wxCheckBox);
    rawFile = XRCCTRL(*this, "IDS_RAWFILE", wxCheckBox);
    ltSpiceRawFile = XRCCTRL(*this, "IDS_LTSPICE_RAW", wxCheckBox);
    spice2Syntax = XRCCTRL(*this, "IDS_SPICE2SYNTAX", wxCheckBox);
    spiceType = XRCCTRL(*this, "IDS_SPICETYPE", wxChoice);

    for (int i = 0; i < typeCount; ++i)
        spiceType->Append(SpiceTypeTable[i].name);
    // A stored index that the dialog does not offer (an old or edited settings file) shows as
    // "(User select)" with the stored flags, so that nothing changes until the user chooses.
    const int index = settings->typeIndex;
    spiceType->SetSelection(index >= 0 && index < typeCount ? index : 0);

    spicePath->ChangeValue(settings->spicePath);
    materialPath->ChangeValue(settings->materialPath);
    batchMode->SetValue(settings->type.batchMode);
    outFile->SetValue(settings->type.outFile);
    rawFile->SetValue(settings->type.spice3RawFile);
    ltSpiceRawFile->SetValue(settings->type.ltSpiceRawFile);
    spice2Syntax->SetValue(settings->type.spice2Syntax);
    tolerance->ChangeValue(settings->toleranceText);
    options->ChangeValue(settings->options);

    EnableOptions();
    spicePath->SetFocus();
    Fit();
}

VxOptDlg::~VxOptDlg() = default;

void VxOptDlg::EnableOptions()
{
    const bool userSelect = spiceType->GetSelection() == 0;
    batchMode->Enable(userSelect);
    outFile->Enable(userSelect);
    rawFile->Enable(userSelect);
    ltSpiceRawFile->Enable(userSelect);
    spice2Syntax->Enable(userSelect);
    options->Enable(userSelect);
}

void VxOptDlg::OnSpiceType(wxCommandEvent& /*event*/)
{
    const int selection = spiceType->GetSelection();
    if (selection > 0 && selection < kSpiceTypeCount)
    {
        const TSpiceType& row = SpiceTypeTable[selection];
        batchMode->SetValue(row.batchMode);
        outFile->SetValue(row.outFile);
        rawFile->SetValue(row.spice3RawFile);
        ltSpiceRawFile->SetValue(row.ltSpiceRawFile);
        spice2Syntax->SetValue(row.spice2Syntax);
        options->ChangeValue(row.options);
    }
    else if (selection == 0)
        options->ChangeValue(settings->options);
    EnableOptions();
}

void VxOptDlg::OnBrowseSpice(wxCommandEvent& /*event*/)
{
    // Programs on this platform have no extension of their own: every file is offered.
    const wxString path = vxplatform::vxFileSelector(
        _("Search SPICE"), wxEmptyString, wxEmptyString, wxEmptyString,
        wxFileSelectorDefaultWildcardStr, wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    if (!path.empty())
        spicePath->ChangeValue(path);
}

void VxOptDlg::OnBrowseMaterials(wxCommandEvent& /*event*/)
{
    const wxString path =
        vxplatform::vxFileSelector(_("Search material property file"), wxEmptyString, "vexal.txt",
                                   "txt", "*.txt", wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    if (!path.empty())
        materialPath->ChangeValue(path);
}

void VxOptDlg::OnOK(wxCommandEvent& /*event*/)
{
    settings->spicePath = spicePath->GetValue();
    settings->materialPath = materialPath->GetValue();
    settings->type.batchMode = batchMode->GetValue();
    settings->type.outFile = outFile->GetValue();
    settings->type.spice3RawFile = rawFile->GetValue();
    settings->type.ltSpiceRawFile = ltSpiceRawFile->GetValue();
    settings->type.spice2Syntax = spice2Syntax->GetValue();
    settings->options = options->GetValue();
    settings->typeIndex = spiceType->GetSelection();
    settings->toleranceText = tolerance->GetValue();
    EndModal(wxID_OK);
}
