// An environment variable, or the working directory, changed for the lifetime of an object and
// restored to what it was when the object ends, so that no test changes the environment of the
// tests after it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace vexal_test
{
class ScopedEnv
{
public:
    /// Sets name to value; a null value unsets it.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// The working directory changed for a scope.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const std::string& dir) { std::filesystem::current_path(dir); }
    ~WorkingDirectory() { std::filesystem::current_path(m_previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path m_previous = std::filesystem::current_path();
};
} // namespace vexal_test
