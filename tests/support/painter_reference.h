// The painter's order as the plain bubble sort over the in-front test that defines it, and the
// lists of elements that chain, for the tests and the benchmark of the faster sort.
#pragma once

#include <vector>

class TLayer;
class TLayerList;
class TModel;

namespace vexal_test
{
// The list's elements in the order the bubble sort reaches from the list's order: passes over
// neighbours, swapping those that stand the wrong way, until none do. The list is not changed.
std::vector<TLayer*> BubbleSorted(const TLayerList& list);

// Two interleaved arrays of 1 mm cubes, expanded: the first at the origin, the second moved by
// 2 mm on x and by dy and dz, each nx x ny x nz cubes with array distance (4, pitchY, 1). Moved
// by half a cube on z (or on y in one layer) they chain on that axis.
void AddInterleavedArrays(TModel& model, int nx, int ny, int nz, double dy, double dz,
                          double pitchY);
} // namespace vexal_test
