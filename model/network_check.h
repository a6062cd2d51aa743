// What keeps the thermal network of a model from giving temperatures, found before the
// simulator runs (TModel::CheckNetwork) and after its results are loaded
// (TModel::ElementsWithoutTemperatures): an ambient temperature or material values that are no
// numbers to simulate with, elements that get no cell of their own in the mesh, elements that
// share cells, power that has no path to the ambient, and loaded values that cannot be
// temperatures.
#pragma once

#include <string>
#include <vector>

class TLayer;
class TModel;

// The value of a power text at time 0, as far as the text tells it without the simulator.
enum class PowerStart
{
    Zero,    // surely 0: empty, a number 0, or a source function that starts at 0
    NotZero, // surely not 0
    Unknown, // anything the text alone does not settle (expressions, other functions)
};

// The value at time 0 of a power text as the netlist hands it to the simulator after "DC 0 ":
// a number (with an optional scale suffix such as "m" or "meg") or one of the source functions
// PWL, PULSE, EXP and SIN with numbers as arguments. Blanks, tabs and commas separate the
// arguments; names are not case-sensitive.
PowerStart PowerAtTimeZero(const std::string& text);

// The element's power text gives the network a power: it is not empty (the netlist writer gives
// it a source then) and is not just the number 0.
bool IsPowered(const std::string& powerText);

// The time range asks the simulator to skip the operating point and start from the initial
// conditions: one of its words is "uic" in any case (words are separated by blanks, control
// characters, commas, '=' and parentheses, as SPICE reads the ".tran" line). Every node then
// starts at 0, the ambient temperature, and a block whose heat has no path to the ambient heats
// up from there whatever its power at time 0.
bool SkipsOperatingPoint(const std::string& timeRange);

// A loaded node value that can be a temperature (kelvin above ambient): a finite number of at
// most 1e12 in size. A simulator without a solution leaves values far beyond that, or no
// numbers at all.
bool IsTemperatureValue(double value);

// What the network check finds wrong with an element.
enum class NetworkProblem
{
    AmbientNotFinite, // the model's ambient temperature is infinite or not a number (no element)
    BadMaterial,      // conductivity, heat capacity or density not > 0
    // No cell of its own on an axis: in the mesh its start and end fall on one grid line there
    // (TGrid::LineOf, as the cell ranges are matched), whatever its size, or its end falls below
    // its start (a size below 0). Lying on the lowest line of an axis that has cells, it is
    // stamped into the cell above that line, which is not its own; otherwise it is stamped
    // nowhere.
    Thin,
    // Shares cells with another element (or copies of one array share cells), although the two
    // reach into each other by less than the grid tolerance on an axis, so that the overlap
    // check lets them pass: a face within the tolerance of two grid lines falls on the upper one
    // (TGrid::LineOf), beyond the other element's face. Both elements stamp those cells, so
    // their conductances and heat capacities add up there; nothing is lost, and the user
    // decides.
    SharedCells,
    NoAmbientPath, // powered, and no chain of resistors leads from its corners to the ambient
};

// Axes of a Thin or a SharedCells finding, as bits.
enum ThinAxis
{
    kThinX = 1,
    kThinY = 2,
    kThinZ = 4,
};

struct TNetworkFinding
{
    NetworkProblem problem;
    // The element as the user knows it: the primary of an array copy (null for
    // AmbientNotFinite). For SharedCells the one of the two primaries earlier in the list.
    const TLayer* element;
    // The element's power at time 0 (NoAmbientPath only; Zero is never reported, since such a
    // block heats up correctly on its own).
    PowerStart start;
    // The axes on which the element, or one of its array copies, is thin (Thin), or on which
    // the two elements, or copies of them, that share cells reach into each other by less than
    // the tolerance (SharedCells): kThinX | kThinY | kThinZ.
    int axes = 0;
    // SharedCells only: the other primary, later in the list than element; element itself when
    // copies of one array share cells with each other.
    const TLayer* other = nullptr;

    // The finding keeps the netlist from being written: the simulator would refuse the netlist,
    // lose the element's heat or put it where the element is not, or find no solution for its
    // temperatures. Otherwise the simulator may still find no solution, or an unpowered thin
    // element's heat capacity and resistances go where it is not, or cells take the material of
    // two elements, and the user decides.
    bool IsError() const;
};

// The SharedCells findings of a meshed model whose overlap check passed: one per pair of
// primaries whose elements (array copies and hidden elements included) share a cell, in list
// order of the primaries, with every axis on which two of their elements that share cells reach
// into each other by less than the tolerance. Elements thin on an axis (Thin) take no part.
// The cells are visited layer by layer along z, so the memory needed is one layer of the grid,
// and the time grows with the cells the elements cover, not with the number of pairs.
std::vector<TNetworkFinding> FindSharedCells(const TModel& model);
