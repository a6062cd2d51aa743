// The model canvas: the one child window of the main frame. It owns the document's model, the
// simulator settings, the running simulator process, the open result file and the two timers,
// and it receives every model and view command that the frame passes on.
#pragma once

#include <fstream>
#include <memory>

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include "model.h"
#include "spice_settings.h"

class wxFileHistory;
class wxProcess;
class wxProcessEvent;

// Identifiers of the canvas's timers and of the simulator process, whose events the canvas
// receives.
enum CanvasEventId
{
    kHoverTimerId = 1,
    kAnimationTimerId = 2,
    kSimulatorProcessId = 1,
};

class vxWindow : public wxGLCanvas
{
public:
    // docName is not used; appDir is copied. The frame calls LoadSettings right afterwards.
    vxWindow(wxWindow* parent, wxWindowID id, const wxString* docName, const wxString* appDir);
    ~vxWindow() override;

    vxWindow(const vxWindow&) = delete;
    vxWindow& operator=(const vxWindow&) = delete;

    // Settings of the user under "Vexal 2": the history's entries, the frame's geometry and
    // state, the simulator settings, the grid tolerance and the element-table switch.
    void LoadSettings(wxFileHistory* history);
    void SaveSettings(wxFileHistory* history);

    // Every user decimal separator becomes '.', and back; the whole text is changed.
    void ToPointDecimal(wxString& text) const;
    void ToLocaleDecimal(wxString& text) const;

    // False (with a message) while the simulator runs; otherwise drops the loaded results.
    bool CanChangeDocument();
    // Drops results, rebuilds the model and repaints; modified true marks the document changed.
    void Invalidate(bool modified);
    // An empty model with the defaults, not modified.
    void NewDocument();

    // The document file: LoadDocument always starts a new document first and is false only
    // when the file did not open; SaveDocument replaces the file only once it is fully written.
    bool LoadDocument(const wxString& path);
    bool SaveDocument(const wxString& path);

    void OnSize(wxSizeEvent& event);

    // The picture of the model for every target (app/render.cpp). Printing lays the 2-D view
    // out on a page of width x height logical units under the document's title; the screen
    // (width and height unused) fills the client area.
    void Render(wxDC* dc, int width, int height, bool printing);
    // Draws the 2-D view off screen and copies it to the window in one blit.
    virtual void OnPaint(wxPaintEvent& event);
    // The 2-D view as SVG and bitmap on the clipboard; in OpenGL mode the canvas's screen area.
    void OnCopy(wxCommandEvent& event);

    // View presets and the table and grid switches (app/view_commands.cpp).
    void OnView3D(wxCommandEvent& event);
    void OnViewFront(wxCommandEvent& event);
    void OnViewSide(wxCommandEvent& event);
    void OnViewTop(wxCommandEvent& event);
    void OnElementTable(wxCommandEvent& event);
    void OnShowGrid(wxCommandEvent& event);
    void OnUpdateView3D(wxUpdateUIEvent& event);
    void OnUpdateViewFront(wxUpdateUIEvent& event);
    void OnUpdateViewSide(wxUpdateUIEvent& event);
    void OnUpdateViewTop(wxUpdateUIEvent& event);
    void OnUpdateElementTable(wxUpdateUIEvent& event);
    void OnUpdateShowGrid(wxUpdateUIEvent& event);

    // Simulation run and results over time (app/simulation.cpp): the netlist beside the
    // document, the simulator started as a process of its own, the results read when it ends,
    // time points chosen, stepped and animated.
    void OnStartSimulation(wxCommandEvent& event);
    void OnLoadResults(wxCommandEvent& event);
    // Writes the netlist; with ask set it offers to start the simulator on it.
    void WriteNetlistFile(bool ask);
    void RunSpice();
    void OnProcessEnd(wxProcessEvent& event);
    void OpenResults();
    // Reads the header and the last point of the open result file and checks it against the
    // node count of the last netlist.
    void ReadResults(const wxString& name);
    void OnSelectTime(wxCommandEvent& event);
    // Loads time point n (1-based; beyond the count the last) from the open result file; the
    // caller repaints. Nothing happens without an open result file.
    void SelectTimePoint(int n, bool rescale);
    void OnAnimate(wxCommandEvent& event);
    void OnAnimationTimer(wxTimerEvent& event);
    // Ends a running animation where it stands (a key or a left press in the canvas).
    void StopAnimation();
    // The document path with its extension replaced by extension; false (with a message) for
    // a document without a name.
    bool GetDataFileName(wxString& out, const wxString& extension);
    // The simulator settings and the simulation parameters (app/dialogs/).
    void OnOptions(wxCommandEvent& event);
    void OnParameters(wxCommandEvent& event);

    int tableShown = 1;
    int pressRow = 0;
    bool leftDrag = false;
    bool rightDrag = false;
    wxPoint lastMouse;
    wxProcess* process = nullptr; // non-null exactly while the simulator runs
    TModel model;
    std::unique_ptr<std::ifstream> resultStream; // the open result file of loaded results
    wxString appDir;
    wxPoint hoverPoint;
    wxTimer hoverTimer;
    wxTimer animTimer;
    int picked = -1;
    bool glInitialised = false;
    int glListBase = 0;
    TSpiceSettings settings;
    wxString decimalSep; // only its first character is used
    bool modified = false;
    std::unique_ptr<wxGLContext> glContext;
    double panX = 0.0;
    double panY = 0.0;
    double zoom = 1.0;

private:
    wxChar DecimalChar() const;

    wxDECLARE_EVENT_TABLE();
};
