// SPDX-License-Identifier: GPL-3.0-or-later
#include "Summary.h"

#include "Catalogue.h"
#include "DisplayNumbers.h"
#include "RussianPlural.h"
#include "SectionCount.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace analysis_window {

namespace {

constexpr int kDecimals = 1;

using catalogue::Fill;
using catalogue::Tr;
using display::Figure;

// The count with its noun in the case given, in the current language.
std::string Counted(int count, const display::CountedNoun& noun)
{
    // The number is printed as it is, but the plural form is chosen from a count of at least 0: a
    // negative int cast to an unsigned type would become a huge number and pick a form by that.
    return std::to_string(count) + ' ' +
           std::string(catalogue::TrNC(noun.grammaticalCase, noun.one, noun.many,
                                       static_cast<std::uint64_t>(std::max(count, 0))));
}

// A figure cut to kDecimals, without the sign of a figure cut to zero, cut
// down when more of it is better.
std::string Cut(double value, std::string_view separator, Figure figure = Figure::MoreIsBetter)
{
    // Cutting instead of rounding keeps a figure just short of a target from reading as if it had
    // reached it: 59.97 dB shows as 59.9, not 60.0.
    return display::CutText(value, kDecimals, figure, separator);
}

// A figure in decibels as Cut gives it; one that could not be computed is
// kNoFigure, without a unit.
std::string Db(double value, std::string_view separator, Figure figure = Figure::MoreIsBetter)
{
    if (!std::isfinite(value))
        return std::string(display::kNoFigure);
    return Fill(Tr("%1 dB"), {Cut(value, separator, figure)});
}

// The target of rejection, "60 dB".
std::string TargetText(double targetDb, std::string_view separator)
{
    // The target is a chosen value and not a result, so it is shown by significant digits; cutting
    // it to one decimal could misstate what was asked for.
    return Fill(Tr("%1 dB"),
                {display::SignificantText(targetDb, display::kValueDigits, separator)});
}

// The fewest sections, or "more than" the most the search counts.
std::string FewestText(std::optional<int> fewest)
{
    // An empty optional means that no count up to kMaxReportedSections was found, so that limit is
    // named instead.
    return fewest ? std::to_string(*fewest)
                  : Fill(Tr("more than %1"), {std::to_string(analysis::kMaxReportedSections)});
}

std::string ToleranceRunText(const SummaryFacts& facts)
{
    const int requested = facts.requestedTrials;
    // The result pointer may be null while a run waits or is under way, so both counts read from
    // it fall back to 0. The note on uncomputed trials is added only to the Finished and Stopped
    // texts.
    const int without = facts.tolerance != nullptr ? facts.tolerance->trialsWithoutFigure : 0;
    const std::string uncomputed = without > 0
                                       ? Fill(Tr("; no rejection computed in %1"),
                                              {Counted(without, display::kTrialsPrepositional)})
                                       : std::string();
    switch (facts.stage) {
    case ToleranceStage::Waiting:
        return std::string(Tr("not started"));
    case ToleranceStage::Running:
        return Fill(Tr("running (%1)…"), {Counted(requested, display::kTrialsNominative)});
    case ToleranceStage::Finished:
        return Counted(requested, display::kTrialsNominative) + uncomputed;
    case ToleranceStage::Stopped:
        break;
    }
    // A stopped run names both counts: 400 trials done of 1000 requested reads "stopped after 400
    // trials of 1000".
    const int done = facts.tolerance != nullptr ? facts.tolerance->trialsDone : 0;
    return Fill(Tr("stopped after %1 of %2"),
                {Counted(done, display::kTrialsGenitive), std::to_string(requested)}) +
           uncomputed;
}

} // namespace

// Gathers what SummaryRowsOf needs, so that the rows can be built from plain facts without the
// study or the form. The figures are copied, but the tolerance result is kept as a pointer, so it
// must live as long as the facts are used.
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
    // The form's own rows are formatted here with the separator and later added unchanged, so
    // FactsOf and SummaryRowsOf should be given the same one.
    for (auto& [label, value] : study.SummaryRows(separator))
        facts.extra.push_back({label, value});
    return facts;
}

// Builds the rows in display order: the network's figures, then the tolerance rows, then the
// form's own. A form without tolerances leaves early with a shorter list.
std::vector<SummaryRow> SummaryRowsOf(const SummaryFacts& facts, std::string_view separator)
{
    std::vector<SummaryRow> rows;
    const auto row = [&rows](std::string_view label, std::string value) {
        rows.push_back({std::string(label), std::move(value)});
    };
    row(Tr("Rejection of the designed network"), Db(facts.designDb, separator));
    // A frequency is neither better nor worse for being higher, so it is passed as Figure::Measure
    // instead of the default meant for rejection.
    row(Tr("Rejection of the network of parts"),
        Fill(Tr("%1 at %2 Hz"),
             {Db(facts.builtDb, separator), Cut(facts.builtHz, separator, Figure::Measure)}));
    // Only the upper end goes through Db, so the unit appears once, after the whole range.
    row(Tr("Gain in the band"),
        Cut(facts.gainMinDb, separator) + " … " + Db(facts.gainMaxDb, separator));
    if (std::isfinite(facts.noiseFigureMaxDb))
        rows.push_back({std::string(Tr("Largest noise figure")),
                        Db(facts.noiseFigureMaxDb, separator, Figure::Measure)});
    const auto sectionList = [](const std::vector<int>& sections) {
        std::string text;
        for (const int section : sections)
            text += (text.empty() ? "" : ", ") + std::to_string(section);
        return text;
    };
    if (!facts.lowResistorSections.empty())
        row(Tr("Resistors below 1 kΩ"), Fill(Tr("sections %1 (they load the op-amp's output)"),
                                             {sectionList(facts.lowResistorSections)}));
    if (!facts.highResistorSections.empty())
        row(Tr("Resistors above 1 MΩ"),
            Fill(Tr("sections %1 (the op-amp's noise and input current)"),
                 {sectionList(facts.highResistorSections)}));
    // Without varying parts there is no estimate, run or yield to show. The fewest sections appear
    // only when a target is set, and the extra rows are added here too because this branch returns
    // before the common ending.
    if (!facts.tolerances) {
        if (facts.targetDb) {
            row(Fill(Tr("Fewest sections for %1"), {TargetText(*facts.targetDb, separator)}),
                FewestText(facts.fewestSections));
        }
        rows.insert(rows.end(), facts.extra.begin(), facts.extra.end());
        return rows;
    }
    // A missing estimate is explained when the parts are matched, since the quick estimate holds
    // only for independent parts; otherwise it is a plain "none".
    row(Tr("Estimate with tolerances"),
        facts.estimateDb ? Db(*facts.estimateDb, separator)
        : facts.matched  ? std::string(Tr("none: the estimate is for independent parts only"))
                         : std::string(Tr("none")));

    row(Tr("Monte Carlo"), ToleranceRunText(facts));
    const analysis::ToleranceResult* result = facts.tolerance;
    // A single trial without a figure blanks the median, p10, worst and yield, because figures
    // taken from the others alone would not describe the whole run. With 1000 trials done and 1
    // uncomputed, the rows show dashes and the Monte Carlo row tells how many failed.
    const bool haveFigures =
        result != nullptr && result->trialsDone > 0 && result->trialsWithoutFigure == 0 &&
        (facts.stage == ToleranceStage::Finished || facts.stage == ToleranceStage::Stopped);
    const auto figure = [&](double value) {
        return haveFigures ? Db(value, separator) : std::string("—");
    };
    // The condition is repeated in the argument because arguments are evaluated before the call:
    // without it a null result would be dereferenced. The 0.0 is never shown, as figure gives a
    // dash then.
    row(Tr("Median (p50)"), figure(haveFigures ? result->p50 : 0.0));
    // xgettext:no-c-format
    row(Tr("10 % of networks worse (p10)"), figure(haveFigures ? result->p10 : 0.0));
    row(Tr("Worst network"), figure(haveFigures ? result->worst : 0.0));

    // The yield is a fraction and is cut like a rejection: 0.9876 becomes 98.76 and shows as "98.7
    // %". It is optional within the result, so it is tested apart from haveFigures.
    if (facts.targetDb) {
        row(Fill(Tr("Yield (at least %1)"), {TargetText(*facts.targetDb, separator)}),
            haveFigures && result->yield
                ? Fill(Tr("%1 %"), {Cut(*result->yield * 100.0, separator)})
                : std::string("—"));
        // The ideal network's count; the plans give the built network's, with
        // its parts' tolerances: each says which it is.
        row(Tr("Fewest N without tolerances"), FewestText(facts.fewestSections));
    } else {
        // Both rows stay when no target is set, so the table keeps its number of rows when a
        // target is added or removed.
        row(Tr("Yield"), std::string(Tr("no target set")));
        row(Tr("Fewest sections"), std::string(Tr("no target set")));
    }
    rows.insert(rows.end(), facts.extra.begin(), facts.extra.end());
    return rows;
}

} // namespace analysis_window
