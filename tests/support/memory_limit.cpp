#include "memory_limit.h"

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexal_test
{
namespace
{
// Present size of the address space in bytes (first field of /proc/self/statm, in pages).
std::size_t AddressSpaceBytes()
{
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(f, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
} // namespace

int RunWithMemoryLimit(std::size_t extraBytes, const std::function<bool()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == -1)
        return -1;
    if (pid == 0)
    {
        const rlim_t bytes = AddressSpaceBytes() + extraBytes;
        const rlimit limit{bytes, bytes};
        int code = 2;
        if (setrlimit(RLIMIT_AS, &limit) == 0)
        {
            try
            {
                code = body() ? 0 : 1;
            }
            catch (...)
            {
                code = 2;
            }
        }
        _exit(code);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace vexal_test
