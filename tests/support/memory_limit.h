// Runs a piece of code in a child process whose address space is limited, so that a test can
// show that code stays within a memory bound instead of exhausting the machine.
#pragma once

#include <cstddef>
#include <functional>

namespace vexal_test
{
// Forks; the child limits its address space to its present size plus extraBytes, runs body
// and exits with 0 when body returned true, 1 when it returned false, 2 when it threw (for
// example std::bad_alloc at the limit). Returns the child's exit code, or -1 when it was killed
// by a signal or could not be started.
int RunWithMemoryLimit(std::size_t extraBytes, const std::function<bool()>& body);
} // namespace vexal_test
