// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldRefusal.h"

#include "Catalogue.h"

namespace analysis_window {

using catalogue::Fill;
using catalogue::Tr;

namespace {

// Words the refusal beside a field from its parameter's kind and limits. RussianRefusal answers
// the whole-number kinds itself and leaves the others to RangeText, which picks one of four
// templates by whether the low limit is excluded and whether the field may stay empty. RangeText
// returns its text without a full stop, because the caller either sets it inside a longer sentence
// or adds the stop.
std::string RangeText(const forms::Parameter& p)
{
    const bool optional = p.kind == forms::ParameterKind::OptionalNumber;
    const std::string_view text =
        p.lowExcluded
            ? (optional ? Tr("Type a number above %1 and not above %2 or leave the field empty")
                        : Tr("Type a number above %1 and not above %2"))
            : (optional ? Tr("Type a number from %1 to %2 or leave the field empty")
                        : Tr("Type a number from %1 to %2"));
    return Fill(text, {forms::LimitText(p.low), forms::LimitText(p.high)});
}

} // namespace

std::string RussianRefusal(const forms::Parameter& p, forms::Problem problem)
{
    // problem is not consulted for the whole-number kinds: a text that is no number and a number
    // out of range get the same answer.
    if (p.kind == forms::ParameterKind::Count || p.kind == forms::ParameterKind::Seed)
        return Fill(Tr("Type a whole number from %1 to %2."),
                    {forms::LimitText(p.low), forms::LimitText(p.high)});
    if (p.kind == forms::ParameterKind::OptionalCount)
        return Fill(Tr("Type a whole number from %1 to %2 or leave the field empty."),
                    {forms::LimitText(p.low), forms::LimitText(p.high)});
    if (problem == forms::Problem::NotANumber)
        return Fill(Tr("This is not a number. %1 (with a point before the fraction)."),
                    {RangeText(p)});
    return RangeText(p) + ".";
}

} // namespace analysis_window
