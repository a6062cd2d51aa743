// What keeps the thermal network of a model from giving temperatures, found before the
// simulator runs (TModel::CheckNetwork) and after its results are loaded
// (TModel::ElementsWithoutTemperatures): material values that are no numbers to simulate with,
// power that reaches no cell, power that has no path to the ambient, and loaded values that
// cannot be temperatures.
#pragma once

#include <string>
#include <vector>

class TLayer;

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

// A loaded node value that can be a temperature (kelvin above ambient): a finite number of at
// most 1e12 in size. A simulator without a solution leaves values far beyond that, or no
// numbers at all.
bool IsTemperatureValue(double value);

// What the network check finds wrong with an element.
enum class NetworkProblem
{
    BadMaterial,   // conductivity, heat capacity or density not > 0
    UnfedPower,    // powered, but it covers no cell, so its power reaches no corner
    NoAmbientPath, // powered, and no chain of resistors leads from its corners to the ambient
};

struct TNetworkFinding
{
    NetworkProblem problem;
    // The element as the user knows it: the primary of an array copy.
    const TLayer* element;
    // The element's power at time 0 (NoAmbientPath only; Zero is never reported, since such a
    // block heats up correctly on its own).
    PowerStart start;

    // The finding keeps the netlist from being written: the simulator would refuse the netlist,
    // lose the element's heat, or find no solution for its temperatures. Otherwise the
    // simulator may still find no solution, and the user decides.
    bool IsError() const;
};
