// The model canvas: the one child window of the main frame. It owns the document's model, the
// simulator settings, the running simulator process, the open result file and the two timers,
// and it receives every model and view command that the frame passes on.
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include "model.h"
#include "spice_settings.h"

class wxConfigBase;
class wxFileHistory;
class wxMenu;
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

    // The canvas's visual: RGBA, double buffered, with a depth buffer of 24 bits, else 16, as
    // far as supported (the display's answer) allows; otherwise the library's default.
    static wxGLAttributes
    ChooseDisplayAttributes(const std::function<bool(const wxGLAttributes&)>& supported);

    vxWindow(const vxWindow&) = delete;
    vxWindow& operator=(const vxWindow&) = delete;

    // Settings of the user under "Vexal 2": the history's entries, the frame's geometry and
    // state, the simulator settings, the grid tolerance and the element-table switch.
    void LoadSettings(wxFileHistory* history);
    void SaveSettings(wxFileHistory* history);
    // The configuration object that holds those settings; the "/reset" switch deletes all it
    // holds.
    static std::unique_ptr<wxConfigBase> OpenSettings();

    // Every user decimal separator becomes '.', and back; the whole text is changed.
    void ToPointDecimal(wxString& text) const;
    void ToLocaleDecimal(wxString& text) const;
    // The separator handed to the drawing steps, which take a char: the first character of the
    // user's separator, or '.' when that is not a single-byte character.
    char SeparatorChar() const;

    // False (with a message) while the simulator runs; otherwise drops the loaded results.
    bool CanChangeDocument();
    // Drops results, rebuilds the model and repaints; modified true marks the document changed.
    void Invalidate(bool modified);
    // An empty model with the defaults, not modified.
    void NewDocument();

    // The document file: LoadDocument always starts a new document first and is false when the
    // file did not open or is no document (it then leaves the new document); SaveDocument
    // replaces the file only once it is fully written.
    bool LoadDocument(const wxString& path);
    bool SaveDocument(const wxString& path);

    void OnSize(wxSizeEvent& event);

    // The picture of the model for every target (app/render.cpp). Printing lays the 2-D view
    // out on a page of width x height logical units under the document's title; the screen
    // (width and height unused) fills the client area.
    void Render(wxDC* dc, int width, int height, bool printing);
    // Draws the 2-D view off screen and copies it to the window in one blit; in OpenGL mode
    // draws the GL frame and swaps.
    virtual void OnPaint(wxPaintEvent& event);
    // The 2-D view drawn off screen and shown on dc (or through the GL buffers once the canvas
    // has shown OpenGL frames).
    void Show2D(wxDC& dc);
    // The 2-D view as SVG and bitmap on the clipboard; in OpenGL mode the GL frame as a bitmap.
    void OnCopy(wxCommandEvent& event);

    // View presets, the table and grid switches and the view options dialog (view clips and
    // colour-scale maximum) (app/view_commands.cpp).
    void OnView3D(wxCommandEvent& event);
    void OnViewFront(wxCommandEvent& event);
    void OnViewSide(wxCommandEvent& event);
    void OnViewTop(wxCommandEvent& event);
    void OnElementTable(wxCommandEvent& event);
    void OnShowGrid(wxCommandEvent& event);
    void OnViewOptions(wxCommandEvent& event);
    void OnUpdateView3D(wxUpdateUIEvent& event);
    void OnUpdateViewFront(wxUpdateUIEvent& event);
    void OnUpdateViewSide(wxUpdateUIEvent& event);
    void OnUpdateViewTop(wxUpdateUIEvent& event);
    void OnUpdateElementTable(wxUpdateUIEvent& event);
    void OnUpdateShowGrid(wxUpdateUIEvent& event);
    void OnUpdateViewOptions(wxUpdateUIEvent& event);

    // Element commands and their dialog, the align and small-distance commands, and the
    // update-UI handlers of the edit, simulation and settings commands
    // (app/element_commands.cpp).
    // EditElement shows the element dialog on the element and returns its result; the caller
    // rebuilds the model.
    int EditElement(TLayer* element);
    void OnNewElement(wxCommandEvent& event);
    void OnCopyElement(wxCommandEvent& event);
    void OnDeleteElement(wxCommandEvent& event);
    void OnModifyElement(wxCommandEvent& event);
    void OnAlignElement(wxCommandEvent& event);
    void OnCheckDistances(wxCommandEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdateIdle(wxUpdateUIEvent& event);
    void OnUpdateElementCommand(wxUpdateUIEvent& event);
    void OnUpdateLoadResults(wxUpdateUIEvent& event);
    void OnUpdateResultCommand(wxUpdateUIEvent& event);

    // OpenGL view (app/canvas_gl.cpp, app/view_commands.cpp). The GL calls need the canvas's
    // context current; InitGL runs once per canvas, on the first frame or projection.
    void InitGL();
    // The client area in GL's physical pixels: the client size times the content scale factor.
    wxSize GetGLSize() const;
    // Viewport (the whole client area) and projection of the model pass (true) or the overlay
    // (false); the model-view matrix is left as the identity.
    void SetupProjection(bool forModel);
    // The background is never erased on its own: every paint covers the whole client area.
    void OnEraseBackground(wxEraseEvent& event);
    // The OpenGL frame drawn into the back buffer, without flushing or swapping; false when the
    // context cannot be made current (the canvas is not on the screen).
    bool DrawGLFrame();
    // The OpenGL frame drawn afresh and read back in physical pixels; an invalid image when
    // there is none.
    wxImage ReadGLFrame();
    // The frame in the back buffer of the current GL context (the front one where there is no
    // back buffer), of the given size in physical pixels, as drawn so far; the buffer GL reads
    // from is left as it was.
    static wxImage ReadGLBuffer(const wxSize& size);
    // A picture of the client area in physical pixels (GetGLSize) drawn into the GL back
    // buffer, and shown when swap is set; false when the context cannot be made current or the
    // picture has another size. The 2-D view goes this way once the canvas has shown OpenGL
    // frames.
    bool DrawPictureThroughGL(const wxBitmap& picture, bool swap);
    void OnOpenGL(wxCommandEvent& event);
    void OnUpdateOpenGL(wxUpdateUIEvent& event);

    // Keyboard, mouse, focus and hover (app/canvas_input.cpp). Keys step through the time
    // points; the left button rotates the view or edits the element table; the right button
    // opens the element popup (2-D) or pans (OpenGL); the wheel zooms the OpenGL view.
    void OnKeyDown(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnHoverTimer(wxTimerEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // Empties the status text that a rest of the pointer left and forgets what it showed, also
    // a text the frame keeps to bring back after a menu's or tool's help: every step that drops
    // the results calls it, so that no temperature of results that are gone stays on show.
    void ClearHoverText();
    // The window system took the capture away: the drag ends without rotating or editing.
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    // Scales the OpenGL viewing volume by 1 + steps / 10, kept within kMinZoom..kMaxZoom.
    void Zoom(double steps);
    // Pan and rotate by the movement from lastMouse to position; callers update lastMouse.
    void Pan(const wxPoint& position);
    void Rotate(const wxPoint& position);
    static constexpr double kMinZoom = 0.01;
    static constexpr double kMaxZoom = 100.0;
    // The two steps of the mouse handlers that run a nested event loop go through these when
    // they are set, so that tests can answer them: the element popup menu (otherwise
    // PopupMenu) and the element dialog opened from the table (otherwise EditElement).
    static std::function<void(vxWindow& canvas, wxMenu& menu, const wxPoint& position)>
        showPopupMenu;
    static std::function<int(vxWindow& canvas, TLayer* element)> editElementFromTable;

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
    // Loads and draws the next point; the one after it is scheduled by OnAnimationIdle.
    void OnAnimationTimer(wxTimerEvent& event);
    // After a frame, once the event loop has nothing else to do (the window system's own
    // drawing, a menu opened meanwhile among it, has run), starts the timer for the next point.
    void OnAnimationIdle(wxIdleEvent& event);
    // Whether an animation runs: its timer waits for the next point, or a frame waits for the
    // event loop to go idle.
    bool AnimationRuns() const;
    // Ends a running animation where it stands (a key or a left press in the canvas).
    void StopAnimation();
    // The document path with its extension replaced by extension; false (with a message) for
    // a document without a name.
    bool GetDataFileName(wxString& out, const wxString& extension);
    // The simulator settings and the simulation parameters (app/simulation_settings.cpp).
    void OnOptions(wxCommandEvent& event);
    void OnParameters(wxCommandEvent& event);

    int tableShown = 1;
    int pressRow = 0;
    bool leftDrag = false;
    bool rightDrag = false;
    wxPoint lastMouse;
    wxProcess* process = nullptr; // non-null exactly while the simulator runs
    // The running simulator's log, kept until its results have been read; empty otherwise.
    wxString simulatorLog;
    // How the simulator ended (the end-of-process event's exit code), kept while the results of
    // its run are read; empty otherwise, also while results are loaded without a run.
    std::optional<int> runExit;
    TModel model;
    std::unique_ptr<std::ifstream> resultStream; // the open result file of loaded results
    wxString appDir;
    wxPoint hoverPoint;
    // The cell and temperature of the last hover text, so that a rest on the same corner does
    // not set it again; -1 and -1.0 for none.
    int hoverCell = -1;
    double hoverTemperature = -1.0;
    wxTimer hoverTimer;
    // One shot per point of the animation.
    wxTimer animTimer;
    // The animation's pace, 10000 ms over the point count, and when its next point is due on
    // that pace.
    int animInterval = 0;
    std::chrono::steady_clock::time_point animDue;
    // A frame was drawn and the next point waits for the event loop to go idle.
    bool animFrameDrawn = false;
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
    // The options line of the settings, with '.' decimals, becomes the model's ".options" text.
    void CopyOptionsToModel();
    wxChar DecimalChar() const;

    wxDECLARE_EVENT_TABLE();
};
