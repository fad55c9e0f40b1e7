// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's stock of measured parts, read from a CSV text:
//     id,kind,value
//     r1,R,10012.5
//     c1,C,9.87
// kind R (value in ohms) or C (value in nanofarads), one part a line, ids
// unique. The text comes from outside, so the reader takes nothing on trust:
// it refuses the first malformed line with its number and keeps nothing;
// what is harmless is accepted: a UTF-8 byte-order mark, CRLF line ends,
// blanks around a field, blank lines, the kind in lower case.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace analysis {

enum class StockKind { Resistor, Capacitor };

struct StockPart
{
    std::string id;
    StockKind kind = StockKind::Resistor;
    double value = 0.0; // ohm, or farad (read in nanofarads)
};

struct Stock
{
    std::vector<StockPart> parts; // in the file's order
};

// Most parts in one file, most characters in a line, and the longest id: far
// above a drawer of parts, low enough that a huge file is refused quickly.
inline constexpr std::size_t kMaxStockParts = 10'000;
inline constexpr std::size_t kMaxStockLineLength = 200;
inline constexpr std::size_t kMaxStockIdLength = 40;
// The largest values a part may have: 1 GOhm, and 1 mF in nanofarads.
inline constexpr double kMaxStockOhm = 1e9;
inline constexpr double kMaxStockNanofarad = 1e6;

enum class StockProblem {
    Empty,        // no line at all
    NoHeader,     // the first line is not id,kind,value
    ColumnCount,  // not three columns
    BadId,        // empty, too long, other than printable ASCII, a quote or backslash
    UnknownKind,  // not R or C
    NotANumber,   // the value is not a plain decimal number
    NotPositive,  // zero or negative
    TooLarge,     // above kMaxStockOhm / kMaxStockNanofarad, or infinite
    TooSmall,     // so small its ohms or farads are not a normal double (0 or a denormal)
    DuplicateId,  // an id given before
    LineTooLong,  // over kMaxStockLineLength characters
    TooManyParts, // over kMaxStockParts parts
};

struct StockError
{
    std::size_t line = 0; // counted from 1
    StockProblem problem = StockProblem::Empty;
};

// The stock in the text, or the first line refused and why.
std::variant<Stock, StockError> ReadStock(std::string_view text);

// The smallest value a part may have, in ohms or farads: the smallest normal
// double, below which a value loses its precision.
inline constexpr double kMinStockUnitValue = std::numeric_limits<double>::min();

// A limit as the refusals write it, to two significant digits: "1e9",
// "2.2e-308".
std::string StockLimitText(double limit);

} // namespace analysis
