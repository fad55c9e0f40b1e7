// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisTable.h"

#include "ChoiceNames.h"
#include "NumberText.h"
#include "ResultTexts.h"
#include "SectionCount.h"
#include "TextColumns.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Decimals of each kind of figure.
constexpr int kDbDecimals = 2;
constexpr int kHzDecimals = 1;
constexpr int kKiloOhmDecimals = 3;
constexpr int kNanofaradDecimals = 3;
constexpr int kErrorDecimals = 3;
constexpr int kYieldDecimals = 1;

constexpr std::size_t kColumnGap = 2;

class Texts
{
public:
    explicit Texts(const std::string& separator) : m_separator(separator) {}

    std::string Fixed(double value, int decimals) const
    {
        return FormatFixed(value, decimals, m_separator);
    }

    // A value as given: the shortest text, with the separator.
    std::string Given(double value) const
    {
        std::string text = exports::ShortestNumber(value);
        const std::size_t point = text.find('.');
        if (point != std::string::npos)
            text.replace(point, 1, m_separator);
        return text;
    }

private:
    std::string m_separator;
};

std::string ResistorParts(const analysis::ChosenResistor& resistor)
{
    std::string text;
    for (std::size_t i = 0; i < resistor.partsOhm.size(); ++i) {
        if (i > 0)
            text += resistor.joined == analysis::Joined::Series ? " + " : " || ";
        text += exports::PartValueText(resistor.partsOhm[i], exports::PartKind::Resistor);
    }
    return text;
}

// Rows of cells under a heading, each column right-aligned but the ones
// marked left.
std::string Table(const std::vector<std::vector<std::string>>& rows,
                  const std::vector<bool>& leftAligned)
{
    std::vector<std::size_t> widths(leftAligned.size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line.append(kColumnGap, ' ');
            AppendPadded(line, row[c], widths[c], !leftAligned[c]);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

std::string PartsTable(const analysis::Study& study, const Texts& texts)
{
    std::vector<std::vector<std::string>> rows = {
        {"Section", "R exact (kOhm)", "Resistor", "C (nF)", "F built (Hz)", "Error (%)"}};
    for (const analysis::FittedSection& section : study.fit.sections)
        rows.push_back(
            {std::to_string(section.section),
             texts.Fixed(section.exactOhm / 1000.0, kKiloOhmDecimals),
             ResistorParts(section.resistor),
             texts.Fixed(exports::FaradToNanofarad(section.capacitorFarad), kNanofaradDecimals),
             texts.Fixed(section.builtHz, kHzDecimals),
             texts.Fixed(section.errorPct, kErrorDecimals)});
    return Table(rows, {false, false, true, false, false, false});
}

std::string AllpassPartsTable(const analysis::AllpassStudy& study, const Texts& texts)
{
    std::vector<std::vector<std::string>> rows = {{"Section", "Chain", "Pole (Hz)",
                                                   "R exact (kOhm)", "Resistor", "C (nF)",
                                                   "Pole built (Hz)", "Error (%)"}};
    for (const analysis::AllpassFittedSection& section : study.fit.sections)
        rows.push_back(
            {std::to_string(section.section), std::string(1, analysis::ChainLetter(section.chain)),
             texts.Fixed(section.exactHz, kHzDecimals),
             texts.Fixed(section.exactOhm / 1000.0, kKiloOhmDecimals),
             ResistorParts(section.resistor),
             texts.Fixed(exports::FaradToNanofarad(section.capacitorFarad), kNanofaradDecimals),
             texts.Fixed(section.builtHz, kHzDecimals),
             texts.Fixed(section.errorPct, kErrorDecimals)});
    return Table(rows, {false, true, false, false, true, false, false, false});
}

using Labelled = std::vector<std::pair<std::string, std::string>>;

std::string PartsChoice(const analysis::PartsRequest& request)
{
    std::string parts = "resistors ";
    parts += exports::ResistorChoiceName(request.resistors);
    if (request.resistors) {
        parts += " (";
        parts += analysis::FitName(request.fit);
        parts += " fit)";
    }
    parts += ", capacitors ";
    parts += exports::CapacitorChoiceName(request.capacitors);
    return parts;
}

std::string Choices(const analysis::StudyRequest& request, const Texts& texts)
{
    const std::string parts = PartsChoice(request.parts);

    const analysis::Termination& t = request.termination;
    std::string circuit(exports::kPushPullDrive);
    circuit += " drive, source " + texts.Given(t.sourceOhm) + " Ohm, load ";
    if (!t.loadOhm && !t.loadFarad)
        circuit += "open";
    if (t.loadOhm)
        circuit += texts.Given(*t.loadOhm) + " Ohm";
    if (t.loadOhm && t.loadFarad)
        circuit += " and ";
    if (t.loadFarad)
        circuit += texts.Given(exports::FaradToNanofarad(*t.loadFarad)) + " nF";
    circuit += ", sections ";
    circuit += exports::OrderName(request.order);
    return Table({{"Parts", parts}, {"Circuit", circuit}}, {true, true});
}

std::string Choices(const analysis::AllpassStudyRequest& request, const Texts& texts)
{
    std::string circuit = "two all-pass chains, ";
    circuit += exports::kSingleEndedDrive;
    circuit += " drive, ideal op-amps, gain resistors " + texts.Given(request.gainOhm) + " Ohm";
    return Table({{"Parts", PartsChoice(request.parts)}, {"Circuit", circuit}}, {true, true});
}

template <typename Run> Labelled Results(const Run& run, const Texts& texts)
{
    const auto& study = run.study;
    Labelled rows = {{"Rejection of the parts (dB)",
                      texts.Fixed(study.fit.minimum.db, kDbDecimals) + " at " +
                          texts.Fixed(study.fit.minimum.hz, kHzDecimals) + " Hz"}};
    const std::optional<double>& target = run.request.targetDb;
    if (run.tolerance) {
        const analysis::TolerancePlan& plan = run.tolerance->plan;
        const analysis::ToleranceResult& result = run.tolerance->study.result;
        rows.emplace_back(
            "Tolerances",
            "R " + texts.Given(plan.resistorPct) + " %, C " + texts.Given(plan.capacitorPct) +
                " %, " + std::string(exports::DistributionName(plan.distribution)) + ", " +
                (plan.matched ? "matched" : "independent") + " parts, " +
                std::to_string(plan.trials) + " trials, seed " + std::to_string(plan.seed) + ", " +
                std::to_string(plan.points) + " points");
        const std::optional<double>& estimate = run.tolerance->study.estimateDb;
        rows.emplace_back("Quick estimate (dB)", estimate ? texts.Fixed(*estimate, kDbDecimals)
                                                          : "none for matched parts");
        rows.emplace_back("Monte Carlo (dB)", "mean " + texts.Fixed(result.mean, kDbDecimals) +
                                                  ", p50 " + texts.Fixed(result.p50, kDbDecimals) +
                                                  ", p10 " + texts.Fixed(result.p10, kDbDecimals) +
                                                  ", p1 " + texts.Fixed(result.p1, kDbDecimals) +
                                                  ", worst " +
                                                  texts.Fixed(result.worst, kDbDecimals));
        if (target && result.yield)
            rows.emplace_back("Yield at " + texts.Given(*target) + " dB",
                              texts.Fixed(*result.yield * 100.0, kYieldDecimals) + " %");
    }
    if (target)
        rows.emplace_back("Fewest sections for " + texts.Given(*target) + " dB",
                          study.minSections
                              ? std::to_string(*study.minSections)
                              : "more than " + std::to_string(analysis::kMaxReportedSections));
    return rows;
}

template <typename Run>
std::string AnalysisTable(const Run& run, const Texts& texts, const std::string& partsTable)
{
    std::vector<std::vector<std::string>> results;
    for (auto& [label, value] : Results(run, texts))
        results.push_back({label, value});
    std::string out = "\n";
    out += Choices(run.request, texts);
    out += "\n";
    out += partsTable;
    out += "\n";
    return out + Table(results, {true, true});
}

} // namespace

std::string FormatAnalysisTable(const AnalysisRun& run, const std::string& separator)
{
    const Texts texts(separator);
    return AnalysisTable(run, texts, PartsTable(run.study, texts));
}

std::string FormatAnalysisTable(const AllpassAnalysisRun& run, const std::string& separator)
{
    const Texts texts(separator);
    return AnalysisTable(run, texts, AllpassPartsTable(run.study, texts));
}
