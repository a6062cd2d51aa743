// The main frame started as the program starts it: title, Save enabling, document commands,
// the save question, command routing and the settings written at close.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/menu.h>
#include <wx/prntbase.h>
#include <wx/process.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "main_frame.h"
#include "model.h"
#include "scoped_env.h"
#include "scripted_prompter.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{

// Counts the events with one id that reach the canvas, and handles none of them.
class EventCounter : public wxEvtHandler
{
public:
    explicit EventCounter(int id) : m_id(id) {}
    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetId() == m_id)
            ++count;
        return wxEvtHandler::ProcessEvent(event);
    }
    int count = 0;

private:
    int m_id;
};

// The ways a document is opened.
enum OpenWay
{
    kCommandLine, // the last argument of the program's start
    kOpenCommand, // the Open command, whose file selector answers with the path
    kRecentFile,  // the newest entry of the recent-file list
};

// Each test starts the program itself.
struct FrameFixture : AppFixture
{
    void SetUp() override { folder = documents.Path(); }
    bool SaveEnabledInMenu() { return MenuEnabled(wxID_SAVE); }
    bool SaveEnabledInToolBar()
    {
        frame->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_NONE);
        return frame->GetToolBar()->GetToolEnabled(wxID_SAVE);
    }
    void Edit()
    {
        TLayer* element = canvas->model.AddElement();
        element->name = "Plate";
        element->dimensions.Set(10.0, 10.0, 1.0);
        element->Lth = 0.237;
        canvas->Invalidate(true);
    }
    wxString Path(const std::string& name) const { return wxString::FromUTF8(folder + "/" + name); }
    // Opens the path the given way; from the command line, the running program ends and starts
    // again with the path as its argument.
    void OpenThrough(OpenWay way, const wxString& path)
    {
        switch (way)
        {
        case kCommandLine:
            EndApp();
            StartApp(false, {path});
            break;
        case kOpenCommand:
            prompts.fileAnswers.push_back(path);
            Command(wxID_OPEN);
            break;
        case kRecentFile:
            frame->history.AddFileToHistory(path);
            Command(wxID_FILE1);
            break;
        }
    }
    const wxString& DocName() { return started->app().docName; }

    ScratchDir documents;
    std::string folder;
};

// Program folders with and without the German catalog.
struct CommandNames : AppFixture, testing::WithParamInterface<bool>
{
    void SetUp() override { StartApp(GetParam()); }
    void TearDown() override
    {
        DestroyOtherWindows();
        AppFixture::TearDown();
    }

    // Takes the text as the name of the command; a text that names another command already is
    // a fault. Mnemonics, accelerators, the dots of an item that asks for more and the letters'
    // case are no part of a name.
    void Name(const wxString& shown, int id, const char* where)
    {
        wxString name = wxMenuItem::GetLabelText(shown).Lower().Trim();
        while (name.EndsWith("."))
            name.RemoveLast();
        named.insert(id);
        const auto [known, added] = owners.emplace(name, Owner{id, where});
        if (!added && known->second.id != id)
            ADD_FAILURE() << where << " \"" << shown << "\" (id " << id << ") has the name of "
                          << known->second.where << " (id " << known->second.id << ")";
    }
    void NameMenu(wxMenu& menu, const char* where)
    {
        for (wxMenuItem* item : menu.GetMenuItems())
        {
            if (item->IsSubMenu())
                NameMenu(*item->GetSubMenu(), where);
            else if (!item->IsSeparator())
                Name(item->GetItemLabel(), item->GetId(), where);
        }
    }

    struct Owner
    {
        int id;
        const char* where;
    };
    std::map<wxString, Owner> owners;
    std::set<int> named; // the commands that were given a name
};

} // namespace

TEST_F(FrameFixture, NewStartShowsUnnamedDocument)
{
    StartApp();
    EXPECT_EQ(frame->GetTitle(), "Vexal - Unnamed");
    EXPECT_EQ(DocName(), "Unnamed");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(canvas->GetParent(), frame);
    EXPECT_FALSE(frame->forwarding);
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 5u);
    ASSERT_NE(frame->GetToolBar(), nullptr);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_EQ(frame->GetStatusBar()->GetName(), "status_line");
    EXPECT_TRUE(frame->GetIcons().GetIconCount() >= 1);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FrameFixture, SaveIsEnabledExactlyWhenModified)
{
    StartApp();
    EXPECT_FALSE(SaveEnabledInMenu());
    EXPECT_FALSE(SaveEnabledInToolBar());
    Edit();
    EXPECT_TRUE(SaveEnabledInMenu());
    EXPECT_TRUE(SaveEnabledInToolBar());

    prompts.fileAnswers.push_back(Path("plate.vxl"));
    Command(wxID_SAVE);
    EXPECT_FALSE(SaveEnabledInMenu());
    EXPECT_FALSE(SaveEnabledInToolBar());
}

TEST_F(FrameFixture, OpenSaveRoundTrip)
{
    StartApp();
    Edit();
    // Save of an unnamed document is Save as; a name without a dot gets the extension.
    prompts.fileAnswers.push_back(Path("plate"));
    Command(wxID_SAVE);
    ASSERT_EQ(prompts.files.size(), 1u);
    const vxplatform::FilePrompt& save = prompts.files[0];
    EXPECT_EQ(save.message, "Save file");
    EXPECT_EQ(save.defaultPath, "");
    EXPECT_EQ(save.defaultFile, "Unnamed");
    EXPECT_EQ(save.defaultExtension, "vxl");
    EXPECT_EQ(save.wildcard, "*.vxl");
    EXPECT_EQ(save.flags, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(save.parent, frame);
    EXPECT_TRUE(FileExists(folder + "/plate.vxl"));
    EXPECT_EQ(DocName(), Path("plate.vxl"));
    EXPECT_EQ(frame->GetTitle(), "Vexal - " + Path("plate.vxl"));
    ASSERT_EQ(frame->history.GetCount(), 1u);
    EXPECT_EQ(frame->history.GetHistoryFile(0), Path("plate.vxl")); // the file written
    EXPECT_FALSE(canvas->modified);

    Command(wxID_NEW);
    EXPECT_EQ(canvas->model.GetElementCount(), 0);
    EXPECT_EQ(frame->GetTitle(), "Vexal - Unnamed");

    prompts.fileAnswers.push_back(Path("plate.vxl"));
    Command(wxID_OPEN);
    ASSERT_EQ(prompts.files.size(), 2u);
    const vxplatform::FilePrompt& open = prompts.files[1];
    EXPECT_EQ(open.message, "Open file");
    EXPECT_EQ(open.defaultFile, "Unnamed");
    EXPECT_EQ(open.defaultExtension, "vxl");
    EXPECT_EQ(open.wildcard, "Vexal Files (*.vxl)|*.vxl|All Files (*.*)|*.*");
    EXPECT_EQ(open.flags, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    ASSERT_EQ(canvas->model.GetElementCount(), 1);
    EXPECT_EQ(canvas->model.GetElement(0)->name, "Plate");
    EXPECT_DOUBLE_EQ(canvas->model.GetElement(0)->Lth, 0.237);
    EXPECT_EQ(frame->GetTitle(), "Vexal - " + Path("plate.vxl"));
    EXPECT_EQ(frame->history.GetHistoryFile(0), Path("plate.vxl"));
    EXPECT_FALSE(canvas->modified);
    EXPECT_TRUE(prompts.messages.empty());

    // Save of a named document writes to its name without asking.
    canvas->model.GetElement(0)->name = "Lid";
    canvas->Invalidate(true);
    Command(wxID_SAVE);
    EXPECT_EQ(prompts.files.size(), 2u);
    EXPECT_NE(ReadFile(folder + "/plate.vxl").find("Lid"), std::string::npos);
    EXPECT_FALSE(canvas->modified);
}

TEST_F(FrameFixture, CancelledSelectorsChangeNothing)
{
    StartApp();
    Edit();
    prompts.fileAnswers.push_back(wxEmptyString);
    Command(wxID_SAVEAS);
    EXPECT_EQ(DocName(), "Unnamed");
    EXPECT_TRUE(canvas->modified);
    EXPECT_EQ(frame->history.GetCount(), 0u);

    prompts.messageAnswers.push_back(wxNO);
    prompts.fileAnswers.push_back(wxEmptyString);
    Command(wxID_OPEN);
    EXPECT_EQ(canvas->model.GetElementCount(), 1);
    EXPECT_EQ(frame->GetTitle(), "Vexal - Unnamed");
}

TEST_F(FrameFixture, FailedOpenKeepsTheHistoryAndNamesTheNewDocument)
{
    StartApp();
    const wxString missing = Path("missing.vxl");
    Edit();
    prompts.messageAnswers.push_back(wxNO); // the save question
    frame->OpenFile(missing);
    // OpenFile itself does not ask; the commands that call it do.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
    EXPECT_EQ(prompts.messages[0].caption, missing);
    EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(prompts.messages[0].parent, frame);
    EXPECT_EQ(frame->GetTitle(), "Vexal - " + missing);
    EXPECT_EQ(frame->history.GetCount(), 0u);
    EXPECT_EQ(DocName(), missing);
    EXPECT_EQ(canvas->model.GetElementCount(), 0);
    EXPECT_FALSE(canvas->modified);
    EXPECT_FALSE(SaveEnabledInMenu());

    // After the next edit, Save writes to the path that failed.
    Edit();
    Command(wxID_SAVE);
    EXPECT_TRUE(FileExists(folder + "/missing.vxl"));
}

// A document is open, then another file fails to open: the loader has started a new document,
// and the title names that one, not the document that was open. A file that is no document
// leaves it unnamed; a path where nothing is to lose stays its name.
TEST_F(FrameFixture, AFailedOpenShowsTheTitleOfTheDocumentAsItNowIs)
{
    struct Case
    {
        const char* what;
        OpenWay way;
        const char* file;
        const char* bytes; // nullptr: nothing at the path
        bool keepsPath;    // the document is named by the path that failed, else "Unnamed"
    };
    // clang-format off
    const Case cases[] = {
        {"not a document, Open",        kOpenCommand, "paper.pdf", "%PDF-1.5\n%%EOF\n", false},
        {"not a document, recent file", kRecentFile,  "paper.pdf", "%PDF-1.5\n%%EOF\n", false},
        {"an empty file, Open",         kOpenCommand, "empty.vxl", "",                   true},
        {"nothing there, recent file",  kRecentFile,  "gone.vxl",  nullptr,              true},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EndApp();
        prompts.messages.clear();
        StartApp();
        const wxString first = Path("first.vxl");
        Edit();
        ASSERT_TRUE(canvas->SaveDocument(first));
        OpenThrough(kOpenCommand, first);
        ASSERT_EQ(frame->GetTitle(), "Vexal - " + first);
        ASSERT_EQ(canvas->model.GetElementCount(), 1);

        const wxString path = Path(c.file);
        if (c.bytes != nullptr)
            documents.Write(c.file, c.bytes);
        OpenThrough(c.way, path);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
        EXPECT_EQ(canvas->model.GetElementCount(), 0);
        const wxString name = c.keepsPath ? path : wxString("Unnamed");
        EXPECT_EQ(DocName(), name);
        EXPECT_EQ(frame->GetTitle(), "Vexal - " + name);
        // The list is as it was: the document that opened, and a recent entry that failed.
        EXPECT_EQ(frame->history.GetCount(), c.way == kRecentFile ? 2u : 1u);
    }
}

TEST_F(FrameFixture, FolderIsNoDocument)
{
    StartApp();
    const wxString path = wxString::FromUTF8(documents.Folder("folder.vxl"));
    frame->OpenFile(path);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
    EXPECT_EQ(prompts.messages[0].caption, path);
    EXPECT_EQ(frame->GetTitle(), "Vexal - Unnamed");
    EXPECT_EQ(frame->history.GetCount(), 0u);
    EXPECT_EQ(DocName(), "Unnamed");
    EXPECT_EQ(canvas->model.GetElementCount(), 0);
    EXPECT_FALSE(canvas->modified);
}

// A file of another program opened by mistake is refused, and nothing afterwards writes over
// it without asking: the document is unnamed, so Save asks for a name.
TEST_F(FrameFixture, AFileOfAnotherKindIsRefusedAndNeverWrittenOver)
{
    const std::string pdf = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                            "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    const std::string pdfPath = documents.Write("paper.pdf", pdf);
    const wxString path = wxString::FromUTF8(pdfPath);
    const char* const wayNames[] = {"command line", "Open command", "recent file"};
    for (const OpenWay way : {kCommandLine, kOpenCommand, kRecentFile})
    {
        SCOPED_TRACE(wayNames[way]);
        EndApp();
        prompts.messages.clear();
        prompts.files.clear();
        StartApp();
        // As a recent file: an entry of the stored list whose file was replaced since.
        OpenThrough(way, path);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
        EXPECT_EQ(prompts.messages[0].caption, path);
        EXPECT_EQ(DocName(), "Unnamed");
        // A new document, not what the reader made of the file.
        EXPECT_EQ(canvas->model.GetElementCount(), 0);
        EXPECT_EQ(canvas->model.grid.maxSpacing.x, 1.0);
        EXPECT_EQ(canvas->model.timeRange, "100u 1");
        EXPECT_FALSE(canvas->modified);

        // New element, cancelled: the document counts as changed.
        {
            DialogDriver driver;
            driver.Then([](wxDialog& dialog) { Press(dialog, wxID_CANCEL); });
            Command("IDS_ADDLAYER");
        }
        EXPECT_TRUE(canvas->modified);

        // Save asks for a name; cancelled, nothing is written.
        prompts.fileAnswers.push_back(wxEmptyString);
        Command(wxID_SAVE);
        ASSERT_EQ(prompts.files.size(), way == kOpenCommand ? 2u : 1u);
        EXPECT_EQ(prompts.files.back().message, "Save file");
        EXPECT_EQ(prompts.files.back().defaultFile, "Unnamed");
        EXPECT_EQ(ReadFile(pdfPath), pdf);
    }
}

// An empty file holds nothing to lose: it is refused like a missing file, keeps its path as the
// document's name, and Save makes the document there.
TEST_F(FrameFixture, AnEmptyFileIsRefusedAndBecomesTheDocument)
{
    const std::string emptyPath = documents.Write("empty.vxl", "");
    const wxString path = wxString::FromUTF8(emptyPath);
    StartApp(false, {path});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
    EXPECT_EQ(DocName(), path);
    EXPECT_EQ(canvas->model.grid.maxSpacing.x, 1.0);

    Edit();
    Command(wxID_SAVE);
    EXPECT_TRUE(prompts.files.empty());
    EXPECT_EQ(ReadFile(emptyPath).compare(0, 18, "Vexal-Datendatei\r\n"), 0);
}

TEST_F(FrameFixture, RecentFileThatFailsStaysInTheList)
{
    StartApp();
    Edit();
    prompts.fileAnswers.push_back(Path("kept.vxl"));
    Command(wxID_SAVEAS);
    std::remove((folder + "/kept.vxl").c_str());
    Command(wxID_FILE1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
    EXPECT_EQ(frame->history.GetCount(), 1u);
}

TEST_F(FrameFixture, RecentFileOpens)
{
    StartApp();
    Edit();
    prompts.fileAnswers.push_back(Path("recent.vxl"));
    Command(wxID_SAVEAS);
    Command(wxID_NEW);
    ASSERT_EQ(canvas->model.GetElementCount(), 0);
    Command(wxID_FILE1);
    EXPECT_EQ(canvas->model.GetElementCount(), 1);
    EXPECT_EQ(frame->GetTitle(), "Vexal - " + Path("recent.vxl"));
}

struct SaveQuestionCase
{
    const char* name;
    int answer;
    bool newDocument; // the New command went on
    bool saved;
};

TEST_F(FrameFixture, SaveQuestionBeforeNew)
{
    // clang-format off
    const SaveQuestionCase cases[] = {
        {"Yes",    wxYES,    true,  true},
        {"No",     wxNO,     true,  false},
        {"Cancel", wxCANCEL, false, false},
    };
    // clang-format on
    StartApp();
    for (const SaveQuestionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = Path(std::string(c.name) + ".vxl");
        Edit();
        prompts.fileAnswers.push_back(path);
        Command(wxID_SAVEAS);
        Edit();
        prompts.messages.clear();
        prompts.messageAnswers.push_back(c.answer);
        Command(wxID_NEW);

        ASSERT_GE(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, "Save changes ?");
        EXPECT_EQ(prompts.messages[0].caption, path);
        EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxCANCEL | wxICON_QUESTION);
        EXPECT_EQ(prompts.messages[0].parent, frame);
        if (c.newDocument)
        {
            EXPECT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(frame->GetTitle(), "Vexal - Unnamed");
            EXPECT_EQ(canvas->model.GetElementCount(), 0);
        }
        else
        {
            ASSERT_EQ(prompts.messages.size(), 2u);
            EXPECT_EQ(prompts.messages[1].message, "Couldn't close file!");
            EXPECT_EQ(prompts.messages[1].caption, "Message");
            EXPECT_EQ(prompts.messages[1].style, wxOK | wxCENTRE);
            EXPECT_EQ(prompts.messages[1].parent, nullptr);
            EXPECT_EQ(DocName(), path);
            EXPECT_TRUE(canvas->modified);
        }
        // The saved file holds both elements only when Yes saved the second edit.
        const std::string text = ReadFile(path.utf8_string());
        size_t count = 0;
        for (size_t at = text.find("Plate"); at != std::string::npos;
             at = text.find("Plate", at + 1))
            ++count;
        EXPECT_EQ(count, c.saved ? 2u : 1u);
        canvas->modified = false;
        Command(wxID_NEW);
    }
}

TEST_F(FrameFixture, YesForUnnamedThenCancelledSelectorKeepsChanges)
{
    StartApp();
    Edit();
    prompts.messageAnswers.push_back(wxYES);
    prompts.fileAnswers.push_back(wxEmptyString);
    Command(wxID_NEW);
    EXPECT_EQ(prompts.files.size(), 1u);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].message, "Couldn't close file!");
    EXPECT_EQ(canvas->model.GetElementCount(), 1);
    EXPECT_TRUE(canvas->modified);
}

TEST_F(FrameFixture, NewWhileSimulatorRuns)
{
    StartApp();
    wxProcess running;
    canvas->process = &running;
    Command(wxID_NEW);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].message, "SPICE simulator still running !");
    EXPECT_EQ(prompts.messages[1].message, "Couldn't close file!");
    canvas->process = nullptr;
}

struct ExtensionCase
{
    const char* name;
    const char* folder;  // below the documents folder
    const char* file;    // as given to SaveFile
    const char* written; // the file that must exist afterwards
};

TEST_F(FrameFixture, SaveFileAppendsExtensionOnlyWithoutDotInTheName)
{
    // clang-format off
    const ExtensionCase cases[] = {
        {"PlainName",         "plain",     "model",      "model.vxl"},
        {"DotInFolderOnly",   "v1.2",      "model",      "model.vxl"},
        {"OwnExtensionKept",  "plain",     "model.txt",  "model.txt"},
        {"DotInBothKept",     "v2.0",      "m.old",      "m.old"},
    };
    // clang-format on
    StartApp();
    Edit();
    for (const ExtensionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string dir = folder + "/" + c.folder;
        std::filesystem::create_directories(dir);
        frame->SaveFile(wxString::FromUTF8(dir + "/" + c.file));
        EXPECT_TRUE(FileExists(dir + "/" + c.written));
        EXPECT_EQ(DocName(), wxString::FromUTF8(dir + "/" + c.written));
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FrameFixture, FailedSaveReportsAndKeepsTheOldFile)
{
    StartApp();
    Edit();
    prompts.fileAnswers.push_back(Path("big.vxl"));
    Command(wxID_SAVEAS);
    const std::string old = ReadFile(folder + "/big.vxl");
    ASSERT_FALSE(old.empty());

    // Enough elements that the document no longer fits into the space that is left.
    for (int i = 0; i < 200; ++i)
        Edit();
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit full = saved;
    full.rlim_cur = old.size() + 100;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &full);
    Command(wxID_SAVE);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "Couldn't save file !");
    EXPECT_EQ(prompts.messages[0].caption, "");
    EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(ReadFile(folder + "/big.vxl"), old);
    EXPECT_TRUE(canvas->modified);
    EXPECT_TRUE(SaveEnabledInMenu());
}

TEST_F(FrameFixture, FailedSaveOnTheSaveQuestionKeepsTheDocument)
{
    StartApp();
    Edit();
    prompts.fileAnswers.push_back(Path("kept.vxl"));
    Command(wxID_SAVEAS);
    for (int i = 0; i < 200; ++i)
        Edit();
    const int elements = canvas->model.GetElementCount();

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit full = saved;
    full.rlim_cur = 200;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &full);
    prompts.messageAnswers.push_back(wxYES);
    Command(wxID_NEW);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[0].message, "Save changes ?");
    EXPECT_EQ(prompts.messages[1].message, "Couldn't save file !");
    EXPECT_EQ(prompts.messages[2].message, "Couldn't close file!");
    EXPECT_EQ(canvas->model.GetElementCount(), elements);
    EXPECT_TRUE(canvas->modified);
    EXPECT_EQ(DocName(), Path("kept.vxl"));
}

TEST_F(FrameFixture, DocumentWithoutDotIsSavedWithTheExtension)
{
    StartApp();
    Edit();
    frame->SaveFile(Path("plain.vxl"));
    const std::string original = ReadFile(folder + "/plain.vxl");
    std::filesystem::rename(folder + "/plain.vxl", folder + "/plain");

    prompts.fileAnswers.push_back(Path("plain"));
    Command(wxID_OPEN);
    ASSERT_EQ(canvas->model.GetElementCount(), 1);
    EXPECT_EQ(frame->GetTitle(), "Vexal - " + Path("plain"));

    canvas->model.GetElement(0)->name = "Changed";
    canvas->Invalidate(true);
    Command(wxID_SAVE);
    // Save writes beside the file it came from, and the title keeps the name that was opened.
    EXPECT_EQ(ReadFile(folder + "/plain"), original);
    EXPECT_NE(ReadFile(folder + "/plain.vxl").find("Changed"), std::string::npos);
    EXPECT_EQ(DocName(), Path("plain.vxl"));
    EXPECT_EQ(frame->GetTitle(), "Vexal - " + Path("plain"));
    EXPECT_FALSE(canvas->modified);
    EXPECT_TRUE(prompts.messages.empty());
}

struct DropCase
{
    const char* name;
    int command;       // the command that gives up (or would give up) the document
    int messageAnswer; // the answer to the save question, 0 when none is asked
    bool close;        // a close request instead of a command
};

TEST_F(FrameFixture, LoadedResultsAreDroppedAlsoWhenTheCommandIsCancelled)
{
    // clang-format off
    const DropCase cases[] = {
        {"SaveAsCancelled",  wxID_SAVEAS, 0,        false},
        {"NewCancelled",     wxID_NEW,    wxCANCEL, false},
        {"OpenCancelled",    wxID_OPEN,   wxCANCEL, false},
        {"CloseCancelled",   0,           wxCANCEL, true},
    };
    // clang-format on
    StartApp();
    const std::string resultPath = folder + "/run.raw";
    WriteFile(resultPath, "Title: x\n");
    for (const DropCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Edit();
        const int elements = canvas->model.GetElementCount();
        canvas->resultStream = std::make_unique<std::ifstream>(resultPath);
        canvas->model.results.values.Add(0.5);
        prompts.messages.clear();
        if (c.messageAnswer)
            prompts.messageAnswers.push_back(c.messageAnswer);
        else
            prompts.fileAnswers.push_back(wxEmptyString);
        if (c.close)
            EXPECT_FALSE(started->CloseFrame());
        else
            Command(c.command);
        EXPECT_EQ(canvas->resultStream, nullptr);
        EXPECT_EQ(canvas->model.results.GetValueCount(), 0);
        // The document itself is kept.
        EXPECT_TRUE(canvas->modified);
        EXPECT_EQ(canvas->model.GetElementCount(), elements);
        EXPECT_EQ(started->frame(), frame);
    }
}

TEST_F(FrameFixture, CheckItemAndToggleToolShowTheSameState)
{
    StartApp();
    const int id = XRCID("IDS_OPENGL");
    bool checked = true;
    canvas->Bind(
        wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) { event.Check(checked); }, id);
    for (bool state : {true, false, true})
    {
        SCOPED_TRACE(state);
        checked = state;
        frame->DoMenuUpdates();
        frame->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_NONE);
        EXPECT_EQ(frame->GetMenuBar()->IsChecked(id), state);
        EXPECT_EQ(frame->GetToolBar()->GetToolState(id), state);
    }
}

TEST_F(FrameFixture, CanvasCommandsReachTheCanvasOnce)
{
    StartApp();
    const int id = XRCID("IDS_ADDLAYER");
    int calls = 0;
    canvas->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++calls; }, id);
    wxMenu* edit = frame->GetMenuBar()->GetMenu(1);
    ASSERT_NE(edit->FindItem(id), nullptr);
    EXPECT_TRUE(edit->SendEvent(id));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(frame->forwarding);

    // The same command from the tool bar.
    wxCommandEvent tool(wxEVT_TOOL, id);
    tool.SetEventObject(frame->GetToolBar());
    EXPECT_TRUE(frame->GetToolBar()->HandleWindowEvent(tool));
    EXPECT_EQ(calls, 2);
}

TEST_F(FrameFixture, UnhandledCommandsAreOfferedOnceAndRefused)
{
    StartApp();
    const int id = wxWindow::NewControlId();
    auto* counter = new EventCounter(id);
    canvas->PushEventHandler(counter);

    struct Source
    {
        const char* name;
        wxWindow* window;
        int expected; // times the canvas sees the event
    };
    // An event of the canvas itself takes the library's way up to the frame first, which then
    // offers it to the canvas once more; either way it ends refused.
    const Source sources[] = {
        {"Frame", frame, 1}, {"ToolBar", frame->GetToolBar(), 1}, {"Canvas", canvas, 2}};
    for (const Source& source : sources)
    {
        SCOPED_TRACE(source.name);
        counter->count = 0;
        wxUpdateUIEvent update(id);
        update.SetEventObject(source.window);
        EXPECT_FALSE(source.window->HandleWindowEvent(update));
        EXPECT_EQ(counter->count, source.expected);
        EXPECT_FALSE(frame->forwarding);

        counter->count = 0;
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(source.window);
        EXPECT_FALSE(source.window->HandleWindowEvent(command));
        EXPECT_EQ(counter->count, source.expected);
        EXPECT_FALSE(frame->forwarding);
    }
    canvas->PopEventHandler(true);
}

TEST_F(FrameFixture, FrameCommandsAndOtherEventsStayWithTheFrame)
{
    StartApp();
    auto* saveCounter = new EventCounter(wxID_SAVE);
    canvas->PushEventHandler(saveCounter);
    wxUpdateUIEvent update(wxID_SAVE);
    update.SetEventObject(frame);
    EXPECT_TRUE(frame->HandleWindowEvent(update));
    EXPECT_EQ(saveCounter->count, 0);
    canvas->PopEventHandler(true);

    auto* otherCounter = new EventCounter(frame->GetId());
    canvas->PushEventHandler(otherCounter);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetId(frame->GetId());
    motion.SetEventObject(frame);
    frame->HandleWindowEvent(motion);
    EXPECT_EQ(otherCounter->count, 0);
    canvas->PopEventHandler(true);
}

TEST_F(FrameFixture, AboutBox)
{
    StartApp();
    Command(wxID_ABOUT);
    ASSERT_EQ(prompts.messages.size(), 1u);
    const vxplatform::MessagePrompt& about = prompts.messages[0];
    EXPECT_EQ(about.caption, "About Vexal");
    EXPECT_EQ(about.style, wxOK | wxICON_INFORMATION);
    EXPECT_EQ(about.parent, frame);
    EXPECT_EQ(wxSplit(about.message, '\n').size(), 4u);
    EXPECT_TRUE(about.message.StartsWith("Vexal 2\n"));
}

TEST_F(FrameFixture, HelpShowsTheBook)
{
    StartApp(true);
    Command(wxID_HELP);
    wxHtmlHelpController& help = started->app().help;
    wxHtmlHelpWindow* window = help.GetHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetData()->GetBookRecArray().size(), 1u);
    EXPECT_EQ(window->GetData()->GetContentsArray().size(), 5u);
    // The window's title speaks the program's language, like the window itself: the format was
    // taken when the language was known, not when the controller was made.
    ASSERT_NE(help.GetFrame(), nullptr);
    EXPECT_EQ(help.GetFrame()->GetTitle().utf8_string(), "Hilfe: Vexal starten");
    help.Quit();
    Pump();
}

TEST_F(FrameFixture, HelpWithoutTheBookNamesTheMissingFile)
{
    StartApp(); // English: no de/ folder beside the program, so no help book
    Command(wxID_HELP);
    ASSERT_EQ(prompts.messages.size(), 1u);
    const vxplatform::MessagePrompt& shown = prompts.messages[0];
    const wxString book = wxString::FromUTF8(Program()).BeforeLast('/') + "/de/Vexal.hhp";
    EXPECT_EQ(shown.message, "The help file " + book + " is missing.");
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(shown.parent, frame);
    // No empty help window comes up.
    EXPECT_EQ(started->app().help.GetHelpWindow(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
}

TEST_F(FrameFixture, CloseWritesSettingsReadAtNextStart)
{
    StartApp();
    Edit();
    prompts.fileAnswers.push_back(Path("closing.vxl"));
    Command(wxID_SAVEAS);
    canvas->settings.spicePath = "/opt/spice/bin/ngspice";
    canvas->tableShown = 0;
    frame->SetSize(30, 40, 820, 610);
    const wxSize size = frame->GetSize();
    EXPECT_TRUE(started->CloseFrame());
    EXPECT_EQ(started->frame(), nullptr);

    wxFileConfig file(wxEmptyString, wxEmptyString, wxString::FromUTF8(SettingsFile()),
                      wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(file.Read("/SpicePfad", ""), "/opt/spice/bin/ngspice");
    EXPECT_EQ(file.Read("/file1", ""), Path("closing.vxl"));

    StartAgain();
    EXPECT_EQ(frame->canvas->settings.spicePath, "/opt/spice/bin/ngspice");
    EXPECT_EQ(frame->canvas->tableShown, 0);
    EXPECT_EQ(frame->GetSize(), size);
    ASSERT_EQ(frame->history.GetCount(), 1u);
    EXPECT_EQ(frame->history.GetHistoryFile(0), Path("closing.vxl"));
    // The history is in the File menu.
    EXPECT_NE(frame->GetMenuBar()->FindItem(wxID_FILE1), nullptr);
}

// A document named on the command line relative to the folder the program starts in is opened,
// titled and remembered by its full path, so that its recent-file entry opens it again when the
// program is started later from another folder.
TEST_F(FrameFixture, RelativeNameFromTheCommandLineIsRememberedByItsFullPath)
{
    struct Case
    {
        const char* argument;
        const char* startedIn; // the working folder, inside the documents' folder
    };
    // clang-format off
    const Case cases[] = {
        {"plate.vxl",            "docs"},
        {"./plate.vxl",          "docs"},
        {"../docs/plate.vxl",    "other"},
        {"docs/sub/../plate.vxl", "."},
    };
    // clang-format on
    // The working folder as the system names it, links resolved, as the program sees it.
    const std::string root = std::filesystem::canonical(folder).string();
    documents.Folder("docs/sub");
    documents.Folder("other");
    documents.Folder("elsewhere");
    const wxString full = wxString::FromUTF8(root + "/docs/plate.vxl");
    StartApp();
    Edit();
    ASSERT_TRUE(canvas->SaveDocument(full));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.argument);
        prompts.messages.clear();
        {
            const WorkingDirectory startedIn(root + "/" + c.startedIn);
            OpenThrough(kCommandLine, c.argument);
        }
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(canvas->model.GetElementCount(), 1);
        EXPECT_EQ(DocName(), full);
        EXPECT_EQ(frame->GetTitle(), "Vexal - " + full);
        ASSERT_EQ(frame->history.GetCount(), 1u);
        EXPECT_EQ(frame->history.GetHistoryFile(0), full);
        EXPECT_TRUE(started->CloseFrame());

        // Started again from another folder, the program opens the entry.
        const WorkingDirectory elsewhere(root + "/elsewhere");
        StartAgain();
        Command(wxID_FILE1);
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(canvas->model.GetElementCount(), 1);
        EXPECT_EQ(DocName(), full);
    }
}

TEST_F(FrameFixture, RefusedCloseStillWritesSettings)
{
    StartApp();
    Edit();
    canvas->settings.materialPath = "/data/own.txt";
    prompts.messageAnswers.push_back(wxCANCEL);
    EXPECT_FALSE(started->CloseFrame());
    ASSERT_EQ(started->frame(), frame);
    wxFileConfig file(wxEmptyString, wxEmptyString, wxString::FromUTF8(SettingsFile()),
                      wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(file.Read("/MatPfad", ""), "/data/own.txt");
    EXPECT_TRUE(canvas->modified);
}

TEST_F(FrameFixture, CloseWhileSimulatorRunsIsRefused)
{
    StartApp();
    wxProcess running;
    canvas->process = &running;
    canvas->settings.spicePath = "/opt/running";
    EXPECT_FALSE(started->CloseFrame());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "SPICE simulator still running !");
    EXPECT_NE(started->frame(), nullptr);
    wxFileConfig file(wxEmptyString, wxEmptyString, wxString::FromUTF8(SettingsFile()),
                      wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(file.Read("/SpicePfad", ""), "/opt/running");
    canvas->process = nullptr;
}

TEST_F(FrameFixture, GermanStart)
{
    StartApp(true);
    EXPECT_EQ(frame->GetTitle(), "Vexal - Unbenannt");
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), "&Datei");
    EXPECT_EQ(frame->GetToolBar()->GetToolShortHelp(wxID_NEW), "Neue Datei");
    wxDialog options;
    ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&options, frame, "dlgOptions"));
    EXPECT_EQ(options.GetTitle(), "Optionen");
    EXPECT_EQ(options.FindWindow(wxID_CANCEL)->GetLabel(), "&Abbrechen");
    Edit();
    prompts.messageAnswers.push_back(wxCANCEL);
    Command(wxID_NEW);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].message, wxString::FromUTF8("Änderungen speichern ?"));
    EXPECT_EQ(prompts.messages[1].caption, "Message");
}

INSTANTIATE_TEST_SUITE_P(Languages, CommandNames, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param)
                         { return param.param ? "German" : "English"; });

// What the user reads of a command, in the menus, in the tool bar's tips and as the title of the
// window it opens, names that command alone: the print preview is not the side view.
TEST_P(CommandNames, NoTwoCommandsShareAName)
{
    wxMenuBar* menus = frame->GetMenuBar();
    for (size_t i = 0; i < menus->GetMenuCount(); ++i)
        NameMenu(*menus->GetMenu(i), "the menu item");
    const std::unique_ptr<wxMenu> popup(wxXmlResource::Get()->LoadMenu("ID_POPUPMENU"));
    ASSERT_NE(popup, nullptr);
    NameMenu(*popup, "the pop-up menu's item");

    wxToolBar* tools = frame->GetToolBar();
    for (size_t i = 0; i < tools->GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        if (!tool->IsSeparator())
            Name(tool->GetShortHelp(), tool->GetId(), "the tool");
    }
    EXPECT_EQ(named.size(), 31u); // every command of the menu bar

    Command(wxID_PREVIEW);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = wxDynamicCast(window, wxPreviewFrame))
            preview = found;
    ASSERT_NE(preview, nullptr) << "the printing system offered no preview";
    Name(preview->GetTitle(), wxID_PREVIEW, "the preview's window");
}
