// SPDX-License-Identifier: GPL-3.0-or-later
// What the forms built from fitted resistors and capacitors share: their
// parts table, their choices' JSON keys and their table text.
#pragma once

#include "JsonObject.h"
#include "NetworkForm.h"
#include "PartsFit.h"
#include "PartsRows.h"

#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The parts of fitted sections. JSON: section, r_ohm, resistors_ohm, joined,
// c_nf, f_hz (built), f_error_pct, then chain when chains are given (a letter
// per section). Tables: section, [chain,] the exact frequency (the window
// always, the command line with chains), the exact resistance, the resistor,
// the capacitor, the built frequency and its error; with chains the
// frequencies are called poles.
PartsTable FittedPartsTable(const std::vector<analysis::FittedSection>& sections,
                            const std::vector<char>& chains);

// The placement as a CSV file: "designator,id,value", a part a line in the
// order of the sections and phases, resistors of a section before its
// capacitors; values in ohms and nanofarads, as the stock file gives them.
// An id that a spreadsheet would run as a formula is written as text
// (CsvText.h).
std::string PlacementCsv(const PlacementRows& placement);

// The figures every form has, from a study of fitted parts: its design's and
// its build's responses and minima, the fewest sections and the band's gain.
template <typename FittedStudy>
Figures FittedFigures(double lowHz, double highHz, const FittedStudy& study)
{
    Figures figures;
    figures.lowHz = lowHz;
    figures.highHz = highHz;
    figures.designDb = study.designDb;
    figures.built = study.fit.minimum;
    figures.design = study.design;
    figures.response = study.response;
    figures.minSections = study.minSections;
    figures.gainMinDb = study.gainDb.minValue;
    figures.gainMaxDb = study.gainDb.maxValue;
    return figures;
}

// "resistors", "fit" and "capacitors" keys, and "capacitors_nf" (a list, in
// design order) when the builder chose each section's capacitor.
void WritePartsChoiceKeys(exports::JsonObject& object, const analysis::PartsRequest& parts);

// "resistors E24 (best fit), capacitors given".
LinePiece PartsChoicePiece(const analysis::PartsRequest& parts);

// A value as given: the shortest text that reads back to it, with separator.
std::string GivenText(double value, std::string_view separator);

} // namespace forms
