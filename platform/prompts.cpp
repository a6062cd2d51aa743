#include "prompts.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace vxplatform
{

namespace
{
// The library's own dialogs.
class LibraryPrompts : public PromptHandler
{
public:
    int ShowMessage(const MessagePrompt& p) override
    {
        return wxMessageBox(p.message, p.caption, p.style, p.parent);
    }

    wxString SelectFile(const FilePrompt& p) override
    {
        return wxFileSelector(p.message, p.defaultPath, p.defaultFile, p.defaultExtension,
                              p.wildcard, p.flags, p.parent);
    }

    int SelectChoice(const ChoicePrompt& p) override
    {
        return wxGetSingleChoiceIndex(p.message, p.caption, p.choices, p.parent, p.x, p.y, p.centre,
                                      p.width, p.height, p.initialSelection);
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
