// The painter's order as the plain bubble sort over the in-front test, both written here from
// the rule itself and not taken from the program, and the lists of elements that chain, for the
// tests and the benchmark of the faster sort.
#pragma once

#include <vector>

class TLayer;
class TLayerList;
class TModel;

namespace vexal_test
{
enum class Axis
{
    X,
    Y,
    Z
};

// The overlap test of two elements on one axis, with t the grid tolerance of a's model and a
// lying from a0 to a1 = a0 + a's dimension (b alike): they overlap when a lies inside b with a
// margin of at least t at both ends, or when the end of each lies at least t beyond the start of
// the other. Every comparison includes equality.
bool OverlapByRule(const TLayer* a, const TLayer* b, Axis axis);

// The in-front test (the viewer faces -z, +y and -x): a lower start on z puts a in front unless
// the two overlap on z; a tie or an overlap on z passes to the end on y, where the greater end
// puts a in front unless they overlap on y; a tie or an overlap there passes to x, where a lower
// start puts a in front unless they overlap on x, and a tie or an overlap on x answers true too.
bool InFrontByRule(const TLayer* a, const TLayer* b);

// The list's elements in the order the bubble sort over InFrontByRule reaches from the list's
// order: passes over neighbours, swapping two where the first stands in front of the second and
// the second not in front of the first (the one in front moves towards the end), until a pass
// swaps none. The list is not changed.
std::vector<TLayer*> BubbleSorted(const TLayerList& list);

// Two interleaved arrays of 1 mm cubes, expanded: the first at the origin, the second moved by
// 2 mm on x and by dy and dz, each nx x ny x nz cubes with array distance (4, pitchY, 1). Moved
// by half a cube on z (or on y in one layer) they chain on that axis.
void AddInterleavedArrays(TModel& model, int nx, int ny, int nz, double dy, double dz,
                          double pitchY);
} // namespace vexal_test
