// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitalForm.h"

#include "Catalogue.h"
#include "DigitalExports.h"
#include "DigitalStudy.h"
#include "DisplayNumbers.h"
#include "FileNumbers.h"
#include "FormParts.h"
#include "Maths.h"

#include <array>
#include <cmath>
#include <numbers>

namespace forms {
namespace {

// The places of the pair's own parameters in its table.
constexpr std::size_t kSampleRate = 0;
constexpr std::size_t kCoefficientBits = 1;

// The entries are picked by position with kSampleRate and kCoefficientBits, so their order must
// follow those constants. The bit count is optional: left empty, it means coefficients in double
// precision, and the code below tests request.bits for that.
const std::array<Parameter, 2> kOwnParameters = {
    {{.key = "sample-rate",
      .kind = ParameterKind::Number,
      .valueName = "HZ",
      .help = catalogue::TrLater("Sample rate of the digital pair in Hz (digital)."),
      .label = catalogue::TrLater("&Sample rate"),
      .unit = catalogue::TrLater("Hz"),
      .high = analysis::kMaxSampleRateHz,
      .lowExcluded = true,
      .defaultText = "48000",
      .group = catalogue::TrLater("Digital pair"),
      .objectName = "sampleRate",
      .place = 30},
     {.key = "coefficient-bits",
      .kind = ParameterKind::OptionalCount,
      .valueName = "B",
      .help = catalogue::TrLater(
          "Fractional bits of the digital pair's fixed-point coefficients (digital)."),
      .label = catalogue::TrLater("Coefficient &bits"),
      .low = analysis::kMinCoefficientBits,
      .high = analysis::kMaxCoefficientBits,
      .defaultText = catalogue::TrLater("none: double precision"),
      .noneTitle = catalogue::TrLater("double precision"),
      .group = catalogue::TrLater("Digital pair"),
      .objectName = "coefficientBits",
      .place = 31}}};

// Every shared parameter that concerns parts (the digital pair has none), and
// the analog forms' own.
std::optional<Text> WhyNot(std::string_view key)
{
    // The keys are grouped by the reason shown to the user: part values, then the spread of parts
    // and its Monte Carlo, then the analog circuit.
    if (key == "resistors" || key == "fit" || key == "capacitors")
        return Text::SectionsAreCoefficients;
    if (key == "tolerance-r" || key == "tolerance-c" || key == "matched" || key == "distribution" ||
        key == "trials" || key == "seed" || key == "mc-points" || key == "threads")
        return Text::CoefficientsDoNotDrift;
    if (key == "source-ohm" || key == "load-ohm" || key == "load-nf" || key == "order" ||
        key == "taper" || key == "gain-ohm")
        return Text::NoAnalogCircuit;
    // No reason means the key is accepted; the form's own sample-rate and coefficient-bits end
    // here.
    return std::nullopt;
}

// Builds one table for three uses. The rows hold every column, and the json, table and window
// lists choose among them by column index, so a column inserted in the middle shifts the indices
// in all three lists and in the row filling.
PartsTable DigitalParts(const analysis::DigitalStudyRequest& request,
                        const analysis::DigitalStudy& study)
{
    PartsTable parts;
    parts.columns = {{"section", Quantity::Index},
                     {"chain", Quantity::Label},
                     {"f_hz", Quantity::Frequency},
                     {"a", Quantity::Coefficient},
                     {"a_quantized", Quantity::Coefficient}};
    const analysis::DigitalDesign& design = study.design;
    // The pole, the coefficient and, with rounding, sectionQuantized are read at the same index i,
    // while the number shown starts at 1.
    for (std::size_t i = 0; i < design.pole.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        std::vector<Cell> row(parts.columns.size());
        row[0].number = n;
        // The sections alternate between the chains: 1, 3 and 5 belong to A, 2 and 4 to B.
        row[1].text = n % 2 != 0 ? "A" : "B";
        // The design's pole is not in Hz; it is converted back with the sample rate before it goes
        // into the frequency column.
        row[2].number = analysis::UnwarpedFrequency(design.pole[i], design.sampleHz);
        row[3].number = design.coefficient[i];
        // Rounded values are read only when a bit count was given. Without one the cell stays
        // unfilled, but the row still has its five cells, so column index 4 remains valid.
        if (request.bits)
            row[4].number = study.sectionQuantized[i];
        parts.rows.push_back(std::move(row));
    }
    // The JSON keeps the rounded column even without a bit count, so its set of columns does not
    // depend on the choices. The two lists for people gain that column only when there is
    // something rounded to show.
    parts.json = {0, 1, 2, 3, 4};
    parts.table = {
        {0, "N"}, {1, catalogue::TrLater("Chain")}, {2, catalogue::TrLater("Pole, Hz")}, {3, "a"}};
    parts.window = {{0, catalogue::TrLater("No.")},
                    {1, catalogue::TrLater("Chain")},
                    {2, catalogue::TrLater("Pole, Hz")},
                    {3, "a"}};
    if (request.bits) {
        // In the half-band form a pair of sections shares one stage, whose c
        // is what is rounded.
        const bool halfBand = analysis::HasHalfBandForm(design);
        parts.table.push_back(
            {4, halfBand ? catalogue::TrLater("a or c rounded") : catalogue::TrLater("a rounded")});
        parts.window.push_back(
            {4, halfBand ? catalogue::TrLater("a or c rounded") : catalogue::TrLater("a rounded")});
    }
    return parts;
}

// Numbers joined by a comma and a space: 3 and 5 give "3, 5", and an empty list gives an empty
// text. WriteExtraKeys relies on this form, since it only adds brackets to make a JSON array.
std::string SectionList(const std::vector<int>& sections)
{
    std::string text;
    for (const int section : sections)
        text += (text.empty() ? "" : ", ") + std::to_string(section);
    return text;
}

// " (half-band form)" after a count, where the form is.
void AddFormName(std::vector<LinePiece>& pieces, bool halfBand)
{
    if (halfBand)
        pieces.push_back({catalogue::TrLater(" (half-band form)")});
}

// Keeps the request and the computed study, and fills the shared figures and the parts table once
// in the constructor. The methods turn these into keys, lines, rows and files without computing
// the design again.
class Study final : public FormStudy
{
public:
    // The study is moved into its member, so the body reads m_study; the request is copied, and
    // the caller's stays usable.
    Study(const analysis::DigitalStudyRequest& request, analysis::DigitalStudy study)
        : m_request(request), m_study(std::move(study))
    {
        m_figures.lowHz = m_request.lowHz;
        m_figures.highHz = m_request.highHz;
        m_figures.designDb = m_study.designDb;
        m_figures.built = m_study.minimum;
        m_figures.design = m_study.designResponse;
        m_figures.response = m_study.response;
        m_figures.minSections = m_study.minSections;
        // The edges on the design's own frequency scale, kept beside the edges in Hz above.
        m_figures.lawLow = m_study.design.omegaLow;
        m_figures.lawHigh = m_study.design.omegaHigh;
        m_figures.gainOutput = "A"; // both chains pass every frequency at 0 dB
        // The label says whether the rejection shown includes rounding, since the same figure is
        // used with and without a bit count.
        m_figures.builtLabel =
            m_request.bits ? catalogue::TrLater("Rejection of the rounded coefficients (dB)")
                           : catalogue::TrLater("Rejection of the coefficients (dB)");
        m_figures.gainLabel = catalogue::TrLater("Gain of both chains in the band (dB)");
        m_figures.noNoise = Text::NoNoiseWithoutResistors;
        m_parts = DigitalParts(m_request, m_study);
    }

    // No estimate for any plan, because the coefficients do not vary.
    std::optional<double> ToleranceEstimateDb(const analysis::TolerancePlan&) const override
    {
        return std::nullopt;
    }

    // Nothing varies from trial to trial: every trial is the pair as
    // computed, so the figures are its minimum and response, whatever the
    // plan's seed and threads. The command line and the window never ask
    // for it (the form refuses every tolerance).
    analysis::ToleranceStudy RunTolerance(const analysis::TolerancePlan& plan,
                                          std::optional<double> targetDb,
                                          const std::function<void(double)>& progress,
                                          const std::atomic<bool>*) const override
    {
        analysis::ToleranceStudy study;
        analysis::ToleranceResult& result = study.result;
        const double db = m_study.minimum.db;
        // With identical trials the mean, the percentiles and the worst case are one and the same
        // number.
        result.mean = result.p50 = result.p10 = result.p1 = result.worst = db;
        // The yield can only be all or nothing. A rejection equal to the target counts as reached:
        // 60 dB against a target of 60 gives 1.0, against 60.1 it gives 0.0. Without a target the
        // yield keeps its initial value.
        if (targetDb)
            result.yield = db >= *targetDb ? 1.0 : 0.0;
        // The plan's own number of points is used, not that of the stored response, so the
        // response is computed again at these frequencies. The sweep must be filled before the
        // loop, which evaluates the built pair at result.hz.
        result.hz = analysis::LogSweep(m_request.lowHz, m_request.highHz, plan.points);
        for (const analysis::ResponsePoint& point :
             analysis::DigitalResponse(m_study.built, m_request.sampleHz, result.hz)) {
            result.p50Db.push_back(point.rejectionDb);
            result.p10Db.push_back(point.rejectionDb);
        }
        // The planned count is reported as done although no trial is run. The cancel flag is not
        // looked at, so the result is complete whenever this returns.
        result.trialsDone = plan.trials;
        result.cancelled = false;
        // An empty std::function throws when called, so it is tested first. There is one report,
        // at the end.
        if (progress)
            progress(1.0);
        return study;
    }

    // Static with the signature that kFiles expects; the plan is ignored. A study of another form
    // makes the cast throw std::bad_cast.
    static std::string Header(const FormStudy& study, const std::optional<analysis::TolerancePlan>&)
    {
        const auto& self = dynamic_cast<const Study&>(study);
        return exports::DigitalHeader(self.m_request, self.m_study);
    }

    static std::string Coefficients(const FormStudy& study,
                                    const std::optional<analysis::TolerancePlan>&)
    {
        const auto& self = dynamic_cast<const Study&>(study);
        return exports::DigitalCoefficientsCsv(self.m_request, self.m_study);
    }

    // Raw takes text that is already JSON: a bit count of 15 goes in as 15, a missing one as null,
    // and the two flags as true or false, none of them in quotes.
    void WriteChoiceKeys(exports::JsonObject& object) const override
    {
        object.Number("sample_rate_hz", m_request.sampleHz)
            .Raw("coefficient_bits",
                 m_request.bits ? std::to_string(*m_request.bits) : std::string("null"))
            .Raw("symmetric", m_study.design.symmetric ? "true" : "false")
            .Raw("half_band", analysis::HasHalfBandForm(m_study.design) ? "true" : "false");
    }

    void WriteExtraKeys(exports::JsonObject& object) const override
    {
        // Turns an optional count into a JSON value, so that a missing result stays apart from a
        // count of 0.
        const auto count = [](const std::optional<int>& value) {
            return value ? std::to_string(*value) : std::string("null");
        };
        const auto& fewest = m_study.fewestCost;
        const auto& cheapest = m_study.cheapestCost;
        // The costs are optional, and a member is read only when its cost exists. The key
        // multiplies is the cost at the fewest sections that reach the target, while
        // design_multiplies is the cost of the design as given; the two differ when the section
        // counts do. The marginal list becomes an array by adding brackets, so an empty list gives
        // [].
        object.Raw("multiplies", count(fewest ? std::optional(fewest->multiplies) : std::nullopt))
            .Raw("cheapest_sections",
                 count(cheapest ? std::optional(cheapest->sections) : std::nullopt))
            .Raw("cheapest_multiplies",
                 count(cheapest ? std::optional(cheapest->multiplies) : std::nullopt))
            .Integer("design_multiplies", m_study.multiplies)
            .Raw("marginal_sections", SectionList(m_study.marginal).insert(0, 1, '[') += ']')
            .Raw("min_coefficient_bits", count(m_study.fewestBits));
    }

    StudyLines DesignLines() const override
    {
        constexpr int kDbDecimals = 2;
        // Built ahead of the returned lines because the form's name is added only for a half-band
        // design. The empty text of the piece leaves the figure standing alone.
        std::vector<LinePiece> multiplies = {{{}, {CountFigure(m_study.multiplies)}}};
        AddFormName(multiplies, analysis::HasHalfBandForm(m_study.design));
        return {
            {catalogue::TrLater("Design"),
             {{catalogue::TrLater("digital all-pass pair, %1 sections, %2 to %3 Hz at %4 Hz"),
               {CountFigure(m_request.sections), GivenFigure(m_request.lowHz),
                GivenFigure(m_request.highHz), GivenFigure(m_request.sampleHz)}}}},
            {catalogue::TrLater("Design rejection (dB)"),
             {{{}, {{LineFigure::Kind::Cut, m_study.designDb, kDbDecimals, {}}}}}},
            {catalogue::TrLater("Multiplies a sample"), multiplies},
        };
    }

    // Gives no lines at all when there are no costs to compare and no coefficient rounds to
    // magnitude 1.
    StudyLines ResultLines() const override
    {
        StudyLines lines;
        // The recommendation compares two results, so both must be present before either is read.
        if (m_study.fewestCost && m_study.cheapestCost) {
            const analysis::SectionsCost& fewest = *m_study.fewestCost;
            const analysis::SectionsCost& cheapest = *m_study.cheapestCost;
            lines.push_back(
                {catalogue::TrLater("Multiplies at the fewest sections"),
                 {{catalogue::TrLater("%1 a sample"), {CountFigure(fewest.multiplies)}}}});
            std::vector<LinePiece> text = {
                {catalogue::TrLater("%1 sections"), {CountFigure(cheapest.sections)}}};
            // HasHalfBandForm would answer for the design's own number of sections, but this line
            // is about the cheapest number. The test is therefore made from the band's symmetry
            // and that count: in a symmetric band a cheapest count of 7 gets the name even if the
            // design has 6 sections. SummaryRows repeats this test, and the two must agree.
            AddFormName(text, m_study.design.symmetric && cheapest.sections % 2 != 0);
            text.push_back({catalogue::TrLater(", %1 multiplies a sample"),
                            {CountFigure(cheapest.multiplies)}});
            // When the fewest sections are also the cheapest there is no trade to explain, so the
            // remark is left out.
            if (cheapest.sections != fewest.sections)
                text.push_back(
                    {catalogue::TrLater(": more sections than the fewest, fewer multiplies")});
            lines.push_back({catalogue::TrLater("Recommended (fewest multiplies)"), text});
        }
        if (!m_study.marginal.empty())
            lines.push_back({catalogue::TrLater("Warning"),
                             {{catalogue::TrLater(
                                   "the coefficients of sections %1 round to magnitude 1: a pole "
                                   "on the unit circle, where an error of the arithmetic never "
                                   "dies away; give more bits"),
                               {NameFigure(SectionList(m_study.marginal))}}}});
        return lines;
    }

    StudyLines ChoiceLines() const override
    {
        std::vector<LinePiece> circuit = {
            {catalogue::TrLater("two chains of digital all-pass sections at %1 Hz, "),
             {GivenFigure(m_request.sampleHz)}}};
        if (m_request.bits)
            circuit.push_back(
                {catalogue::TrLater("%1 fractional bits"), {CountFigure(*m_request.bits)}});
        else
            circuit.push_back({catalogue::TrLater("double-precision coefficients")});
        // The half-band form is tested first because its text already states the symmetry. With
        // the tests in the other order, a symmetric half-band design would lose its form's name.
        if (analysis::HasHalfBandForm(m_study.design))
            circuit.push_back({catalogue::TrLater(", half-band form (band symmetric about fs/4)")});
        else if (m_study.design.symmetric)
            circuit.push_back({catalogue::TrLater(", band symmetric about fs/4")});
        StudyLines lines = {{catalogue::TrLater("Circuit"), circuit}};
        // The fewest bits are a question about a target, so the line appears only when one was
        // given. If no bit count reaches it, the line says so; 53 is the precision in bits of a
        // double's significand.
        if (m_request.targetDb) {
            if (m_study.fewestBits)
                lines.push_back({catalogue::TrLater("Fewest bits"),
                                 {{{}, {CountFigure(*m_study.fewestBits)}}}});
            else
                lines.push_back(
                    {catalogue::TrLater("Fewest bits"), {{catalogue::TrLater("none up to 53")}}});
        }
        return lines;
    }

    // The largest phase error over the band follows from the least rejection
    // of an all-pass pair (g = 1): R = 20 log10(cot(e / 2)), so
    // e = 2 atan(10^(-R / 20)).
    LabelledText SummaryRows(std::string_view separator) const override
    {
        using catalogue::Fill;
        using catalogue::Tr;
        // The error falls as the rejection rises, so the minimum rejection gives the largest
        // error. For 40 dB the power is 0.01, twice its arc tangent is about 0.02 rad, and the
        // result about 1.146 degrees; at 0 dB it is 90 degrees.
        const double errorDeg = 2.0 * maths::Atan(maths::Pow(10.0, -m_study.minimum.db / 20.0)) *
                                180.0 / std::numbers::pi;
        LabelledText rows = {
            {std::string(Tr("Largest phase error")),
             display::CutText(errorDeg, 3, display::Figure::Measure, separator) + "°"},
            {std::string(Tr("Coefficients")),
             m_request.bits ? Fill(Tr("%1 fractional bits"), {std::to_string(*m_request.bits)})
                            : std::string(Tr("double precision"))}};
        // As in ChoiceLines, this row needs a target, and a target that no bit count reaches is
        // stated instead of leaving the row out.
        if (m_request.targetDb)
            rows.emplace_back(std::string(Tr("Fewest bits for the target")),
                              m_study.fewestBits
                                  ? Fill(Tr("%1 bits"), {std::to_string(*m_study.fewestBits)})
                                  : std::string(Tr("none up to 53 bits")));
        // This flag describes the design as given and serves the row of its own multiplications.
        // The row for the cheapest count below makes its own test.
        const bool halfBand = analysis::HasHalfBandForm(m_study.design);
        const std::string halfBandForm = std::string(Tr(" (half-band form)"));
        rows.emplace_back(std::string(Tr("Multiplications a sample")),
                          std::to_string(m_study.multiplies) + (halfBand ? halfBandForm : ""));
        if (m_study.fewestCost && m_study.cheapestCost) {
            const analysis::SectionsCost& fewest = *m_study.fewestCost;
            const analysis::SectionsCost& cheapest = *m_study.cheapestCost;
            std::string text =
                Fill(Tr("N = %1, multiplications a sample: %2"),
                     {std::to_string(cheapest.sections), std::to_string(cheapest.multiplies)});
            // The same test as in ResultLines, on the cheapest count and not on the design's.
            if (m_study.design.symmetric && cheapest.sections % 2 != 0)
                text += halfBandForm;
            // The cost at the fewest sections is added only when that is a different count;
            // otherwise the row would state the same figures twice.
            if (cheapest.sections != fewest.sections)
                text += Fill(Tr("; at the fewest N = %1: %2"),
                             {std::to_string(fewest.sections), std::to_string(fewest.multiplies)});
            rows.emplace_back(std::string(Tr("Cheapest for the target")), text);
        }
        // A marginal section does not stop the study; its figures are still shown, with this row
        // added as the last one.
        if (!m_study.marginal.empty())
            rows.emplace_back(
                std::string(Tr("Warning")),
                Fill(Tr("the coefficients of sections %1 round to magnitude 1: a pole on the unit "
                        "circle, where the errors of the arithmetic never die away; give more "
                        "bits"),
                     {SectionList(m_study.marginal)}));
        return rows;
    }

private:
    analysis::DigitalStudyRequest m_request;
    analysis::DigitalStudy m_study;
};

// A C header for a filter program to include, and the coefficients as CSV.
const std::array<FileExport, 2> kFiles = {{
    {"header", "quadrature-digital-pair.h", Text::HeaderFileType, "*.h", Text::HeaderHelp,
     Text::HeaderLacking, Text::HeaderMenu, Text::HeaderSaveTitle, &Study::Header},
    {"coefficients", "quadrature-coefficients.csv", Text::CsvFileType, "*.csv",
     Text::CoefficientsHelp, Text::CoefficientsLacking, Text::CoefficientsMenu,
     Text::CoefficientsSaveTitle, &Study::Coefficients},
}};

// Has no data members: everything that belongs to one run goes into the Study it returns, so one
// shared object serves all runs.
class Form final : public NetworkForm
{
public:
    // Its coefficients do not drift: no tolerance study.
    const FormFacts& Facts() const override
    {
        static const FormFacts facts{"digital", Text::DigitalTitle, "digital", false, kFiles};
        return facts;
    }
    std::span<const Parameter> OwnParameters() const override { return kOwnParameters; }
    std::optional<Text> Refuses(std::string_view key) const override { return WhyNot(key); }

    // Checks what no single option can show: the band edge comes from the design and the sample
    // rate from the form's own choices. A returned text is the message for the user, nullopt
    // accepts the design.
    std::optional<std::string> RefusesDesign(const DesignInput& design,
                                             const Choices& choices) const override
    {
        // Half the sample rate: the default of 48000 Hz gives 24000 Hz.
        const double nyquist = 0.5 * choices.own.Number(kOwnParameters[kSampleRate]);
        // The edge must be strictly below the limit, so 24000 Hz is refused at 48000 Hz. Written
        // as a negated comparison, the test also refuses a NaN, which a plain >= would let
        // through.
        if (!(design.highHz < nyquist))
            return "--high: the upper band edge must lie below half the sample rate (" +
                   exports::ShortestNumber(nyquist) + " Hz at --sample-rate " +
                   exports::ShortestNumber(choices.own.Number(kOwnParameters[kSampleRate])) + ")";
        return std::nullopt;
    }

    // Always quick: run whole.
    std::shared_ptr<const FormStudy>
    RunCancellable(const DesignInput& design, const Choices& choices, const std::atomic<bool>&,
                   const std::function<void(double)>&) const override
    {
        // Gathers the design, the form's own parameters and the shared choices into one request.
        // The cancel flag and the progress function are unnamed because the run does not use them.
        analysis::DigitalStudyRequest request;
        request.sections = design.sections;
        request.sampleHz = choices.own.Number(kOwnParameters[kSampleRate]);
        request.lowHz = design.lowHz;
        request.highHz = design.highHz;
        // Stays empty when no bit count was chosen; the labels, the rounded column and the
        // coefficient_bits key all follow from this one value.
        request.bits = choices.own.OptionalCount(kOwnParameters[kCoefficientBits]);
        request.responsePoints = choices.responsePoints;
        request.targetDb = choices.targetDb;
        analysis::DigitalStudy study = analysis::RunDigitalStudy(request);
        // The request is copied and the study moved into a const object, so those who share the
        // pointer can read it but not change it.
        return std::make_shared<const Study>(request, std::move(study));
    }
};

} // namespace

const NetworkForm& DigitalForm()
{
    // Created on the first call and alive until the program ends, so callers may keep the
    // reference.
    static const Form form;
    return form;
}

} // namespace forms
