// The user prompts: every modal message box, file selector and single-choice dialog of the
// program goes through these functions, which hand the request to the installed prompt handler.
// The default handler shows the library's dialogs; tests install a handler that answers the
// prompts and keeps what was shown.
#pragma once

#include <wx/arrstr.h>
#include <wx/choicdlg.h>
#include <wx/defs.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxWindow;

namespace vxplatform
{

/// A message box, with the arguments of wxMessageBox.
struct MessagePrompt
{
    wxString message;
    wxString caption;
    long style = wxOK | wxCENTRE;
    wxWindow* parent = nullptr;
};

/// A file selector, with the arguments of wxFileSelector.
struct FilePrompt
{
    wxString message;
    wxString defaultPath;
    wxString defaultFile;
    wxString defaultExtension;
    wxString wildcard;
    int flags = 0;
    wxWindow* parent = nullptr;
};

/// A single-choice dialog, with the arguments of wxGetSingleChoiceIndex.
struct ChoicePrompt
{
    wxString message;
    wxString caption;
    wxArrayString choices;
    wxWindow* parent = nullptr;
    int x = wxDefaultCoord;
    int y = wxDefaultCoord;
    bool centre = true;
    int width = wxCHOICE_WIDTH;
    int height = wxCHOICE_HEIGHT;
    int initialSelection = 0;
};

/// Answers the prompts.
class PromptHandler
{
public:
    virtual ~PromptHandler() = default;
    /// @return the button pressed, as wxMessageBox returns it (wxOK, wxYES, wxNO, wxCANCEL).
    virtual int ShowMessage(const MessagePrompt& prompt) = 0;
    /// @return the chosen path, empty when cancelled.
    virtual wxString SelectFile(const FilePrompt& prompt) = 0;
    /// @return the chosen index, -1 when cancelled.
    virtual int SelectChoice(const ChoicePrompt& prompt) = 0;
};

/// Installs a handler (not owned); nullptr restores the library's dialogs.
/// @return the handler installed before, nullptr for the default one.
PromptHandler* SetPromptHandler(PromptHandler* handler);

/// Installs a handler for the lifetime of the object, then restores the previous one.
class ScopedPromptHandler
{
public:
    explicit ScopedPromptHandler(PromptHandler* handler) : m_previous(SetPromptHandler(handler)) {}
    ~ScopedPromptHandler() { SetPromptHandler(m_previous); }
    ScopedPromptHandler(const ScopedPromptHandler&) = delete;
    ScopedPromptHandler& operator=(const ScopedPromptHandler&) = delete;

private:
    PromptHandler* m_previous;
};

/// wxMessageBox through the installed handler. The default caption is the library's
/// "Message".
int vxMessageBox(const wxString& message, const wxString& caption = wxASCII_STR("Message"),
                 long style = wxOK | wxCENTRE, wxWindow* parent = nullptr);

/// wxFileSelector through the installed handler.
wxString vxFileSelector(const wxString& message, const wxString& defaultPath,
                        const wxString& defaultFile, const wxString& defaultExtension,
                        const wxString& wildcard, int flags, wxWindow* parent);

/// wxGetSingleChoiceIndex through the installed handler.
int vxGetSingleChoiceIndex(const wxString& message, const wxString& caption,
                           const wxArrayString& choices, wxWindow* parent, int x = wxDefaultCoord,
                           int y = wxDefaultCoord, bool centre = true, int width = wxCHOICE_WIDTH,
                           int height = wxCHOICE_HEIGHT, int initialSelection = 0);

} // namespace vxplatform
