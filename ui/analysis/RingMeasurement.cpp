// SPDX-License-Identifier: GPL-3.0-or-later
#include "RingMeasurement.h"

#include "Catalogue.h"
#include "Designators.h"
#include "DisplayNumbers.h"
#include "FileRead.h"
#include "Stimulus.h"
#include "ToneReading.h"
#include "Touchstone.h"
#include "Wav.h"
#include "polyphase/Response.h"

#include <cmath>
#include <limits>

namespace analysis_window {

namespace {

// The largest Touchstone file read, as the command line reads it.
constexpr std::size_t kMaxTouchstoneBytes = 16u * 1024u * 1024u;
constexpr int kDbDecimals = 2;
constexpr int kHzDecimals = 1;
constexpr int kDegreeDecimals = 3;
constexpr int kPercentDecimals = 1;

using display::Figure;

// What a source gives: its value, or the file refused.
template <class T> using Read = std::variant<T, MeasureRefusal>;

Read<std::string> FileBytes(const std::string& path, std::size_t most)
{
    auto read = exports::ReadWholeFile(path, most);
    if (const auto* failure = std::get_if<exports::ReadFailure>(&read))
        return MeasureRefusal{path,
                              "cannot read the file: " + exports::EnglishReadFailure(*failure)};
    return std::move(std::get<std::string>(read));
}

Read<measure::RecordingReading> ReadRecording(const std::string& path,
                                              const measure::StimulusPlan& plan)
{
    const Read<std::string> bytes = FileBytes(path, measure::kMaxWavBytes);
    if (const auto* refusal = std::get_if<MeasureRefusal>(&bytes))
        return *refusal;
    const auto wav = measure::ReadStereoWav(std::get<std::string>(bytes), plan.sampleRateHz);
    if (const auto* error = std::get_if<measure::WavError>(&wav))
        return MeasureRefusal{path, measure::EnglishWavError(*error)};
    const auto tones = measure::ReadTones(std::get<measure::StereoRecording>(wav), plan);
    if (const auto* problem = std::get_if<measure::ToneProblem>(&tones))
        return MeasureRefusal{path, measure::EnglishToneProblem(*problem)};
    return std::get<measure::RecordingReading>(tones);
}

Read<std::vector<measure::TransmissionPoint>> ReadS2p(const std::string& path)
{
    const Read<std::string> bytes = FileBytes(path, kMaxTouchstoneBytes);
    if (const auto* refusal = std::get_if<MeasureRefusal>(&bytes))
        return *refusal;
    auto read = measure::ReadTouchstone(std::get<std::string>(bytes));
    if (const auto* error = std::get_if<measure::TouchstoneError>(&read))
        return MeasureRefusal{path, measure::EnglishTouchstoneError(*error)};
    return std::move(std::get<std::vector<measure::TransmissionPoint>>(read));
}

Read<std::vector<measure::OutputPair>> ReadTouchstonePair(const std::string& iPath,
                                                          const std::string& qPath)
{
    auto i = ReadS2p(iPath);
    if (const auto* refusal = std::get_if<MeasureRefusal>(&i))
        return *refusal;
    auto q = ReadS2p(qPath);
    if (const auto* refusal = std::get_if<MeasureRefusal>(&q))
        return *refusal;
    const auto& iPoints = std::get<std::vector<measure::TransmissionPoint>>(i);
    const auto& qPoints = std::get<std::vector<measure::TransmissionPoint>>(q);
    bool same = iPoints.size() == qPoints.size();
    for (std::size_t k = 0; same && k < iPoints.size(); ++k)
        same = iPoints[k].hz == qPoints[k].hz;
    if (!same)
        return MeasureRefusal{iPath + "," + qPath, "the two files hold different frequencies"};
    std::vector<measure::OutputPair> pairs;
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < iPoints.size(); ++k)
        pairs.push_back({iPoints[k].hz, iPoints[k].s21, qPoints[k].s21, unknown, unknown});
    return pairs;
}

Read<std::vector<measure::OutputPair>> ReadOutputs(const MeasureSources& sources,
                                                   const measure::StimulusPlan& plan)
{
    if (sources.touchstone)
        return ReadTouchstonePair(sources.touchstone->first, sources.touchstone->second);
    const auto measured = ReadRecording(*sources.recording, plan);
    if (const auto* refusal = std::get_if<MeasureRefusal>(&measured))
        return *refusal;
    const auto& reading = std::get<measure::RecordingReading>(measured);
    if (!sources.calibration)
        return measure::OutputsOf(reading);
    const auto loop = ReadRecording(*sources.calibration, plan);
    if (const auto* refusal = std::get_if<MeasureRefusal>(&loop))
        return *refusal;
    std::vector<measure::OutputPair> outputs =
        measure::CalibratedOutputs(reading, std::get<measure::RecordingReading>(loop));
    if (outputs.empty())
        return MeasureRefusal{*sources.calibration, "none of the recording's tones found in it"};
    return outputs;
}

// The rejection as a sound card or a balun drives the ring: push-pull.
std::vector<double> PushPullRejection(analysis::BuiltNetwork network, const std::vector<double>& hz)
{
    network.termination.drive = analysis::Drive::PushPull;
    std::vector<double> db;
    for (const analysis::ResponsePoint& point : analysis::Response(network, hz))
        db.push_back(point.rejectionDb);
    return db;
}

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
    const std::string_view form = error.rcErrorPct < 0.0
                                      ? catalogue::Tr("section %1: RC %2 % low, ±%3 %: "
                                                      "check %4…%5 and %6…%7")
                                      : catalogue::Tr("section %1: RC %2 % high, ±%3 %: "
                                                      "check %4…%5 and %6…%7");
    return catalogue::Fill(
        form, {std::to_string(error.section),
               display::CutText(std::fabs(error.rcErrorPct), kPercentDecimals, Figure::Measure,
                                separator),
               display::CutText(error.uncertaintyPct, kPercentDecimals, Figure::Measure, separator),
               exports::ResistorDesignator(error.section, 0, 0, 1),
               exports::ResistorDesignator(error.section, 3, 0, 1),
               exports::CapacitorDesignator(error.section, 0),
               exports::CapacitorDesignator(error.section, 3)});
}

} // namespace

std::optional<MeasureOutcome> MeasureRing(const forms::RingNetworks& ring,
                                          const forms::DesignInput& design,
                                          const std::vector<double>& sweepHz,
                                          const MeasureSources& sources, int sampleRateHz,
                                          std::optional<int> tones, const std::atomic<bool>& cancel)
{
    const auto planned = measure::PlanStimulus(design.lowHz, design.highHz, sampleRateHz, tones);
    if (!planned.plan)
        return MeasureRefusal{sources.recording.value_or(""),
                              measure::EnglishStimulusProblem(planned.problem)};
    const Read<std::vector<measure::OutputPair>> read = ReadOutputs(sources, *planned.plan);
    if (const auto* refusal = std::get_if<MeasureRefusal>(&read))
        return *refusal;
    if (cancel)
        return std::nullopt;
    const auto& outputs = std::get<std::vector<measure::OutputPair>>(read);

    RingMeasurement measurement;
    measurement.fromRecording = !sources.touchstone;
    measurement.calibrated = measurement.fromRecording && sources.calibration.has_value();
    std::vector<double> hz;
    for (const measure::OutputPair& pair : outputs) {
        hz.push_back(pair.hz);
        measurement.points.push_back(measure::FiguresOf(pair));
    }
    measurement.designDb = PushPullRejection(ring.designed, hz);
    measurement.builtDb = PushPullRejection(ring.built, hz);
    measurement.minRejectionDb =
        measure::MinRejectionDb(measurement.points, design.lowHz, design.highHz);
    measurement.designCurve = Curve(sweepHz, PushPullRejection(ring.designed, sweepHz));
    measurement.builtCurve = Curve(sweepHz, PushPullRejection(ring.built, sweepHz));
    if (cancel)
        return std::nullopt;
    measurement.diagnosis = measure::DiagnoseRing(ring.built, outputs);
    return measurement;
}

std::optional<std::string> StimulusWav(const forms::DesignInput& design, int sampleRateHz)
{
    const auto planned = measure::PlanStimulus(design.lowHz, design.highHz, sampleRateHz);
    if (!planned.plan)
        return std::nullopt;
    return measure::PushPullWav(measure::StimulusSamples(*planned.plan), sampleRateHz);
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
    for (std::size_t k = 0; k < measurement.points.size(); ++k) {
        const measure::MeasuredPoint& p = measurement.points[k];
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
    if (!measurement.fromRecording)
        return Text(catalogue::Tr("Network analyser"));
    return Text(measurement.calibrated ? catalogue::Tr("Recording, calibrated")
                                       : catalogue::Tr("Recording"));
}

} // namespace analysis_window
