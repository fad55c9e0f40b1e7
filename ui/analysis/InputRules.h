// SPDX-License-Identifier: GPL-3.0-or-later
// How the analysis window reads its typed values: each text becomes a value
// or a message, in Russian, to show beside the field. The limits and the rule
// of each are its parameter's (Parameters.h), the same that quadrature-calc's
// options are judged by; numbers are read by the calculator's own rules ("."
// as the point whatever the locale). Without widgets, so that the rules are
// tested as plain functions.
#pragma once

#include "FieldRefusal.h"
#include "Parameters.h"

#include <optional>
#include <string>
#include <string_view>

namespace analysis_window {

// A typed value once judged: value, or message saying what to type instead.
template <typename T> struct Judged
{
    std::optional<T> value;
    std::string message; // empty when the text is accepted
};

// The window's label of the parameter of that key, with its access key and
// unit: "&Источник Rs, Ом".
std::string LabelOf(std::string_view key);

// The text of a field judged by its parameter's kind and limits: the value as
// Judge gives it (none for a blank optional field), or the window's message.
Judged<forms::ParameterValue> JudgeField(const forms::Parameter& p, std::string_view text);

// One section's capacitor in nF, typed in the parts table, by the rules and
// limits of quadrature-calc's --capacitors-nf (one value, no comma); the
// message names the section, counted from 1.
Judged<double> JudgeSectionCapacitorNf(int section, std::string_view text);

} // namespace analysis_window
