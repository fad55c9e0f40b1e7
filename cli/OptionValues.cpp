// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionValues.h"

#include "FieldRules.h"

void Fail(const std::string& text)
{
    throw Refusal{text};
}

double ReadNumber(const std::string& name, const std::string& text)
{
    const auto value = field_rules::ReadDouble(text);
    if (!value)
        Fail(name + ": " + std::string(field_rules::kNumberMessage));
    return *value;
}

std::uint32_t ReadCount(const std::string& name, const std::string& text, std::uint32_t min,
                        std::uint32_t max)
{
    const auto value = field_rules::ReadUnsigned(text);
    if (!value)
        Fail(name + ": " + std::string(field_rules::kPositiveIntegerMessage));
    if (!field_rules::InRange(*value, min, max))
        Fail(name + ": " + field_rules::RangeMessage(min, max));
    return *value;
}
