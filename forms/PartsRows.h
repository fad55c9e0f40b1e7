// SPDX-License-Identifier: GPL-3.0-or-later
// A form's parts, whatever they are, as rows of typed cells: the JSON writes
// some columns under their keys, the command line's table and the window's
// show others under their headings, each formatting a cell by its quantity.
#pragma once

#include "PartsFit.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// What a column holds, and so how each front end writes it.
enum class Quantity {
    Index,        // a whole number: the section
    Label,        // a short text: the chain "A", how parts are joined
    Frequency,    // Hz
    Resistance,   // Ohm, computed
    Resistor,     // the part or parts chosen, Ohm
    PartValues,   // the values of the parts chosen, Ohm (JSON list)
    Capacitor,    // the part chosen, nF
    ErrorPercent, // a relative error, %
    Coefficient,  // a plain number
};

struct Cell
{
    std::optional<double> number;      // nullopt: a figure there is none of (JSON null)
    std::string text;                  // Label
    analysis::ChosenResistor resistor; // Resistor and PartValues
};

struct Column
{
    std::string_view key; // the JSON key
    Quantity quantity;
};

// A column shown in a table, under its heading.
struct Shown
{
    std::size_t column;
    std::string_view heading;
};

struct PartsTable
{
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows; // a cell per column
    std::vector<std::size_t> json;       // the columns each JSON part has, in order
    std::vector<Shown> table;            // quadrature-calc's table, English headings
    std::vector<Shown> window;           // the window's table, headings as catalogue ids
};

// Where each part of the builder's stock went: its designator in the netlist
// ("R2_1", "C2_1"), its id in the stock file and its measured value (ohm for
// a resistor, nF for a capacitor, as the stock file gives them), and the
// stock's ids left over.
struct PlacedPart
{
    std::string designator;
    std::string id;
    double value = 0.0;
    bool resistor = true;
};

struct PlacementRows
{
    std::vector<PlacedPart> parts;
    std::vector<std::string> leftOver;
};

} // namespace forms
