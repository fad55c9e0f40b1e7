// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionValues.h"

#include "Catalogue.h"
#include "FieldRules.h"

// Reads option values by the field rules and turns a bad one into a thrown Refusal, which the
// program reports as a usage error, so a value that is returned has passed its checks.
void Fail(const std::string& text)
{
    throw Refusal{text};
}

double ReadNumber(const std::string& name, const std::string& text)
{
    const auto value = field_rules::ReadDouble(text);
    if (!value)
        Fail(name + ": " + std::string(catalogue::Tr(field_rules::kNumberMessage)));
    // Fail does not return, so the value is known to be set here.
    return *value;
}

std::uint32_t ReadCount(const std::string& name, const std::string& text, std::uint32_t min,
                        std::uint32_t max)
{
    const auto value = field_rules::ReadUnsigned(text);
    if (!value)
        Fail(name + ": " + std::string(catalogue::Tr(field_rules::kPositiveIntegerMessage)));
    if (!field_rules::InRange(*value, min, max))
        Fail(name + ": " +
             catalogue::Fill(catalogue::Tr(field_rules::kRangeMessageTemplate),
                             {field_rules::WriteUnsigned(min), field_rules::WriteUnsigned(max)}));
    return *value;
}
