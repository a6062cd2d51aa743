// Replacing a file: the previous contents survive every failure.
#include "safe_file.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexal_test;
using vxplatform::ReplaceFileContents;
namespace fs = std::filesystem;

namespace
{

// Files in a folder, to see that no temporary file is left behind.
size_t EntryCount(const std::string& folder)
{
    // Counts every entry, files and folders alike, without recursing. Tests compare the count with
    // the number of entries they made, so a temporary file left behind shows up.
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Masks with 07777, which keeps the permission bits plus setuid, setgid and sticky and drops
    // the file-type bits, so the result compares directly with a chmod mode.
    return info.st_mode & 07777;
}

// Lets no file of the process grow beyond limit bytes, as a full disk would; writes beyond it
// fail instead of raising a signal.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        // The previous handler and limit are saved so the destructor can restore both, in reverse
        // order.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lower = m_old;
        // Only the soft limit is lowered and the hard limit stays as it was, so the destructor is
        // allowed to raise the soft limit again.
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

// Sets the process's umask for a scope.
class ScopedUmask
{
public:
    // umask returns the mask it replaces, and that mask is kept to be restored on destruction.
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

TEST(SafeFile, CreatesANewFileWithTheUsualPermissions)
{
    // A new file is expected to get 0666 with the umask bits cleared. For example, mask 022 gives
    // 0644, 077 gives 0600 and 002 gives 0664.
    const mode_t masks[] = {022, 077, 002};
    for (const mode_t mask : masks)
    {
        SCOPED_TRACE(mask);
        ScratchDir dir;
        const std::string path = dir.File("new.vxl");
        {
            // The umask goes back at the closing brace, before the file is read and its mode
            // checked.
            ScopedUmask umask(mask);
            EXPECT_TRUE(ReplaceFileContents(path, "abc\r\ndef\n"));
        }
        EXPECT_EQ(ReadFile(path), "abc\r\ndef\n");
        EXPECT_EQ(ModeOf(path), 0666u & ~mask);
        EXPECT_EQ(EntryCount(dir.Path()), 1u);
    }
}

TEST(SafeFile, ReplacesContentsAndKeepsPermissions)
{
    const mode_t modes[] = {0600, 0640, 0444, 0755};
    for (const mode_t mode : modes)
    {
        SCOPED_TRACE(mode);
        ScratchDir dir;
        // The old text is longer than the new one, so any tail of it left in the file would show
        // up in the read-back.
        const std::string path = dir.Write("doc.vxl", "a much longer old text than the new one\n");
        ::chmod(path.c_str(), mode);
        // The modes include 0444: replacing a read-only file is still expected to succeed and to
        // leave it read-only.
        EXPECT_TRUE(ReplaceFileContents(path, "new\n"));
        EXPECT_EQ(ReadFile(path), "new\n");
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(EntryCount(dir.Path()), 1u);
    }
}

TEST(SafeFile, SymbolicLinkStaysALink)
{
    ScratchDir dir;
    const std::string target = dir.Write("target.vxl", "old\n");
    ::chmod(target.c_str(), 0600);
    const std::string link = dir.File("link.vxl");
    // After the replace, the link must still be a link. The new contents land in the target, the
    // target keeps mode 0600, and the folder holds exactly the link and the target.
    fs::create_symlink(target, link);
    EXPECT_TRUE(ReplaceFileContents(link, "new\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(EntryCount(dir.Path()), 2u);
}

TEST(SafeFile, FullDiskLeavesTheOldFileIntact)
{
    ScratchDir dir;
    const std::string old = "the previous document\n";
    const std::string path = dir.Write("doc.vxl", old);
    bool ok = true;
    {
        // A 4096-byte limit against 100000 bytes to write makes the write fail partway. The old
        // contents must remain, and no partial file may be left beside them.
        FileSizeLimit limit(4096);
        ok = ReplaceFileContents(path, std::string(100000, 'x'));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(SafeFile, MissingFolderFails)
{
    ScratchDir dir;
    // The parent folder does not exist, so the call fails and the scratch folder stays empty.
    const std::string path = dir.File("missing/doc.vxl");
    EXPECT_FALSE(ReplaceFileContents(path, "x"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(EntryCount(dir.Path()), 0u);
}

TEST(SafeFile, FolderInThePlaceOfTheFileStays)
{
    ScratchDir dir;
    // A folder stands where the file would go. The call must fail and leave the folder in place.
    const std::string path = dir.Folder("doc.vxl");
    EXPECT_FALSE(ReplaceFileContents(path, "x"));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(SafeFile, EmptyPathFails)
{
    // Both the std::string overload and the wxString overload refuse an empty path.
    EXPECT_FALSE(ReplaceFileContents(std::string(), "x"));
    EXPECT_FALSE(ReplaceFileContents(wxString(), "x"));
}

TEST(SafeFile, LibraryPathIsConvertedForTheFileSystem)
{
    // The document save hands over the path as the library holds it.
    ScratchDir dir;
    // A non-ASCII file name, passed as a wxString built from UTF-8, must reach the same file that
    // the std::string path names.
    const std::string path = dir.File("Gehäuse.vxl");
    EXPECT_TRUE(ReplaceFileContents(wxString::FromUTF8(path), "new\n"));
    EXPECT_EQ(ReadFile(path), "new\n");
}

TEST(SafeFile, ReadOnlyFolderLeavesTheOldFileIntact)
{
    // Skipped for the superuser, who can write into the folder anyway, so the failure this test
    // needs would never happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into read-only folders";
    ScratchDir dir;
    const std::string folder = dir.Folder("documents");
    const std::string path = folder + "/doc.vxl";
    WriteFile(path, "old\n");
    ::chmod(folder.c_str(), 0555);
    EXPECT_FALSE(ReplaceFileContents(path, "new\n"));
    EXPECT_EQ(ReadFile(path), "old\n");
}
