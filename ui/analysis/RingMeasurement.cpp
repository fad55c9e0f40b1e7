// SPDX-License-Identifier: GPL-3.0-or-later
#include "RingMeasurement.h"

#include "Catalogue.h"
#include "DisplayNumbers.h"
#include "MeasureWords.h"
#include "RingComparison.h"
#include "Stimulus.h"

#include <utility>

namespace analysis_window {

namespace {

// Measures a built ring from its files and words the result for display. MeasureRing plans the
// stimulus, reads the outputs against that plan, compares them with the designed and built
// networks and diagnoses the sections; it yields a measurement, a refusal or, when cancelled,
// nothing. The text functions take the finished measurement or refusal and change neither, so they
// can be called in any order. The decimals below are shared by them, which keeps a figure alike in
// the table and in the lines.
constexpr int kDbDecimals = 2;
constexpr int kHzDecimals = 1;
constexpr int kDegreeDecimals = 3;

using display::Figure;
using measuring::PushPullRejection;

// Pairs the two lists by index. db must be at least as long as hz, since only the length of hz
// bounds the loop.
std::vector<CurvePoint> Curve(const std::vector<double>& hz, const std::vector<double>& db)
{
    std::vector<CurvePoint> curve;
    for (std::size_t k = 0; k < hz.size(); ++k)
        curve.emplace_back(hz[k], db[k]);
    return curve;
}

std::string Text(std::string_view text)
{
    return std::string(text);
}

// "section 3: RC 2.9 % low, ±0.3 %: check R3_0…R3_3 and C3_0…C3_3"
std::string SectionLine(const measure::SectionError& error, std::string_view separator)
{
    // Both wordings number their places alike, so one list of arguments serves either. The
    // direction comes from check.low, and the list's order must follow %1 to %7: the section, its
    // error, the uncertainty, then the first and last resistor and capacitor.
    const measuring::SectionCheck check = measuring::SectionCheckOf(error, separator);
    return catalogue::Fill(check.low ? catalogue::Tr("section %1: RC %2 % low, ±%3 %: "
                                                     "check %4…%5 and %6…%7")
                                     : catalogue::Tr("section %1: RC %2 % high, ±%3 %: "
                                                     "check %4…%5 and %6…%7"),
                           {check.section, check.errorPct, check.uncertaintyPct,
                            check.firstResistor, check.lastResistor, check.firstCapacitor,
                            check.lastCapacitor});
}

} // namespace

std::optional<MeasureOutcome> MeasureRing(const forms::RingNetworks& ring,
                                          const forms::DesignInput& design,
                                          const std::vector<double>& sweepHz,
                                          const MeasureSources& sources, int sampleRateHz,
                                          std::optional<int> tones, const std::atomic<bool>& cancel)
{
    const auto planned = measure::PlanStimulus(design.lowHz, design.highHz, sampleRateHz, tones);
    // No file has been read yet, so a stimulus that can't be planned is reported under the
    // recording's path, or under an empty path when the sources name no recording.
    if (!planned.plan)
        return MeasureRefusal{sources.recording.value_or(""), planned.problem};
    const measuring::OutputsRead read = measuring::ReadOutputs(sources, *planned.plan);
    if (const auto* refusal = std::get_if<measuring::FileRefusal>(&read))
        return MeasureRefusal{refusal->path, *refusal};
    // The flag is looked at only between steps, as neither reading nor comparing is handed it: a
    // cancel during the reading takes effect here. A file refusal is returned first, even if the
    // flag is set by then.
    if (cancel)
        return std::nullopt;
    const auto& outputs = std::get<std::vector<measure::OutputPair>>(read);

    measuring::RingComparison compared = measuring::CompareWithRing(ring, design, outputs);
    RingMeasurement measurement;
    // A Touchstone source decides the kind even if a recording is named too, and a calibration
    // then doesn't count.
    measurement.fromRecording = !sources.touchstone;
    measurement.calibrated = measurement.fromRecording && sources.calibration.has_value();
    measurement.points = std::move(compared.points);
    measurement.designDb = std::move(compared.designDb);
    measurement.builtDb = std::move(compared.builtDb);
    measurement.minRejectionDb = compared.minRejectionDb;
    // These curves are computed at the sweep's frequencies, whereas designDb and builtDb go with
    // the measured points, index by index.
    measurement.designCurve = Curve(sweepHz, PushPullRejection(ring.designed, sweepHz));
    measurement.builtCurve = Curve(sweepHz, PushPullRejection(ring.built, sweepHz));
    if (cancel)
        return std::nullopt;
    // The diagnosis starts from the ring as built, not as designed. It may come back empty, which
    // DiagnosisLines turns into a line of its own.
    measurement.diagnosis = measure::DiagnoseRing(ring.built, outputs);
    return measurement;
}

// The reason is either a file refusal or a stimulus problem. A further kind would need its own
// branch here, or std::get would throw.
std::string ReasonText(const MeasureRefusal& refusal)
{
    if (const auto* file = std::get_if<measuring::FileRefusal>(&refusal.why))
        return measuring::ReasonText(*file);
    return measuring::StimulusProblemText(std::get<measure::StimulusProblem>(refusal.why));
}

// MeasureRing makes a plan anew from the band and rate it is given, so a recording of this WAV has
// to be measured with the same two values.
std::optional<std::string> StimulusWav(const forms::DesignInput& design, int sampleRateHz)
{
    const auto planned = measure::PlanStimulus(design.lowHz, design.highHz, sampleRateHz);
    if (!planned.plan)
        return std::nullopt;
    return measuring::StimulusWav(*planned.plan);
}

TextTable MeasuredPointsTable(const RingMeasurement& measurement, std::string_view separator)
{
    const auto cut = [separator](double value, int decimals, Figure figure) {
        return display::CutText(value, decimals, figure, separator);
    };
    TextTable table;
    table.headers = {Text(catalogue::Tr("f, Hz")),      Text(catalogue::Tr("Rejection, dB")),
                     Text(catalogue::Tr("Q/I, dB")),    Text(catalogue::Tr("Phase error, °")),
                     Text(catalogue::Tr("SNR, dB")),    Text(catalogue::Tr("Lower bound")),
                     Text(catalogue::Tr("Design, dB")), Text(catalogue::Tr("Built, dB"))};
    // designDb and builtDb are read at the index of the point, so both must be at least as long as
    // points.
    for (std::size_t k = 0; k < measurement.points.size(); ++k) {
        const measure::MeasuredPoint& p = measurement.points[k];
        // The cells stand in the order of the headers above, and a change to one needs the same
        // change in the other. A point marked as a lower bound shows it twice: "≥ " before its
        // rejection and a yes in its own column.
        table.rows.push_back(
            {cut(p.hz, kHzDecimals, Figure::Measure),
             (p.lowerBound ? "≥ " : "") + cut(p.rejectionDb, kDbDecimals, Figure::MoreIsBetter),
             cut(p.ratioDb, kDbDecimals, Figure::Measure),
             cut(p.phaseErrorDeg, kDegreeDecimals, Figure::Measure),
             cut(p.snrDb, kDbDecimals, Figure::Measure),
             p.lowerBound ? Text(catalogue::Tr("yes")) : std::string(display::kNoFigure),
             cut(measurement.designDb[k], kDbDecimals, Figure::MoreIsBetter),
             cut(measurement.builtDb[k], kDbDecimals, Figure::MoreIsBetter)});
    }
    return table;
}

std::string MinRejectionText(const RingMeasurement& measurement, std::string_view separator)
{
    // Cut with the same decimals and the same Figure as the table's rejection column, so the least
    // value reads the same in both places.
    return catalogue::Fill(catalogue::Tr("Least measured rejection in the band: %1 dB"),
                           {display::CutText(measurement.minRejectionDb, kDbDecimals,
                                             Figure::MoreIsBetter, separator)});
}

std::vector<std::string> DiagnosisLines(const RingMeasurement& measurement,
                                        std::string_view separator)
{
    if (!measurement.diagnosis)
        return {Text(catalogue::Tr("Too few points to tell the sections apart."))};
    const measure::RingDiagnosis& diagnosis = *measurement.diagnosis;
    std::vector<std::string> lines;
    const std::vector<measure::SectionError> named = diagnosis.Named();
    // A network that doesn't fit the ring gets the wiring line in place of the all-clear, even
    // when no section is named. Named sections are listed in either case: three of them in a ring
    // that fits give four lines, the residual last.
    if (!diagnosis.fitsRing)
        lines.push_back(Text(
            catalogue::Tr("The network does not behave like the ring: look for a wiring fault.")));
    else if (named.empty())
        lines.push_back(Text(catalogue::Tr("No section is off by more than its uncertainty.")));
    for (const measure::SectionError& section : named)
        lines.push_back(SectionLine(section, separator));
    lines.push_back(catalogue::Fill(
        catalogue::Tr("Residual after the fit: %1 dB"),
        {display::CutText(diagnosis.residualDb, kDbDecimals, Figure::Measure, separator)}));
    return lines;
}

std::string SourceText(const RingMeasurement& measurement)
{
    // Checked first, as calibrated tells something only about a recording.
    if (!measurement.fromRecording)
        return Text(catalogue::Tr("Network analyser"));
    return Text(measurement.calibrated ? catalogue::Tr("Recording, calibrated")
                                       : catalogue::Tr("Recording"));
}

} // namespace analysis_window
