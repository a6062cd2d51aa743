/*
 * Sets up the OpenGL canvas, keeps its state across runs and runs the document's life cycle. The
 * canvas picks a visual with a depth buffer if it can, and its event table sends menu, update-UI,
 * mouse, timer, idle and process-end events to their handlers. LoadSettings reads the frame state,
 * the SPICE flags, paths and options from the settings store, and SaveSettings writes the same
 * keys back. The options text is kept with the user's decimal separator and turned into
 * point-decimal text for the model. Invalidate drops all results and rebuilds the model;
 * CanChangeDocument refuses while a simulator process exists.
 */
#include "vx_window.h"

#include <ios>
#include <sstream>

#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/process.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <GL/gl.h>

#include "decimal_separator.h"
#include "document_file.h"
#include "prompts.h"
#include "safe_file.h"

namespace
{

// The frame's size at the very first start, when no rectangle has been stored yet.
const wxSize kFirstFrameSize(1000, 700);

} // namespace

wxGLAttributes
vxWindow::ChooseDisplayAttributes(const std::function<bool(const wxGLAttributes&)>& supported)
{
    // The OpenGL view relies on the depth test; the library's default visual may come without
    // a depth buffer at all. A 24-bit one is asked for first, then 16 bits, and on a display
    // that offers neither the canvas takes what the library chooses when asked for nothing.
    for (int depth : {24, 16})
    {
        // Each candidate is built from scratch and closed with EndList before supported is asked
        // about it, so the 16-bit try carries nothing over from the 24-bit one.
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(depth).EndList();
        if (supported(attributes))
            return attributes;
    }
    // This fall-back is returned without asking supported, so the canvas is always given some
    // attribute list.
    wxGLAttributes defaults;
    defaults.PlatformDefaults();
    defaults.AddDefaultsForWXBefore31();
    defaults.EndList();
    return defaults;
}

// clang-format off
wxBEGIN_EVENT_TABLE(vxWindow, wxGLCanvas)
    EVT_PAINT(vxWindow::OnPaint)
    EVT_SIZE(vxWindow::OnSize)
    EVT_MENU(wxID_COPY, vxWindow::OnCopy)
    // View
    EVT_MENU(XRCID("IDS_VIEW3D"),           vxWindow::OnView3D)
    EVT_UPDATE_UI(XRCID("IDS_VIEW3D"),      vxWindow::OnUpdateView3D)
    EVT_MENU(XRCID("IDS_VIEWDRAUF"),        vxWindow::OnViewTop)
    EVT_UPDATE_UI(XRCID("IDS_VIEWDRAUF"),   vxWindow::OnUpdateViewTop)
    EVT_MENU(XRCID("IDS_VIEWSEITE"),        vxWindow::OnViewSide)
    EVT_UPDATE_UI(XRCID("IDS_VIEWSEITE"),   vxWindow::OnUpdateViewSide)
    EVT_MENU(XRCID("IDS_VIEWNORMAL"),       vxWindow::OnViewFront)
    EVT_UPDATE_UI(XRCID("IDS_VIEWNORMAL"),  vxWindow::OnUpdateViewFront)
    EVT_MENU(XRCID("IDS_LAYERTABLE"),       vxWindow::OnElementTable)
    EVT_UPDATE_UI(XRCID("IDS_LAYERTABLE"),  vxWindow::OnUpdateElementTable)
    EVT_MENU(XRCID("IDS_SHOWGRID"),         vxWindow::OnShowGrid)
    EVT_UPDATE_UI(XRCID("IDS_SHOWGRID"),    vxWindow::OnUpdateShowGrid)
    EVT_MENU(XRCID("IDS_VIEWOPTS"),         vxWindow::OnViewOptions)
    EVT_UPDATE_UI(XRCID("IDS_VIEWOPTS"),    vxWindow::OnUpdateViewOptions)
    // Element commands, and the enabling of the edit, simulation and settings commands
    EVT_UPDATE_UI(wxID_COPY,                vxWindow::OnUpdateCopy)
    EVT_MENU(XRCID("IDS_ADDLAYER"),         vxWindow::OnNewElement)
    EVT_UPDATE_UI(XRCID("IDS_ADDLAYER"),    vxWindow::OnUpdateIdle)
    EVT_MENU(XRCID("IDS_COPYLAYER"),        vxWindow::OnCopyElement)
    EVT_UPDATE_UI(XRCID("IDS_COPYLAYER"),   vxWindow::OnUpdateElementCommand)
    EVT_MENU(XRCID("IDS_DELLAYER"),         vxWindow::OnDeleteElement)
    EVT_UPDATE_UI(XRCID("IDS_DELLAYER"),    vxWindow::OnUpdateElementCommand)
    EVT_MENU(XRCID("IDS_MODIFYLAYER"),      vxWindow::OnModifyElement)
    EVT_UPDATE_UI(XRCID("IDS_MODIFYLAYER"), vxWindow::OnUpdateElementCommand)
    EVT_MENU(XRCID("IDS_ALIGNLAYERS"),      vxWindow::OnAlignElement)
    EVT_UPDATE_UI(XRCID("IDS_ALIGNLAYERS"), vxWindow::OnUpdateElementCommand)
    EVT_MENU(XRCID("IDS_CHECKDIST"),        vxWindow::OnCheckDistances)
    EVT_UPDATE_UI(XRCID("IDS_CHECKDIST"),   vxWindow::OnUpdateElementCommand)
    EVT_UPDATE_UI(XRCID("IDS_PARAMETER"),   vxWindow::OnUpdateIdle)
    EVT_UPDATE_UI(XRCID("IDS_OPTIONS"),     vxWindow::OnUpdateIdle)
    EVT_UPDATE_UI(XRCID("IDS_NETZLISTE"),   vxWindow::OnUpdateElementCommand)
    EVT_UPDATE_UI(XRCID("IDS_READDATA"),    vxWindow::OnUpdateLoadResults)
    EVT_UPDATE_UI(XRCID("IDS_SELTIME"),     vxWindow::OnUpdateResultCommand)
    EVT_UPDATE_UI(XRCID("IDS_ANIMATE"),     vxWindow::OnUpdateResultCommand)
    // OpenGL view
    EVT_ERASE_BACKGROUND(vxWindow::OnEraseBackground)
    EVT_MENU(XRCID("IDS_OPENGL"),           vxWindow::OnOpenGL)
    EVT_UPDATE_UI(XRCID("IDS_OPENGL"),      vxWindow::OnUpdateOpenGL)
    // Keyboard, mouse, focus and hover
    EVT_TIMER(kHoverTimerId,                vxWindow::OnHoverTimer)
    EVT_KEY_DOWN(                           vxWindow::OnKeyDown)
    EVT_LEFT_UP(                            vxWindow::OnLeftUp)
    EVT_RIGHT_UP(                           vxWindow::OnRightUp)
    EVT_LEFT_DOWN(                          vxWindow::OnLeftDown)
    EVT_RIGHT_DOWN(                         vxWindow::OnRightDown)
    EVT_MOUSEWHEEL(                         vxWindow::OnMouseWheel)
    EVT_MOTION(                             vxWindow::OnMouseMove)
    EVT_LEAVE_WINDOW(                       vxWindow::OnMouseMove)
    EVT_KILL_FOCUS(                         vxWindow::OnKillFocus)
    EVT_MOUSE_CAPTURE_LOST(                 vxWindow::OnMouseCaptureLost)
    // Simulation run, results over time and the simulator settings
    EVT_END_PROCESS(kSimulatorProcessId,    vxWindow::OnProcessEnd)
    EVT_TIMER(kAnimationTimerId,            vxWindow::OnAnimationTimer)
    EVT_IDLE(                               vxWindow::OnAnimationIdle)
    EVT_MENU(XRCID("IDS_NETZLISTE"),        vxWindow::OnStartSimulation)
    EVT_MENU(XRCID("IDS_READDATA"),         vxWindow::OnLoadResults)
    EVT_MENU(XRCID("IDS_SELTIME"),          vxWindow::OnSelectTime)
    EVT_MENU(XRCID("IDS_ANIMATE"),          vxWindow::OnAnimate)
    EVT_MENU(XRCID("IDS_PARAMETER"),        vxWindow::OnParameters)
    EVT_MENU(XRCID("IDS_OPTIONS"),          vxWindow::OnOptions)
wxEND_EVENT_TABLE()
// clang-format on

// On this platform the default back end is a file: the local file holds the user's settings,
// the global one (read only) the fall-backs an administrator may provide.
std::unique_ptr<wxConfigBase> vxWindow::OpenSettings()
{
    // Each call makes a new object over the same store. Anything written reaches the file when the
    // object is flushed or destroyed, so a caller that writes must keep it alive until then.
    return std::make_unique<wxConfig>("Vexal 2", wxEmptyString, wxEmptyString, wxEmptyString,
                                      wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
}

// The document name is ignored here. programDir must not be null, because it is dereferenced
// without a check.
vxWindow::vxWindow(wxWindow* parent, wxWindowID id, const wxString* /*docName*/,
                   const wxString* programDir)
    : wxGLCanvas(parent,
                 ChooseDisplayAttributes([](const wxGLAttributes& attributes)
                                         { return wxGLCanvas::IsDisplaySupported(attributes); }),
                 id, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER, "GLCanvas", wxNullPalette),
      hoverTimer(this, kHoverTimerId), animTimer(this, kAnimationTimerId)
{
    // The context is made once the canvas window exists and lives as long as the canvas; the
    // destructor needs it to free the glyph lists.
    glContext = std::make_unique<wxGLContext>(this);
    SetBackgroundColour(*wxWHITE);
    appDir = *programDir;
    // The separator is read once. A change to the user's locale while the program runs is not seen
    // by the conversions below.
    decimalSep = vxplatform::GetUserDecimalSeparator();
}

vxWindow::~vxWindow()
{
    resultStream.reset();
    // The glyph lists belong to the context, which must be current to free them.
    if (glListBase != 0 && glContext)
    {
        SetCurrent(*glContext);
        glDeleteLists(glListBase, 256);
    }
}

void vxWindow::LoadSettings(wxFileHistory* history)
{
    std::unique_ptr<wxConfigBase> config = OpenSettings();
    history->Load(*config);

    auto* frame = wxDynamicCast(GetParent(), wxTopLevelWindow);
    bool maximised = false;
    config->Read("/WindowState", &maximised, false);
    if (maximised && frame)
        frame->Maximize(true);

    TSpiceType& type = settings.type;
    // The defaults apply only when a key is missing: batch mode and a SPICE3 raw file on, the
    // other flags off.
    config->Read("/SpiceOptions/BatchMode", &type.batchMode, true);
    config->Read("/SpiceOptions/OutFile", &type.outFile, false);
    config->Read("/SpiceOptions/Spice3RawFile", &type.spice3RawFile, true);
    config->Read("/SpiceOptions/LTSpiceRawFile", &type.ltSpiceRawFile, false);
    config->Read("/SpiceOptions/Spice2Syntax", &type.spice2Syntax, false);
    config->Read("/SpiceOptions/Options", &settings.options, wxString("TRTOL=7 KLU"));
    // This runs right after the options text is read, so the model's options are in point-decimal
    // form before any netlist is written.
    CopyOptionsToModel();

    // GridTolerance hands out a pointer into the model, so the value is read straight into it.
    config->Read("/SimulatorOptions/IgnorSize", model.GridTolerance(), 0.001);
    config->Read("/SpicePfad", &settings.spicePath, wxString("ngspice"));
    config->Read("/MatPfad", &settings.materialPath, wxString("vexal.txt"));
    config->Read("/SpiceVersion", &settings.typeIndex, 1);
    config->Read("/ShowElementTable", &tableShown, 1);

    long x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    config->Read("/Window/XMin", &x0, -1L);
    config->Read("/Window/YMin", &y0, -1L);
    config->Read("/Window/XMax", &x1, -1L);
    config->Read("/Window/YMax", &y1, -1L);
    // Without a top-level parent the stored rectangle is read but not used.
    if (!frame)
        return;
    // The rectangle counts only when both extents are positive. For example, 100, 50, 1100, 750
    // places a 1000 by 700 frame at (100, 50). The all -1 defaults give a width of 0, so the first
    // start gets the fixed size, centred.
    if (x1 - x0 > 0 && y1 - y0 > 0)
        frame->SetSize(x0, y0, x1 - x0, y1 - y0, wxSIZE_AUTO);
    else
    {
        frame->SetSize(kFirstFrameSize);
        frame->Centre();
    }
}

void vxWindow::SaveSettings(wxFileHistory* history)
{
    std::unique_ptr<wxConfigBase> config = OpenSettings();
    history->Save(*config);

    auto* frame = wxDynamicCast(GetParent(), wxTopLevelWindow);
    const bool maximised = frame && frame->IsMaximized();
    config->Write("/WindowState", maximised);
    // A maximised frame's rectangle is not written, so the stored rectangle stays the last normal
    // one. After a restart the frame is maximised again over that size.
    if (frame && !maximised)
    {
        const wxRect rect = frame->GetRect();
        config->Write("/Window/XMin", static_cast<long>(rect.x));
        config->Write("/Window/YMin", static_cast<long>(rect.y));
        // Corners are stored, not a size; LoadSettings takes the differences to get the width and
        // height back.
        config->Write("/Window/XMax", static_cast<long>(rect.x + rect.width));
        config->Write("/Window/YMax", static_cast<long>(rect.y + rect.height));
    }

    const TSpiceType& type = settings.type;
    config->Write("/SpiceOptions/BatchMode", type.batchMode);
    config->Write("/SpiceOptions/OutFile", type.outFile);
    config->Write("/SpiceOptions/Spice3RawFile", type.spice3RawFile);
    config->Write("/SpiceOptions/LTSpiceRawFile", type.ltSpiceRawFile);
    config->Write("/SpiceOptions/Spice2Syntax", type.spice2Syntax);
    config->Write("/SpiceOptions/Options", settings.options);
    config->Write("/SimulatorOptions/IgnorSize", *model.GridTolerance());
    config->Write("/SpicePfad", settings.spicePath);
    config->Write("/MatPfad", settings.materialPath);
    config->Write("/SpiceVersion", static_cast<long>(settings.typeIndex));
    config->Write("/ShowElementTable", static_cast<long>(tableShown));
    // The flush puts all keys in the file at once, before the settings object goes away.
    config->Flush();
}

void vxWindow::CopyOptionsToModel()
{
    // The conversion works on a copy, so settings.options keeps the user's separator for the
    // dialog and for storing. With ',' as the separator, "TRTOL=7,5" becomes "TRTOL=7.5" here.
    wxString pointOptions = settings.options;
    ToPointDecimal(pointOptions);
    // If the text cannot be turned into the C library's narrow encoding, data() is null and the
    // model gets empty options.
    const wxScopedCharBuffer narrow = pointOptions.mb_str(wxConvLibc);
    model.options = narrow.data() ? narrow.data() : "";
}

wxChar vxWindow::DecimalChar() const
{
    // A platform that reports no separator leaves numbers with the point.
    return decimalSep.empty() ? wxChar('.') : static_cast<wxChar>(decimalSep[0].GetValue());
}

char vxWindow::SeparatorChar() const
{
    // A separator that is not a single-byte character cannot be passed on; numbers then keep
    // the point.
    const wxUniChar separator = DecimalChar();
    // For example, ',' is passed on as it is, while a separator outside ASCII falls back to '.'.
    return separator.IsAscii() ? static_cast<char>(separator.GetValue()) : '.';
}

void vxWindow::ToPointDecimal(wxString& text) const
{
    const wxChar separator = DecimalChar();
    // Every occurrence is replaced. With '.' as the separator this and ToLocaleDecimal change
    // nothing. With ',' a text that held both marks does not survive a round trip: ToPointDecimal
    // turns "1,5 2.5" into "1.5 2.5", and ToLocaleDecimal then gives "1,5 2,5".
    for (size_t i = 0; i < text.length(); ++i)
    {
        if (text[i] == separator)
            text[i] = '.';
    }
}

void vxWindow::ToLocaleDecimal(wxString& text) const
{
    const wxChar separator = DecimalChar();
    for (size_t i = 0; i < text.length(); ++i)
    {
        if (text[i] == '.')
            text[i] = separator;
    }
}

// A non-null process means a run has not been reported as ended. Until it is, nothing that would
// replace or change the document may go ahead.
bool vxWindow::CanChangeDocument()
{
    if (process)
    {
        vxplatform::vxMessageBox(_("SPICE simulator still running !"), _("Error"),
                                 wxOK | wxICON_ERROR, this);
        return false;
    }
    resultStream.reset();
    // The document's content is not touched here, so the modified flag is left alone.
    Invalidate(false);
    return true;
}

// Any change that makes the model's derived data or the loaded results stale goes through here.
// Results and the open result stream are dropped before the rebuild, and the flag is set only when
// the caller says the document itself changed.
void vxWindow::Invalidate(bool markModified)
{
    resultStream.reset();
    model.results.Clear();
    ClearHoverText();
    model.Rebuild();
    Refresh();
    if (markModified)
        modified = true;
}

void vxWindow::NewDocument()
{
    model.Reset();
    ClearHoverText();
    Refresh();
    // A fresh document counts as unmodified, so closing it asks nothing.
    modified = false;
}

bool vxWindow::LoadDocument(const wxString& path)
{
    // The model is emptied first, so a read never merges into the previous document.
    NewDocument();
    if (!ReadDocumentFile(model, path))
    {
        // Nothing of a file that did not open, could not be read, did not fit into memory or is
        // no document is kept; the caller reports it like a file that did not open.
        NewDocument();
        return false;
    }
    // A document that loads well gets its derived data rebuilt and no results of an earlier run.
    // It stays unmodified.
    Invalidate(false);
    return true;
}

bool vxWindow::SaveDocument(const wxString& path)
{
    // The whole document is written to memory first. The file is handed new contents only when
    // that text was made without a stream error.
    std::ostringstream out(std::ios::out | std::ios::binary);
    model.Write(out);
    if (!out.good() || !vxplatform::ReplaceFileContents(path, out.str()))
        return false;
    // The flag clears only after the file was replaced, so a failed save still counts as unsaved.
    modified = false;
    return true;
}

void vxWindow::OnSize(wxSizeEvent& /*event*/)
{
    // Every size change repaints the whole canvas, because the views are laid out over its full
    // area.
    Refresh();
}
