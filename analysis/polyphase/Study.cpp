// SPDX-License-Identifier: GPL-3.0-or-later
#include "Study.h"

#include "Maths.h"
#include "Noise.h"
#include "SectionCount.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace analysis {
namespace {

// Turns one study request into a finished study: it settles the capacitors, fits parts or places a
// stock, builds a network from them and evaluates that network. RunStudy passes the request
// through TaperedParts first, and both branches work from the result and fill the fit and the
// built network. What follows the branches works from the built network, the design and the
// request. The tolerance functions take a finished study, so RunStudy must come first: the
// estimate starts from the fit's minimum, the Monte Carlo run from the built network.
double GeometricMean(const PhaseValues& values)
{
    // The values must be positive. Four values 1, 1, 1 and 16 give ln 16 / 4, so the mean is 2,
    // where the arithmetic mean would be 4.75.
    double logSum = 0.0;
    for (const double value : values)
        logSum += maths::Log(value);
    return maths::Exp(logSum / static_cast<double>(values.size()));
}

// The sections of a placed network as the parts table shows a fit: the
// geometric means of the four resistors and of the four capacitors, and the
// section frequency they make.
PartsFitResult PlacedSections(const Design& design, const PartsRequest& parts,
                              const StockPlacement& placement)
{
    PartsFitResult result;
    // One index serves the placed sections, the design's frequencies and the capacitor list, so
    // all three must be in design order.
    for (std::size_t j = 0; j < placement.built.sections.size(); ++j) {
        const BuiltSection& built = placement.built.sections[j];
        FittedSection section;
        section.section = static_cast<int>(j + 1);
        section.exactHz = design.sectionHz[j];
        section.capacitorFarad = GeometricMean(built.capacitorFarad);
        const double wantedFarad = parts.sectionCapacitorsFarad.empty()
                                       ? design.capacitanceFarad
                                       : parts.sectionCapacitorsFarad[j];
        // The resistor that belongs to the wanted capacitor, not to the placed one: 1000 Hz with
        // 10 nF gives about 15.9 kohm.
        section.exactOhm = 1.0 / (2.0 * std::numbers::pi * section.exactHz * wantedFarad);
        const double ohm = GeometricMean(built.resistorOhm);
        section.resistor = {ohm, {ohm}, Joined::Single};
        section.builtHz = SectionHz(built);
        // Positive when the built section lies too high: 1010 Hz for 1000 Hz is +1 %.
        section.errorPct = (section.builtHz / section.exactHz - 1.0) * 100.0;
        result.sections.push_back(std::move(section));
    }
    // Taken from the placement because the means above hide the differences between the four
    // phases.
    result.minimum = placement.minimum;
    return result;
}

// The parts to fit: the request's, or with the optimal taper each section's
// capacitor of the taper.
PartsRequest TaperedParts(const StudyRequest& request)
{
    PartsRequest parts = request.parts;
    if (request.taper == Taper::None)
        return parts;
    std::vector<double> farad = OptimalTaper(request.design, request.order, request.termination);
    // The rounding has to come before the reset below, which clears the series it reads. Without a
    // series the exact taper values stay.
    if (parts.capacitors)
        farad = NearestSeriesCapacitors(farad, *parts.capacitors);
    parts.capacitors.reset();
    parts.sectionCapacitorsFarad = std::move(farad);
    return parts;
}

} // namespace

// Exceptions from PlaceStock pass straight through, so a cancelled placement leaves the caller no
// partial study.
Study RunStudy(const StudyRequest& request)
{
    const Design& design = request.design;
    const PartsRequest parts = TaperedParts(request);
    Study study;
    if (request.stock) {
        // The cancel flag and the progress callback go to the placement alone; the other branch
        // and the sweeps below do not consult them.
        study.placement =
            PlaceStock(design, *request.stock, parts.sectionCapacitorsFarad, request.order,
                       request.termination, request.cancel, request.progress);
        study.built = study.placement->built;
        study.fit = PlacedSections(design, parts, *study.placement);
    } else {
        study.fit = FitParts(design, parts);
        std::vector<double> resistors;
        std::vector<double> capacitors;
        for (const FittedSection& section : study.fit.sections) {
            resistors.push_back(section.resistor.ohm);
            capacitors.push_back(section.capacitorFarad);
        }
        study.built = MatchedNetwork(resistors, capacitors, request.order, request.termination);
    }

    const int sections = static_cast<int>(design.sectionHz.size());
    study.designDb = DesignRejectionDb(design.lowHz, design.highHz, sections);
    // Both responses share this sweep, so they can be compared point by point. It reaches past the
    // band by kSweepBandFactor at each end, while the extremes further down keep to the band
    // itself.
    const std::vector<double> sweep = LogSweep(
        design.lowHz / kSweepBandFactor, design.highHz * kSweepBandFactor, request.responsePoints);
    study.design = Response(DesignNetwork(design, request.order, request.termination), sweep);
    study.response = Response(study.built, sweep);
    const std::vector<OutputNoise> noise = NoiseAtOutput(study.built, sweep);
    // Relies on the response and the noise both holding one entry per sweep frequency, in sweep
    // order.
    for (std::size_t i = 0; i < sweep.size(); ++i) {
        study.response[i].noiseNvRtHz = NoiseNanovoltsPerRootHz(noise[i]);
        study.response[i].noiseFigureDb = NoiseFigureDb(noise[i]);
    }
    // The network is solved afresh at the frequencies FigureExtremes asks for, so the extremes do
    // not depend on responsePoints.
    study.gainDb =
        FigureExtremes(design.lowHz, design.highHz, sections, [&](std::span<const double> hz) {
            std::vector<double> gain;
            for (const ResponsePoint& p : Response(study.built, hz))
                gain.push_back(p.gainDb);
            return gain;
        });
    study.noiseFigureDb =
        FigureExtremes(design.lowHz, design.highHz, sections, [&](std::span<const double> hz) {
            std::vector<double> figure;
            for (const OutputNoise& n : NoiseAtOutput(study.built, hz))
                figure.push_back(NoiseFigureDb(n));
            return figure;
        });
    if (request.targetDb)
        study.minSections = FewestSections(design.lowHz, design.highHz, *request.targetDb);
    return study;
}

std::optional<double> ToleranceEstimateDb(const Study& study, const TolerancePlan& plan)
{
    // The quick estimate takes the two tolerances and the distribution but nothing about matching,
    // so a matched plan gets no estimate.
    if (plan.matching != Matching::None)
        return std::nullopt;
    return QuickToleranceEstimateDb(study.fit.minimum.db, plan.resistorPct, plan.capacitorPct,
                                    plan.distribution);
}

ToleranceStudy RunToleranceStudy(const Study& study, const Design& design,
                                 const TolerancePlan& plan, std::optional<double> targetDb,
                                 const std::function<void(double fraction)>& progress,
                                 const std::atomic<bool>* cancel)
{
    // Braced initialisers run from left to right, so the estimate is made before the long Monte
    // Carlo run starts.
    return {
        ToleranceEstimateDb(study, plan),
        RunMonteCarlo(study.built, design.lowHz, design.highHz, plan, targetDb, progress, cancel)};
}

} // namespace analysis
