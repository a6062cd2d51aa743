/*
 * Implements the scripted dialog driver and its helpers. The driver registers itself as a global
 * event filter and catches each modal dialog's init event. It takes the next queued action and
 * posts it to run inside that dialog's modal loop, failing and cancelling the dialog when no
 * action was queued or the dialog stays open. The helpers find controls by resource name and send
 * them command events, so the dialog's own handlers run. A scoped guard switches GTK's
 * select-on-focus off through symbols looked up at run time. TestCanvas builds a hidden canvas in
 * a frame of its own.
 */
#include "dialog_driver.h"

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "model.h"
#include "scripted_prompter.h"
#include "vexal_resources.h"
#include "vx_window.h"

namespace vexal_test
{

DialogDriver::DialogDriver()
{
    // From here until the destructor removes the filter, every event in the process passes through
    // FilterEvent.
    wxEvtHandler::AddFilter(this);
}

DialogDriver::~DialogDriver()
{
    wxEvtHandler::RemoveFilter(this);
    // Actions left over mean that a dialog the test scripted never opened.
    EXPECT_TRUE(m_actions.empty()) << m_actions.size() << " scripted dialogs never opened";
}

DialogDriver& DialogDriver::Then(Action action)
{
    m_actions.push_back(std::move(action));
    return *this;
}

int DialogDriver::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_INIT_DIALOG)
        return Event_Skip;
    auto* dialog = wxDynamicCast(event.GetEventObject(), wxDialog);
    // Modeless dialogs and events from other sources pass through untouched.
    if (dialog == nullptr || !dialog->IsModal())
        return Event_Skip;

    // The title is recorded even when no action is queued, so titles also lists unexpected
    // dialogs.
    titles.push_back(dialog->GetTitle());
    // An empty action stands for nothing queued; the deferred call reports it as an unexpected
    // dialog.
    Action action;
    if (!m_actions.empty())
    {
        action = std::move(m_actions.front());
        m_actions.pop_front();
    }
    // The action runs inside the dialog's modal loop, once the dialog is up.
    dialog->CallAfter(
        [dialog, action]()
        {
            if (action)
                action(*dialog);
            else
                ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle() << "\"";
            // An action must end the dialog; one still modal fails the test and is cancelled so
            // that ShowModal returns instead of waiting.
            if (dialog->IsModal())
            {
                ADD_FAILURE() << "dialog \"" << dialog->GetTitle() << "\" left open";
                dialog->EndModal(wxID_CANCEL);
            }
        });
    // Skipping lets the init event reach the dialog as usual, so its own initialisation still
    // fills the controls.
    return Event_Skip;
}

namespace
{
wxTextCtrl* TextOf(wxDialog& dialog, const char* name)
{
    // A missing name or a control of another kind gives null and a non-fatal failure; callers
    // check before use.
    auto* text = wxDynamicCast(dialog.FindWindow(XRCID(name)), wxTextCtrl);
    EXPECT_NE(text, nullptr) << name;
    return text;
}

void Click(wxWindow* control, wxEventType type, int id)
{
    wxCommandEvent click(type, id);
    click.SetEventObject(control);
    // The event is processed at once, so the handlers have run when Click returns.
    control->GetEventHandler()->ProcessEvent(click);
}

// GTK's setting "gtk-entry-select-on-focus" off for as long as the object lives, then as it
// was. The calls are looked up in the running process: the library has GTK loaded, and the
// build has no GTK headers.
class EntrySelectOnFocusOff
{
public:
    EntrySelectOnFocusOff()
    {
        using GetDefault = void* (*)();
        // RTLD_DEFAULT searches the libraries already loaded into the process, which include GTK.
        auto getDefault =
            reinterpret_cast<GetDefault>(::dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
        m_get = reinterpret_cast<Property>(::dlsym(RTLD_DEFAULT, "g_object_get"));
        m_set = reinterpret_cast<Property>(::dlsym(RTLD_DEFAULT, "g_object_set"));
        m_settings = getDefault != nullptr ? getDefault() : nullptr;
        // If any lookup fails the guard does nothing, and its destructor skips the restore because
        // m_settings is null.
        if (m_settings == nullptr || m_get == nullptr || m_set == nullptr)
        {
            ADD_FAILURE() << "GTK's settings not found";
            m_settings = nullptr;
            return;
        }
        // The argument list of property names and pointers ends with a null, cast to void* so the
        // varargs call gets a pointer-sized value.
        m_get(m_settings, kName, &m_was, static_cast<void*>(nullptr));
        m_set(m_settings, kName, 0, static_cast<void*>(nullptr));
    }
    ~EntrySelectOnFocusOff()
    {
        if (m_settings != nullptr)
            m_set(m_settings, kName, m_was, static_cast<void*>(nullptr));
    }
    EntrySelectOnFocusOff(const EntrySelectOnFocusOff&) = delete;
    EntrySelectOnFocusOff& operator=(const EntrySelectOnFocusOff&) = delete;

private:
    using Property = void (*)(void*, const char*, ...);
    static constexpr const char* kName = "gtk-entry-select-on-focus";
    void* m_settings = nullptr;
    Property m_get = nullptr;
    Property m_set = nullptr;
    int m_was = 1; // a gboolean
};
} // namespace

void SetText(wxDialog& dialog, const char* name, const wxString& text)
{
    if (wxTextCtrl* control = TextOf(dialog, name))
        control->SetValue(text);
}

wxString GetText(wxDialog& dialog, const char* name)
{
    wxTextCtrl* control = TextOf(dialog, name);
    return control != nullptr ? control->GetValue() : wxString();
}

void Press(wxDialog& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    // ASSERT_NE returns only from this helper; the calling test goes on.
    ASSERT_NE(button, nullptr) << "button " << id;
    Click(button, wxEVT_BUTTON, id);
}

void Press(wxDialog& dialog, const char* name)
{
    Press(dialog, XRCID(name));
}

void ChooseRadio(wxDialog& dialog, const char* name)
{
    auto* radio = wxDynamicCast(dialog.FindWindow(XRCID(name)), wxRadioButton);
    ASSERT_NE(radio, nullptr) << name;
    // SetValue alone sends no event, hence the click that follows.
    radio->SetValue(true);
    Click(radio, wxEVT_RADIOBUTTON, XRCID(name));
}

wxListBox* ListOf(wxDialog& dialog)
{
    return wxDynamicCast(dialog.FindWindow(XRCID("IDC_LISTBOX1")), wxListBox);
}

void ChooseEntry(wxDialog& dialog, int index)
{
    wxListBox* list = ListOf(dialog);
    ASSERT_NE(list, nullptr);
    // -1 becomes wxNOT_FOUND, which clears the selection.
    if (index < 0)
        list->SetSelection(wxNOT_FOUND);
    else
        list->SetSelection(index);
    Press(dialog, wxID_OK);
}

void DoubleClickEntry(wxDialog& dialog, int index)
{
    wxListBox* list = ListOf(dialog);
    ASSERT_NE(list, nullptr);
    list->SetSelection(index);
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, list->GetId());
    click.SetEventObject(list);
    click.SetInt(index);
    list->GetEventHandler()->ProcessEvent(click);
}

const char* const kNotFiniteTexts[5] = {"1e400", "inf", "-Infinity", "NaN", " +nan"};

void ExpectRefusal(const ScriptedPrompter& prompts, const wxString& message)
{
    // Exactly one message box must have been shown.
    ASSERT_EQ(prompts.messages.size(), 1u);
    const vxplatform::MessagePrompt& shown = prompts.messages[0];
    EXPECT_EQ(shown.message, message);
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.style, wxOK | wxICON_EXCLAMATION);
    EXPECT_NE(shown.parent, nullptr);
}

void PressOkExpectingCaretIn(wxDialog& dialog, const char* name)
{
    wxTextCtrl* field = TextOf(dialog, name);
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(ok, nullptr);
    // The guard lives until the function returns, covering both focus changes and the selection
    // check.
    const EntrySelectOnFocusOff selectOnFocusOff;
    field->SetFocus();
    // With the caret at the end and nothing selected, a whole-text selection afterwards can only
    // come from the dialog.
    field->SetInsertionPointEnd();
    // The focus as the library reports it right after SetFocus, which does not wait for the
    // window system: no event is let in between, so the test does not depend on timing.
    ok->SetFocus();
    ASSERT_EQ(wxWindow::FindFocus(), ok);
    Click(ok, wxEVT_BUTTON, wxID_OK);

    // A dialog still modal after the OK click means OK was refused.
    EXPECT_TRUE(dialog.IsModal()) << "OK was not refused";
    EXPECT_EQ(wxWindow::FindFocus(), field) << name << " has not got the focus back";
    long from = -1;
    long to = -1;
    field->GetSelection(&from, &to);
    EXPECT_EQ(from, 0) << name;
    EXPECT_EQ(to, field->GetLastPosition()) << name << " \"" << field->GetValue() << "\"";
}

std::vector<wxString> Entries(wxDialog& dialog)
{
    std::vector<wxString> entries;
    if (wxListBox* list = ListOf(dialog))
    {
        for (unsigned i = 0; i < list->GetCount(); ++i)
            entries.push_back(list->GetString(i));
    }
    return entries;
}

// m_programDir is declared before m_appDir, so the scratch directory exists when its path is read
// here.
TestCanvas::TestCanvas() : m_appDir(wxString::FromUTF8(m_programDir.Path() + "/"))
{
    EXPECT_TRUE(LoadVexalResources());
    m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    m_canvas = new vxWindow(m_frame, 2, &m_docName, &m_appDir);
    m_canvas->settings.materialPath = "vexal.txt";
    // The canvas does not paint: painting checks the model, which sorts the element list, and
    // the tests address elements by their place in the list.
    m_canvas->Hide();
    m_frame->Show();
}

TestCanvas::~TestCanvas()
{
    m_canvas->process = nullptr;
    m_frame->Destroy();
    // A top-level frame's Destroy only schedules its deletion, which happens when pending events
    // are processed.
    Pump();
}

} // namespace vexal_test
