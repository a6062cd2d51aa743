/*
 * Makes a unique folder under the temporary directory with mkdtemp, writes and reads files inside
 * it as raw bytes, and on destruction restores owner rights on every folder before removing
 * everything, reporting no errors.
 */
#include "scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace vexal_test
{
ScratchDir::ScratchDir()
{
    std::string pattern = (fs::temp_directory_path() / "vexal-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, null-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = buffer.data();
}

ScratchDir::~ScratchDir()
{
    // A test may have taken the write permission from a folder inside; give it back so that
    // the folder's entries can go.
    std::error_code ignored;
    // Each folder gets its owner rights back when the walk reaches it, before increment descends
    // into it, so a folder without read or execute rights can still be entered. The first error
    // stops the walk.
    for (fs::recursive_directory_iterator it(m_path, ignored), end; !ignored && it != end;
         it.increment(ignored))
    {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The top folder is not an entry of the walk, so its rights are restored here.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string ScratchDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = File(name);
    WriteFile(path, bytes);
    return path;
}

std::string ScratchDir::Folder(const std::string& name) const
{
    const std::string path = File(name);
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        throw std::runtime_error("cannot create " + path);
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so the iterators meet at once and the
    // result is empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This one check covers both a failed open and a failed write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
} // namespace vexal_test
