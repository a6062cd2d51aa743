// TEMPORARY stand-in for the loading of a time point, so that the canvas's input handlers
// build and run before it lands; this file goes when it does.
#include "vx_window.h"

void vxWindow::SelectTimePoint(int n, bool /*rescale*/)
{
    // Loads no values; only records which point was asked for, with the loader's rule that a
    // point beyond the last is the last.
    if (!resultStream)
        return;
    TResults& results = model.results;
    results.currentPoint = (n < 1 || n > results.GetPointCount()) ? results.GetPointCount() : n;
}
