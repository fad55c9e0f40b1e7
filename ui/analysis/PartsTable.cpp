// SPDX-License-Identifier: GPL-3.0-or-later
#include "PartsTable.h"

#include "AnalysisChoices.h"
#include "NumberText.h"
#include "ResultTexts.h"

namespace analysis_window {

namespace {

constexpr int kHzDecimals = 2;
constexpr int kOhmDecimals = 1;
constexpr int kErrorDecimals = 3;

std::string ResistorText(const analysis::ChosenResistor& resistor, std::string_view separator)
{
    std::string text;
    const char* const joint = resistor.joined == analysis::Joined::Parallel ? " ∥ " : " + ";
    for (std::size_t i = 0; i < resistor.partsOhm.size(); ++i) {
        if (i > 0)
            text += joint;
        text += SignificantText(resistor.partsOhm[i], kValueDigits, separator);
    }
    return text;
}

} // namespace

TextTable PartsTableOf(const analysis::PartsFitResult& fit, std::string_view separator)
{
    TextTable table;
    table.headers = {"Секция",          "F расч., Гц", "R расч., Ом", "Резистор, Ом",
                     "Конденсатор, нФ", "F дет., Гц",  "Ошибка F, %"};
    for (const analysis::FittedSection& section : fit.sections) {
        table.rows.push_back({
            std::to_string(section.section),
            FormatFixed(section.exactHz, kHzDecimals, separator),
            FormatFixed(section.exactOhm, kOhmDecimals, separator),
            ResistorText(section.resistor, separator),
            SignificantText(section.capacitorFarad / kFaradPerNanofarad, kValueDigits, separator),
            FormatFixed(section.builtHz, kHzDecimals, separator),
            FormatFixed(section.errorPct, kErrorDecimals, separator),
        });
    }
    return table;
}

std::string TabSeparated(const TextTable& table)
{
    std::string text;
    const auto appendLine = [&text](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += cells[i];
        }
        text += '\n';
    };
    appendLine(table.headers);
    for (const auto& row : table.rows)
        appendLine(row);
    return text;
}

} // namespace analysis_window
