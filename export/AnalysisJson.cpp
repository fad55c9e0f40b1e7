// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisJson.h"

#include "ChoiceNames.h"
#include "NumberText.h"

#include <string_view>

namespace exports {
namespace {

// The object is built by appending: a key and its value at a time.
class JsonObject
{
public:
    // Key and value go in verbatim, without escaping or checking: value must already be valid
    // JSON, and a repeated key would appear twice. Keys come out in the order of the calls.
    // Returning the object itself lets calls chain.
    JsonObject& Raw(std::string_view key, std::string_view value)
    {
        // An empty text means no key has been written yet, so the first key brings the opening
        // brace and later ones a comma: Integer("section", 1) then Integer("trials", 5) gives
        // {"section":1,"trials":5 until Close adds the brace.
        m_text += m_text.empty() ? "{\"" : ",\"";
        m_text += key;
        m_text += "\":";
        m_text += value;
        return *this;
    }
    JsonObject& Number(std::string_view key, double value) { return Raw(key, JsonNumber(value)); }
    // An absent value still writes its key, with null, so a reader finds the same keys whether or
    // not the value exists.
    JsonObject& Number(std::string_view key, const std::optional<double>& value)
    {
        return Raw(key, value ? JsonNumber(*value) : "null");
    }
    JsonObject& Integer(std::string_view key, long long value)
    {
        return Raw(key, std::to_string(value));
    }
    // Only quotes are added. The value must hold no quote, backslash or control character, which
    // would need escaping in JSON.
    JsonObject& Text(std::string_view key, std::string_view value)
    {
        std::string quoted = "\"";
        quoted += value;
        quoted += '"';
        return Raw(key, quoted);
    }
    // Returns a finished copy and leaves the object open. At least one key must come first,
    // because Raw writes the opening brace with it.
    std::string Close() const { return m_text + "}"; }

private:
    std::string m_text;
};

// "[a,b,...]" of the items' texts.
template <typename Items, typename Write> std::string Array(const Items& items, Write write)
{
    // The text starts as the bracket alone, so a length above 1 means an item is already there and
    // a comma is due. Items "a" and "b" give [, [a, [a,b and then [a,b]; no items give [].
    std::string text = "[";
    for (const auto& item : items) {
        if (text.size() > 1)
            text += ',';
        text += write(item);
    }
    return text + "]";
}

// The views point at string literals, so they stay valid after the return. The switch has no
// default, so compilers that check enum switches can point out a new enumerator left unhandled
// here.
std::string_view JoinedName(analysis::Joined joined)
{
    switch (joined) {
    case analysis::Joined::Series:
        return "series";
    case analysis::Joined::Parallel:
        return "parallel";
    case analysis::Joined::Single:
        break;
    }
    return "single";
}

// Returned still open, so that AllpassPart can add its key after the shared ones; Part closes it
// as it is.
JsonObject PartKeys(const analysis::FittedSection& section)
{
    return JsonObject()
        .Integer("section", section.section)
        .Number("r_ohm", section.resistor.ohm)
        .Raw("resistors_ohm", Array(section.resistor.partsOhm, JsonNumber))
        .Text("joined", JoinedName(section.resistor.joined))
        .Number("c_nf", FaradToNanofarad(section.capacitorFarad))
        .Number("f_hz", section.builtHz)
        .Number("f_error_pct", section.errorPct);
}

std::string Part(const analysis::FittedSection& section)
{
    return PartKeys(section).Close();
}

std::string AllpassPart(const analysis::AllpassFittedSection& section)
{
    // Text takes a string, so the single chain letter is first made into a string of length one.
    return PartKeys(section)
        .Text("chain", std::string(1, analysis::ChainLetter(section.chain)))
        .Close();
}

std::string Point(const analysis::ResponsePoint& point)
{
    return JsonObject()
        .Number("f_hz", point.hz)
        .Number("rejection_db", point.rejectionDb)
        .Number("gain_db", point.gainDb)
        .Number("phase_error_deg", point.phaseErrorDeg)
        .Number("amplitude_error_db", point.amplitudeErrorDb)
        .Close();
}

std::string Tolerance(const std::optional<ToleranceAnalysis>& tolerance)
{
    // A study that was not run becomes the bare word null, which Results inserts with Raw under
    // the same key.
    if (!tolerance)
        return "null";
    const analysis::TolerancePlan& plan = tolerance->plan;
    const analysis::ToleranceResult& result = tolerance->study.result;
    // Closed on its own first, then nested below through Raw; Text would turn the object into a
    // quoted string.
    const std::string statistics = JsonObject()
                                       .Number("mean", result.mean)
                                       .Number("p50", result.p50)
                                       .Number("p10", result.p10)
                                       .Number("p1", result.p1)
                                       .Number("worst", result.worst)
                                       .Close();
    // The seed is converted by std::to_string in its own type, while Integer would first convert
    // it to long long.
    return JsonObject()
        .Text("distribution", DistributionName(plan.distribution))
        .Number("tolerance_r_pct", plan.resistorPct)
        .Number("tolerance_c_pct", plan.capacitorPct)
        .Raw("matched", plan.matched ? "true" : "false")
        .Integer("trials", plan.trials)
        .Raw("seed", std::to_string(plan.seed))
        .Integer("points", plan.points)
        .Number("estimate_db", tolerance->study.estimateDb)
        .Raw("min_rejection_db", statistics)
        .Number("yield", result.yield)
        .Close();
}

JsonObject Choices(const analysis::PartsRequest& parts)
{
    return JsonObject()
        .Text("resistors", ResistorChoiceName(parts.resistors))
        .Text("fit", analysis::FitName(parts.fit))
        .Text("capacitors", CapacitorChoiceName(parts.capacitors));
}

// The keys after the parts, the same for both kinds of network.
template <typename Request, typename StudyType>
JsonObject& Results(JsonObject& object, const Request& request, const StudyType& study,
                    const std::optional<ToleranceAnalysis>& tolerance)
{
    // Appends to the caller's object and returns that same object still open, so the caller
    // decides whether more keys follow before Close.
    return object.Number("min_rejection_db", study.fit.minimum.db)
        .Number("min_rejection_hz", study.fit.minimum.hz)
        .Raw("response", Array(study.response, Point))
        .Raw("tolerance", Tolerance(tolerance))
        .Number("target_db", request.targetDb)
        .Raw("min_sections", study.minSections ? std::to_string(*study.minSections) : "null");
}

} // namespace

std::string AnalysisJson(const analysis::StudyRequest& request, const analysis::Study& study,
                         const std::optional<ToleranceAnalysis>& tolerance)
{
    const analysis::Termination& t = request.termination;
    // Kept in a named variable because Results takes a non-const reference. The statements below
    // must keep their order, since it fixes the order of the keys.
    JsonObject object = Choices(request.parts);
    object.Text("drive", kPushPullDrive)
        .Number("source_ohm", t.sourceOhm)
        .Number("load_ohm", t.loadOhm)
        .Raw("load_nf", t.loadFarad ? JsonNumber(FaradToNanofarad(*t.loadFarad)) : "null")
        .Text("order", OrderName(request.order))
        .Raw("parts", Array(study.fit.sections, Part));
    return Results(object, request, study, tolerance).Close();
}

std::string AnalysisJson(const analysis::AllpassStudyRequest& request,
                         const analysis::AllpassStudy& study,
                         const std::optional<ToleranceAnalysis>& tolerance)
{
    JsonObject object = Choices(request.parts);
    object.Text("drive", kSingleEndedDrive)
        .Number("source_ohm", 0.0)
        .Raw("load_ohm", "null")
        .Raw("load_nf", "null")
        .Text("order", OrderName(analysis::SectionOrder::Ascending))
        .Raw("parts", Array(study.fit.sections, AllpassPart));
    // The two extra keys come after Results, so the keys shared with the other overload keep their
    // places.
    return Results(object, request, study, tolerance)
        .Number("gain_ohm", request.gainOhm)
        .Text("topology", TopologyName(Topology::Allpass))
        .Close();
}

} // namespace exports
