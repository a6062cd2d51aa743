// The canvas's commands for the simulator settings and the simulation parameters: each fills
// its dialog from the settings and the model, and on OK takes the values back, checks them and
// rebuilds the model.
#include "vx_window.h"

#include "dialog_text.h"
#include "display_text.h"
#include "number_field.h"
#include "options_dialog.h"
#include "parameters_dialog.h"
#include "prompts.h"

void vxWindow::OnOptions(wxCommandEvent& /*event*/)
{
    // The tolerance goes to the dialog as locale-formatted text in settings.toleranceText, because
    // the dialog edits the settings through the pointer it gets.
    wxString toleranceText = wxString::Format("%1g", *model.GridTolerance());
    ToLocaleDecimal(toleranceText);
    settings.toleranceText = toleranceText;

    auto* dialog = new VxOptDlg(DialogParent(this), wxID_ANY, &settings);
    if (dialog->ShowModal() == wxID_OK)
    {
        // A reference into the model, so both the value read back and the default below land in
        // the model itself.
        double& gridTolerance = *model.GridTolerance();
        gridTolerance = ReadNumber(settings.toleranceText, this);
        CopyOptionsToModel();

        // The negated test also rejects NaN, so a value of 5000, or one that is not a number,
        // becomes 0.01.
        if (!(gridTolerance >= 0.0001 && gridTolerance <= 1000.0))
        {
            gridTolerance = 0.01;
            vxplatform::vxMessageBox(_("Invalid value for grid !\nValues reset to default."),
                                     _("Error"), wxOK | wxICON_EXCLAMATION, this);
        }
        // Runs on every OK, even when nothing changed.
        Invalidate(true);
    }
    dialog->Destroy();
}

void vxWindow::OnParameters(wxCommandEvent& /*event*/)
{
    TSimulationParams texts;
    wxString& step = texts.entry[TSimulationParams::kPrintStep];
    // The time range's display text holds the print step and the final time, split at the first
    // blank. For example, "1e-3 0.5" gives the step "1e-3" and the final time "0.5". Without a
    // blank the whole text is the step, and the final time stays empty.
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
        // This indexing relies on the Y and Z spacing entries following kSpacingX directly; the
        // split and ambient loops rely on the same order.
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
        // The two fields are joined with one blank, the form split apart above, and turned back to
        // point decimals before they are compared.
        wxString range = texts.entry[TSimulationParams::kPrintStep] + " " +
                         texts.entry[TSimulationParams::kFinalTime];
        ToPointDecimal(range);
        // A time range still as shown keeps its bytes, whatever encoding wrote them.
        if (range != vxplatform::DisplayText(model.timeRange))
        {
            const wxScopedCharBuffer narrow = range.mb_str(wxConvLibc);
            // If the text cannot be converted, the buffer is null and the time range becomes
            // empty.
            model.timeRange = narrow.data() ? narrow.data() : "";
        }

        double* axes[3] = {&model.GridSpacing()->x, &model.GridSpacing()->y,
                           &model.GridSpacing()->z};
        for (int axis = 0; axis < 3; ++axis)
        {
            double value = ReadNumber(texts.entry[TSimulationParams::kSpacingX + axis], this);
            // A spacing outside 0.01 to 1000, such as 0.005, or one that is not a number, becomes
            // 1.0.
            if (!(value >= 0.01 && value <= 1000.0))
                value = 1.0;
            *axes[axis] = value;
        }

        int* splits[3] = {&model.splitX, &model.splitY, &model.splitZ};
        for (int axis = 0; axis < 3; ++axis)
        {
            int value = ParseInt(texts.entry[TSimulationParams::kSplitX + axis]);
            // A split count outside 1 to 100, such as 0 or 250, becomes 1.
            if (value < 1 || value > 100)
                value = 1;
            *splits[axis] = value;
        }

        // Unlike the other values, the ambient temperature is taken without a range check.
        model.ambient = ReadNumber(texts.entry[TSimulationParams::kAmbient], this);
        Invalidate(true);
    }
    dialog->Destroy();
}
