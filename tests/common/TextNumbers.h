// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers and fields of the text the tests read back (program output, files,
// ngspice's printout): read with std::from_chars, whatever the locale.
#pragma once

#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testing_support {

// The whole text as a double, or nothing when any of it is not the number.
inline std::optional<double> ParseNumber(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The fields between separators, an empty one where two meet.
inline std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    return fields;
}

// The shortest text that reads back as x.
inline std::string NumberText(double x)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

} // namespace testing_support
