// SPDX-License-Identifier: GPL-3.0-or-later
// A value of a parameter as judged (Parameters.h): what a front end's text
// becomes, what the choices store and what reading them back gives.
#pragma once

#include "StockFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace forms {

// The index of one of a Choice parameter's names.
struct ChoiceIndex
{
    std::size_t index;
    bool operator==(const ChoiceIndex&) const = default;
};

// A number, a count or seed, a choice's index, a flag, a list of numbers, a
// stock, or none (a blank optional value, no list, no stock).
using ParameterValue = std::variant<std::monostate, double, std::uint64_t, ChoiceIndex, bool,
                                    std::vector<double>, std::shared_ptr<const analysis::Stock>>;

} // namespace forms
