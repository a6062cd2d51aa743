// TEMPORARY stand-ins for the element dialog and the loading of a time point, so that the
// canvas's input handlers build and run before those land; this file goes when they do.
#include "vx_window.h"

int vxWindow::EditElement(TLayer* /*element*/)
{
    // No dialog yet: as if the user cancelled it.
    return wxID_CANCEL;
}

void vxWindow::SelectTimePoint(int n, bool /*rescale*/)
{
    // Loads no values; only records which point was asked for, with the loader's rule that a
    // point beyond the last is the last.
    if (!resultStream)
        return;
    TResults& results = model.results;
    results.currentPoint = (n < 1 || n > results.GetPointCount()) ? results.GetPointCount() : n;
}
