// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputRules.h"

#include "FieldRules.h"

#include <array>
#include <charconv>
#include <utility>

namespace analysis_window {

namespace {

constexpr std::string_view kBlanks = " \t";

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(kBlanks) == std::string_view::npos;
}

// A limit as typed: the shortest fixed-point text that reads back to it.
std::string LimitText(double value)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// The values a field accepts.
struct Limits
{
    double low;
    double high;
    bool lowExcluded;  // low < value rather than low <= value
    bool blankAllowed; // a blank field means "none"
};

std::string Message(const Limits& limits, bool readable)
{
    std::string message = readable ? std::string() : "Это не число. ";
    message += limits.lowExcluded
                   ? "Введите число больше " + LimitText(limits.low) + " и не больше " +
                         LimitText(limits.high)
                   : "Введите число от " + LimitText(limits.low) + " до " + LimitText(limits.high);
    if (limits.blankAllowed)
        message += " или оставьте поле пустым";
    return message + (readable ? "." : " (дробную часть — через точку).");
}

Judged<double> JudgeNumber(std::string_view text, const Limits& limits)
{
    const std::optional<double> value = field_rules::ReadDouble(text);
    if (!value)
        return {std::nullopt, Message(limits, false)};
    const bool aboveLow = limits.lowExcluded ? *value > limits.low : *value >= limits.low;
    if (!aboveLow || *value > limits.high)
        return {std::nullopt, Message(limits, true)};
    return {value, {}};
}

JudgedOptional JudgeOptional(std::string_view text, const Limits& limits)
{
    if (IsBlank(text))
        return {std::optional<double>{}, {}};
    Judged<double> judged = JudgeNumber(text, limits);
    if (!judged.value)
        return {std::nullopt, std::move(judged.message)};
    return {std::optional<double>{judged.value}, {}};
}

} // namespace

Judged<double> JudgeSourceOhm(std::string_view text)
{
    return JudgeNumber(text, {0.0, analysis::kMaxOhm, false, false});
}

Judged<double> JudgeGainOhm(std::string_view text)
{
    return JudgeNumber(text, {0.0, analysis::kMaxOhm, true, false});
}

JudgedOptional JudgeLoadOhm(std::string_view text)
{
    return JudgeOptional(text, {0.0, analysis::kMaxOhm, true, true});
}

JudgedOptional JudgeLoadNf(std::string_view text)
{
    return JudgeOptional(text, {0.0, analysis::kMaxLoadNf, true, true});
}

Judged<double> JudgeTolerancePct(std::string_view text)
{
    return JudgeNumber(text, {0.0, analysis::kMaxTolerancePct, false, false});
}

Judged<int> JudgeTrials(std::string_view text)
{
    const std::optional<std::uint32_t> value = field_rules::ReadUnsigned(text);
    if (!value || !field_rules::InRange(*value, analysis::kMinTrials, analysis::kMaxTrials))
        return {std::nullopt, "Введите целое число от " + std::to_string(analysis::kMinTrials) +
                                  " до " + std::to_string(analysis::kMaxTrials) + "."};
    return {static_cast<int>(*value), {}};
}

JudgedOptional JudgeTargetDb(std::string_view text)
{
    return JudgeOptional(text, {0.0, analysis::kMaxTargetDb, true, true});
}

} // namespace analysis_window
