// Start-up: the maintenance switches (the real program and in process), the program folder, the
// language, the help book and the first document.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <clocale>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/html/helpdata.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include "app_test_support.h"
#include "key_store.h"
#include "main_frame.h"
#include "model.h"
#include "ngspice_runner.h"
#include "scoped_env.h"
#include "scripted_prompter.h"
#include "vexal_app.h"
#include "vx_window.h"

using namespace vexal_test;
namespace fs = std::filesystem;

namespace
{

// Runs the built program with the given arguments and the given key-store root and waits for it
// to end. A switch must end the program by itself: a program that opened a window would never
// return here (ctest's time limit then fails the test).
int RunProgram(const std::vector<std::string>& args, const std::string& keyRoot)
{
    // Forks: the child sets the key-store root only in its own environment and then replaces
    // itself with the built program, so the test process's environment stays as it was, while the
    // parent waits for the child to end.
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::setenv(vxplatform::kKeyStoreRootVariable, keyRoot.c_str(), 1);
        // execv wants writable char pointers: the program name comes first, then pointers into a
        // copy of the const arguments, then the nullptr that ends the list.
        std::vector<char*> argv;
        std::string program = VEXAL_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // An exit code is returned only for a normal exit; a child ended by a signal gives -1, so a
    // crash never passes as the expected 0, and an execv that fails gives 127.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Leaves a settings file with a spice path and a window section, so /reset has something to delete
// and the other switches have something that must stay.
void WriteSettings()
{
    WriteFile(SettingsFile(), "SpicePfad=/opt/old/spice\n[Window]\nXMin=5\n");
}

// Builds a model with one element, "Base", 20 by 20 by 2, and writes it in binary to the path; the
// tests that open it check for exactly that element, and the path is returned so callers can write
// it inline.
std::string WriteDocument(const std::string& path)
{
    TModel model;
    TLayer* element = model.AddElement();
    element->name = "Base";
    element->dimensions.Set(20.0, 20.0, 2.0);
    std::ofstream out(path, std::ios::binary);
    model.Write(out);
    return path;
}

// The program's path inside a folder made by MakeProgramDir; the tests hand it on as the first
// argument, and appDir is later compared with that folder plus a trailing slash.
std::string ProgramIn(const std::string& dir)
{
    return dir + "/vexal";
}

} // namespace

// Two runs: the first deletes the file, and the second, with no file left, must still end with 0.
TEST(StartupProgram, ResetDeletesTheSettingsAndEnds)
{
    WriteSettings();
    const ScratchDir keys;
    EXPECT_EQ(RunProgram({"/reset"}, keys.Path()), 0);
    EXPECT_FALSE(FileExists(SettingsFile()));
    // Nothing to delete is no error either.
    EXPECT_EQ(RunProgram({"/reset"}, keys.Path()), 0);
}

// Registration makes directories under the key-store root, one for the extension and one for the
// document type, and unregistration removes both again.
TEST(StartupProgram, RegisterAndUnregisterEndWithoutWindow)
{
    const ScratchDir keys;
    EXPECT_EQ(RunProgram({"/reg"}, keys.Path()), 0);
    EXPECT_TRUE(fs::is_directory(keys.File(".vxl")));
    EXPECT_TRUE(fs::is_directory(keys.File("Vexal.Document.2")));
    EXPECT_EQ(RunProgram({"/unreg"}, keys.Path()), 0);
    EXPECT_FALSE(fs::exists(keys.File(".vxl")));
    EXPECT_FALSE(fs::exists(keys.File("Vexal.Document.2")));
}

// Each run returns only because the program ended by itself, so no window was opened for the
// document in front of the switch.
TEST(StartupProgram, OnlyTheLastArgumentIsASwitch)
{
    const ScratchDir keys;
    const ScratchDir docs;
    const std::string document = WriteDocument(docs.File("a.vxl"));
    // A document followed by "/reg": only the registration runs, and the program ends.
    EXPECT_EQ(RunProgram({document, "/reg"}, keys.Path()), 0);
    EXPECT_TRUE(fs::is_directory(keys.File(".vxl")));
    // Three arguments ending in "/unreg": afterwards the extension's directory that the first run
    // made is gone.
    EXPECT_EQ(RunProgram({"/reg", document, "/unreg"}, keys.Path()), 0);
    EXPECT_FALSE(fs::exists(keys.File(".vxl")));
}

// name labels the trace; argument is passed as the last argument after the program path.
struct SwitchCase
{
    const char* name;
    const char* argument;
};

// The same switches run in process: the key-store root points at a scratch folder for the whole
// loop, and each case writes the settings again because /reset deletes them.
TEST(Startup, SwitchesCreateNoWindow)
{
    // clang-format off
    const SwitchCase cases[] = {
        {"Reset",      "/reset"},
        {"Register",   "/reg"},
        {"Unregister", "/unreg"},
    };
    // clang-format on
    const ScratchDir keys;
    const ScopedEnv root(vxplatform::kKeyStoreRootVariable, keys.Path());
    for (const SwitchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteSettings();
        ScopedScriptedPrompter prompts;
        const ScratchDir program;
        StartedApp started(
            {wxString::FromUTF8(ProgramIn(MakeProgramDir(program, true))), c.argument});
        EXPECT_EQ(started.frame(), nullptr);
        EXPECT_TRUE(started.app().appDir.empty());
        EXPECT_EQ(started.app().OnRun(), 0);
        EXPECT_TRUE(prompts.messages.empty());
        // The settings file must still exist afterwards for every switch except /reset.
        EXPECT_EQ(FileExists(SettingsFile()), std::string(c.argument) != "/reset");
    }
}

TEST(Startup, ResetDeletesWhatTheClosingProgramWrote)
{
    // Removing the file first means a settings file found later can only have come from the
    // closing program.
    std::remove(SettingsFile().c_str());
    ScopedScriptedPrompter prompts;
    const ScratchDir program;
    const wxString path = wxString::FromUTF8(ProgramIn(MakeProgramDir(program, false)));
    {
        StartedApp started({path});
        ASSERT_NE(started.frame(), nullptr);
        // A path that differs from the default, so that the start after the reset can show whether
        // it was forgotten.
        started.frame()->canvas->settings.spicePath = "/opt/old/spice";
        EXPECT_TRUE(started.CloseFrame());
    }
    ASSERT_TRUE(FileExists(SettingsFile()));

    {
        // The reset run opens no frame; leaving the block ends it before the file is checked.
        StartedApp reset({path, "/reset"});
        EXPECT_EQ(reset.frame(), nullptr);
    }
    EXPECT_FALSE(FileExists(SettingsFile()));
    StartedApp next({path});
    ASSERT_NE(next.frame(), nullptr);
    // With no settings file the spice path falls back to "ngspice".
    EXPECT_EQ(next.frame()->canvas->settings.spicePath, "ngspice");
    EXPECT_TRUE(prompts.messages.empty());
}

// No argument: appDir is the program folder with a trailing slash, the document is "Unnamed", the
// frame is the top window, and the printer is set to landscape.
TEST(Startup, NoArgumentsGivesANewDocument)
{
    std::remove(SettingsFile().c_str());
    ScopedScriptedPrompter prompts;
    const ScratchDir program;
    const std::string dir = MakeProgramDir(program, false);
    StartedApp started({wxString::FromUTF8(ProgramIn(dir))});
    ASSERT_NE(started.frame(), nullptr);
    EXPECT_EQ(started.app().appDir, wxString::FromUTF8(dir + "/"));
    EXPECT_EQ(started.app().docName, "Unnamed");
    EXPECT_EQ(started.frame()->GetTitle(), "Vexal - Unnamed");
    EXPECT_EQ(started.app().GetTopWindow(), started.frame());
    EXPECT_NE(started.app().printer, nullptr);
    EXPECT_EQ(started.app().printer->GetPrintDialogData().GetPrintData().GetOrientation(),
              wxLANDSCAPE);
    EXPECT_TRUE(prompts.messages.empty());
}

// A document argument is loaded: its full path shows in the title and becomes the first history
// entry.
TEST(Startup, DocumentArgumentIsOpened)
{
    ScopedScriptedPrompter prompts;
    const ScratchDir docs;
    const ScratchDir program;
    const std::string document = WriteDocument(docs.File("board.vxl"));
    StartedApp started({wxString::FromUTF8(ProgramIn(MakeProgramDir(program, false))),
                        wxString::FromUTF8(document)});
    ASSERT_NE(started.frame(), nullptr);
    EXPECT_EQ(started.frame()->GetTitle(), "Vexal - " + wxString::FromUTF8(document));
    ASSERT_EQ(started.frame()->canvas->model.GetElementCount(), 1);
    EXPECT_EQ(started.frame()->canvas->model.GetElement(0)->name, "Base");
    EXPECT_EQ(started.frame()->history.GetHistoryFile(0), wxString::FromUTF8(document));
    EXPECT_TRUE(prompts.messages.empty());
}

// "/reg" is not the last argument here, so the document is opened and the key-store root stays
// empty: nothing was registered.
TEST(Startup, SwitchBeforeADocumentIsNoSwitch)
{
    const ScratchDir keys;
    const ScopedEnv root(vxplatform::kKeyStoreRootVariable, keys.Path());
    ScopedScriptedPrompter prompts;
    const ScratchDir docs;
    const ScratchDir program;
    const std::string document = WriteDocument(docs.File("b.vxl"));
    StartedApp started({wxString::FromUTF8(ProgramIn(MakeProgramDir(program, false))), "/reg",
                        wxString::FromUTF8(document)});
    ASSERT_NE(started.frame(), nullptr);
    EXPECT_EQ(started.frame()->canvas->model.GetElementCount(), 1);
    EXPECT_TRUE(fs::is_empty(keys.Path()));
}

// name labels the trace; argument is a spelling that must not be read as a switch.
struct NotASwitchCase
{
    const char* name;
    const char* argument;
};

// Switches are matched exactly and case by case, so each of these spellings is taken as a document
// name that cannot be opened.
TEST(Startup, OtherSpellingsAreDocuments)
{
    // clang-format off
    const NotASwitchCase cases[] = {
        {"Capital",      "/Reg"},
        {"AllCapitals",  "/RESET"},
        {"OtherLeader",  "-reg"},
        {"Misspelt",     "/unregister"},
    };
    // clang-format on
    for (const NotASwitchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedScriptedPrompter prompts;
        const ScratchDir program;
        StartedApp started(
            {wxString::FromUTF8(ProgramIn(MakeProgramDir(program, false))), c.argument});
        ASSERT_NE(started.frame(), nullptr);
        // A relative name is the document's name in the working folder.
        const wxString path =
            c.argument[0] == '/' ? wxString(c.argument) : wxGetCwd() + "/" + c.argument;
        // Exactly one prompt: the open error, with the attempted path as its caption.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, "Couldn't open file !");
        EXPECT_EQ(prompts.messages[0].caption, path);
        // Nothing is at the path: it names the new, empty document, in the title too.
        EXPECT_EQ(started.frame()->GetTitle(), "Vexal - " + path);
        EXPECT_EQ(started.app().docName, path);
        EXPECT_EQ(started.frame()->canvas->model.GetElementCount(), 0);
        // The failed open leaves an empty model that does not count as modified.
        EXPECT_FALSE(started.frame()->canvas->modified);
    }
}

// The working folder is changed to the program folder's parent so that "folder/vexal" is a
// relative path; appDir must still come out absolute, and the folder is set back once the started
// program's block has ended.
TEST(Startup, RelativeProgramPathResolvesAgainstTheWorkingDirectory)
{
    const ScratchDir program;
    const std::string dir = MakeProgramDir(program, false);
    const fs::path parent = fs::path(dir).parent_path();
    const fs::path oldCwd = fs::current_path();
    fs::current_path(parent);
    {
        ScopedScriptedPrompter prompts;
        StartedApp started({wxString::FromUTF8(fs::path(dir).filename().string() + "/vexal")});
        EXPECT_EQ(started.app().appDir, wxString::FromUTF8(dir + "/"));
    }
    fs::current_path(oldCwd);
}

// A bare "vexal" has no folder, so appDir must be the folder of the running executable as the
// standard paths report it.
TEST(Startup, ProgramFoundThroughThePathLiesWhereItRuns)
{
    ScopedScriptedPrompter prompts;
    StartedApp started({"vexal"});
    wxFileName self(wxStandardPaths::Get().GetExecutablePath());
    EXPECT_EQ(started.app().appDir, self.GetPath() + "/");
}

// german picks the kind of program folder; unnamed and fileMenu are the expected new document name
// and first menu label.
struct LanguageCase
{
    const char* name;
    bool german;
    const char* unnamed;
    const char* fileMenu;
};

// The German folder switches the texts, such as the new document's name and the File menu, but not
// the number format.
TEST(Startup, LanguageFollowsTheGermanFolder)
{
    // clang-format off
    const LanguageCase cases[] = {
        {"German",  true,  "Unbenannt", "&Datei"},
        {"English", false, "Unnamed",   "&File"},
    };
    // clang-format on
    for (const LanguageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedScriptedPrompter prompts;
        const ScratchDir program;
        const std::string dir = MakeProgramDir(program, c.german);
        StartedApp started({wxString::FromUTF8(ProgramIn(dir))});
        ASSERT_NE(started.frame(), nullptr);
        EXPECT_EQ(started.app().docName, wxString::FromUTF8(c.unnamed));
        EXPECT_EQ(started.frame()->GetMenuBar()->GetMenuLabel(0), c.fileMenu);
        // The C library keeps reading and writing numbers with the point.
        EXPECT_EQ(std::string(std::localeconv()->decimal_point), ".");
        EXPECT_EQ(std::atof("2.5"), 2.5);
    }
}

// Loads the German help project: the contents hold the book entry and four pages, the index at
// least ten entries, and every entry must lead to a page that is not empty.
TEST(RuntimeFiles, HelpBookIsComplete)
{
    wxHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(VEXAL_RUNTIME_DIR "/de/Vexal.hhp"));
    // The book's own entry, then its four pages.
    const wxHtmlHelpDataItems& contents = data.GetContentsArray();
    ASSERT_EQ(contents.size(), 5u);
    EXPECT_EQ(contents[0].name, "Vexal Hilfe");
    const wxHtmlHelpDataItems& index = data.GetIndexArray();
    EXPECT_GE(index.size(), 10u);
    const std::string folder = VEXAL_RUNTIME_DIR "/de/";
    for (const wxHtmlHelpDataItems* items : {&contents, &index})
    {
        for (size_t i = 0; i < items->size(); ++i)
        {
            const wxHtmlHelpDataItem& item = (*items)[i];
            SCOPED_TRACE(item.name.utf8_string());
            // An entry such as "page.htm#part" is split into the page file and the anchor; the
            // anchor must appear in that page as name="part".
            const wxString page = item.page.BeforeFirst('#');
            const std::string text = ReadFile(folder + page.utf8_string());
            EXPECT_FALSE(text.empty());
            const wxString anchor = item.page.AfterFirst('#');
            if (!anchor.empty())
            {
                EXPECT_NE(text.find("name=\"" + anchor.utf8_string() + "\""), std::string::npos);
            }
        }
    }
}

// Skips two header lines; every further line must give a name and three numbers in plausible
// ranges, Copper must be close to its known values, and there must be at least 20 materials.
TEST(RuntimeFiles, MaterialFileHasRealMaterials)
{
    std::ifstream in(VEXAL_RUNTIME_DIR "/vexal.txt");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    ASSERT_TRUE(std::getline(in, line));
    int materials = 0;
    bool copper = false;
    while (std::getline(in, line))
    {
        SCOPED_TRACE(line);
        std::vector<std::string> fields;
        size_t start = 0;
        // Splits at each tab, and the rest after the last tab is the final field:
        // "Copper\t398\t385\t8960" gives four fields, while a trailing tab adds a fifth, empty one
        // and fails the count.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        ASSERT_EQ(fields.size(), 4u);
        EXPECT_FALSE(fields[0].empty());
        const double conductivity = std::atof(fields[1].c_str());
        const double capacity = std::atof(fields[2].c_str());
        const double density = std::atof(fields[3].c_str());
        EXPECT_GT(conductivity, 0.0);
        EXPECT_LT(conductivity, 3000.0);
        EXPECT_GT(capacity, 100.0);
        EXPECT_LT(capacity, 5000.0);
        // The lower bound allows a density of exactly 1 despite rounding.
        EXPECT_GT(density, 1.0 - 1e-9);
        EXPECT_LT(density, 23000.0);
        if (fields[0] == "Copper")
        {
            copper = true;
            EXPECT_NEAR(conductivity, 398.0, 10.0);
            EXPECT_NEAR(density, 8960.0, 50.0);
        }
        ++materials;
    }
    EXPECT_GE(materials, 20);
    EXPECT_TRUE(copper);
}

// Every text handed to the translation function must come back changed, which shows the German
// catalog covers it.
TEST(RuntimeFiles, CatalogTranslatesEveryProgramText)
{
    const GermanCatalog german;
    ASSERT_TRUE(german.Loaded());
    // Every text of the program passed to the translation function so far.
    const char* const texts[] = {"Unnamed",
                                 "Save changes ?",
                                 "Couldn't close file!",
                                 "Open file",
                                 "Save file",
                                 "Couldn't open file !",
                                 "Couldn't save file !",
                                 "SPICE simulator still running !",
                                 "Error",
                                 "About Vexal",
                                 "Transient thermal simulation of box-shaped assemblies",
                                 "Linux edition with %s and ngspice",
                                 "The temperatures are computed by an external SPICE simulator"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        EXPECT_NE(wxGetTranslation(text), wxString(text));
    }

    // Every label, title and tooltip of the resources, as the resource loader asks for them.
    // wxrc runs without a shell, so a source folder whose path holds a blank or a quote is
    // handed on as it is.
    const ScratchDir out;
    // wxrc with -g writes the resources' translatable texts as C++ source into texts.cpp; its log
    // is shown if it fails.
    const SimulatorRun wxrc =
        RunProgram("wxrc",
                   {"-g", "-o", out.File("texts.cpp"), VEXAL_SOURCE_DIR "/res/vexal.xrc",
                    VEXAL_SOURCE_DIR "/res/vexal_men_toolbar.xrc"},
                   out.Path(), {}, 60, "wxrc.log");
    ASSERT_TRUE(wxrc.started);
    ASSERT_EQ(wxrc.exitStatus, 0) << ReadFile(out.File("wxrc.log"));
    const std::string output = ReadFile(out.File("texts.cpp"));
    int resourceTexts = 0;
    // Reads each literal after _( up to the first quote that is not escaped: \n and \t become a
    // newline and a tab, and any other escaped character stands for itself, so _("a \"b\"") gives:
    // a "b".
    for (size_t at = output.find("_(\""); at != std::string::npos; at = output.find("_(\"", at))
    {
        // The C string literal after _( with its escapes undone.
        std::string text;
        size_t i = at + 3;
        for (; i < output.size() && output[i] != '"'; ++i)
        {
            if (output[i] == '\\' && i + 1 < output.size())
            {
                ++i;
                text += output[i] == 'n' ? '\n' : output[i] == 't' ? '\t' : output[i];
            }
            else
                text += output[i];
        }
        // The next search begins at the closing quote, past the literal just read.
        at = i;
        SCOPED_TRACE(text);
        // A null result means the "vexal" domain has no translation for the text.
        EXPECT_NE(wxTranslations::Get()->GetTranslatedString(wxString::FromUTF8(text), "vexal"),
                  nullptr);
        ++resourceTexts;
    }
    // More than 100 texts shows the scan found the resources' texts rather than passing on an
    // empty output.
    EXPECT_GT(resourceTexts, 100);
    // Puts every C library locale category back to "C" for the tests that follow in the same
    // process.
    setlocale(LC_ALL, "C");
}
