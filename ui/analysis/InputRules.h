// SPDX-License-Identifier: GPL-3.0-or-later
// How the analysis window reads its typed values: each text becomes a value
// or a message, in Russian, to show beside the field. The limits and the rule
// of each are its parameter's (Parameters.h), the same that quadrature-calc's
// options are judged by; numbers are read by the calculator's own rules ("."
// as the point whatever the locale). Without widgets, so that the rules are
// tested as plain functions.
#pragma once

#include "InputLimits.h"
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

// An optional value: a blank field means "none" (nullopt in the value).
using JudgedOptional = Judged<std::optional<double>>;

// What the window says of a text the parameter refuses, from its limits:
// "Введите число от 0 до 50.".
std::string RussianRefusal(const forms::Parameter& p, forms::Problem problem);

// The window's label of the parameter of that key, with its access key and
// unit: "&Источник Rs, Ом".
std::string LabelOf(std::string_view key);

// Rs in ohm: 0 .. analysis::kMaxOhm (0: ideal sources).
Judged<double> JudgeSourceOhm(std::string_view text);
// R_g in ohm: above 0 up to analysis::kMaxOhm.
Judged<double> JudgeGainOhm(std::string_view text);
// The op-amps' gain-bandwidth in Hz, blank for ideal op-amps.
JudgedOptional JudgeOpAmpGbw(std::string_view text);
// RL in ohm: blank, or above 0 up to analysis::kMaxOhm.
JudgedOptional JudgeLoadOhm(std::string_view text);
// CL in nF: blank, or above 0 up to analysis::kMaxLoadNf.
JudgedOptional JudgeLoadNf(std::string_view text);
// A part tolerance in percent: 0 .. analysis::kMaxTolerancePct.
Judged<double> JudgeTolerancePct(std::string_view text);
// How closely sorted parts agree, percent: 0 .. analysis::kMaxMatchPct.
Judged<double> JudgeMatchPct(std::string_view text);
// The yield goal in percent: blank, or analysis::kMinYieldPct ..
// analysis::kMaxYieldPct.
JudgedOptional JudgeYieldPct(std::string_view text);
// The number of Monte-Carlo trials: an integer analysis::kMinTrials .. analysis::kMaxTrials.
Judged<int> JudgeTrials(std::string_view text);
// The target rejection in dB: blank, or above 0 up to analysis::kMaxTargetDb.
JudgedOptional JudgeTargetDb(std::string_view text);
// The digital pair's sample rate in Hz.
Judged<double> JudgeSampleRateHz(std::string_view text);
// The digital pair's coefficient bits: blank (double precision), or a whole
// number within the parameter's limits.
Judged<std::optional<int>> JudgeCoefficientBits(std::string_view text);

// One section's capacitor in nF, typed in the parts table, by the rules and
// limits of quadrature-calc's --capacitors-nf (one value, no comma); the
// message names the section, counted from 1.
Judged<double> JudgeSectionCapacitorNf(int section, std::string_view text);

} // namespace analysis_window
