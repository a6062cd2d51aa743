// Small numeric helpers shared by the drawing code.
#pragma once

#include <climits>
#include <cmath>

namespace vexal_views
{
// Truncation toward zero into an int, as a cast would do for every value an int can hold.
// Values beyond the int range saturate and a NaN gives 0, where a bare cast is undefined; a
// degenerate fit (zero-sized window, coordinates that are not numbers) must not crash a paint.
inline int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}
} // namespace vexal_views
