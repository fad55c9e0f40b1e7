// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassForm.h"

#include "AllpassExports.h"
#include "AllpassStudy.h"
#include "Buildable.h"
#include "Catalogue.h"
#include "ChoiceNames.h"
#include "FormParts.h"
#include "InputLimits.h"

#include <algorithm>
#include <array>

namespace forms {
namespace {

// A chain's resistors load the op-amps below this, and their noise and the
// op-amps' bias currents grow above that.
constexpr double kLowestChainOhm = 1e3;
constexpr double kHighestChainOhm = 1e6;

// The places of the pair's own parameters in its table.
constexpr std::size_t kGainOhm = 0;
constexpr std::size_t kOpAmpGbw = 1;

// RunCancellable picks entries from this table by position through kGainOhm and kOpAmpGbw, so a
// reordered or inserted entry needs those constants changed too. The kind must match the read as
// well: the first is read with Number, the second with OptionalNumber.
const std::array<Parameter, 2> kOwnParameters = {
    {{.key = "gain-ohm",
      .kind = ParameterKind::Number,
      .valueName = "OHM",
      .help = catalogue::TrLater("Gain resistors of the all-pass sections (allpass)."),
      .label = catalogue::TrLater("&Gain resistors Rg"),
      .unit = catalogue::TrLater("Ohm"),
      .high = analysis::kMaxOhm,
      .lowExcluded = true,
      .defaultText = "10000",
      .group = catalogue::TrLater("Connection"),
      .objectName = "gainOhm",
      .place = 23},
     {.key = "opamp-gbw",
      .kind = ParameterKind::OptionalNumber,
      .valueName = "HZ",
      .help = catalogue::TrLater("Gain-bandwidth of every op-amp, a single pole (allpass)."),
      .label = catalogue::TrLater("Op-amp bandwidth (&GBW)"),
      .unit = catalogue::TrLater("Hz"),
      .high = analysis::kMaxOpAmpGbwHz,
      .lowExcluded = true,
      .defaultText = catalogue::TrLater("ideal"),
      .noneTitle = catalogue::TrLater("ideal"),
      .group = catalogue::TrLater("Connection"),
      .objectName = "opAmpGbw",
      .place = 24}}};

// One letter per fitted section in the order of fit.sections, so that entry i belongs to element i
// of what Sections returns for the same fit.
std::vector<char> Chains(const analysis::AllpassPartsFit& fit)
{
    std::vector<char> chains;
    for (const analysis::AllpassFittedSection& section : fit.sections)
        chains.push_back(analysis::ChainLetter(section.chain));
    return chains;
}

// The range constructor makes a FittedSection of each all-pass section. The chain is not carried
// by that type's use here; it goes to the parts table separately, through Chains.
std::vector<analysis::FittedSection> Sections(const analysis::AllpassPartsFit& fit)
{
    return {fit.sections.begin(), fit.sections.end()};
}

// Owns the request and the computed study by value. The constructor derives the figures and the
// parts table from them once; the methods below only read, so they can be called in any order.
class Study final : public FormStudy
{
public:
    // Both arguments are moved into the members, so the body must read m_request and m_study, not
    // the emptied parameters.
    Study(analysis::AllpassStudyRequest request, analysis::AllpassStudy study)
        : m_request(std::move(request)), m_study(std::move(study))
    {
        m_figures = FittedFigures(m_request.design.lowHz, m_request.design.highHz, m_study);
        m_figures.gainOutput = "A"; // the chains' gain is chain A's
        m_figures.noNoise = Text::NoNoiseOfOpAmps;
        for (const analysis::AllpassFittedSection& section : m_study.fit.sections) {
            // A section is judged by its own resistor and by the gain resistor together. With Rg =
            // 10000 and a section resistor of 800, low is 800 and high is 10000, so the section is
            // listed as low only. An Rg of 500 lists every section as low, and one section can be
            // in both lists when its two values lie far apart.
            const double low = std::min(section.resistor.ohm, m_request.gainOhm);
            const double high = std::max(section.resistor.ohm, m_request.gainOhm);
            if (low < kLowestChainOhm)
                m_figures.lowResistorSections.push_back(section.section);
            if (high > kHighestChainOhm)
                m_figures.highResistorSections.push_back(section.section);
        }
        m_parts = FittedPartsTable(Sections(m_study.fit), Chains(m_study.fit));
    }

    // Works from the stored study and design, so asking for an estimate does not run the study
    // again.
    std::optional<double> ToleranceEstimateDb(const analysis::TolerancePlan& plan) const override
    {
        return analysis::AllpassToleranceEstimateDb(m_study, m_request.design, plan);
    }

    // The result is returned and not kept, so one study can be run with several plans. Progress
    // and cancellation are handed on unchanged.
    analysis::ToleranceStudy RunTolerance(const analysis::TolerancePlan& plan,
                                          std::optional<double> targetDb,
                                          const std::function<void(double)>& progress,
                                          const std::atomic<bool>* cancel) const override
    {
        return analysis::RunAllpassToleranceStudy(m_study, m_request.design, plan, targetDb,
                                                  progress, cancel);
    }

    // Static, so that its address can stand in kFiles, whose functions receive the base class. The
    // cast to a reference throws std::bad_cast if the study belongs to another form. The plan is
    // unnamed because the netlist does not depend on it.
    static std::string Netlist(const FormStudy& study,
                               const std::optional<analysis::TolerancePlan>&)
    {
        const auto& self = dynamic_cast<const Study&>(study);
        return exports::SpiceNetlist(self.m_request, self.m_study);
    }

    // Unlike the netlist, the bill of materials takes the tolerance plan, which may be absent.
    static std::string Bom(const FormStudy& study,
                           const std::optional<analysis::TolerancePlan>& tolerance)
    {
        const auto& self = dynamic_cast<const Study&>(study);
        return exports::BomCsv(self.m_request, self.m_study, tolerance);
    }

    // The circuit the pair is analysed in: one ideal source into both
    // chains, the op-amps' outputs not loaded, each chain lowest pole first
    // (with ideal op-amps the order does not matter).
    void WriteChoiceKeys(exports::JsonObject& object) const override
    {
        // Only the parts choices come from the request. The other keys are constants, because
        // Refuses turns down the options that would set them; accepting one of those options there
        // means writing its real value here.
        WritePartsChoiceKeys(object, m_request.parts);
        object.Text("drive", exports::kAllpassDrive)
            .Number("source_ohm", 0.0)
            .Raw("load_ohm", "null")
            .Raw("load_nf", "null")
            .Text("order", exports::OrderName(analysis::SectionOrder::Ascending))
            .Text("taper", exports::TaperName(analysis::Taper::None));
    }

    void WriteExtraKeys(exports::JsonObject& object) const override
    {
        object.Number("gain_ohm", m_request.gainOhm).Number("opamp_gbw_hz", m_request.opAmpGbwHz);
    }

    StudyLines ChoiceLines() const override
    {
        // The pieces form one sentence, and the commas sit in the first and the last piece. The
        // op-amp piece between them therefore has none: "..., ideal op-amps, gain resistors ...".
        std::vector<LinePiece> circuit = {{catalogue::TrLater("two all-pass chains, %1 drive, "),
                                           {NameFigure(exports::kAllpassDrive)}}};
        if (m_request.opAmpGbwHz)
            circuit.push_back(
                {catalogue::TrLater("op-amps of %1 Hz GBW"), {GivenFigure(*m_request.opAmpGbwHz)}});
        else
            circuit.push_back({catalogue::TrLater("ideal op-amps")});
        circuit.push_back(
            {catalogue::TrLater(", gain resistors %1 Ohm"), {GivenFigure(m_request.gainOhm)}});
        return {{catalogue::TrLater("Parts"), {PartsChoicePiece(m_request.parts)}},
                {catalogue::TrLater("Circuit"), circuit}};
    }

private:
    analysis::AllpassStudyRequest m_request;
    analysis::AllpassStudy m_study;
};

const std::array<FileExport, 2> kFiles = {NetlistFile(&Study::Netlist), BomFile(&Study::Bom)};

class Form final : public NetworkForm
{
public:
    const FormFacts& Facts() const override
    {
        static const FormFacts facts{"allpass", Text::AllpassTitle, "allpass", true, kFiles};
        return facts;
    }
    std::span<const Parameter> OwnParameters() const override { return kOwnParameters; }
    // A returned text is the reason the form cannot take the option; nullopt accepts it.
    std::optional<Text> Refuses(std::string_view key) const override
    {
        // A section of the pair has one resistor and one capacitor of its own:
        // no four parts to sort into a set.
        if (key == "matched" || key == "match" || key == "match-pct")
            return Text::PartsVaryAlone;
        // The ring's own parameters.
        if (key == "source-ohm" || key == "load-ohm" || key == "load-nf")
            return Text::OpAmpsIsolateSourceAndLoad;
        if (key == "drive")
            return Text::OneSource;
        if (key == "order")
            return Text::SectionOrderIrrelevant;
        if (key == "taper")
            return Text::SectionsDoNotLoadEachOther;
        return std::nullopt;
    }

    // Always quick: run whole.
    std::shared_ptr<const FormStudy>
    RunCancellable(const DesignInput& design, const Choices& choices, const std::atomic<bool>&,
                   const std::function<void(double)>&) const override
    {
        analysis::AllpassStudyRequest request;
        request.design = analysis::MakeAllpassDesign(design.sections, design.lowHz, design.highHz,
                                                     design.capacitanceNf);
        // Checks the ideal part values before the study fits real parts to them. The return value,
        // if there is one, is not used, so only an exception can stop the run here.
        CheckDesignParts(request.design.poleHz, request.design.resistanceOhm,
                         request.design.capacitanceFarad, choices.parts);
        request.gainOhm = choices.own.Number(kOwnParameters[kGainOhm]);
        request.opAmpGbwHz = choices.own.OptionalNumber(kOwnParameters[kOpAmpGbw]);
        request.parts = choices.parts;
        request.responsePoints = choices.responsePoints;
        request.targetDb = choices.targetDb;
        analysis::AllpassStudy study = analysis::RunAllpassStudy(request);
        // The request is moved only after RunAllpassStudy has read it; neither local may be used
        // after this line. The figures are checked last because the constructor of Study is what
        // fills them.
        auto shown = std::make_shared<const Study>(std::move(request), std::move(study));
        CheckFigures(shown->Shown());
        return shown;
    }
};

} // namespace

const NetworkForm& AllpassForm()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers. The form has no data members, so sharing one object is enough.
    static const Form form;
    return form;
}

} // namespace forms
