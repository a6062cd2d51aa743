// Drives the modal dialogs of the code under test without a person: every dialog shown modally
// is handed, once its modal loop runs, to the next scripted action, which fills its controls and
// presses its buttons through the dialog's own handlers. A dialog without an action, or one that
// an action leaves open, fails the test and is cancelled, so no test waits for a person.
#pragma once

#include "scratch_dir.h"

#include <deque>
#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/string.h>

class ScriptedPrompter;
class vxWindow;
class wxFrame;
class wxListBox;

namespace vexal_test
{

class DialogDriver : public wxEventFilter
{
public:
    using Action = std::function<void(wxDialog&)>;

    DialogDriver();
    ~DialogDriver() override;
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // The action for the next dialog that opens, in the order the dialogs open.
    DialogDriver& Then(Action action);
    // Actions not used yet.
    size_t Pending() const { return m_actions.size(); }

    int FilterEvent(wxEvent& event) override;

    std::vector<wxString> titles; // of every dialog shown, in order

private:
    std::deque<Action> m_actions;
};

// Controls of a dialog, found by resource name.
void SetText(wxDialog& dialog, const char* name, const wxString& text);
wxString GetText(wxDialog& dialog, const char* name);
// A click on a button: its event goes through the dialog's handlers (or the library's default).
void Press(wxDialog& dialog, int id);
void Press(wxDialog& dialog, const char* name);
// A click on a radio button: it becomes checked and sends its event.
void ChooseRadio(wxDialog& dialog, const char* name);
// The list of a selection dialog.
wxListBox* ListOf(wxDialog& dialog);
// Selecting an entry (-1: none) and pressing OK.
void ChooseEntry(wxDialog& dialog, int index);
// A double click on an entry.
void DoubleClickEntry(wxDialog& dialog, int index);
// The texts of a selection dialog's list.
std::vector<wxString> Entries(wxDialog& dialog);

// Texts whose number no double of the model can hold: one beyond the range of a double and
// spellings of infinity and NaN, as users type them.
extern const char* const kNotFiniteTexts[5];

// The one message a dialog showed when it refused what was typed: this text, the caption
// "Error", an OK button with an exclamation mark, over a window.
void ExpectRefusal(const ScriptedPrompter& prompts, const wxString& message);

// Presses OK as a click on it does, the button taking the keyboard focus from the field `name`,
// whose caret is at the end of its text with nothing selected; then checks that the dialog put
// the caret back into that field as a refusal of its text must: the field has the keyboard
// focus and its whole text is selected, so that what the user types next replaces it. GTK's
// own selection of a field's text when it takes the focus is a desktop setting and is off
// meanwhile, so only what the dialog selects counts.
void PressOkExpectingCaretIn(wxDialog& dialog, const char* name);

// A model canvas in a frame of its own, with the resources loaded, for dialogs whose parent is
// the canvas. The frame goes with the object.
class TestCanvas
{
public:
    TestCanvas();
    ~TestCanvas();
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    vxWindow* operator->() const { return m_canvas; }
    vxWindow* get() const { return m_canvas; }

private:
    ScratchDir m_programDir;
    wxString m_docName = "Unnamed";
    wxString m_appDir;
    wxFrame* m_frame;
    vxWindow* m_canvas;
};

} // namespace vexal_test
