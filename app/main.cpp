// Process entry: the library's assertion reports are switched off for the program's users, and
// the application object is handed to the library's entry.
#include <wx/app.h>

#include "vexal_app.h"

int main(int argc, char** argv)
{
    wxDisableAsserts();
    wxApp::SetInstance(new Vexal);
    return wxEntry(argc, argv);
}
