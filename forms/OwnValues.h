// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the parameters that belong to one form alone, kept as judged
// under their parameter's key. The form that owns a parameter turns its value
// into its own numeric types in its own room, so the choices know no form's
// types; the other forms leave it alone, and a value set while another form
// was chosen comes back when its form is chosen again.
#pragma once

#include "ParameterValue.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

struct Parameter;

class OwnValues
{
public:
    // The parameter's value: the one set, or its default (the value of its
    // default text; none for an optional value, a list or a stock).
    ParameterValue Value(const Parameter& parameter) const;
    // The same of a number, an optional number, a choice and an optional
    // count, as their kinds give them.
    double Number(const Parameter& parameter) const;
    std::optional<double> OptionalNumber(const Parameter& parameter) const;
    std::size_t Index(const Parameter& parameter) const;
    std::optional<int> OptionalCount(const Parameter& parameter) const;

    // Whether the parameter of that key has a value other than its default
    // (a source resistance above 0, a load, a taper), for the shared rooms
    // that ask whether a form's circuit is more than the plain one.
    bool IsSet(std::string_view key) const { return m_values.find(key) != m_values.end(); }

    // Sets the value; a value equal to the default is not kept, so that two
    // sets of values that give the same values compare equal.
    void Set(const Parameter& parameter, ParameterValue value);

    // The values set, by key, for the tests that compare them.
    const std::map<std::string, ParameterValue, std::less<>>& Entries() const { return m_values; }

    bool operator==(const OwnValues&) const = default;

private:
    std::map<std::string, ParameterValue, std::less<>> m_values;
};

} // namespace forms
