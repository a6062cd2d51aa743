#include "desktop_integration.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace vxplatform;

namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

DesktopDocumentType SampleType()
{
    DesktopDocumentType type;
    type.id = "vexal";
    type.mimeType = "application/Vexal";
    type.extension = ".vxl";
    type.typeName = "Vexal Modell";
    type.openCommand = "\"/opt/vexal/vexal\" \"%1\"";
    type.iconPng = std::string("\x89PNG\r\n\x1a\n\0icon", 13);
    return type;
}

std::string CurrentFolder()
{
    char buffer[4096];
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
    EXPECT_EQ(XdgDataHome(), "/data");
    EXPECT_EQ(MimePackagePath("vexal"), "/data/mime/packages/vexal.xml");
    EXPECT_EQ(DesktopEntryPath("vexal"), "/data/applications/vexal.desktop");
    EXPECT_EQ(IconPath("vexal"), "/data/icons/hicolor/32x32/apps/vexal.png");
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(XdgDataHome(), "/home/u/.local/share");
}

namespace
{
void CheckInstallAndRemove(const TempFolder& folder)
{
    const DesktopDocumentType type = SampleType();
    std::string failed;
    ASSERT_TRUE(InstallDocumentType(type, &failed)) << failed;

    const std::string mime = ReadText(MimePackagePath("vexal"));
    EXPECT_NE(mime.find("<mime-type type=\"application/Vexal\">"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<glob pattern=\"*.vxl\"/>"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<comment>Vexal Modell</comment>"), std::string::npos) << mime;

    const std::string entry = ReadText(DesktopEntryPath("vexal"));
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_NE(entry.find("\nExec=\"/opt/vexal/vexal\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + IconPath("vexal") + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/Vexal;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;

    EXPECT_EQ(ReadText(IconPath("vexal")), type.iconPng);

    // Registering again overwrites without complaint.
    ASSERT_TRUE(InstallDocumentType(type, &failed)) << failed;

    ASSERT_TRUE(RemoveDocumentType("vexal", &failed)) << failed;
    EXPECT_FALSE(std::filesystem::exists(MimePackagePath("vexal")));
    EXPECT_FALSE(std::filesystem::exists(DesktopEntryPath("vexal")));
    EXPECT_FALSE(std::filesystem::exists(IconPath("vexal")));
    // Removing what is not there is no failure.
    EXPECT_TRUE(RemoveDocumentType("vexal", &failed)) << failed;
    (void)folder;
}
} // namespace

TEST(DesktopIntegrationTest, InstallAndRemoveRoundTrip)
{
    TempFolder folder;
    ScopedEnv data("XDG_DATA_HOME", folder / "data");
    CheckInstallAndRemove(folder);
}

TEST(DesktopIntegrationTest, MissingDatabaseToolsAreNoFailure)
{
    TempFolder folder;
    ScopedEnv data("XDG_DATA_HOME", folder / "data");
    ScopedEnv path("PATH", folder / "empty-bin");
    CheckInstallAndRemove(folder);
}

TEST(DesktopIntegrationTest, MimeDatabaseLearnsTheExtension)
{
    if (system("command -v update-mime-database >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "update-mime-database is not installed";
    TempFolder folder;
    ScopedEnv data("XDG_DATA_HOME", folder / "data");
    std::string failed;
    ASSERT_TRUE(InstallDocumentType(SampleType(), &failed)) << failed;
    const std::string globs = ReadText(folder / "data/mime/globs2");
    EXPECT_NE(globs.find(":*.vxl"), std::string::npos) << globs;
    ASSERT_TRUE(RemoveDocumentType("vexal", &failed)) << failed;
    EXPECT_EQ(ReadText(folder / "data/mime/globs2").find("*.vxl"), std::string::npos);
}

TEST(DesktopIntegrationTest, UnwritableDataFolderReportsTheFile)
{
    TempFolder folder;
    std::ofstream(folder / "file") << "x";
    ScopedEnv data("XDG_DATA_HOME", folder / "file/data");
    std::string failed;
    EXPECT_FALSE(InstallDocumentType(SampleType(), &failed));
    EXPECT_EQ(failed, IconPath("vexal"));
}
