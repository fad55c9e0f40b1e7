// SPDX-License-Identifier: GPL-3.0-or-later
#include "PartsTable.h"

#include "AnalysisChoices.h"
#include "NumberText.h"
#include "ResultTexts.h"

namespace analysis_window {

namespace {

// Turns a fit of parts to sections into a table of text cells, and such a table into tab-separated
// lines. Both PartsTableOf overloads build their rows through SectionCells, and the all-pass one
// then adds the chain's letter. Numbers become text here, with the decimal separator the caller
// passes in.
constexpr int kHzDecimals = 2;
constexpr int kOhmDecimals = 1;
constexpr int kErrorDecimals = 3;

std::string ResistorText(const analysis::ChosenResistor& resistor, std::string_view separator)
{
    std::string text;
    // Goes only between parts, so a resistor made of a single part shows its bare value.
    const char* const joint = resistor.joined == analysis::Joined::Parallel ? " ∥ " : " + ";
    for (std::size_t i = 0; i < resistor.partsOhm.size(); ++i) {
        if (i > 0)
            text += joint;
        text += SignificantText(resistor.partsOhm[i], kValueDigits, separator);
    }
    return text;
}

// A figure cut to zero is shown without its sign: "-0,000" would only say
// that the error is below the last decimal, on the low side.
std::string WithoutSignOfZero(std::string text, std::string_view separator)
{
    if (text.empty() || text.front() != '-')
        return text;
    // The separator is taken out so that only digits are left to test: "-0,000" becomes "0000" and
    // loses its sign, while "-0,012" becomes "0012" and keeps it.
    std::string digits = text.substr(1);
    if (const auto point = digits.find(separator); point != std::string::npos)
        digits.erase(point, separator.size());
    if (!digits.empty() && digits.find_first_not_of('0') == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Section, exact frequency and R, the chosen parts, the built frequency and
// its error.
std::vector<std::string> SectionCells(const analysis::FittedSection& section,
                                      std::string_view separator)
{
    // The order has to match the seven headers of the first PartsTableOf, since cells and headers
    // are paired by position alone.
    return {
        std::to_string(section.section),
        FormatFixed(section.exactHz, kHzDecimals, separator),
        FormatFixed(section.exactOhm, kOhmDecimals, separator),
        ResistorText(section.resistor, separator),
        SignificantText(section.capacitorFarad / kFaradPerNanofarad, kValueDigits, separator),
        FormatFixed(section.builtHz, kHzDecimals, separator),
        WithoutSignOfZero(FormatFixed(section.errorPct, kErrorDecimals, separator), separator),
    };
}

} // namespace

TextTable PartsTableOf(const analysis::PartsFitResult& fit, std::string_view separator)
{
    TextTable table;
    table.headers = {"Секция",          "F расч., Гц", "R расч., Ом", "Резистор, Ом",
                     "Конденсатор, нФ", "F дет., Гц",  "Ошибка F, %"};
    for (const analysis::FittedSection& section : fit.sections)
        table.rows.push_back(SectionCells(section, separator));
    return table;
}

TextTable PartsTableOf(const analysis::AllpassPartsFit& fit, std::string_view separator)
{
    TextTable table;
    table.headers = {"Секция",       "Цепочка",         "Полюс расч., Гц", "R расч., Ом",
                     "Резистор, Ом", "Конденсатор, нФ", "Полюс дет., Гц",  "Ошибка полюса, %"};
    for (const analysis::AllpassFittedSection& section : fit.sections) {
        std::vector<std::string> cells = SectionCells(section, separator);
        // Inserted second to stand under its own header, which brings the row to eight cells for
        // eight headers.
        cells.insert(cells.begin() + 1, std::string(1, analysis::ChainLetter(section.chain)));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

std::string TabSeparated(const TextTable& table)
{
    std::string text;
    // Each line ends in a newline, the last one too, and a table without rows still gives its
    // header line. Cells are written as they are, so they must hold no tab or newline themselves.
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
