// The simulator settings the canvas keeps and stores with the user's settings: which program
// runs the netlist, how it is called, where the material file lies and the extra options line.
#pragma once

#include <wx/string.h>

// One SPICE type: the five flags that decide the simulator's command line, the form of the
// netlist and the result reader, with a name for the options dialog and a default options text.
// The flags start cleared; the type table and the settings loader fill them.
struct TSpiceType
{
    bool batchMode = false;      // "-b"
    bool outFile = false;        // "-o" with the listing's name
    bool spice3RawFile = false;  // "-r" with the raw file's name
    bool ltSpiceRawFile = false; // "-ascii" with the raw file's name
    bool spice2Syntax = false;   // SPICE2 command line with redirection
    wxString name;
    wxString options;
};

// The settings record of the canvas. vxWindow::LoadSettings fills every field but the tolerance
// text, which only carries the grid tolerance into and out of the options dialog.
struct TSpiceSettings
{
    wxString spicePath;
    wxString materialPath; // without a folder part it lies in the program folder
    int typeIndex = 0;     // row of the SPICE type table last chosen
    TSpiceType type;       // flags in force; name and options stay empty here
    wxString options;      // as the user typed it, with the user's decimal separator
    wxString toleranceText;
};
