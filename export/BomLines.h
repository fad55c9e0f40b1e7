// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a bill of materials as both kinds of network write it: one
// line per distinct part, "designators",value,quantity,series,tolerance,buy.
// buy is how many to order: the quantity, or for parts sorted into sets the
// count that gives the sets (PartsToBuy.h), empty where no count does.
#pragma once

#include "PartsFit.h"
#include "TolerancePlan.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exports {

// The series column of a part taken from the builder's stock.
inline constexpr std::string_view kOnHandSeries = "stock";

// The kinds of part, in the order their lines are listed.
enum class BomKind { Resistor, Capacitor, OpAmp };

class BomLines
{
public:
    // Adds designator to the line of the same kind, value text, series and
    // tolerance, or starts a new line. sortValue orders the lines of a kind.
    void Add(BomKind kind, double sortValue, std::string valueText, std::string_view series,
             std::string_view tolerance, std::string designator);

    // A part on hand placed from the builder's stock at its measured value:
    // its line's series is kOnHandSeries and nothing of it is to buy.
    void AddOnHand(BomKind kind, double value, std::string valueText, std::string designator);

    // Parts of the line of that kind and value text to be sorted: count more
    // to buy (the line's buy is then the sum of its counts instead of its
    // quantity), or none known.
    void Buy(BomKind kind, std::string_view valueText, std::optional<int> count);

    // The header and the lines: by kind, then by value, lines of equal value
    // in the order they were started; designators in the order added.
    std::string Csv() const;

private:
    struct Line
    {
        BomKind kind;
        double value; // of the first part given this line, for the order
        std::string valueText;
        std::string series;
        std::string tolerance;
        std::vector<std::string> designators;
        bool sorted = false;
        std::optional<int> buy; // when sorted; nullopt for none known
    };
    std::vector<Line> m_lines;
};

// The columns every part of a kind shares, series and tolerance (the
// tolerance "1%", or empty when none is set), and the lines of resistors and
// capacitors with them.
struct BomPartColumns
{
    std::string resistorSeries;
    std::string capacitorSeries;
    std::string resistorTolerance;
    std::string capacitorTolerance;

    BomPartColumns(const analysis::PartsRequest& parts,
                   const std::optional<analysis::TolerancePlan>& tolerance);

    void AddResistor(BomLines& lines, double ohm, std::string designator) const;
    void AddCapacitor(BomLines& lines, double farad, std::string designator) const;
};

} // namespace exports
