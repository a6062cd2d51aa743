#include "memory_limit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Sets the soft limit of the address space, and the hard one too when hard.
bool LimitAddressSpace(std::size_t bytes, bool hard)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    if (hard)
        limit.rlim_max = bytes;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// The limit counts address space only, and the heap keeps mapped what earlier tests of the
// process freed: a child could allocate all of that besides the extra bytes, so the limit would
// depend on what ran before. With the address space held at its present size, this takes every
// free block of the heap that an allocation can still get, largest first, and never gives it
// back: afterwards each allocation needs new address space. The C library keeps free blocks in
// an arena per thread that allocated them (up to eight per core), and a failed allocation goes
// on to the next arena, so a block size counts as taken only once more allocations in a row have
// failed than there can be arenas. Under AddressSanitizer an allocation beyond the limit ends
// the program instead of failing, so nothing is taken there.
void TakeTheFreeHeap()
{
#ifndef VEXAL_TEST_ADDRESS_SANITIZER
    const long arenas = 8 * std::max(sysconf(_SC_NPROCESSORS_CONF), 1L);
    for (std::size_t size = std::size_t(1) << 40; size >= 16; size /= 2)
    {
        for (long failures = 0; failures <= arenas;)
        {
            // Kept in a volatile, so that the compiler cannot leave out the allocation.
            void* volatile block = std::malloc(size);
            if (block == nullptr)
                ++failures;
            else
                failures = 0;
        }
    }
#endif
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
        const std::size_t present = AddressSpaceBytes();
        int code = 2;
        if (LimitAddressSpace(present, false))
        {
            TakeTheFreeHeap();
            if (LimitAddressSpace(present + extraBytes, true))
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
        }
        _exit(code);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace vexal_test
