// The user is told what keeps the model's thermal network from giving temperatures: before the
// netlist is written (the ambient temperature, material values, elements that get no cell of
// their own in the mesh, elements that share cells, power without a path to the ambient) and
// when results are loaded (values that cannot be temperatures).
#pragma once

class TModel;
class wxWindow;

// Runs the network check before the netlist is written. Errors are shown and stop the netlist:
// answers false. With ask set (a run is to be started) the warnings are put as a question, and
// No stops the netlist as well; without it (results of an earlier run are loaded) they are not
// shown, since what the run left is judged when it is loaded.
bool ConfirmNetwork(TModel& model, wxWindow* parent, bool ask);

// After a result point was loaded and fits the model: tells the user which elements have values
// that cannot be temperatures.
void ReportValuesWithoutTemperatures(const TModel& model, wxWindow* parent);
