/*
 * Loads the program's embedded resources once for the whole suite and compares them with tables
 * written out here. The tables cover resource names, the memory files behind them, the menu bar
 * and popup menu, the tool bar and its images, the application icon, and every dialog's controls,
 * labels, tab order and default button. IdOf turns a resource name into the numeric identifier the
 * library uses, so every table names items the way the resources do. Menus and the tool bar are
 * compared position by position. Dialogs are walked depth first so their focusable controls can be
 * compared with each table in order.
 */
#include "vexal_resources.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class ResourcesTest : public testing::Test
{
protected:
    // Runs once before the suite's first test. Every test then reads from the same global
    // wxXmlResource that this call filled.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadVexalResources()); }
};

// The numeric identifier that a resource name stands for.
int IdOf(const char* name)
{
    // Stock names have to map to the library's own constants, because the resources use those for
    // stock items. Any other name goes to GetXRCID, which gives the same number every time it sees
    // the same name.
    static const std::map<std::string, int> standard = {
        {"wxID_NEW", wxID_NEW},
        {"wxID_OPEN", wxID_OPEN},
        {"wxID_SAVE", wxID_SAVE},
        {"wxID_SAVEAS", wxID_SAVEAS},
        {"wxID_PREVIEW", wxID_PREVIEW},
        {"wxID_PRINT", wxID_PRINT},
        {"wxID_PRINT_SETUP", wxID_PRINT_SETUP},
        {"wxID_EXIT", wxID_EXIT},
        {"wxID_COPY", wxID_COPY},
        {"wxID_HELP", wxID_HELP},
        {"wxID_ABOUT", wxID_ABOUT},
        {"wxID_OK", wxID_OK},
        {"wxID_CANCEL", wxID_CANCEL},
        {"wxID_YES", wxID_YES},
    };
    const auto found = standard.find(name);
    return found != standard.end() ? found->second : wxXmlResource::GetXRCID(name);
}

// ---------------------------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------------------------

struct MenuItemCase
{
    const char* id;    // nullptr for a separator
    const char* label; // with '&' before the mnemonic letter
    const char* accel; // empty for none
    // True for items that must be check items.
    bool check;
};

struct MenuCase
{
    const char* title;
    std::vector<MenuItemCase> items;
};

// A null id marks a separator. For a separator, CheckMenu checks only IsSeparator.
const MenuItemCase kSeparator = {nullptr, "", "", false};

// clang-format off
const std::vector<MenuCase> kMenuBar = {
    {"&File", {
        {"wxID_NEW", "&New", "Ctrl+N", false},
        {"wxID_OPEN", "&Open...", "Ctrl+O", false},
        kSeparator,
        {"wxID_SAVE", "&Save", "Ctrl+S", false},
        {"wxID_SAVEAS", "Save &as...", "", false},
        kSeparator,
        {"wxID_PREVIEW", "Print pre&view", "", false},
        {"wxID_PRINT", "&Print...", "", false},
        {"wxID_PRINT_SETUP", "Print &setup...", "", false},
        kSeparator,
        {"wxID_EXIT", "&Close", "Alt+F4", false}}},
    {"&Edit", {
        {"wxID_COPY", "Copy to c&lipboard", "Ctrl+C", false},
        kSeparator,
        {"IDS_ADDLAYER", "&New element", "", false},
        {"IDS_DELLAYER", "&Delete element", "", false},
        {"IDS_COPYLAYER", "&Copy element", "", false},
        {"IDS_MODIFYLAYER", "&Modify element...", "", false},
        {"IDS_ALIGNLAYERS", "&Align element...", "", false},
        {"IDS_CHECKDIST", "Remove ele&ment distances...", "", false},
        kSeparator,
        {"IDS_PARAMETER", "Simulation &parameters...", "", false},
        {"IDS_OPTIONS", "&Options...", "", false}}},
    {"&View", {
        {"IDS_VIEW3D", "&3d-View", "", true},
        {"IDS_VIEWDRAUF", "&Top view", "", true},
        {"IDS_VIEWSEITE", "&Side view", "", true},
        {"IDS_VIEWNORMAL", "&Front view", "", true},
        {"IDS_VIEWOPTS", "View options...", "", false},
        kSeparator,
        {"IDS_OPENGL", "3d &OpenGL output", "", true},
        {"IDS_LAYERTABLE", "Show &element table", "", true},
        {"IDS_SHOWGRID", "Show element &grid", "", true}}},
    {"&Simulate", {
        {"IDS_NETZLISTE", "&Start simulation", "", false},
        {"IDS_READDATA", "&Load results", "", false},
        kSeparator,
        {"IDS_SELTIME", "&Select time", "", false},
        {"IDS_ANIMATE", "Start &animation", "", false}}},
    {"&Help", {
        {"wxID_HELP", "&Display Contents", "", false},
        {"wxID_ABOUT", "&Info...", "", false}}},
};
// clang-format on

void CheckMenu(wxMenu* menu, const std::vector<MenuItemCase>& expected)
{
    // The item count is asserted first, so the positions used below all lie inside the menu.
    ASSERT_EQ(menu->GetMenuItemCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const MenuItemCase& c = expected[i];
        // Separators have no id, so the trace names them generically.
        SCOPED_TRACE(c.id ? c.id : "separator");
        const wxMenuItem* item = menu->FindItemByPosition(i);
        if (!c.id)
        {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        // Stock items are compared with the library constants, all other items with their XRC
        // numbers.
        EXPECT_EQ(item->GetId(), IdOf(c.id));
        // The label is cut at the first tab, because the accelerator can follow a tab in the
        // label, and the accelerator is compared separately below.
        EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), c.label);
        EXPECT_EQ(item->IsCheckable(), c.check);
        // GetAccel returns a new object that the caller owns, hence the unique_ptr. No accelerator
        // gives a null pointer, which is compared as an empty string.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        EXPECT_EQ(accel ? accel->ToString() : wxString(), c.accel);
    }
}
} // namespace

TEST_F(ResourcesTest, EveryNamedResourceIsKnown)
{
    // Every top-level resource the program loads by name must have a node.
    const char* const names[] = {"SDI_MENU",       "TOOLBAR",  "ID_POPUPMENU", "dlgLayer",
                                 "dlgLayerSelect", "dlgAlign", "dlgDistances", "dlgOptions",
                                 "dlgParameter",   "dlgView"};
    for (const char* name : names)
        EXPECT_NE(wxXmlResource::Get()->GetResourceNode(name), nullptr) << name;
    // A second call finds everything in place and registers nothing twice.
    EXPECT_TRUE(LoadVexalResources());
}

TEST_F(ResourcesTest, MemoryFilesHaveTheirNamesAndTypes)
{
    wxFileSystem fs;
    struct FileCase
    {
        const char* name;
        const char* mime;
    };
    // Two of the XRC documents and two of the images, each opened through the memory file system
    // under the name the resources use for it. Each must open and must report the listed MIME
    // type.
    const FileCase cases[] = {
        {"memory:XRC_resource/vxres$.._res_vexal.xrc", "text/xml"},
        {"memory:XRC_resource/vxres$.._res_vexal_men_toolbar.xrc", "text/xml"},
        {"memory:XRC_resource/vxres$new.gif", "image/gif"},
        {"memory:XRC_resource/vxres$Setgrid.gif", "image/gif"},
    };
    for (const FileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // OpenFile returns null for a name it cannot find, which ASSERT_TRUE then catches. The
        // caller owns the file it returns.
        std::unique_ptr<wxFSFile> file(fs.OpenFile(c.name));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->GetMimeType(), c.mime);
    }
}

TEST_F(ResourcesTest, MenuBarHasEveryMenuAndItem)
{
    // The loaded menu bar is never attached to a frame, so the test owns it and deletes it.
    std::unique_ptr<wxMenuBar> bar(wxXmlResource::Get()->LoadMenuBar("SDI_MENU"));
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetMenuCount(), kMenuBar.size());
    for (size_t m = 0; m < kMenuBar.size(); ++m)
    {
        SCOPED_TRACE(kMenuBar[m].title);
        // Menu titles keep their '&' mnemonic marker, just as the table writes them.
        EXPECT_EQ(bar->GetMenuLabel(m), kMenuBar[m].title);
        CheckMenu(bar->GetMenu(m), kMenuBar[m].items);
    }
}

TEST_F(ResourcesTest, PopupMenuHasTheFourElementCommands)
{
    std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("ID_POPUPMENU"));
    ASSERT_TRUE(menu);
    // The popup lists the element commands in its own order and with shorter labels than the Edit
    // menu, but under the same identifiers.
    CheckMenu(menu.get(), {{"IDS_ALIGNLAYERS", "Align to...", "", false},
                           {"IDS_DELLAYER", "Delete", "", false},
                           {"IDS_COPYLAYER", "Copy...", "", false},
                           {"IDS_MODIFYLAYER", "Modify...", "", false}});
}

TEST_F(ResourcesTest, MenuItemsAndToolsShareIdentifiers)
{
    // The XRCID macro and GetXRCID give the same number for a name, and two different names get
    // different numbers. A stock name resolves to the stock identifier.
    EXPECT_EQ(XRCID("IDS_NETZLISTE"), wxXmlResource::GetXRCID("IDS_NETZLISTE"));
    EXPECT_NE(XRCID("IDS_NETZLISTE"), XRCID("IDS_READDATA"));
    EXPECT_EQ(XRCID("wxID_OK"), wxID_OK);
}

namespace
{
// One row per tool bar position. image is the base name of the tool's GIF in memory, and toggle
// marks a check tool.
struct ToolCase
{
    const char* id; // nullptr for a separator
    const char* image;
    const char* tooltip;
    bool toggle;
};

// clang-format off
const ToolCase kTools[] = {
    {"wxID_NEW", "new", "New file", false},
    {"wxID_OPEN", "open", "Load file", false},
    {"wxID_SAVE", "save", "Save file", false},
    {nullptr, nullptr, nullptr, false},
    {"wxID_PRINT", "print", "Print", false},
    {"wxID_PREVIEW", "preview", "Print preview", false},
    {nullptr, nullptr, nullptr, false},
    {"wxID_COPY", "copy", "Copy image to clipboard", false},
    {nullptr, nullptr, nullptr, false},
    {"IDS_ADDLAYER", "Addlayer", "New element", false},
    {"IDS_DELLAYER", "Dellayer", "Delete element", false},
    {"IDS_MODIFYLAYER", "Modlayer", "Modify element", false},
    {"IDS_COPYLAYER", "Copylaye", "Copy element", false},
    {"IDS_ALIGNLAYERS", "alignlyr", "Align element", false},
    {nullptr, nullptr, nullptr, false},
    {"IDS_NETZLISTE", "netzlist", "Start simulation", false},
    {"IDS_READDATA", "Readdata", "Read results", false},
    {"IDS_SELTIME", "Seltime", "Select time", false},
    {"IDS_ANIMATE", "animate", "Start animation", false},
    {nullptr, nullptr, nullptr, false},
    {"IDS_OPENGL", "opengl", "3d OpenGL view", true},
    {"IDS_LAYERTABLE", "Layertab", "Show element table", true},
    {"IDS_SHOWGRID", "grid", "Show element grid", true},
    {"IDS_VIEW3D", "View3d", "3d view", true},
    {"IDS_VIEWNORMAL", "Viewnorm", "Front view", true},
    {"IDS_VIEWDRAUF", "Viewdrau", "Top view", true},
    {"IDS_VIEWSEITE", "Viewseit", "Side view", true},
    {"IDS_VIEWOPTS", "Viewopts", "View options", false},
    {nullptr, nullptr, nullptr, false},
    {"IDS_PARAMETER", "Setgrid", "Modify simulation parameters", false},
};
// clang-format on
} // namespace

TEST_F(ResourcesTest, ToolBarHasEveryTool)
{
    // The tool bar needs a frame as its parent. The frame is removed with Destroy at the end, the
    // usual way for top-level windows.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tools");
    wxToolBar* bar = wxXmlResource::Get()->LoadToolBar(frame, "TOOLBAR");
    ASSERT_TRUE(bar);
    frame->SetToolBar(bar);
    EXPECT_TRUE(bar->HasFlag(wxTB_FLAT));
    // Tools are expected to use 20 by 20 bitmaps, the same size the images themselves have.
    EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(20, 20));
    // Separators count as positions for GetToolByPos, so the expected count includes them.
    ASSERT_EQ(bar->GetToolsCount(), std::size(kTools));
    for (size_t i = 0; i < std::size(kTools); ++i)
    {
        const ToolCase& c = kTools[i];
        SCOPED_TRACE(c.id ? c.id : "separator");
        const wxToolBarToolBase* tool = bar->GetToolByPos(i);
        if (!c.id)
        {
            EXPECT_TRUE(tool->IsSeparator());
            continue;
        }
        EXPECT_EQ(tool->GetId(), IdOf(c.id));
        EXPECT_EQ(tool->GetShortHelp(), c.tooltip);
        // Toggle tools must be check tools, and every other tool a normal one.
        EXPECT_EQ(tool->GetKind(), c.toggle ? wxITEM_CHECK : wxITEM_NORMAL);
        const wxBitmap bitmap = tool->GetNormalBitmap();
        ASSERT_TRUE(bitmap.IsOk());
        // Each tool's bitmap must have loaded and must be 20 by 20.
        EXPECT_EQ(bitmap.GetSize(), wxSize(20, 20));
    }
    frame->Destroy();
}

TEST_F(ResourcesTest, EveryToolImageIs20By20WithATransparentColour)
{
    wxFileSystem fs;
    // Separators have no image and are skipped.
    for (const ToolCase& c : kTools)
    {
        if (!c.id)
            continue;
        SCOPED_TRACE(c.image);
        std::unique_ptr<wxFSFile> file(
            fs.OpenFile(wxString("memory:XRC_resource/vxres$") + c.image + ".gif"));
        ASSERT_TRUE(file);
        wxImage image;
        ASSERT_TRUE(image.LoadFile(*file->GetStream(), wxBITMAP_TYPE_GIF));
        EXPECT_EQ(image.GetSize(), wxSize(20, 20));
        // Each image must carry a mask.
        ASSERT_TRUE(image.HasMask());
        int transparent = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (image.IsTransparent(x, y))
                    ++transparent;
        // Of the 400 pixels, between 1 and 399 must be transparent, which rules out both a mask
        // that hides nothing and an image that is transparent everywhere.
        EXPECT_GT(transparent, 0);
        EXPECT_LT(transparent, 400);
    }
}

TEST_F(ResourcesTest, ToolImagesDecodeToTheirDrawings)
{
    // A few pixels whose colour the drawings fix; a faulty image encoding scrambles them.
    struct PixelCase
    {
        const char* image;
        int x;
        int y;
        // For a transparent pixel the colour is not compared, so its r, g and b are left at zero.
        bool transparent;
        unsigned char r, g, b;
    };
    // clang-format off
    const PixelCase cases[] = {
        {"grid",    0,  0,  true,  0, 0, 0},
        {"grid",    1,  1,  false, 0, 0, 0},
        {"grid",    6,  6,  true,  0, 0, 0},
        {"grid",   13, 13,  false, 0, 0, 0},
        {"grid",   19, 19,  true,  0, 0, 0},
        {"new",     5, 10,  false, 255, 255, 255},
        {"new",     4, 10,  false, 0, 0, 0},
        {"opengl",  3,  2,  false, 255, 0, 0},
        {"Seltime", 9,  5,  false, 255, 0, 254}, // magenta, kept apart from the mask colour
        {"Addlayer", 9, 2,  false, 0, 190, 0},
    };
    // clang-format on
    wxFileSystem fs;
    for (const PixelCase& c : cases)
    {
        // The trace names the image and pixel, because several cases share one image.
        SCOPED_TRACE(testing::Message() << c.image << " " << c.x << "," << c.y);
        std::unique_ptr<wxFSFile> file(
            fs.OpenFile(wxString("memory:XRC_resource/vxres$") + c.image + ".gif"));
        ASSERT_TRUE(file);
        wxImage image;
        ASSERT_TRUE(image.LoadFile(*file->GetStream(), wxBITMAP_TYPE_GIF));
        // Transparency is checked first. Only opaque pixels then have their exact colour compared.
        EXPECT_EQ(image.IsTransparent(c.x, c.y), c.transparent);
        if (!c.transparent)
        {
            EXPECT_EQ(image.GetRed(c.x, c.y), c.r);
            EXPECT_EQ(image.GetGreen(c.x, c.y), c.g);
            EXPECT_EQ(image.GetBlue(c.x, c.y), c.b);
        }
    }
}

TEST_F(ResourcesTest, AppIconComesInTwoSizes)
{
    // Two icons are expected, the 32 by 32 one first and then the 16 by 16 one.
    const wxIconBundle icons = GetAppIcons();
    ASSERT_EQ(icons.GetIconCount(), 2u);
    EXPECT_EQ(icons.GetIconByIndex(0).GetSize(), wxSize(32, 32));
    EXPECT_EQ(icons.GetIconByIndex(1).GetSize(), wxSize(16, 16));
    // The PNG form of the icon must be longer than eight bytes and start with the eight-byte
    // signature that every PNG file begins with.
    const std::string png = GetAppIconPng();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
}

// ---------------------------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------------------------

namespace
{
// Selects what CheckControl checks for a window. Text controls come editable or read-only. Radio
// buttons use RadioGroupStart for the first of each group and Radio for the rest.
enum class Kind
{
    Text,
    ReadOnlyText,
    Button,
    ListBox,
    Choice,
    CheckBox,
    Radio,
    RadioGroupStart,
};

struct ControlCase
{
    std::string name;
    Kind kind;
    const char* label; // buttons, check boxes and radio buttons
};

struct DialogCase
{
    const char* name;
    const char* title;
    std::vector<ControlCase> controls;    // in tab order
    std::vector<const char*> staticTexts; // labels of static texts and boxes, in order
    const char* defaultButton;            // nullptr: OK is not the default
};

// Builds the six radio buttons of one axis, named ID_ plus the axis plus a suffix, for example
// ID_XMIN through ID_XKEEP for X. Only the first starts a group, so each axis forms a group of its
// own.
std::vector<ControlCase> Radios(const std::string& axis)
{
    const char* const names[][2] = {{"MIN", "Same minimum"},
                                    {"CENTER", "Centered"},
                                    {"MAX", "Same maximum"},
                                    {"LOWER", "Align below Reference"},
                                    {"HIGHER", "Align above Reference"},
                                    {"KEEP", "No change"}};
    std::vector<ControlCase> radios;
    for (size_t i = 0; i < 6; ++i)
        radios.push_back({"ID_" + axis + names[i][0], i == 0 ? Kind::RadioGroupStart : Kind::Radio,
                          names[i][1]});
    return radios;
}

std::vector<DialogCase> DialogCases()
{
    // The resources write button labels with '_' before the mnemonic letter. CheckControl turns it
    // into '&' before comparing.
    const ControlCase ok = {"wxID_OK", Kind::Button, "_OK"};
    const ControlCase cancel = {"wxID_CANCEL", Kind::Button, "_Cancel"};
    std::vector<ControlCase> align = {
        {"ID_ALIGNLAYER", Kind::ReadOnlyText, ""},
        {"ID_SELALIGNLAYER", Kind::Button, "Browse..."},
        {"ID_REFLAYER", Kind::ReadOnlyText, ""},
        {"ID_SELREFLAYER", Kind::Button, "Browse..."},
    };
    // The align dialog has the two read-only fields, each with its Browse button, then 18 radio
    // buttons (three groups of six for X, Y and Z), then OK and Cancel.
    for (const char* axis : {"X", "Y", "Z"})
    {
        const std::vector<ControlCase> radios = Radios(axis);
        align.insert(align.end(), radios.begin(), radios.end());
    }
    align.push_back(ok);
    align.push_back(cancel);

    // dlgView is the only dialog where OK must not be the default button, hence its nullptr.
    return {
        {"dlgLayerSelect", "", {{"IDC_LISTBOX1", Kind::ListBox, ""}, ok, cancel}, {}, "wxID_OK"},
        {"dlgLayer",
         "",
         {{"IDC_EDIT1", Kind::Text, ""},
          {"IDC_EDIT2", Kind::Text, ""},
          {"IDC_EDIT3", Kind::Text, ""},
          {"IDC_EDIT4", Kind::Text, ""},
          {"IDC_EDIT5", Kind::Text, ""},
          {"IDC_EDIT6", Kind::Text, ""},
          {"IDC_EDIT7", Kind::Text, ""},
          {"ID_ANZX", Kind::Text, ""},
          {"ID_ANZY", Kind::Text, ""},
          {"ID_ANZZ", Kind::Text, ""},
          {"ID_DISTX", Kind::Text, ""},
          {"ID_DISTY", Kind::Text, ""},
          {"ID_DISTZ", Kind::Text, ""},
          {"IDC_EDIT8", Kind::Text, ""},
          {"IDC_EDIT9", Kind::Text, ""},
          {"IDC_EDIT10", Kind::Text, ""},
          {"IDC_EDIT11", Kind::Text, ""},
          ok,
          cancel,
          {"wxID_YES", Kind::Button, "_Material..."}},
         {"Name", "X direction", "Y direction", "Z direction", "Position", "Dimensions", "Count",
          "Distance", "spec. Lth", "spec. Cth", "Density", "Material", "Power"},
         "wxID_OK"},
        {"dlgOptions",
         "Options",
         {{"IDE_SPICEPFAD", Kind::Text, ""},
          {"IDS_SPICEPFAD", Kind::Button, "Browse..."},
          {"IDE_MATPFAD", Kind::Text, ""},
          {"IDS_MATPFAD", Kind::Button, "Browse..."},
          {"IDS_SPICETYPE", Kind::Choice, ""},
          {"IDS_SPICEOPTIONS", Kind::Text, ""},
          {"IDS_BATCHMODE", Kind::CheckBox, "Flag for batch mode (-b)"},
          {"IDS_OUTFILE", Kind::CheckBox, "Specify result file (-o *.out)"},
          {"IDS_RAWFILE", Kind::CheckBox, "SPICE3-RAW-Format (-r *.raw)"},
          {"IDS_LTSPICE_RAW", Kind::CheckBox, "LTSPICE-RAW-Format (-ascii *.raw)"},
          {"IDS_SPICE2SYNTAX", Kind::CheckBox, "SPICE2-Syntax (.cir *.out)"},
          {"IDS_IGNORSIZE", Kind::Text, ""},
          ok,
          cancel},
         {"File path and names", "SPICE", "Materials file", "SPICE Parameter",
          "Select SPICE version", "Options", "General options", "Grid tolerance"},
         "wxID_OK"},
        {"dlgParameter",
         "Simulation parameters",
         {{"IDS_X", Kind::Text, ""},
          {"IDS_Y", Kind::Text, ""},
          {"IDS_Z", Kind::Text, ""},
          {"IDS_XELEM", Kind::Text, ""},
          {"IDS_YELEM", Kind::Text, ""},
          {"IDS_ZELEM", Kind::Text, ""},
          {"IDS_PRINTSTEP", Kind::Text, ""},
          {"IDS_FINALTIME", Kind::Text, ""},
          {"IDS_AMBTEMP", Kind::Text, ""},
          ok,
          cancel},
         {"Max. distance of grid lines", "X direction", "Y direction", "Z direction",
          "Element split", "X direction", "Y direction", "Z direction", "Simulation time range",
          "Step", "Final time", "Temperatures", "Ambient"},
         "wxID_OK"},
        {"dlgView",
         "View Options",
         {{"IDS_X_MIN", Kind::Text, ""},
          {"IDS_Y_MIN", Kind::Text, ""},
          {"IDS_Z_MIN", Kind::Text, ""},
          {"IDS_MAX_TEMP", Kind::Text, ""},
          ok,
          cancel},
         {"Shown X Minimum", "Shown Y Minimum", "Shown Z Minimum", "Max Temperature"},
         nullptr},
        {"dlgAlign",
         "Align element",
         align,
         {"Align Element", "Reference element", "X alignment", "Y alignment", "Z alignment"},
         "wxID_OK"},
        {"dlgDistances",
         "Search small distances",
         {{"IDS_X", Kind::Text, ""},
          {"IDS_Y", Kind::Text, ""},
          {"IDS_Z", Kind::Text, ""},
          ok,
          cancel},
         {"X distance", "Y distance", "Z distance"},
         "wxID_OK"},
    };
}

// Windows below parent, depth first in child order: the order of keyboard navigation.
void CollectDescendants(wxWindow* parent, std::vector<wxWindow*>* windows)
{
    // Each child is appended before its own children, so the contents of a box follow the box in
    // the list.
    for (wxWindow* child : parent->GetChildren())
    {
        windows->push_back(child);
        CollectDescendants(child, windows);
    }
}

void CheckControl(wxWindow* window, const ControlCase& c)
{
    // A label of the resource text shows '&' where the resource writes '_'.
    wxString label = c.label;
    label.Replace("_", "&");
    switch (c.kind)
    {
    case Kind::Text:
    case Kind::ReadOnlyText:
    {
        // wxDynamicCast yields null for a window of another class, so a control of the wrong kind
        // fails the assertion.
        auto* text = wxDynamicCast(window, wxTextCtrl);
        ASSERT_TRUE(text);
        // Both text kinds must start empty, and only Kind::Text may be editable.
        EXPECT_EQ(text->IsEditable(), c.kind == Kind::Text);
        EXPECT_EQ(text->GetValue(), "");
        break;
    }
    case Kind::Button:
        ASSERT_TRUE(wxDynamicCast(window, wxButton));
        EXPECT_EQ(window->GetLabel(), label);
        break;
    case Kind::ListBox:
    {
        auto* list = wxDynamicCast(window, wxListBox);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->GetCount(), 0u);
        // The list box must also keep its minimum size of 200 by 200.
        EXPECT_EQ(list->GetMinSize(), wxSize(200, 200));
        break;
    }
    case Kind::Choice:
    {
        auto* choice = wxDynamicCast(window, wxChoice);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->GetCount(), 0u);
        break;
    }
    case Kind::CheckBox:
        ASSERT_TRUE(wxDynamicCast(window, wxCheckBox));
        EXPECT_EQ(window->GetLabel(), label);
        break;
    case Kind::Radio:
    case Kind::RadioGroupStart:
        ASSERT_TRUE(wxDynamicCast(window, wxRadioButton));
        EXPECT_EQ(window->GetLabel(), label);
        // wxRB_GROUP must be set on the first radio button of each group and on no other.
        EXPECT_EQ(window->HasFlag(wxRB_GROUP), c.kind == Kind::RadioGroupStart);
        break;
    }
}
} // namespace

TEST_F(ResourcesTest, DialogsHaveTheirControlsInTabOrder)
{
    for (const DialogCase& d : DialogCases())
    {
        SCOPED_TRACE(d.name);
        // The dialog lives on the stack, and LoadDialog creates it into this existing object.
        wxDialog dialog;
        ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&dialog, nullptr, d.name));
        EXPECT_EQ(dialog.GetTitle(), d.title);
        EXPECT_TRUE(dialog.HasFlag(wxDEFAULT_DIALOG_STYLE));

        std::vector<wxWindow*> all;
        CollectDescendants(&dialog, &all);

        // Every named control is found by its identifier and is of its kind.
        std::vector<std::string> expectedOrder;
        for (const ControlCase& c : d.controls)
        {
            SCOPED_TRACE(c.name);
            // FindWindow searches every descendant by identifier, so controls inside a static box
            // are found too.
            wxWindow* window = dialog.FindWindow(IdOf(c.name.c_str()));
            ASSERT_TRUE(window);
            CheckControl(window, c);
            expectedOrder.push_back(c.name);
        }

        // Tab order: the named controls come in the listed order and no other control that
        // takes the focus lies among them.
        std::vector<std::string> order;
        for (wxWindow* window : all)
        {
            // Static texts and boxes are left out. Any other window is named by its class unless
            // its identifier matches a listed control, so an unlisted control appears in the
            // comparison under its class name.
            if (wxDynamicCast(window, wxStaticText) || wxDynamicCast(window, wxStaticBox))
                continue;
            std::string name = wxString(window->GetClassInfo()->GetClassName()).utf8_string();
            for (const ControlCase& c : d.controls)
                if (window->GetId() == IdOf(c.name.c_str()))
                    name = c.name;
            order.push_back(name);
        }
        // Comparing whole vectors catches controls that are missing, extra or out of order in a
        // single check.
        EXPECT_EQ(order, expectedOrder);

        // The labels of static texts and boxes, in depth-first order and with empty ones skipped,
        // must match the table exactly.
        std::vector<wxString> texts;
        for (wxWindow* window : all)
        {
            if (wxDynamicCast(window, wxStaticText) || wxDynamicCast(window, wxStaticBox))
            {
                if (!window->GetLabel().empty())
                    texts.push_back(window->GetLabel());
            }
        }
        std::vector<wxString> expectedTexts(d.staticTexts.begin(), d.staticTexts.end());
        EXPECT_EQ(texts, expectedTexts);

        // Every dialog has an OK button. Only dlgView is expected not to make it the default.
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        ASSERT_TRUE(ok);
        if (d.defaultButton)
            EXPECT_EQ(dialog.GetDefaultItem(), ok);
        else
            EXPECT_NE(dialog.GetDefaultItem(), ok);
    }
}

TEST_F(ResourcesTest, SharedNamesAreFoundWithinEachDialog)
{
    // Both dialogs contain IDS_X, so the control has one XRC number in each. Each dialog's
    // FindWindow must return its own control and never the other dialog's.
    wxDialog parameters;
    wxDialog distances;
    ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&parameters, nullptr, "dlgParameter"));
    ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&distances, nullptr, "dlgDistances"));
    wxWindow* inParameters = parameters.FindWindow(XRCID("IDS_X"));
    wxWindow* inDistances = distances.FindWindow(XRCID("IDS_X"));
    ASSERT_TRUE(inParameters);
    ASSERT_TRUE(inDistances);
    EXPECT_NE(inParameters, inDistances);
    // In the distances dialog, the IDS_X field is a direct child of the dialog.
    EXPECT_EQ(inDistances->GetParent(), &distances);
}

TEST_F(ResourcesTest, DialogsLoadIntoDerivedObjectsWithAParent)
{
    // Each dialog is made on the heap, loaded with the frame as its parent, and destroyed before
    // the next one. The frame is destroyed last.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "parent");
    for (const char* name : {"dlgLayer", "dlgLayerSelect", "dlgAlign", "dlgDistances", "dlgOptions",
                             "dlgParameter", "dlgView"})
    {
        SCOPED_TRACE(name);
        // LoadDialog fills an object that was made beforehand, which is the way a dialog of a
        // class derived from wxDialog would be passed in.
        wxDialog* dialog = new wxDialog;
        ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(dialog, frame, name));
        EXPECT_EQ(dialog->GetParent(), frame);
        dialog->Destroy();
    }
    frame->Destroy();
}
