// Runs a piece of code in a child process whose address space is limited, so that a test can
// show that code stays within a memory bound instead of exhausting the machine.
#pragma once

#include <cstddef>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define VEXAL_TEST_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXAL_TEST_ADDRESS_SANITIZER
#endif
#endif

namespace vexal_test
{
// Forks a child that limits its address space to its present size plus extraBytes, runs body
// and exits with 0 when body returned true, 1 when it returned false, 2 when it threw (for
// example std::bad_alloc at the limit). Returns the child's exit code, or -1 when it was killed
// by a signal or could not be started. Before body runs, the child takes every block that the
// heap holds free, so that what earlier tests of the process allocated and freed makes no
// difference to the limit.
int RunWithMemoryLimit(std::size_t extraBytes, const std::function<bool()>& body);

// Why running out of memory cannot be shown in this build, or null where it can. Under
// AddressSanitizer an allocation beyond the limit ends the program (or leaves a forked child
// hanging) instead of throwing std::bad_alloc, so a test that needs the exception skips:
//     if (const char* why = vexal_test::MemoryCannotRunOut())
//         GTEST_SKIP() << why;
// The compiler tells (g++ and clang each in their own way), however the build asked for the
// sanitizer.
inline const char* MemoryCannotRunOut()
{
#ifdef VEXAL_TEST_ADDRESS_SANITIZER
    return "built with AddressSanitizer, whose allocator ends the program at the memory limit "
           "instead of throwing std::bad_alloc";
#else
    return nullptr;
#endif
}
} // namespace vexal_test
