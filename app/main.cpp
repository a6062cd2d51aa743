// Process entry: the library's assertion reports are switched off for the program's users; the
// application object comes from the factory that vexal_app.cpp registers.
#include <wx/app.h>

#include "vexal_app.h"

int main(int argc, char** argv)
{
    wxDisableAsserts();
    return wxEntry(argc, argv);
}
