// The painter's sort and the overlap check without pair-by-pair work: the helpers behind
// TLayerList::SortForDrawing and TLayerList::CheckOverlap, open to tests.
#pragma once

class TLayerList;

// The overlap test of two elements on one axis: a from a0 to a1 and b from b0 to b1 reach at
// least t into each other, or a lies inside b with a margin of t at both ends. All comparisons
// include equality.
inline bool OverlapOnAxis(double a0, double a1, double b0, double b1, double t)
{
    return (a0 - t >= b0 && b1 >= a1 + t) || (b1 >= a0 + t && a1 - t >= b0);
}

// Sorts the list into the order that a bubble sort over the in-front test (TLayerList::InFront)
// reaches, in about n log n steps, when the in-front test orders the elements by classes: on each
// axis in turn (z, then y, then x, within the classes of the axes before) the elements fall into
// classes whose members all overlap or tie on that axis while members of different classes
// neither overlap nor tie. Arrays of boxes and stacks of layers are of this kind. Returns false,
// with the list unchanged, when the elements are not (or when that cannot be shown cheaply);
// SortByPasses must then find the order.
bool SortByClasses(TLayerList& list);

// Sorts any list into the order that a bubble sort over the in-front test reaches, by making the
// same swaps in the same order; only tests whose answers are known are left out. The time grows
// with the number of swaps (at most one per pair of elements).
void SortByPasses(TLayerList& list);
