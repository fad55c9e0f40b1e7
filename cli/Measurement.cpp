// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measurement.h"

#include "Catalogue.h"
#include "DisplayNumbers.h"
#include "JsonObject.h"
#include "MeasureFiles.h"
#include "MeasureWords.h"
#include "MeasuredPoints.h"
#include "OptionValues.h"
#include "PolyphaseForm.h"
#include "RingComparison.h"
#include "RingFit.h"
#include "TextColumns.h"

namespace {

// Carries out a measurement request against a finished analysis run and returns the results as
// text for the caller to place. RunMeasurement plans the test signal, reads the measured files
// against that plan, compares them with the ring and diagnoses its sections. The results go out
// twice: as JSON keys with the values as computed, and as table lines with figures cut to the
// decimals set here. WithKeysAfterYieldStudy then puts the keys into the analysis's JSON. A
// refusal throws before any output is returned, so the test signal's file is lost with it.
constexpr int kDbDecimals = 2;
constexpr int kHzDecimals = 1;
constexpr int kDegreeDecimals = 3;
// Also the decimals of the test signal's length in seconds.
constexpr int kPercentDecimals = 1;

using catalogue::Fill;
using catalogue::Tr;
using display::Figure;

// The option a file was given with, as the refusal names it.
std::string OptionOf(measuring::SourceFile file)
{
    // A recording and either Touchstone file come from the same option, so everything but the
    // calibration is named --measured.
    return file == measuring::SourceFile::Calibration ? "--calibration" : "--measured";
}

std::string RefusalMessage(const measuring::FileRefusal& refusal)
{
    // Reads as "--measured REC.wav: " followed by the reason.
    return OptionOf(refusal.file) + " " + refusal.path + ": " + measuring::ReasonText(refusal);
}

measuring::MeasureSources SourcesOf(const MeasureRequest& request)
{
    return {.recording = request.recordingPath,
            .touchstone = request.touchstonePaths,
            .calibration = request.calibrationPath};
}

// "section 3: RC 2.9 % low, ±0.3 %: check R3_0…R3_3 and C3_0…C3_3", in the
// window's words.
std::string SectionText(const measure::SectionError& error, const std::string& separator)
{
    // The check brings its figures and part names ready as text. The sign of the error is told by
    // the choice of template, "low" or "high".
    const measuring::SectionCheck check = measuring::SectionCheckOf(error, separator);
    return Fill(check.low ? Tr("section %1: RC %2 % low, ±%3 %: check %4…%5 and %6…%7")
                          : Tr("section %1: RC %2 % high, ±%3 %: check %4…%5 and %6…%7"),
                {check.section, check.errorPct, check.uncertaintyPct, check.firstResistor,
                 check.lastResistor, check.firstCapacitor, check.lastCapacitor});
}

std::string StimulusJson(const measure::StimulusPlan& plan)
{
    return exports::JsonObject()
        .Integer("sample_rate_hz", plan.sampleRateHz)
        .Raw("tones", exports::JsonArray(plan.tones,
                                         [](const measure::Tone& tone) {
                                             return exports::JsonObject()
                                                 .Number("f_hz", tone.hz)
                                                 .Number("start_s", tone.startS)
                                                 .Number("seconds", tone.seconds)
                                                 .Close();
                                         }))
        .Close();
}

} // namespace

// Works in stages with two early ends: a refusal throws, and a request for the test signal alone
// returns before any file is read. The run's study and form are dereferenced unchecked, so both
// must be set.
MeasurementOutput RunMeasurement(const AnalysisRun& run, const MeasureRequest& request,
                                 const std::string& separator)
{
    const auto cut = [&](double value, int decimals, Figure figure) {
        return display::CutText(value, decimals, figure, separator);
    };
    MeasurementOutput output;
    const bool recording = request.recordingPath.has_value();
    const std::optional<forms::RingNetworks> ring = forms::RingNetworksOf(*run.study);
    // Only the comparison needs the ring's networks. A test signal alone is made for any topology,
    // as its plan takes just the band, the rate and the tones.
    if ((recording || request.touchstonePaths) && !ring)
        Fail(Fill(Tr("%1: does not apply to --topology %2, which is not the RC ring"),
                  {"--measured", run.form->Name()}));
    // The plan is worked out anew in each run and not taken from the recording. A recording
    // therefore has to be read with the same band, rate and tone count that its test signal was
    // written with.
    const auto planned = measure::PlanStimulus(run.design.lowHz, run.design.highHz,
                                               request.sampleRateHz, request.tones);
    if (!planned.plan)
        Fail("--stimulus-rate: " + measuring::StimulusProblemText(planned.problem));
    const measure::StimulusPlan& plan = *planned.plan;
    // The plan is shown for a recording too, since the recording is read by it. Each key starts
    // with a comma because it is inserted after an existing member. The front and back tones are
    // read below, so a plan must hold at least one tone.
    if (request.stimulusPath || recording) {
        output.jsonKeys += ",\"stimulus\":" + StimulusJson(plan);
        output.table += "\n" +
                        Fill(Tr("Test signal  %1 Hz, %2 tones from %3 to %4 Hz, %5 s"),
                             {std::to_string(plan.sampleRateHz), std::to_string(plan.tones.size()),
                              cut(plan.tones.front().hz, kHzDecimals, Figure::Measure),
                              cut(plan.tones.back().hz, kHzDecimals, Figure::Measure),
                              cut(plan.totalSeconds, kPercentDecimals, Figure::Measure)}) +
                        "\n";
    }
    if (request.stimulusPath)
        output.files.push_back({"--stimulus", *request.stimulusPath, measuring::StimulusWav(plan)});
    if (!recording && !request.touchstonePaths)
        return output;

    const measuring::OutputsRead read = measuring::ReadOutputs(SourcesOf(request), plan);
    // The result holds either a refusal or the output pairs, so the std::get below is reached only
    // when the pairs are there.
    if (const auto* refusal = std::get_if<measuring::FileRefusal>(&read))
        Fail(RefusalMessage(*refusal));
    const auto& outputs = std::get<std::vector<measure::OutputPair>>(read);
    // The points and the two rejection lists run in parallel: index k means the same frequency in
    // all three, and the loop below relies on it.
    const measuring::RingComparison compared =
        measuring::CompareWithRing(*ring, run.design, outputs);
    const std::vector<measure::MeasuredPoint>& points = compared.points;
    const std::vector<double>& designDb = compared.designDb;
    const std::vector<double>& builtDb = compared.builtDb;
    const double least = compared.minRejectionDb;
    // The sections are judged against the built network, not the ideal design. Without a diagnosis
    // the JSON says null and the summary keeps only its first row.
    const std::optional<measure::RingDiagnosis> diagnosis =
        measure::DiagnoseRing(ring->built, outputs);

    std::string pointsJson = "[";
    // Starts with one empty row, which the loop fills with the headings. Their order must match
    // the cells pushed for each point below.
    std::vector<std::vector<std::string>> rows(1);
    for (const std::string_view heading :
         {Tr("f, Hz"), Tr("rejection, dB"), Tr("Q/I, dB"), Tr("phase error, deg"), Tr("SNR, dB"),
          Tr("design, dB"), Tr("built, dB")})
        rows.front().emplace_back(heading);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const measure::MeasuredPoint& p = points[k];
        // The comma goes before each point but the first, so no points give "[]" and two give
        // "[{...},{...}]".
        if (k > 0)
            pointsJson += ',';
        pointsJson += exports::JsonObject()
                          .Number("f_hz", p.hz)
                          .Number("rejection_db", p.rejectionDb)
                          .Number("ratio_db", p.ratioDb)
                          .Number("phase_error_deg", p.phaseErrorDeg)
                          .Number("snr_db", p.snrDb)
                          .Raw("lower_bound", p.lowerBound ? "true" : "false")
                          .Number("design_rejection_db", designDb[k])
                          .Number("built_rejection_db", builtDb[k])
                          .Close();
        // A rejection known only as a lower bound is marked "≥ " here, while the JSON keeps the
        // plain number and says so in lower_bound. The three rejections are cut as figures where
        // more is better, the others as plain measures.
        rows.push_back(
            {cut(p.hz, kHzDecimals, Figure::Measure),
             (p.lowerBound ? "≥ " : "") + cut(p.rejectionDb, kDbDecimals, Figure::MoreIsBetter),
             cut(p.ratioDb, kDbDecimals, Figure::Measure),
             cut(p.phaseErrorDeg, kDegreeDecimals, Figure::Measure),
             cut(p.snrDb, kDbDecimals, Figure::Measure),
             cut(designDb[k], kDbDecimals, Figure::MoreIsBetter),
             cut(builtDb[k], kDbDecimals, Figure::MoreIsBetter)});
    }
    pointsJson += "]";

    std::string diagnosisJson = "null";
    std::vector<std::vector<std::string>> summary = {
        {std::string(Tr("Least measured rejection in the band")),
         Fill(Tr("%1 dB"), {cut(least, kDbDecimals, Figure::MoreIsBetter)})}};
    if (diagnosis) {
        // Both the JSON's sections and the summary's rows come from this list, so they name the
        // same sections.
        const std::vector<measure::SectionError> named = diagnosis->Named();
        diagnosisJson =
            exports::JsonObject()
                .Raw("sections", exports::JsonArray(named,
                                                    [](const measure::SectionError& s) {
                                                        return exports::JsonObject()
                                                            .Integer("section", s.section)
                                                            .Number("rc_error_pct", s.rcErrorPct)
                                                            .Number("uncertainty_pct",
                                                                    s.uncertaintyPct)
                                                            .Close();
                                                    }))
                .Number("residual_db", diagnosis->residualDb)
                .Raw("fits_ring", diagnosis->fitsRing ? "true" : "false")
                .Close();
        // A network that does not fit the ring is reported first, since an empty list of sections
        // would otherwise read as a good result.
        if (!diagnosis->fitsRing)
            summary.push_back({std::string(Tr("Diagnosis")),
                               std::string(Tr("the network does not behave like the ring: "
                                              "look for a wiring fault"))});
        else if (named.empty())
            summary.push_back({std::string(Tr("Diagnosis")),
                               std::string(Tr("no section off by more than its uncertainty"))});
        // Only the first section's row carries the label: with sections 2 and 5 named, the row for
        // 2 begins with "Diagnosis" and the row for 5 with an empty cell.
        for (const measure::SectionError& section : named)
            summary.push_back(
                {named.front().section == section.section ? std::string(Tr("Diagnosis")) : "",
                 SectionText(section, separator)});
        summary.push_back(
            {std::string(Tr("Residual after the fit")),
             Fill(Tr("%1 dB"), {cut(diagnosis->residualDb, kDbDecimals, Figure::Measure)})});
    }
    // Read accepts a calibration only beside a recording, so "calibrated" is false for a
    // Touchstone source.
    output.jsonKeys +=
        ",\"measurement\":" + exports::JsonObject()
                                  .Text("source", recording ? "recording" : "touchstone")
                                  .Raw("calibrated", request.calibrationPath ? "true" : "false")
                                  .Raw("points", pointsJson)
                                  .Number("min_rejection_db", least)
                                  .Raw("diagnosis", diagnosisJson)
                                  .Close();
    output.table +=
        "\n" +
        std::string(recording ? request.calibrationPath ? Tr("Measured (recording, calibrated)")
                                                        : Tr("Measured (recording)")
                              : Tr("Measured (network analyser)")) +
        "\n" + AlignedRows(rows, {}) + "\n" + AlignedRows(summary, {true, true});
    return output;
}

// Finds the end of the value by scanning, without parsing the whole JSON. With keys ,"stimulus":{}
// the text {"a":1,"yield_study":null,"b":2} becomes
// {"a":1,"yield_study":null,"stimulus":{},"b":2}. The keys must bring their own leading comma and
// no trailing one.
std::string WithKeysAfterYieldStudy(const std::string& analysisJson, const std::string& keys)
{
    const std::string key = ",\"yield_study\":";
    const std::size_t start = analysisJson.find(key);
    // The searched key includes its leading comma, so it is found only after another member. If it
    // is absent, or there is nothing to add, the JSON goes back unchanged.
    if (start == std::string::npos || keys.empty())
        return analysisJson;
    // The value is null or an object; strings in it hold no quote, brace or
    // bracket that is not escaped.
    std::size_t at = start + key.size();
    // Counts the brackets opened inside the value. A comma ends the value only at depth 0; those
    // between an object's own members lie deeper.
    int depth = 0;
    bool inString = false;
    for (; at < analysisJson.size(); ++at) {
        const char c = analysisJson[at];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']') {
            // A closing bracket at depth 0 belongs to the enclosing object: the value was its last
            // member, and the keys go in before that bracket.
            if (depth == 0)
                break;
            --depth;
        } else if (c == ',' && depth == 0)
            break;
    }
    return analysisJson.substr(0, at) + keys + analysisJson.substr(at);
}
