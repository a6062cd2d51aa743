/*
 * Tests file-type registration: the table of keys, the expansion of its dollar-prefixed data, and
 * what registering and unregistering do to a key store and to desktop, MIME and icon files. Each
 * fixture test points the store root variable and XDG_DATA_HOME into a fresh scratch folder. A
 * scripted prompter records message boxes, so error paths are checked through the recorded message
 * text, caption, style and parent, in the order they were reported.
 */
#include "file_type_registration.h"

#include "desktop_integration.h"
#include "key_store.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "scripted_prompter.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include <filesystem>

using namespace vxplatform;
using namespace vexal_test;

namespace
{
class RegistrationTest : public testing::Test
{
protected:
    ScratchDir folder;
    // Members are built in declaration order, so folder exists before root and data take paths
    // inside it. They are destroyed in reverse, so both variables are restored before the folder
    // goes.
    ScopedEnv root{kKeyStoreRootVariable, folder.File("classes")};
    ScopedEnv data{"XDG_DATA_HOME", folder.File("data")};
    ScopedScriptedPrompter prompter;

    // Reads the value named name under key, or the default value when name is empty. A failed
    // query records a non-fatal failure naming both the key and the value, and the caller's
    // comparison then shows what came back.
    wxString Value(const wxString& key, const wxString& name = wxString())
    {
        wxString text;
        EXPECT_TRUE(QueryKeyValue(key, name, &text)) << key << " " << name;
        return text;
    }
};
} // namespace

// Each backslash-separated key's parent must sit in an earlier row; keys without a backslash are
// skipped. For example, "Vexal.Document.2\\Shell\\Open" needs "Vexal.Document.2\\Shell" somewhere
// above it.
TEST(FileTypeTableTest, ParentsComeBeforeTheirChildren)
{
    for (int row = 0; row < kFileTypeRows; ++row)
    {
        const wxString key = FileTypeTable[row].key;
        SCOPED_TRACE(key);
        if (!key.Contains("\\"))
            continue;
        const wxString parent = key.BeforeLast('\\');
        bool found = false;
        // Only rows before the current one count, so a parent listed after its child still fails.
        for (int before = 0; before < row; ++before)
            found = found || parent == FileTypeTable[before].key;
        EXPECT_TRUE(found);
    }
}

// Per these cases, $p gives the program path in quotes and $P gives it bare. $w gives the folder,
// adding a separator only when it lacks one, so "/usr/bin" with "$wnotepad.exe" becomes
// "/usr/bin/notepad.exe". Empty data, or data with an unknown prefix, comes back unchanged.
TEST(FileTypeTableTest, ExpansionOfTheDollarPrefixes)
{
    struct ExpandCase
    {
        const char* name;
        const char* data;
        const char* folder;
        const char* expected;
    };
    const ExpandCase cases[] = {
        {"OpenCommand", "$p \"%1\"", "/usr/bin/", "\"./bin/vexal\" \"%1\""},
        {"Icon", "$P,0", "/usr/bin/", "./bin/vexal,0"},
        {"FolderWithSeparator", "$wnotepad.exe \"%1\"", "/usr/bin/", "/usr/bin/notepad.exe \"%1\""},
        {"FolderWithoutSeparator", "$wnotepad.exe \"%1\"", "/usr/bin",
         "/usr/bin/notepad.exe \"%1\""},
        {"PlainData", "Vexal Modell", "/usr/bin/", "Vexal Modell"},
        {"EmptyData", "", "/usr/bin/", ""},
        {"UnknownPrefix", "$xabc", "/usr/bin/", "$xabc"},
    };
    for (const ExpandCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandFileTypeData(c.data, "./bin/vexal", c.folder), c.expected);
    }
}

TEST_F(RegistrationTest, RegisterWritesEveryRowAndTheDesktopFiles)
{
    RegisterFileType("/opt/vexal/vexal");
    EXPECT_TRUE(prompter.messages.empty());

    EXPECT_EQ(Value(".vxl"), "Vexal.Document.2");
    EXPECT_EQ(Value(".vxl", "Content Type"), "application/Vexal");
    EXPECT_EQ(Value(".vxl\\ShellNew", "NullFile"), "");
    EXPECT_EQ(Value("Vexal.Document.2"), "Vexal Modell");
    EXPECT_EQ(Value("Vexal.Document.2\\protocol\\StdFileEditing\\verb\\0"), "&Bearbeiten");
    EXPECT_EQ(Value("Vexal.Document.2\\protocol\\StdFileEditing\\verb\\1"), "&Oeffnen");
    EXPECT_EQ(Value("Vexal.Document.2\\Shell\\Bearbeiten\\Command"), "/usr/bin/notepad.exe \"%1\"");
    EXPECT_EQ(Value("Vexal.Document.2\\Shell\\Open\\Command"), "\"/opt/vexal/vexal\" \"%1\"");
    EXPECT_EQ(Value("Vexal.Document.2\\DefaultIcon"), "/opt/vexal/vexal,0");
    for (const FileTypeEntry& row : FileTypeTable)
        EXPECT_TRUE(KeyExists(row.key)) << row.key;
    wxString unused;
    // The Shell key exists, since every row was just found, but it has no default value, so the
    // query must fail.
    EXPECT_FALSE(QueryKeyValue("Vexal.Document.2\\Shell", "", &unused));

    // Registration also writes a desktop entry, a MIME package and an icon. The first four bytes
    // of the icon are checked against the PNG signature.
    const std::string entry = ReadFile(DesktopEntryPath(kDesktopId));
    EXPECT_NE(entry.find("\nExec=\"/opt/vexal/vexal\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/Vexal;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nComment=Vexal Modell\n"), std::string::npos) << entry;
    const std::string mime = ReadFile(MimePackagePath(kDesktopId));
    EXPECT_NE(mime.find("<glob pattern=\"*.vxl\"/>"), std::string::npos) << mime;
    const std::string icon = ReadFile(IconPath(kDesktopId));
    EXPECT_EQ(icon.substr(0, 4), "\x89PNG");
}

TEST_F(RegistrationTest, RegisteringTwiceOverwritesSilently)
{
    // The second registration replaces the values without any message, so the icon row carries the
    // later path.
    RegisterFileType("/old/vexal");
    RegisterFileType("/new/vexal");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(Value("Vexal.Document.2\\DefaultIcon"), "/new/vexal,0");
}

TEST_F(RegistrationTest, RelativeProgramPathIsStoredAsTyped)
{
    // The path is not made absolute: it is quoted in the command and followed by ",0" in the icon
    // exactly as typed.
    RegisterFileType("bin/vexal");
    EXPECT_EQ(Value("Vexal.Document.2\\Shell\\Open\\Command"), "\"bin/vexal\" \"%1\"");
    EXPECT_EQ(Value("Vexal.Document.2\\DefaultIcon"), "bin/vexal,0");
}

TEST_F(RegistrationTest, UnregisterRemovesEverythingRegistered)
{
    RegisterFileType("/opt/vexal/vexal");
    UnregisterFileType();
    EXPECT_TRUE(prompter.messages.empty());
    for (const FileTypeEntry& row : FileTypeTable)
        EXPECT_FALSE(KeyExists(row.key)) << row.key;
    // Deleting every row must also leave the store root folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("classes")));
    EXPECT_FALSE(std::filesystem::exists(DesktopEntryPath(kDesktopId)));
    EXPECT_FALSE(std::filesystem::exists(MimePackagePath(kDesktopId)));
    EXPECT_FALSE(std::filesystem::exists(IconPath(kDesktopId)));
}

TEST_F(RegistrationTest, UnregisterWithNothingRegisteredReportsEachKeyOnce)
{
    // With nothing registered, each delete fails and yields one exclamation box with no parent,
    // captioned with its key. In the expected order, children come before their parents.
    UnregisterFileType();
    const wxString expected[] = {
        "Vexal.Document.2\\DefaultIcon",
        "Vexal.Document.2\\Shell\\Open\\Command",
        "Vexal.Document.2\\Shell\\Open",
        "Vexal.Document.2\\Shell\\Bearbeiten\\Command",
        "Vexal.Document.2\\Shell\\Bearbeiten",
        "Vexal.Document.2\\Shell",
        "Vexal.Document.2\\protocol\\StdFileEditing\\verb\\1",
        "Vexal.Document.2\\protocol\\StdFileEditing\\verb\\0",
        "Vexal.Document.2\\protocol\\StdFileEditing\\verb",
        "Vexal.Document.2\\protocol\\StdFileEditing",
        "Vexal.Document.2\\protocol",
        "Vexal.Document.2",
        ".vxl\\ShellNew",
        ".vxl",
    };
    ASSERT_EQ(prompter.messages.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(prompter.messages[i].message, "Error deleting key");
        EXPECT_EQ(prompter.messages[i].caption, expected[i]);
        EXPECT_EQ(prompter.messages[i].style, wxOK | wxICON_EXCLAMATION);
        EXPECT_EQ(prompter.messages[i].parent, nullptr);
    }
}

TEST_F(RegistrationTest, UnwritableStoreReportsEveryRow)
{
    // A regular file named "file" makes folder/file/classes impossible to create, so every key
    // creation fails. The inner ScopedEnv overrides the fixture's root until the test ends.
    folder.Write("file", "x");
    ScopedEnv blocked(kKeyStoreRootVariable, folder.File("file/classes"));
    RegisterFileType("/opt/vexal/vexal");
    // Exactly one "Error registring key" message is expected per row, in table order, each
    // captioned with that row's key.
    ASSERT_EQ(prompter.messages.size(), static_cast<size_t>(kFileTypeRows));
    for (int row = 0; row < kFileTypeRows; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(prompter.messages[row].message, "Error registring key");
        EXPECT_EQ(prompter.messages[row].caption, FileTypeTable[row].key);
        EXPECT_EQ(prompter.messages[row].style, wxOK | wxICON_EXCLAMATION);
    }
}

TEST_F(RegistrationTest, ValueThatCannotBeWrittenIsReportedByItsName)
{
    struct ValueCase
    {
        const char* name;
        const char* valueName; // the caption: empty for the default value
    };
    const ValueCase cases[] = {{"Named", "Content Type"}, {"Default", ""}};
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Messages are cleared for each case so that each case expects exactly one.
        prompter.messages.clear();
        KeyHandle key;
        ASSERT_TRUE(CreateRegistryKey(".vxl", &key));
        // The key vanishes between opening and writing.
        std::filesystem::remove_all(key.folder);
        // With its folder gone, the write fails, and the caption is the value name: empty for the
        // default value.
        EXPECT_FALSE(SetRegistryValue(key, c.valueName, "Vexal.Document.2"));
        CloseKey(&key);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].message, "Error setting key");
        EXPECT_EQ(prompter.messages[0].caption, c.valueName);
        EXPECT_EQ(prompter.messages[0].style, wxOK | wxICON_EXCLAMATION);
        EXPECT_EQ(prompter.messages[0].parent, nullptr);
    }
}

TEST_F(RegistrationTest, UnregisterKeepsAKeyThatGainedSubKeys)
{
    RegisterFileType("/opt/vexal/vexal");
    KeyHandle key;
    // A key added under Shell after registration keeps Shell, and so its parent, from being
    // deleted. Only those two report errors, the added key survives, and rows outside that branch,
    // such as .vxl, are still removed.
    ASSERT_TRUE(CreateKey("Vexal.Document.2\\Shell\\Print", &key));
    CloseKey(&key);
    UnregisterFileType();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].caption, "Vexal.Document.2\\Shell");
    EXPECT_EQ(prompter.messages[1].caption, "Vexal.Document.2");
    EXPECT_TRUE(KeyExists("Vexal.Document.2\\Shell\\Print"));
    EXPECT_FALSE(KeyExists(".vxl"));
}
