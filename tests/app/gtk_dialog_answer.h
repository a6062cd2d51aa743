// Answers the desktop's printing dialogs the way a user would, from inside their own modal
// loops. The library shows these GTK dialogs and waits in GTK's loop, where no code of the test
// runs, but timers still fire: once the dialog is on the screen, the answer reads or sets what it
// shows and presses a button.
#pragma once

#include <string>

#include <wx/timer.h>

namespace vexal_test
{

// What a page set-up holds.
struct PageChoice
{
    std::string paper; // a GTK paper name such as "iso_a5"
    bool portrait = false;
};

class GtkDialogAnswer : public wxTimer
{
public:
    enum class Kind
    {
        PageSetupOk,     // choose `choice` in the page set-up dialog and press OK
        PageSetupCancel, // choose `choice` in the page set-up dialog, then press Cancel
        PrintCancel      // note the page set-up the print dialog offers and press Cancel
    };

    explicit GtkDialogAnswer(Kind kind, PageChoice choice = {});
    ~GtkDialogAnswer() override;
    GtkDialogAnswer(const GtkDialogAnswer&) = delete;
    GtkDialogAnswer& operator=(const GtkDialogAnswer&) = delete;

    // Whether GTK's functions were found in the running process; nothing is answered without.
    static bool Usable();
    // Whether the dialog was found on the screen and answered.
    bool Answered() const { return m_answered; }
    // The page set-up the dialog showed when it was answered.
    const PageChoice& Shown() const { return m_shown; }

    void Notify() override;

private:
    Kind m_kind;
    PageChoice m_choice;
    bool m_answered = false;
    PageChoice m_shown;
};

} // namespace vexal_test
