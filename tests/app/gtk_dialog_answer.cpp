#include "gtk_dialog_answer.h"

#include <dlfcn.h>
#include <libintl.h>

#include <cstring>
#include <utility>

#include <wx/cmndata.h>
#include <wx/gtk/print.h>

namespace vexal_test
{

namespace
{

// The few GTK and GLib calls the answers need, looked up in the running process: the library
// has GTK loaded, and the build has no GTK headers. Objects are opaque; GList is GLib's plain
// doubly linked list.
struct GList
{
    void* data;
    GList* next;
    GList* prev;
};

constexpr int kResponseOk = -5;
constexpr int kResponseCancel = -6;
constexpr int kPortrait = 0;
constexpr int kLandscape = 1;
// How often the timer looks for the dialog; the answer does not depend on it.
constexpr int kLookIntervalMs = 20;
// A print dialog that has not chosen the file printer after this many looks (a minute) never
// will: it is cancelled, so that the test fails instead of waiting for ever.
constexpr int kMostLooksForThePrinter = 3000;

struct Gtk
{
    GList* (*listToplevels)();
    void (*listFree)(GList*);
    unsigned long (*pageSetupDialogType)();
    unsigned long (*printDialogType)();
    int (*instanceIsA)(void*, unsigned long);
    int (*widgetVisible)(void*);
    void* (*pageSetupNew)();
    int (*getOrientation)(void*);
    void (*setOrientation)(void*, int);
    void* (*getPaperSize)(void*);
    void (*setPaperSize)(void*, void*);
    void* (*paperSizeNew)(const char*);
    const char* (*paperSizeName)(void*);
    void (*paperSizeFree)(void*);
    void* (*pageSetupDialogGet)(void*);
    void (*pageSetupDialogSet)(void*, void*);
    void* (*printDialogGet)(void*);
    void* (*printDialogSettings)(void*);
    const char* (*settingsGet)(void*, const char*);
    void (*settingsSet)(void*, const char*, const char*);
    char* (*filenameToUri)(const char*, const char*, void**);
    void (*gFree)(void*);
    void (*dialogResponse)(void*, int);
    void (*objectUnref)(void*);

    bool Complete() const
    {
        return listToplevels && listFree && pageSetupDialogType && printDialogType && instanceIsA &&
               widgetVisible && pageSetupNew && getOrientation && setOrientation && getPaperSize &&
               setPaperSize && paperSizeNew && paperSizeName && paperSizeFree &&
               pageSetupDialogGet && pageSetupDialogSet && printDialogGet && printDialogSettings &&
               settingsGet && settingsSet && filenameToUri && gFree && dialogResponse &&
               objectUnref;
    }
};

template <typename F> void Find(F& function, const char* name)
{
    function = reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

const Gtk& Calls()
{
    static const Gtk gtk = []
    {
        Gtk g{};
        Find(g.listToplevels, "gtk_window_list_toplevels");
        Find(g.listFree, "g_list_free");
        Find(g.pageSetupDialogType, "gtk_page_setup_unix_dialog_get_type");
        Find(g.printDialogType, "gtk_print_unix_dialog_get_type");
        Find(g.instanceIsA, "g_type_check_instance_is_a");
        Find(g.widgetVisible, "gtk_widget_get_visible");
        Find(g.pageSetupNew, "gtk_page_setup_new");
        Find(g.getOrientation, "gtk_page_setup_get_orientation");
        Find(g.setOrientation, "gtk_page_setup_set_orientation");
        Find(g.getPaperSize, "gtk_page_setup_get_paper_size");
        Find(g.setPaperSize, "gtk_page_setup_set_paper_size_and_default_margins");
        Find(g.paperSizeNew, "gtk_paper_size_new");
        Find(g.paperSizeName, "gtk_paper_size_get_name");
        Find(g.paperSizeFree, "gtk_paper_size_free");
        Find(g.pageSetupDialogGet, "gtk_page_setup_unix_dialog_get_page_setup");
        Find(g.pageSetupDialogSet, "gtk_page_setup_unix_dialog_set_page_setup");
        Find(g.printDialogGet, "gtk_print_unix_dialog_get_page_setup");
        Find(g.printDialogSettings, "gtk_print_unix_dialog_get_settings");
        Find(g.settingsGet, "gtk_print_settings_get");
        Find(g.settingsSet, "gtk_print_settings_set");
        Find(g.filenameToUri, "g_filename_to_uri");
        Find(g.gFree, "g_free");
        Find(g.dialogResponse, "gtk_dialog_response");
        Find(g.objectUnref, "g_object_unref");
        return g;
    }();
    return gtk;
}

// The visible top-level window of this GTK type, or null.
void* ShownDialog(const Gtk& gtk, unsigned long type)
{
    void* found = nullptr;
    GList* windows = gtk.listToplevels();
    for (GList* w = windows; w && !found; w = w->next)
        if (gtk.instanceIsA(w->data, type) && gtk.widgetVisible(w->data))
            found = w->data;
    gtk.listFree(windows);
    return found;
}

PageChoice ChoiceOf(const Gtk& gtk, void* pageSetup)
{
    PageChoice choice;
    if (void* paper = gtk.getPaperSize(pageSetup))
        choice.paper = gtk.paperSizeName(paper);
    choice.portrait = gtk.getOrientation(pageSetup) == kPortrait;
    return choice;
}

// The name of GTK's "Print to File" printer, which GTK translates.
const char* FilePrinterName()
{
    return ::dgettext("gtk30", "Print to File");
}

std::string FileUri(const Gtk& gtk, const std::string& path)
{
    std::string uri;
    if (char* text = gtk.filenameToUri(path.c_str(), nullptr, nullptr))
    {
        uri = text;
        gtk.gFree(text);
    }
    return uri;
}

// Whether the print dialog has chosen the file printer and would write to uri.
bool WritesTo(const Gtk& gtk, void* dialog, const std::string& uri)
{
    void* settings = gtk.printDialogSettings(dialog);
    if (!settings)
        return false;
    const char* printer = gtk.settingsGet(settings, "printer");
    const char* output = gtk.settingsGet(settings, "output-uri");
    const bool chosen =
        printer && std::strcmp(printer, FilePrinterName()) == 0 && output && uri == output;
    gtk.objectUnref(settings);
    return chosen;
}

} // namespace

GtkDialogAnswer::GtkDialogAnswer(Kind kind, PageChoice choice)
    : m_kind(kind), m_choice(std::move(choice))
{
    if (Usable())
        Start(kLookIntervalMs);
}

GtkDialogAnswer::GtkDialogAnswer(Kind kind, const std::string& outputFile) : m_kind(kind)
{
    if (!Usable())
        return;
    m_outputUri = FileUri(Calls(), outputFile);
    Start(kLookIntervalMs);
}

GtkDialogAnswer::~GtkDialogAnswer()
{
    Stop();
}

bool GtkDialogAnswer::Usable()
{
    return Calls().Complete();
}

bool GtkDialogAnswer::ChooseFileOutput(wxPrintData& data, const std::string& path)
{
    const Gtk& gtk = Calls();
    if (!gtk.Complete())
        return false;
    // The library copies the printer's name into GTK's settings when it opens the dialog and
    // leaves the settings it does not know, the output file among them, as they are.
    data.SetPrinterName(wxString::FromUTF8(FilePrinterName()));
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    if (!native || !native->GetPrintConfig())
        return false;
    const std::string uri = FileUri(gtk, path);
    gtk.settingsSet(native->GetPrintConfig(), "output-uri", uri.c_str());
    gtk.settingsSet(native->GetPrintConfig(), "output-file-format", "pdf");
    return !uri.empty();
}

void GtkDialogAnswer::Notify()
{
    const Gtk& gtk = Calls();
    if (m_kind == Kind::PrintCancel)
    {
        void* dialog = ShownDialog(gtk, gtk.printDialogType());
        if (!dialog)
            return;
        Stop();
        m_answered = true;
        if (void* setup = gtk.printDialogGet(dialog))
            m_shown = ChoiceOf(gtk, setup);
        gtk.dialogResponse(dialog, kResponseCancel);
        return;
    }
    if (m_kind == Kind::PrintToFile)
    {
        void* dialog = ShownDialog(gtk, gtk.printDialogType());
        // GTK looks for its printers after the dialog is shown; the file printer is chosen,
        // with its output file, once it has been found.
        const bool ready = dialog && WritesTo(gtk, dialog, m_outputUri);
        if (!ready && ++m_looks < kMostLooksForThePrinter)
            return;
        Stop();
        m_answered = ready;
        if (dialog)
            gtk.dialogResponse(dialog, ready ? kResponseOk : kResponseCancel);
        return;
    }

    void* dialog = ShownDialog(gtk, gtk.pageSetupDialogType());
    if (!dialog)
        return;
    Stop();
    m_answered = true;
    void* shown = gtk.pageSetupDialogGet(dialog);
    m_shown = ChoiceOf(gtk, shown);
    gtk.objectUnref(shown);

    void* setup = gtk.pageSetupNew();
    void* paper = gtk.paperSizeNew(m_choice.paper.c_str());
    gtk.setPaperSize(setup, paper);
    gtk.setOrientation(setup, m_choice.portrait ? kPortrait : kLandscape);
    gtk.pageSetupDialogSet(dialog, setup);
    gtk.paperSizeFree(paper);
    gtk.objectUnref(setup);
    gtk.dialogResponse(dialog, m_kind == Kind::PageSetupOk ? kResponseOk : kResponseCancel);
}

} // namespace vexal_test
