/*
 * Tests a key store that keeps keys as folders under a root named by an environment variable, with
 * keys addressed by backslash-separated paths. Values are written through an open KeyHandle but
 * read back by path through QueryKeyValue. Every test points the root variable at a "classes"
 * folder inside its own scratch folder, so no test sees another's keys. The cases cover how the
 * root is chosen, creating keys along with their parents, writing and replacing values, refusing
 * malformed paths, and deleting only keys without sub-keys, including after a write cut short by a
 * crash.
 */
#include "key_store.h"

#include "scoped_env.h"
#include "scratch_dir.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vxplatform;
using namespace vexal_test;
namespace fs = std::filesystem;

namespace
{
// Member order matters here. folder is declared before root because root's initializer calls
// folder.File. Members are destroyed in reverse order, so the variable is put back before the
// scratch folder is destroyed.
class KeyStoreTest : public testing::Test
{
protected:
    ScratchDir folder;
    ScopedEnv root{kKeyStoreRootVariable, folder.File("classes")};

    // Creates a key and closes it at once, for tests that only need the key to exist. A failing
    // ASSERT in a void helper returns from the helper, not from the test, so the test goes on
    // after a failed create.
    void Create(const wxString& path)
    {
        KeyHandle key;
        ASSERT_TRUE(CreateKey(path, &key)) << path;
        CloseKey(&key);
    }
};
} // namespace

TEST_F(KeyStoreTest, RootFollowsTheVariable)
{
    // With the variable pointing into the scratch folder, the root is exactly that path and
    // nothing is appended to it.
    EXPECT_EQ(KeyStoreRoot(), folder.File("classes"));
}

TEST_F(KeyStoreTest, RootDefaultsToTheUserDataFolder)
{
    // The fallback applies only while the root variable is unset. The nested scopes then vary the
    // data-home variable. An absolute one is used as is. An unset or relative one falls back to
    // HOME plus .local/share. In every case vexal/classes is appended.
    ScopedEnv unsetRoot(kKeyStoreRootVariable, nullptr);
    {
        ScopedEnv data("XDG_DATA_HOME", "/some/data");
        EXPECT_EQ(KeyStoreRoot(), "/some/data/vexal/classes");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(KeyStoreRoot(), "/home/someone/.local/share/vexal/classes");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "relative/data");
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(KeyStoreRoot(), "/home/someone/.local/share/vexal/classes");
    }
}

TEST_F(KeyStoreTest, CreateMakesTheKeyAndItsParents)
{
    KeyHandle key;
    // One create builds every missing level. The handle's folder is non-empty while the key is
    // open, and CloseKey clears it. The tests use this to tell an open handle from a closed one.
    ASSERT_TRUE(CreateKey("A\\B\\C", &key));
    EXPECT_FALSE(key.folder.empty());
    CloseKey(&key);
    EXPECT_TRUE(key.folder.empty());
    EXPECT_TRUE(KeyExists("A"));
    EXPECT_TRUE(KeyExists("A\\B"));
    EXPECT_TRUE(KeyExists("A\\B\\C"));
    EXPECT_FALSE(KeyExists("A\\C"));
    // A key path maps to nested folders below the root, one folder per backslash-separated
    // segment.
    EXPECT_TRUE(fs::is_directory(folder.File("classes/A/B/C")));
}

TEST_F(KeyStoreTest, CreatingAnExistingKeyOpensItAndKeepsItsValues)
{
    KeyHandle key;
    ASSERT_TRUE(CreateKey("K", &key));
    ASSERT_TRUE(SetKeyValue(key, "v", "one"));
    CloseKey(&key);
    // Creating K again must open the folder that is already there, so the value written before
    // survives.
    ASSERT_TRUE(CreateKey("K", &key));
    wxString data;
    ASSERT_TRUE(QueryKeyValue("K", "v", &data));
    EXPECT_EQ(data, "one");
}

TEST_F(KeyStoreTest, ValuesAreWrittenReplacedAndReadBack)
{
    struct ValueCase
    {
        const char* name;
        const char* valueName;
        const char* data;
    };
    // The names and data contain characters that a text-based value file has to keep apart: the
    // empty default name, equals signs, quotes, line breaks, carriage returns, percent signs and
    // non-ASCII text given as UTF-8. All values are written first and read back afterwards, so no
    // later write may disturb an earlier one.
    const ValueCase cases[] = {
        {"DefaultValue", "", "Vexal.Document.2"},
        {"NamedValue", "Content Type", "application/Vexal"},
        {"EmptyData", "NullFile", ""},
        {"QuotesAndPercent", "cmd", "\"/usr/bin/vexal\" \"%1\""},
        {"EqualsAndNewline", "a=b", "x=y\nsecond line\r"},
        {"EscapeLookalike", "%3D", "%25 stays"},
        {"NonAscii", "Größe", "Öffnen"},
    };
    KeyHandle key;
    ASSERT_TRUE(CreateKey("Values", &key));
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetKeyValue(key, wxString::FromUTF8(c.valueName), wxString::FromUTF8(c.data)));
    }
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString data;
        ASSERT_TRUE(QueryKeyValue("Values", wxString::FromUTF8(c.valueName), &data));
        EXPECT_EQ(data, wxString::FromUTF8(c.data));
    }
    // Replacing one named value leaves the others as they were, including the default value. A
    // missing value name and a missing key both give false.
    ASSERT_TRUE(SetKeyValue(key, "Content Type", "text/other"));
    wxString data;
    ASSERT_TRUE(QueryKeyValue("Values", "Content Type", &data));
    EXPECT_EQ(data, "text/other");
    ASSERT_TRUE(QueryKeyValue("Values", "", &data));
    EXPECT_EQ(data, "Vexal.Document.2");
    EXPECT_FALSE(QueryKeyValue("Values", "missing", &data));
    EXPECT_FALSE(QueryKeyValue("NoSuchKey", "", &data));
}

TEST_F(KeyStoreTest, SetValueOnAClosedOrDeletedKeyFails)
{
    // A default-constructed handle counts as closed. Once DeleteKey has removed the key behind an
    // open handle, a write through that handle also fails instead of bringing the key back.
    KeyHandle key;
    EXPECT_FALSE(SetKeyValue(key, "", "x"));
    ASSERT_TRUE(CreateKey("Gone", &key));
    ASSERT_TRUE(DeleteKey("Gone"));
    EXPECT_FALSE(SetKeyValue(key, "", "x"));
}

TEST_F(KeyStoreTest, KeyNamesThatAreNotFolderNamesStayApart)
{
    // These names are awkward or special as folder names: the two dot entries, a slash, percent
    // signs, and names shaped like the store's own values file and its temporaries. Each one must
    // still become a separate key holding its own value.
    const char* const names[] = {".",       "..",  "a/b",         "50%",
                                 "%values", "%2F", "%values.tmp", ".%values.x1Yz9Q"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const wxString path = wxString("Odd\\") + name;
        KeyHandle key;
        ASSERT_TRUE(CreateKey(path, &key));
        ASSERT_TRUE(SetKeyValue(key, "", name));
        CloseKey(&key);
    }
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        wxString data;
        ASSERT_TRUE(QueryKeyValue(wxString("Odd\\") + name, "", &data));
        EXPECT_EQ(data, name);
    }
    // Nothing escaped the store's root.
    EXPECT_FALSE(fs::exists(folder.File("b")));
    // Every child is deleted first, so Odd has no sub-keys left and can then be deleted.
    for (const char* name : names)
        EXPECT_TRUE(DeleteKey(wxString("Odd\\") + name)) << name;
    EXPECT_TRUE(DeleteKey("Odd"));
}

TEST_F(KeyStoreTest, MalformedPathsAreRefused)
{
    // Four malformed paths are refused by create and delete alike: an empty path, a leading
    // backslash, a trailing backslash, and an empty segment between two backslashes. A failed
    // create leaves the handle closed.
    const char* const paths[] = {"", "\\A", "A\\", "A\\\\B"};
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        KeyHandle key;
        EXPECT_FALSE(CreateKey(path, &key));
        EXPECT_TRUE(key.folder.empty());
        EXPECT_FALSE(DeleteKey(path));
    }
}

TEST_F(KeyStoreTest, DeleteRemovesTheKeyWithItsValues)
{
    KeyHandle key;
    ASSERT_TRUE(CreateKey("P\\C", &key));
    ASSERT_TRUE(SetKeyValue(key, "", "data"));
    CloseKey(&key);
    // Deleting a leaf removes its values along with it, but the parent key stays.
    EXPECT_TRUE(DeleteKey("P\\C"));
    EXPECT_FALSE(KeyExists("P\\C"));
    EXPECT_TRUE(KeyExists("P"));
}

TEST_F(KeyStoreTest, DeletingAMissingKeyFails)
{
    // A delete fails for a key that is absent at the top level and for one absent under an
    // existing parent. Repeating a delete that has already succeeded also fails.
    EXPECT_FALSE(DeleteKey("Missing"));
    Create("P");
    EXPECT_FALSE(DeleteKey("P\\Missing"));
    EXPECT_TRUE(DeleteKey("P"));
    EXPECT_FALSE(DeleteKey("P"));
}

TEST_F(KeyStoreTest, DeletingAKeyWithSubKeysFailsAndKeepsIt)
{
    KeyHandle key;
    ASSERT_TRUE(CreateKey("P\\C", &key));
    CloseKey(&key);
    ASSERT_TRUE(CreateKey("P", &key));
    ASSERT_TRUE(SetKeyValue(key, "", "parent"));
    CloseKey(&key);
    // The refusal covers the whole key. Neither the child nor the parent's own value is removed.
    EXPECT_FALSE(DeleteKey("P"));
    EXPECT_TRUE(KeyExists("P\\C"));
    wxString data;
    ASSERT_TRUE(QueryKeyValue("P", "", &data));
    EXPECT_EQ(data, "parent");
    EXPECT_TRUE(DeleteKey("P\\C"));
    EXPECT_TRUE(DeleteKey("P"));
}

TEST_F(KeyStoreTest, TemporariesOfAnInterruptedWriteAreNoSubKeys)
{
    KeyHandle key;
    ASSERT_TRUE(CreateKey("P", &key));
    ASSERT_TRUE(SetKeyValue(key, "", "data"));
    // The folder path is copied out before CloseKey, because closing clears key.folder.
    const std::string keyFolder = key.folder;
    CloseKey(&key);
    // What a write cut short by a crash leaves beside the values: the safe writer's temporary,
    // or the temporary of earlier versions.
    WriteFile(keyFolder + "/.%values.a1B2c3", "=half");
    // Neither leftover file may take the place of the committed value, and neither may count as a
    // sub-key that blocks a delete.
    WriteFile(keyFolder + "/%values.tmp", "=half");
    wxString data;
    ASSERT_TRUE(QueryKeyValue("P", "", &data));
    EXPECT_EQ(data, "data");
    // A sub-key whose name looks like such a temporary is still a sub-key.
    Create("P\\.%values.a1B2c3");
    // This one is a folder created as a key, so it does block deleting P. After it is gone,
    // deleting P also removes the leftover files together with P's folder.
    EXPECT_FALSE(DeleteKey("P"));
    EXPECT_TRUE(DeleteKey("P\\.%values.a1B2c3"));
    EXPECT_TRUE(DeleteKey("P"));
    EXPECT_FALSE(KeyExists("P"));
    EXPECT_FALSE(fs::exists(keyFolder));
}

TEST_F(KeyStoreTest, CreateFailsWhenTheRootCannotBeMade)
{
    // A plain file where the root's parent folder should be.
    folder.Write("file", "x");
    // The root now lies below a regular file, so the store cannot make its folder, and both create
    // and delete fail.
    ScopedEnv blocked(kKeyStoreRootVariable, folder.File("file/classes"));
    KeyHandle key;
    EXPECT_FALSE(CreateKey("A", &key));
    EXPECT_FALSE(DeleteKey("A"));
}
