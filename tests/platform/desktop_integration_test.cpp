/*
 * Checks how a document type is registered with the desktop. DesktopExecFromCommand turns a
 * command line with a quoted program and "%1" into a desktop entry Exec value. The path functions
 * place the MIME package, desktop entry and icon under XDG_DATA_HOME, or under HOME's .local/share
 * when that is unset. InstallDocumentType and RemoveDocumentType write and delete those three
 * files and report a failing path through their string argument. Every test that writes points
 * XDG_DATA_HOME into a scratch folder with ScopedEnv, so the user's own data folder is left alone.
 */
#include "desktop_integration.h"

#include "scoped_env.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

using namespace vxplatform;
using namespace vexal_test;

namespace
{

DesktopDocumentType SampleType()
{
    DesktopDocumentType type;
    type.id = "vexal";
    type.mimeType = "application/Vexal";
    type.extension = ".vxl";
    type.typeName = "Vexal Modell";
    type.openCommand = "\"/opt/vexal/vexal\" \"%1\"";
    // The icon bytes start with the PNG signature and hold a zero byte. The explicit length 13
    // keeps everything after the zero, so the installed icon must be copied byte for byte.
    type.iconPng = std::string("\x89PNG\r\n\x1a\n\0icon", 13);
    return type;
}

std::string CurrentFolder()
{
    char buffer[4096];
    // Gives an empty string if getcwd fails, for instance when the path does not fit the 4096-byte
    // buffer.
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}
} // namespace

TEST(DesktopExecTest, CommandLinesBecomeExecValues)
{
    struct ExecCase
    {
        const char* name;
        std::string command;
        std::string exec;
    };
    // In each case the quoted "%1" becomes the unquoted %f. Inside the quoted program, each $ and
    // ` gets two backslashes and each backslash becomes four, so "/opt/$HOME" ends up as
    // "/opt/\\$HOME". A literal percent is doubled. A path containing a slash but not absolute is
    // prefixed with the current folder, while a bare name is left for a PATH lookup.
    const ExecCase cases[] = {
        {"QuotedProgramAndFile", "\"/usr/bin/vexal\" \"%1\"", "\"/usr/bin/vexal\" %f"},
        {"BareNameStaysForPathLookup", "\"vexal\" \"%1\"", "\"vexal\" %f"},
        {"Blanks", "\"/opt/my apps/vexal\" \"%1\"", "\"/opt/my apps/vexal\" %f"},
        {"ShellCharactersAreEscaped", "\"/opt/$HOME/`x`/a\\b\" \"%1\"",
         "\"/opt/\\\\$HOME/\\\\`x\\\\`/a\\\\\\\\b\" %f"},
        {"PercentIsDoubled", "\"/opt/100%/vexal\" \"%1\"", "\"/opt/100%%/vexal\" %f"},
        {"RelativePathBecomesAbsolute", "\"bin/vexal\" \"%1\"",
         "\"" + CurrentFolder() + "/bin/vexal\" %f"},
        {"DotSlash", "\"./vexal\" \"%1\"", "\"" + CurrentFolder() + "/vexal\" %f"},
    };
    for (const ExecCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopExecFromCommand(c.command), c.exec);
    }
}

TEST(DesktopIntegrationTest, PathsLieInTheUserDataFolder)
{
    ScopedEnv data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(MimePackagePath("vexal"), "/data/mime/packages/vexal.xml");
    EXPECT_EQ(DesktopEntryPath("vexal"), "/data/applications/vexal.desktop");
    EXPECT_EQ(IconPath("vexal"), "/data/icons/hicolor/32x32/apps/vexal.png");
    // With XDG_DATA_HOME unset, the paths fall back to HOME followed by .local/share.
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(DesktopEntryPath("vexal"), "/home/u/.local/share/applications/vexal.desktop");
}

namespace
{
// Installs, installs again, removes twice; every file lies where its path function says.
void CheckInstallAndRemove()
{
    const DesktopDocumentType type = SampleType();
    std::string failed;
    // On failure, failed holds the path that could not be written, and the stream shows it in the
    // message.
    ASSERT_TRUE(InstallDocumentType(type, &failed)) << failed;

    const std::string mime = ReadFile(MimePackagePath("vexal"));
    EXPECT_NE(mime.find("<mime-type type=\"application/Vexal\">"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<glob pattern=\"*.vxl\"/>"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<comment>Vexal Modell</comment>"), std::string::npos) << mime;

    const std::string entry = ReadFile(DesktopEntryPath("vexal"));
    // rfind from position 0 matches only at the very start, so this checks that the entry begins
    // with the group header.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_NE(entry.find("\nExec=\"/opt/vexal/vexal\" %f\n"), std::string::npos) << entry;
    // The Icon line carries the absolute path from IconPath, not a theme name.
    EXPECT_NE(entry.find("\nIcon=" + IconPath("vexal") + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/Vexal;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;

    EXPECT_EQ(ReadFile(IconPath("vexal")), type.iconPng);

    // Registering again overwrites without complaint.
    ASSERT_TRUE(InstallDocumentType(type, &failed)) << failed;

    ASSERT_TRUE(RemoveDocumentType("vexal", &failed)) << failed;
    EXPECT_FALSE(std::filesystem::exists(MimePackagePath("vexal")));
    EXPECT_FALSE(std::filesystem::exists(DesktopEntryPath("vexal")));
    EXPECT_FALSE(std::filesystem::exists(IconPath("vexal")));
    // Removing what is not there is no failure.
    EXPECT_TRUE(RemoveDocumentType("vexal", &failed)) << failed;
}
} // namespace

TEST(DesktopIntegrationTest, InstallAndRemoveRoundTrip)
{
    ScratchDir folder;
    ScopedEnv data("XDG_DATA_HOME", folder.File("data"));
    CheckInstallAndRemove();
}

TEST(DesktopIntegrationTest, MissingDatabaseToolsAreNoFailure)
{
    ScratchDir folder;
    ScopedEnv data("XDG_DATA_HOME", folder.File("data"));
    // With PATH pointing at a folder that does not exist, no external program can be found.
    // Installing and removing must still succeed.
    ScopedEnv path("PATH", folder.File("empty-bin"));
    CheckInstallAndRemove();
}

TEST(DesktopIntegrationTest, MimeDatabaseLearnsTheExtension)
{
    // system runs the shell's command -v, and a non-zero status means the tool is absent.
    if (system("command -v update-mime-database >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "update-mime-database is not installed";
    ScratchDir folder;
    ScopedEnv data("XDG_DATA_HOME", folder.File("data"));
    std::string failed;
    ASSERT_TRUE(InstallDocumentType(SampleType(), &failed)) << failed;
    // The MIME database tool writes globs2 into the data folder's mime folder. Each registered
    // pattern follows a colon there, hence the search for ":*.vxl".
    const std::string globs = ReadFile(folder.File("data/mime/globs2"));
    EXPECT_NE(globs.find(":*.vxl"), std::string::npos) << globs;
    ASSERT_TRUE(RemoveDocumentType("vexal", &failed)) << failed;
    // After removal the database is rebuilt without the pattern.
    EXPECT_EQ(ReadFile(folder.File("data/mime/globs2")).find("*.vxl"), std::string::npos);
}

TEST(DesktopIntegrationTest, UnwritableDataFolderReportsTheFile)
{
    ScratchDir folder;
    folder.Write("file", "x");
    // The data folder lies below an ordinary file, so no folder can be created there. The failure
    // names the icon's path.
    ScopedEnv data("XDG_DATA_HOME", folder.File("file/data"));
    std::string failed;
    EXPECT_FALSE(InstallDocumentType(SampleType(), &failed));
    EXPECT_EQ(failed, IconPath("vexal"));
}

TEST(DesktopIntegrationTest, InstallingAgainReplacesTheFilesAndKeepsTheirPermissions)
{
    // The user may have made the entry private; registering again must neither undo that nor
    // leave a temporary file beside the entry that a desktop would read as a second entry.
    ScratchDir folder;
    ScopedEnv data("XDG_DATA_HOME", folder.File("data"));
    DesktopDocumentType type = SampleType();
    std::string failed;
    ASSERT_TRUE(InstallDocumentType(type, &failed)) << failed;
    const std::string entryPath = DesktopEntryPath("vexal");
    ::chmod(entryPath.c_str(), 0600);
    type.openCommand = "\"/usr/local/bin/vexal\" \"%1\"";
    ASSERT_TRUE(InstallDocumentType(type, &failed)) << failed;
    EXPECT_NE(ReadFile(entryPath).find("\nExec=\"/usr/local/bin/vexal\" %f\n"), std::string::npos);
    struct stat info;
    ASSERT_EQ(::stat(entryPath.c_str(), &info), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file type.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // Listing the folder afterwards catches any temporary file left beside the entry.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("data/applications")))
        names.push_back(entry.path().filename().string());
    // update-desktop-database, when installed, adds its cache beside the entry.
    for (const std::string& name : names)
        EXPECT_TRUE(name == "vexal.desktop" || name == "mimeinfo.cache") << name;
}
