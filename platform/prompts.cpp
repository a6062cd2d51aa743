/*
 * Routes every message box, file selector and single-choice dialog through one replaceable
 * handler. Each public function packs its arguments into a prompt struct and passes it to
 * Handler(). Handler() returns the handler last installed by SetPromptHandler or, while none is
 * installed, a file-level LibraryPrompts that shows the library's dialogs. The installed pointer
 * is program-wide shared state and is not owned, so whoever installs a handler must restore the
 * previous one before destroying it, as ScopedPromptHandler does.
 */
#include "prompts.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "button_labels.h"

namespace vxplatform
{

namespace
{
// The buttons of a message box, labelled in the program's language. Left to itself, GTK labels
// them in the language of the messages locale, which is the user's and not the program's.
void LabelButtons(wxMessageDialog& dialog, long style)
{
    // Yes/No takes precedence: with wxYES_NO | wxCANCEL all three buttons are relabelled, a Cancel
    // without Yes/No is paired with OK, and a plain style relabels only OK.
    if (style & wxYES_NO)
    {
        if (style & wxCANCEL)
            dialog.SetYesNoCancelLabels(_("&Yes"), _("&No"), _("&Cancel"));
        else
            dialog.SetYesNoLabels(_("&Yes"), _("&No"));
    }
    else if (style & wxCANCEL)
        dialog.SetOKCancelLabels(_("&OK"), _("&Cancel"));
    else
        dialog.SetOKLabel(_("&OK"));
}

// The answer as wxMessageBox gives it.
int MessageBoxAnswer(int buttonId)
{
    // Any id other than the three listed, for example wxID_CANCEL from closing the window, reads
    // as wxCANCEL.
    switch (buttonId)
    {
    case wxID_OK:
        return wxOK;
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    default:
        return wxCANCEL;
    }
}

// The library's own dialogs.
class LibraryPrompts : public PromptHandler
{
public:
    // What wxMessageBox does, with the buttons labelled by the program.
    int ShowMessage(const MessagePrompt& p) override
    {
        long style = p.style;
        // Applies only when the caller named no icon and did not ask for none. A style holding
        // wxYES then gets the question icon and any other style the information icon, so wxOK
        // alone shows information.
        if (!(style & wxICON_NONE) && !(style & wxICON_MASK))
            style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
        wxMessageDialog dialog(p.parent, p.message, p.caption, style);
        LabelButtons(dialog, style);
        return MessageBoxAnswer(dialog.ShowModal());
    }

    wxString SelectFile(const FilePrompt& p) override
    {
        return wxFileSelector(p.message, p.defaultPath, p.defaultFile, p.defaultExtension,
                              p.wildcard, p.flags, p.parent);
    }

    // What wxGetSingleChoiceIndex does (which leaves position and size to the dialog), with
    // the buttons labelled by the program.
    int SelectChoice(const ChoicePrompt& p) override
    {
        wxSingleChoiceDialog dialog(p.parent, p.message, p.caption, p.choices);
        UseOwnLabels(dialog);
        // Fits the dialog to its sizer's content before centring, so Centre works with the final
        // size.
        dialog.GetSizer()->SetSizeHints(&dialog);
        dialog.Centre();
        dialog.SetSelection(p.initialSelection);
        // Any end other than OK, including closing the window, yields -1.
        return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
    }
};

LibraryPrompts s_libraryPrompts;
PromptHandler* s_handler = nullptr;

PromptHandler& Handler()
{
    return s_handler ? *s_handler : static_cast<PromptHandler&>(s_libraryPrompts);
}
} // namespace

PromptHandler* SetPromptHandler(PromptHandler* handler)
{
    // Returning the previous pointer lets callers nest installations and undo them in reverse
    // order.
    PromptHandler* previous = s_handler;
    s_handler = handler;
    return previous;
}

int vxMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    MessagePrompt prompt;
    prompt.message = message;
    prompt.caption = caption;
    prompt.style = style;
    prompt.parent = parent;
    return Handler().ShowMessage(prompt);
}

wxString vxFileSelector(const wxString& message, const wxString& defaultPath,
                        const wxString& defaultFile, const wxString& defaultExtension,
                        const wxString& wildcard, int flags, wxWindow* parent)
{
    FilePrompt prompt;
    prompt.message = message;
    prompt.defaultPath = defaultPath;
    prompt.defaultFile = defaultFile;
    prompt.defaultExtension = defaultExtension;
    prompt.wildcard = wildcard;
    prompt.flags = flags;
    prompt.parent = parent;
    return Handler().SelectFile(prompt);
}

int vxGetSingleChoiceIndex(const wxString& message, const wxString& caption,
                           const wxArrayString& choices, wxWindow* parent, int x, int y,
                           bool centre, int width, int height, int initialSelection)
{
    ChoicePrompt prompt;
    prompt.message = message;
    prompt.caption = caption;
    prompt.choices = choices;
    prompt.parent = parent;
    prompt.x = x;
    prompt.y = y;
    prompt.centre = centre;
    prompt.width = width;
    prompt.height = height;
    prompt.initialSelection = initialSelection;
    return Handler().SelectChoice(prompt);
}

} // namespace vxplatform
