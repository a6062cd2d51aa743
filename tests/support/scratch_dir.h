// Files for tests: a fresh folder that disappears with everything in it at the end of its
// scope, and whole-file reading and writing.
#pragma once

#include <string>

namespace vexal_test
{
// A new empty folder below the system's temporary folder ($TMPDIR, else /tmp), made when the
// object is made and removed with its contents (read-only parts too) when it ends.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a name inside the folder (nothing is made).
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to the named file (replacing it); returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // Makes the named folder (and missing parents) inside; returns its path.
    std::string Folder(const std::string& name) const;

private:
    std::string m_path;
};

// Whole content of a file as bytes; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Replaces a file's content with bytes; throws std::runtime_error when that fails.
void WriteFile(const std::string& path, const std::string& bytes);
} // namespace vexal_test
