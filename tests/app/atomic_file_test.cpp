// Replacing a file: the previous contents survive every failure.
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app_test_support.h"
#include "atomic_file.h"

using namespace vexal_test;
namespace fs = std::filesystem;

namespace
{

// Files in a folder, to see that no temporary file is left behind.
size_t EntryCount(const std::string& folder)
{
    // Counts every entry, hidden ones too; directory_iterator skips only . and .., so a
    // left-behind temporary file is counted.
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Masking off the file-type bits lets a mode such as 0644 compare directly.
    return info.st_mode & 07777;
}

// Lets no file of the process grow beyond limit bytes, as a full disk would; writes beyond it
// fail instead of raising a signal.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        // With SIGXFSZ ignored, a write beyond the limit fails with EFBIG instead of ending the
        // process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lower = m_old;
        // Only the soft limit is lowered, so the destructor may raise it back.
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(AtomicFile, CreatesANewFileWithTheUsualPermissions)
{
    const std::string folder = MakeTempDir("atomic");
    const std::string path = folder + "/new.vxl";
    // Fixing the mask keeps the expected 0644 independent of the environment's umask.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(ReplaceFileContents(wxString::FromUTF8(path), "abc\r\ndef\n"));
    ::umask(mask);
    EXPECT_EQ(ReadFile(path), "abc\r\ndef\n");
    EXPECT_EQ(ModeOf(path), 0644u);
    EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(AtomicFile, ReplacesContentsAndKeepsPermissions)
{
    const std::string folder = MakeTempDir("atomic");
    const std::string path = folder + "/doc.vxl";
    // The old text is longer than the new one, so an in-place write without truncation would leave
    // a visible tail.
    WriteFile(path, "a much longer old text than the new one\n");
    ::chmod(path.c_str(), 0600);
    EXPECT_TRUE(ReplaceFileContents(wxString::FromUTF8(path), "new\n"));
    EXPECT_EQ(ReadFile(path), "new\n");
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(AtomicFile, SymbolicLinkStaysALink)
{
    const std::string folder = MakeTempDir("atomic");
    const std::string target = folder + "/target.vxl";
    const std::string link = folder + "/link.vxl";
    WriteFile(target, "old\n");
    fs::create_symlink(target, link);
    // Writing through the link must change the target and not replace the link with a plain file.
    EXPECT_TRUE(ReplaceFileContents(wxString::FromUTF8(link), "new\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "new\n");
}

TEST(AtomicFile, FullDiskLeavesTheOldFileIntact)
{
    const std::string folder = MakeTempDir("atomic");
    const std::string path = folder + "/doc.vxl";
    const std::string old = "the previous document\n";
    WriteFile(path, old);
    bool ok = true;
    {
        // The limit of 4096 bytes is far below the 100000 written, and it ends before the file is
        // read back.
        FileSizeLimit limit(4096);
        ok = ReplaceFileContents(wxString::FromUTF8(path), std::string(100000, 'x'));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(path), old);
    // One entry means the temporary file was removed after the failure.
    EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(AtomicFile, MissingFolderFails)
{
    const std::string path = MakeTempDir("atomic") + "/missing/doc.vxl";
    EXPECT_FALSE(ReplaceFileContents(wxString::FromUTF8(path), "x"));
    EXPECT_FALSE(FileExists(path));
}

TEST(AtomicFile, EmptyPathFails)
{
    EXPECT_FALSE(ReplaceFileContents(wxEmptyString, "x"));
}

TEST(AtomicFile, ReadOnlyFolderLeavesTheOldFileIntact)
{
    // The superuser ignores permission bits, so the write would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into read-only folders";
    const std::string folder = MakeTempDir("atomic");
    const std::string path = folder + "/doc.vxl";
    WriteFile(path, "old\n");
    ::chmod(folder.c_str(), 0555);
    EXPECT_FALSE(ReplaceFileContents(wxString::FromUTF8(path), "new\n"));
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFile(path), "old\n");
}
