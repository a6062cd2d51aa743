// The clock of the benchmark programs: a monotonic clock and the seconds since a point of it.
#pragma once

#include <chrono>

namespace vexal_bench
{
using Clock = std::chrono::steady_clock;

// Seconds from start until now.
inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}
} // namespace vexal_bench
