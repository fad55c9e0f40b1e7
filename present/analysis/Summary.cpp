// SPDX-License-Identifier: GPL-3.0-or-later
#include "Summary.h"

#include "DisplayNumbers.h"
#include "RussianPlural.h"
#include "SectionCount.h"

#include <cmath>

namespace analysis_window {

namespace {

constexpr int kDecimals = 1;

using display::Figure;

// A figure cut to kDecimals, without the sign of a figure cut to zero, cut
// down when more of it is better.
std::string Cut(double value, std::string_view separator, Figure figure = Figure::MoreIsBetter)
{
    return display::CutText(value, kDecimals, figure, separator);
}

// A figure in decibels as Cut gives it; one that could not be computed is
// kNoFigure, without a unit.
std::string Db(double value, std::string_view separator, Figure figure = Figure::MoreIsBetter)
{
    if (!std::isfinite(value))
        return std::string(display::kNoFigure);
    return Cut(value, separator, figure) + " дБ";
}

std::string ToleranceRunText(const SummaryFacts& facts)
{
    using display::RussianCount;
    const int requested = facts.requestedTrials;
    const int without = facts.tolerance != nullptr ? facts.tolerance->trialsWithoutFigure : 0;
    const std::string uncomputed =
        without > 0
            ? "; не вычислено подавление в " + RussianCount(without, display::kTrialsPrepositional)
            : std::string();
    switch (facts.stage) {
    case ToleranceStage::Waiting:
        return "не запускался";
    case ToleranceStage::Running:
        return "идёт расчёт (" + RussianCount(requested, display::kTrialsNominative) + ")…";
    case ToleranceStage::Finished:
        return RussianCount(requested, display::kTrialsNominative) + uncomputed;
    case ToleranceStage::Stopped:
        break;
    }
    const int done = facts.tolerance != nullptr ? facts.tolerance->trialsDone : 0;
    return "остановлен после " + RussianCount(done, display::kTrialsGenitive) + " из " +
           std::to_string(requested) + uncomputed;
}

} // namespace

SummaryFacts FactsOf(const forms::FormStudy& study, const forms::NetworkForm& form,
                     const forms::Choices& choices, std::optional<double> estimateDb,
                     ToleranceStage stage, const analysis::ToleranceResult* tolerance,
                     std::string_view separator)
{
    const forms::Figures& figures = study.Shown();
    SummaryFacts facts;
    facts.designDb = figures.designDb;
    facts.builtDb = figures.built.db;
    facts.builtHz = figures.built.hz;
    facts.gainMinDb = figures.gainMinDb;
    facts.gainMaxDb = figures.gainMaxDb;
    facts.noiseFigureMaxDb = figures.noiseFigureMaxDb;
    facts.lowResistorSections = figures.lowResistorSections;
    facts.highResistorSections = figures.highResistorSections;
    facts.matched = choices.tolerance.matching != analysis::Matching::None;
    facts.estimateDb = estimateDb;
    facts.targetDb = choices.targetDb;
    facts.fewestSections = figures.minSections;
    facts.stage = stage;
    facts.requestedTrials = choices.tolerance.trials;
    facts.tolerance = tolerance;
    facts.tolerances = form.HasTolerances();
    for (auto& [label, value] : study.WindowSummary(separator))
        facts.extra.push_back({label, value});
    return facts;
}

std::vector<SummaryRow> SummaryRowsOf(const SummaryFacts& facts, std::string_view separator)
{
    std::vector<SummaryRow> rows;
    rows.push_back({"Подавление расчётной цепи", Db(facts.designDb, separator)});
    rows.push_back(
        {"Подавление цепи из деталей", Db(facts.builtDb, separator) + " на " +
                                           Cut(facts.builtHz, separator, Figure::Measure) + " Гц"});
    rows.push_back({"Усиление в полосе",
                    Cut(facts.gainMinDb, separator) + " … " + Db(facts.gainMaxDb, separator)});
    if (std::isfinite(facts.noiseFigureMaxDb))
        rows.push_back({"Наибольший коэффициент шума",
                        Db(facts.noiseFigureMaxDb, separator, Figure::Measure)});
    const auto sectionList = [](const std::vector<int>& sections) {
        std::string text;
        for (const int section : sections)
            text += (text.empty() ? "" : ", ") + std::to_string(section);
        return text;
    };
    if (!facts.lowResistorSections.empty())
        rows.push_back(
            {"Резисторы меньше 1 кОм",
             "секции " + sectionList(facts.lowResistorSections) + " (нагружают выход ОУ)"});
    if (!facts.highResistorSections.empty())
        rows.push_back(
            {"Резисторы больше 1 МОм",
             "секции " + sectionList(facts.highResistorSections) + " (шум и входной ток ОУ)"});
    if (!facts.tolerances) {
        if (facts.targetDb) {
            const std::string target =
                display::SignificantText(*facts.targetDb, display::kValueDigits, separator) + " дБ";
            rows.push_back({"Наименьшее число секций для " + target,
                            facts.fewestSections
                                ? std::to_string(*facts.fewestSections)
                                : "больше " + std::to_string(analysis::kMaxReportedSections)});
        }
        rows.insert(rows.end(), facts.extra.begin(), facts.extra.end());
        return rows;
    }
    rows.push_back({"Оценка с допусками", facts.estimateDb ? Db(*facts.estimateDb, separator)
                                          : facts.matched
                                              ? "нет: оценка — только для независимых деталей"
                                              : "нет"});

    rows.push_back({"Монте-Карло", ToleranceRunText(facts)});
    const analysis::ToleranceResult* result = facts.tolerance;
    const bool haveFigures =
        result != nullptr && result->trialsDone > 0 && result->trialsWithoutFigure == 0 &&
        (facts.stage == ToleranceStage::Finished || facts.stage == ToleranceStage::Stopped);
    const auto figure = [&](double value) { return haveFigures ? Db(value, separator) : "—"; };
    rows.push_back({"Медиана (p50)", figure(haveFigures ? result->p50 : 0.0)});
    rows.push_back({"10 % цепей хуже (p10)", figure(haveFigures ? result->p10 : 0.0)});
    rows.push_back({"Худшая цепь", figure(haveFigures ? result->worst : 0.0)});

    if (facts.targetDb) {
        const std::string target =
            display::SignificantText(*facts.targetDb, display::kValueDigits, separator) + " дБ";
        rows.push_back(
            {"Выход годных (не меньше " + target + ")",
             haveFigures && result->yield ? Cut(*result->yield * 100.0, separator) + " %" : "—"});
        // The ideal network's count; the plans give the built network's, with
        // its parts' tolerances: each says which it is.
        rows.push_back({"Наименьшее N без допусков",
                        facts.fewestSections
                            ? std::to_string(*facts.fewestSections)
                            : "больше " + std::to_string(analysis::kMaxReportedSections)});
    } else {
        rows.push_back({"Выход годных", "цель не задана"});
        rows.push_back({"Наименьшее число секций", "цель не задана"});
    }
    rows.insert(rows.end(), facts.extra.begin(), facts.extra.end());
    return rows;
}

} // namespace analysis_window
