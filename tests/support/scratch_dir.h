// A fresh folder under the system's temporary folder, removed with its contents at the end of
// its scope. For tests that write files.
#pragma once

#include <string>

namespace vexal_test
{
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a file name inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to the named file (replacing it); returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// Whole content of a file as bytes ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);
} // namespace vexal_test
