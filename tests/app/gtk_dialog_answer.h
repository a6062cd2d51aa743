// Answers the desktop's printing dialogs the way a user would, from inside their own modal
// loops. The library shows these GTK dialogs and waits in GTK's loop, where no code of the test
// runs, but timers still fire: once the dialog is on the screen, the answer reads or sets what it
// shows and presses a button.
#pragma once

#include <string>

#include <wx/timer.h>

class wxPrintData;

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
        PrintCancel,     // note the page set-up the print dialog offers and press Cancel
        PrintToFile      // once the print dialog has chosen the file printer and the output file
                         // of the print data (ChooseFileOutput), press Print
    };

    explicit GtkDialogAnswer(Kind kind, PageChoice choice = {});
    // Kind::PrintToFile: the dialog must offer to write this file.
    GtkDialogAnswer(Kind kind, const std::string& outputFile);
    ~GtkDialogAnswer() override;
    GtkDialogAnswer(const GtkDialogAnswer&) = delete;
    GtkDialogAnswer& operator=(const GtkDialogAnswer&) = delete;

    // Whether GTK's functions were found in the running process; nothing is answered without.
    static bool Usable();
    // Makes the print dialog open with GTK's file printer chosen, writing a PDF to path: the
    // settings that the library hands to GTK from these print data name both. The file must not
    // exist yet (GTK would ask whether to replace it). False when GTK's functions are missing.
    static bool ChooseFileOutput(wxPrintData& data, const std::string& path);
    // Whether the dialog was found on the screen and answered (for PrintToFile: with Print).
    bool Answered() const { return m_answered; }
    // The page set-up the dialog showed when it was answered.
    const PageChoice& Shown() const { return m_shown; }

    void Notify() override;

private:
    Kind m_kind;
    PageChoice m_choice;
    std::string m_outputUri;
    int m_looks = 0;
    bool m_answered = false;
    PageChoice m_shown;
};

} // namespace vexal_test
