#include "parameters_dialog.h"

#include <cstdlib>

#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "dialog_text.h"
#include "display_text.h"
#include "vx_window.h"

namespace
{
// The controls' resource names, in the order of the entries.
const char* const kControlNames[TSimulationParams::kEntryCount] = {
    "IDS_PRINTSTEP", "IDS_FINALTIME", "IDS_X",     "IDS_Y",       "IDS_Z",
    "IDS_XELEM",     "IDS_YELEM",     "IDS_ZELEM", "IDS_AMBTEMP",
};

// The C library's reading of a number that the user typed with '.' as the decimal point; a
// text without a number gives 0.
double ToDouble(const wxString& text)
{
    return std::atof(text.mb_str(wxConvLibc));
}

int ToInt(const wxString& text)
{
    return std::atoi(text.mb_str(wxConvLibc));
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(VxParamDlg, wxDialog)
    EVT_BUTTON(wxID_OK, VxParamDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

VxParamDlg::VxParamDlg(wxWindow* parent, int /*id*/, TSimulationParams* texts) : params(texts)
{
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgParameter"))
    {
        wxFAIL_MSG("the resource dialog dlgParameter is missing");
        return;
    }
    for (int i = 0; i < TSimulationParams::kEntryCount; ++i)
    {
        controls[i] = wxStaticCast(FindWindow(XRCID(kControlNames[i])), wxTextCtrl);
        controls[i]->ChangeValue(params->entry[i]);
    }
}

VxParamDlg::~VxParamDlg() = default;

void VxParamDlg::OnOK(wxCommandEvent& /*event*/)
{
    for (int i = 0; i < TSimulationParams::kEntryCount; ++i)
        params->entry[i] = controls[i]->GetValue();
    EndModal(wxID_OK);
}

void vxWindow::OnParameters(wxCommandEvent& /*event*/)
{
    TSimulationParams texts;
    wxString& step = texts.entry[TSimulationParams::kPrintStep];
    step = vxplatform::DisplayText(model.timeRange);
    ToLocaleDecimal(step);
    const size_t blank = step.find(' ');
    if (blank != wxString::npos)
    {
        texts.entry[TSimulationParams::kFinalTime] = step.substr(blank + 1);
        step.erase(blank);
    }

    const TVector3& spacing = *model.GridSpacing();
    const double spacings[3] = {spacing.x, spacing.y, spacing.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        wxString& text = texts.entry[TSimulationParams::kSpacingX + axis];
        text = wxString::Format("%1g", spacings[axis]);
        ToLocaleDecimal(text);
    }
    texts.entry[TSimulationParams::kSplitX] = wxString::Format("%i", model.splitX);
    texts.entry[TSimulationParams::kSplitY] = wxString::Format("%i", model.splitY);
    texts.entry[TSimulationParams::kSplitZ] = wxString::Format("%i", model.splitZ);
    wxString& ambient = texts.entry[TSimulationParams::kAmbient];
    ambient = wxString::Format("%1g", model.ambient);
    ToLocaleDecimal(ambient);

    auto* dialog = new VxParamDlg(DialogParent(this), wxID_ANY, &texts);
    if (dialog->ShowModal() == wxID_OK)
    {
        wxString range = texts.entry[TSimulationParams::kPrintStep] + " " +
                         texts.entry[TSimulationParams::kFinalTime];
        ToPointDecimal(range);
        // A time range still as shown keeps its bytes, whatever encoding wrote them.
        if (range != vxplatform::DisplayText(model.timeRange))
        {
            const wxScopedCharBuffer narrow = range.mb_str(wxConvLibc);
            model.timeRange = narrow.data() ? narrow.data() : "";
        }

        double* axes[3] = {&model.GridSpacing()->x, &model.GridSpacing()->y,
                           &model.GridSpacing()->z};
        for (int axis = 0; axis < 3; ++axis)
        {
            wxString text = texts.entry[TSimulationParams::kSpacingX + axis];
            ToPointDecimal(text);
            double value = ToDouble(text);
            if (!(value >= 0.01 && value <= 1000.0))
                value = 1.0;
            *axes[axis] = value;
        }

        int* splits[3] = {&model.splitX, &model.splitY, &model.splitZ};
        for (int axis = 0; axis < 3; ++axis)
        {
            int value = ToInt(texts.entry[TSimulationParams::kSplitX + axis]);
            if (value < 1 || value > 100)
                value = 1;
            *splits[axis] = value;
        }

        wxString ambientText = texts.entry[TSimulationParams::kAmbient];
        ToPointDecimal(ambientText);
        model.ambient = ToDouble(ambientText);
        Invalidate(true);
    }
    dialog->Destroy();
}
