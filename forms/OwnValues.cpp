// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnValues.h"

#include "Parameters.h"

namespace forms {

// Looks values up by parameter key and falls back to the parameter's default when the map has no
// entry. The typed getters go through Value, so they share that fallback, while Set keeps the map
// free of defaults.
ParameterValue OwnValues::Value(const Parameter& parameter) const
{
    const auto found = m_values.find(parameter.key);
    return found != m_values.end() ? found->second : DefaultValue(parameter);
}

// Throws std::bad_variant_access if the value or default is not a double, so a parameter that may
// be blank needs OptionalNumber.
double OwnValues::Number(const Parameter& parameter) const
{
    return std::get<double>(Value(parameter));
}

std::optional<double> OwnValues::OptionalNumber(const Parameter& parameter) const
{
    const ParameterValue value = Value(parameter);
    return std::holds_alternative<double>(value) ? std::optional(std::get<double>(value))
                                                 : std::nullopt;
}

std::size_t OwnValues::Index(const Parameter& parameter) const
{
    return std::get<ChoiceIndex>(Value(parameter)).index;
}

std::optional<int> OwnValues::OptionalCount(const Parameter& parameter) const
{
    const ParameterValue value = Value(parameter);
    return std::holds_alternative<std::uint64_t>(value)
               ? std::optional(static_cast<int>(std::get<std::uint64_t>(value)))
               : std::nullopt;
}

void OwnValues::Set(const Parameter& parameter, ParameterValue value)
{
    // Erasing also drops an earlier entry, so setting a parameter back to its default makes IsSet
    // false again.
    if (value == DefaultValue(parameter))
        m_values.erase(std::string(parameter.key));
    else
        m_values.insert_or_assign(std::string(parameter.key), std::move(value));
}

} // namespace forms
