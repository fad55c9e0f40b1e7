// SPDX-License-Identifier: GPL-3.0-or-later
#include "PolyphaseForm.h"

#include "Buildable.h"
#include "Catalogue.h"
#include "ChoiceNames.h"
#include "Designators.h"
#include "FileNumbers.h"
#include "FormParts.h"
#include "InputLimits.h"
#include "PolyphaseExports.h"
#include "polyphase/Study.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace forms {
namespace {

// The load capacitor in farads the way the design's is made (MakeDesign), so
// that both read back to the nanofarads given.
constexpr double kFaradPerNanofarad = 1e-9;

// The capacitor limits of StandardSeries.h, 1 pF .. 10 uF, in nF.
constexpr double kCapacitorMinNf = 0.001;
constexpr double kCapacitorMaxNf = 10000.0;

// The position in this list is the value RunUnless works with: 1 is descending, kBestOrderIndex is
// best, anything else ascending. The titles in kOrderTitles run in the same order, so the lists
// can only be changed together.
constexpr std::array<std::string_view, 3> kOrderNames = {"ascending", "descending", "best"};
// Best has no SectionOrder of its own: RunUnless studies both orders and keeps one.
constexpr std::size_t kBestOrderIndex = 2;
// The position is cast straight to analysis::Taper, so these names must stay in the order of that
// enum, and kTaperTitles with them.
constexpr std::array<std::string_view, 2> kTaperNames = {"none", "optimal"};
constexpr std::array<std::string_view, 3> kOrderTitles = {
    catalogue::TrLater("Section 1 at the input"), catalogue::TrLater("Section N at the input"),
    catalogue::TrLater("With the least loss")};
constexpr std::array<std::string_view, 2> kTaperTitles = {
    catalogue::TrLater("Equal (capacitor C)"), catalogue::TrLater("Optimal (least loss)")};
// The titles match kDriveNames by position, and that position is cast to analysis::Drive. A drive
// added or moved must change in both lists and agree with the enum.
constexpr std::array<std::string_view, 3> kDriveTitles = {
    catalogue::TrLater("Push-pull"), catalogue::TrLater("Single-ended"),
    catalogue::TrLater("Quadrature (four sources)")};
constexpr std::array<std::string_view, 3> kDriveNames = {
    exports::kPushPullDrive, exports::kSingleEndedDrive, exports::kQuadratureDrive};

// Nanofarads that give farad back as capacitors-nf makes it (nf * 1e-9): the
// shortest text first, else the neighbours of farad / 1e-9.
double Nanofarad(double farad)
{
    // The short text is accepted only when multiplying it back gives exactly the same double, so
    // that a value written out and read again does not drift.
    const double shortest = exports::FaradToNanofarad(farad);
    if (shortest * kFaradPerNanofarad == farad)
        return shortest;
    // The division and the later multiplication each round, so the quotient may miss by a few
    // representable values. The first pass tests the quotient itself, the next four one step
    // further down and up each time.
    constexpr int kNeighbours = 4;
    double below = farad / kFaradPerNanofarad;
    double above = below;
    for (int i = 0; i <= kNeighbours; ++i) {
        if (below * kFaradPerNanofarad == farad)
            return below;
        if (above * kFaradPerNanofarad == farad)
            return above;
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, INFINITY);
    }
    // No candidate gave the exact value back, so the short text stands, although reading it again
    // may then differ in the last digits.
    return shortest;
}

ParameterValue SectionCapacitors(const Choices& c)
{
    // An empty list means no capacitors were given section by section, which is told as not set,
    // not as a list of no items.
    if (c.parts.sectionCapacitorsFarad.empty())
        return std::monostate{};
    std::vector<double> nanofarads;
    for (const double farad : c.parts.sectionCapacitorsFarad)
        nanofarads.push_back(Nanofarad(farad));
    return nanofarads;
}

// Most of these values are kept in Choices::own, where RunUnless fetches them by key through Own.
// The two with apply and read functions, capacitors-nf and stock, live in fields of Choices
// instead, and their pair of functions must stay inverse to each other.
const std::array<Parameter, 8> kOwnParameters = {
    {{.key = "drive",
      .kind = ParameterKind::Choice,
      .valueName = catalogue::TrLater("DRIVE"),
      .help = catalogue::TrLater(
          "Drive: push-pull, single-ended (one source, the other pair to ground) or quadrature "
          "(four sources, one a node) (polyphase)."),
      .label = catalogue::TrLater("Dri&ve"),
      .choices = kDriveNames,
      .defaultText = "push-pull",
      .choiceTitles = kDriveTitles,
      .group = catalogue::TrLater("Connection"),
      .objectName = "drive",
      .place = 27},
     {.key = "source-ohm",
      .kind = ParameterKind::Number,
      .valueName = "OHM",
      .help = catalogue::TrLater("Source resistance on each side of the drive (polyphase)."),
      .label = catalogue::TrLater("&Source Rs"),
      .unit = catalogue::TrLater("Ohm"),
      .high = analysis::kMaxOhm,
      .defaultText = "0",
      .group = catalogue::TrLater("Connection"),
      .objectName = "sourceOhm",
      .place = 20},
     {.key = "load-ohm",
      .kind = ParameterKind::OptionalNumber,
      .valueName = "OHM",
      .help = catalogue::TrLater("Load resistance from each output to ground (polyphase)."),
      .label = catalogue::TrLater("&Load RL"),
      .unit = catalogue::TrLater("Ohm"),
      .high = analysis::kMaxOhm,
      .lowExcluded = true,
      .defaultText = catalogue::TrLater("none"),
      .group = catalogue::TrLater("Connection"),
      .objectName = "loadOhm",
      .place = 21},
     {.key = "load-nf",
      .kind = ParameterKind::OptionalNumber,
      .valueName = "NF",
      .help = catalogue::TrLater("Load capacitor from each output to ground (polyphase)."),
      .label = catalogue::TrLater("Load &CL"),
      .unit = catalogue::TrLater("nF"),
      .high = analysis::kMaxLoadNf,
      .lowExcluded = true,
      .defaultText = catalogue::TrLater("none"),
      .group = catalogue::TrLater("Connection"),
      .objectName = "loadNf",
      .place = 22},
     {.key = "order",
      .kind = ParameterKind::Choice,
      .valueName = catalogue::TrLater("ORDER"),
      .help = catalogue::TrLater(
          "Sections from the input: ascending, descending, or best (the one whose band's "
          "lowest gain "
          "is higher) (polyphase)."),
      .label = catalogue::TrLater("Section &order"),
      .choices = kOrderNames,
      .defaultText = "ascending",
      .choiceTitles = kOrderTitles,
      .group = catalogue::TrLater("Connection"),
      .objectName = "order",
      .place = 25},
     {.key = "taper",
      .kind = ParameterKind::Choice,
      .valueName = catalogue::TrLater("TAPER"),
      .help = catalogue::TrLater(
          "Each section's impedance level: none (the typed capacitor in every section) or optimal "
          "(each section its own capacitor, within a decade of the typed one, for the highest "
          "lowest gain over the band; taken to the capacitor series when one is given) "
          "(polyphase)."),
      .label = catalogue::TrLater("Section &impedances"),
      .choices = kTaperNames,
      .defaultText = "none",
      .choiceTitles = kTaperTitles,
      .group = catalogue::TrLater("Connection"),
      .objectName = "taper",
      .place = 26},
     {.key = "capacitors-nf",
      .kind = ParameterKind::NumberList,
      .valueName = "C1,C2,...",
      .help = catalogue::TrLater(
          "Each section's capacitor in nF, in the design's order, instead of --capacitors "
          "(polyphase)."),
      .unit = catalogue::TrLater("nF"),
      .low = kCapacitorMinNf,
      .high = kCapacitorMaxNf,
      .defaultText = "",
      .apply =
          [](Choices& c, const ParameterValue& v) {
              // The old list is cleared first, so applying the parameter again replaces the
              // capacitors and does not append to them. The product is the very one Nanofarad
              // checks against, which is what makes the round trip exact.
              c.parts.sectionCapacitorsFarad.clear();
              for (const double nf : std::get<std::vector<double>>(v))
                  c.parts.sectionCapacitorsFarad.push_back(nf * kFaradPerNanofarad);
          },
      .read = SectionCapacitors,
      .itemName = catalogue::TrLater("section"),
      .rowLabel = catalogue::TrLater("Section capacitors")},
     {.key = "stock",
      .kind = ParameterKind::StockFile,
      .valueName = catalogue::TrLater("FILE"),
      .help = catalogue::TrLater(
          "Measured parts (CSV id,kind,value) to place into the ring for the most rejection "
          "(polyphase)."),
      .defaultText = "",
      .apply =
          [](Choices& c, const ParameterValue& v) {
              // Only the pointer is shared, so the choices and the study request made from them
              // refer to one and the same constant stock.
              c.stock = std::get<std::shared_ptr<const analysis::Stock>>(v);
          },
      .read =
          [](const Choices& c) {
              // A null pointer is reported as not set, so that a reader of the value does not meet
              // an empty stock pointer.
              return c.stock ? ParameterValue(c.stock) : ParameterValue(std::monostate{});
          },
      .rowLabel = catalogue::TrLater("Parts from the stock")}}};

// The ring's own parameter of that key.
const Parameter& Own(std::string_view key)
{
    // The result of the search is dereferenced without a test, so the key must be one of those in
    // the table. Renaming a key there means renaming it in RunUnless too.
    return *std::find_if(kOwnParameters.begin(), kOwnParameters.end(),
                         [key](const Parameter& p) { return p.key == key; });
}

// Where the stock's parts went, by designator.
PlacementRows PlacementRowsOf(const analysis::Stock& stock,
                              const analysis::StockPlacement& placement)
{
    // The placement holds positions in stock.parts, so it must come from this same stock. The rows
    // go section by section, resistors before capacitors, and the parts left over are listed by
    // their id alone.
    PlacementRows rows;
    const auto add = [&](std::string designator, std::size_t part) {
        const analysis::StockPart& p = stock.parts[part];
        const bool resistor = p.kind == analysis::StockKind::Resistor;
        // Resistors keep their value in ohms and capacitors are turned from farads to nanofarads;
        // the flag at the end tells which unit the number has.
        rows.parts.push_back({std::move(designator), p.id,
                              resistor ? p.value : exports::FaradToNanofarad(p.value), resistor});
    };
    for (std::size_t j = 0; j < placement.resistorPart.size(); ++j) {
        // Designators count sections from 1 and the placement counts from 0: index 2 is section 3.
        // Phases count from 0 in both.
        const int section = static_cast<int>(j + 1);
        for (std::size_t k = 0; k < analysis::kPhases; ++k)
            add(exports::ResistorDesignator(section, k, 0, 1), placement.resistorPart[j][k]);
        for (std::size_t k = 0; k < analysis::kPhases; ++k)
            add(exports::CapacitorDesignator(section, k), placement.capacitorPart[j][k]);
    }
    for (const std::size_t part : placement.unused)
        rows.leftOver.push_back(stock.parts[part].id);
    return rows;
}

// Each section's resistor parts, and the sections that share each capacitor
// value.
SortingSets SetsOf(const analysis::PartsFitResult& fit)
{
    // The two vectors capacitors and sectionsPerCapacitorValue grow together, so a value's
    // position in one is its count's position in the other. Sections of 1 nF, 2.2 nF and 1 nF give
    // the counts 2 and 1.
    SortingSets sets;
    std::vector<double> capacitors;
    for (const analysis::FittedSection& section : fit.sections) {
        sets.resistorPartsPerSection.push_back(static_cast<int>(section.resistor.partsOhm.size()));
        // The values are compared exactly, so two capacitors that differ only by rounding would
        // count as two sets.
        const auto same = std::find(capacitors.begin(), capacitors.end(), section.capacitorFarad);
        if (same == capacitors.end()) {
            capacitors.push_back(section.capacitorFarad);
            sets.sectionsPerCapacitorValue.push_back(1);
        } else {
            ++sets.sectionsPerCapacitorValue[static_cast<std::size_t>(same - capacitors.begin())];
        }
    }
    return sets;
}

// Named for its room: RingNetworksOf tells a ring's study from another
// form's by its type, and every form's study class is local to its file.
class RingStudy final : public FormStudy
{
public:
    // Everything shown is worked out once here, from the members: the parameters have been moved
    // from by then and must not be read in the body. The request must be the one the study was run
    // with, or the figures and the text about the circuit would disagree.
    RingStudy(analysis::StudyRequest request, analysis::Study study)
        : m_request(std::move(request)), m_study(std::move(study))
    {
        m_figures = FittedFigures(m_request.design.lowHz, m_request.design.highHz, m_study);
        m_figures.noiseFigureMaxDb = m_study.noiseFigureDb.maxValue;
        m_parts = FittedPartsTable(m_study.fit.sections, {});
        // A placement is there only when parts were placed, and the request's stock is then
        // dereferenced without a test, so the two have to come together.
        if (m_study.placement)
            m_placement = PlacementRowsOf(*m_request.stock, *m_study.placement);
        m_sets = SetsOf(m_study.fit);
    }

    std::optional<double> ToleranceEstimateDb(const analysis::TolerancePlan& plan) const override
    {
        return analysis::ToleranceEstimateDb(m_study, plan);
    }

    analysis::ToleranceStudy RunTolerance(const analysis::TolerancePlan& plan,
                                          std::optional<double> targetDb,
                                          const std::function<void(double)>& progress,
                                          const std::atomic<bool>* cancel) const override
    {
        return analysis::RunToleranceStudy(m_study, m_request.design, plan, targetDb, progress,
                                           cancel);
    }

    // Static, so that a plain function pointer can stand in kFiles. The cast to a reference throws
    // std::bad_cast when given another form's study. The tolerance plan is not used, so the
    // netlist does not depend on it.
    static std::string Netlist(const FormStudy& study,
                               const std::optional<analysis::TolerancePlan>&)
    {
        const auto& self = dynamic_cast<const RingStudy&>(study);
        return exports::SpiceNetlist(self.m_request, self.m_study);
    }

    // Unlike the netlist, the BOM receives the tolerance plan, which may be absent.
    static std::string Bom(const FormStudy& study,
                           const std::optional<analysis::TolerancePlan>& tolerance)
    {
        const auto& self = dynamic_cast<const RingStudy&>(study);
        return exports::BomCsv(self.m_request, self.m_study, tolerance);
    }

    void WriteChoiceKeys(exports::JsonObject& object) const override
    {
        // The values come from the request as it was kept. After a run with order best they
        // therefore name the order that won, ascending or descending, and not the word best.
        const analysis::Termination& t = m_request.termination;
        WritePartsChoiceKeys(object, m_request.parts);
        // An absent load capacitor is written as a JSON null; a present one is given in
        // nanofarads, though the termination holds farads.
        object.Text("drive", exports::DriveName(t.drive))
            .Number("source_ohm", t.sourceOhm)
            .Number("load_ohm", t.loadOhm)
            .Raw("load_nf", t.loadFarad
                                ? exports::JsonNumber(exports::FaradToNanofarad(*t.loadFarad))
                                : "null")
            .Text("order", exports::OrderName(m_request.order))
            .Text("taper", exports::TaperName(m_request.taper));
    }

    void WriteExtraKeys(exports::JsonObject&) const override {}

    StudyLines ChoiceLines() const override
    {
        const analysis::Termination& t = m_request.termination;
        // The pieces carry their own commas and spaces: this one ends in a comma for the load that
        // follows, and the later ones begin with one. A piece added or left out must keep to that.
        std::vector<LinePiece> circuit = {
            {catalogue::TrLater("%1 drive, source %2 Ohm, "),
             {NameFigure(exports::DriveName(t.drive)), GivenFigure(t.sourceOhm)}}};
        const auto nanofarad = [](double farad) {
            return GivenFigure(exports::FaradToNanofarad(farad));
        };
        // The case with both loads must be tested first, or a load of 1000 Ohm and 1 nF would be
        // caught by the resistor's branch and lose its capacitor. With neither, the load is called
        // open.
        if (t.loadOhm && t.loadFarad)
            circuit.push_back({catalogue::TrLater("load %1 Ohm and %2 nF"),
                               {GivenFigure(*t.loadOhm), nanofarad(*t.loadFarad)}});
        else if (t.loadOhm)
            circuit.push_back({catalogue::TrLater("load %1 Ohm"), {GivenFigure(*t.loadOhm)}});
        else if (t.loadFarad)
            circuit.push_back({catalogue::TrLater("load %1 nF"), {nanofarad(*t.loadFarad)}});
        else
            circuit.push_back({catalogue::TrLater("load open")});
        circuit.push_back({catalogue::TrLater(", sections %1"),
                           {NameFigure(exports::OrderName(m_request.order))}});
        // The taper is mentioned only when it is optimal; equal capacitors go without a word.
        if (m_request.taper == analysis::Taper::Optimal)
            circuit.push_back({catalogue::TrLater(", impedance taper optimal")});
        return {{catalogue::TrLater("Parts"), {PartsChoicePiece(m_request.parts)}},
                {catalogue::TrLater("Circuit"), circuit}};
    }

    RingNetworks Networks() const
    {
        // The designed network is made afresh from the request on each call, with the same order
        // and termination as the study, while the built one is copied out of the study. The caller
        // owns both.
        return {analysis::DesignNetwork(m_request.design, m_request.order, m_request.termination),
                m_study.built};
    }

private:
    analysis::StudyRequest m_request;
    analysis::Study m_study;
};

// The functions take a FormStudy and cast it to RingStudy, so this list may only be used with
// studies this form has made.
const std::array<FileExport, 2> kFiles = {NetlistFile(&RingStudy::Netlist),
                                          BomFile(&RingStudy::Bom)};

class Form final : public NetworkForm
{
public:
    const FormFacts& Facts() const override
    {
        static const FormFacts facts{"polyphase", Text::PolyphaseTitle, "analysis", true, kFiles};
        return facts;
    }
    std::span<const Parameter> OwnParameters() const override { return kOwnParameters; }
    // Every shared parameter applies to the ring.
    std::optional<Text> Refuses(std::string_view key) const override
    {
        // The ring has no op-amps, so their bandwidth is turned down with a text; for every other
        // key nothing is returned, which means it is accepted.
        if (key == "opamp-gbw")
            return Text::NoOpAmps;
        return std::nullopt;
    }

    std::shared_ptr<const FormStudy>
    RunCancellable(const DesignInput& design, const Choices& choices,
                   const std::atomic<bool>& cancel,
                   const std::function<void(double fraction)>& progress) const override
    {
        // The flag is passed on as a pointer because the request holds it as one, null meaning no
        // flag. It must outlive the run, and RunUnless drops it before the study is handed out.
        return RunUnless(design, choices, &cancel, progress);
    }

private:
    // Fills the request from the design and the choices, turns down combinations that contradict
    // each other, runs the study once or twice, and wraps the result. The checks come before
    // RunStudy so that an impossible request costs no computing time.
    std::shared_ptr<const FormStudy>
    RunUnless(const DesignInput& design, const Choices& choices, const std::atomic<bool>* cancel,
              const std::function<void(double fraction)>& progress = {}) const
    {
        analysis::StudyRequest request;
        request.design = analysis::MakeDesign(design.sections, design.lowHz, design.highHz,
                                              design.capacitanceNf);
        // The parts are checked against the designed sections, so this has to follow MakeDesign,
        // which gives their frequencies, resistances and capacitor.
        CheckDesignParts(request.design.sectionHz, request.design.resistanceOhm,
                         request.design.capacitanceFarad, choices.parts);
        request.parts = choices.parts;
        const OwnValues& own = choices.own;
        const std::size_t order = own.Index(Own("order"));
        const bool bestOrder = order == kBestOrderIndex;
        // Best, at index 2, starts as ascending like index 0; the other order is tried further
        // down.
        request.order =
            order == 1 ? analysis::SectionOrder::Descending : analysis::SectionOrder::Ascending;
        request.taper = static_cast<analysis::Taper>(own.Index(Own("taper")));
        // Both settings would decide the same capacitors, so neither is silently preferred. The
        // exception carries two texts, one naming the command line's options and one in the
        // catalogue's language.
        if (request.taper == analysis::Taper::Optimal &&
            !choices.parts.sectionCapacitorsFarad.empty())
            throw Unbuildable("--taper optimal chooses each section's capacitor; leave out "
                              "--capacitors-nf or use --taper none",
                              std::string(catalogue::Tr(
                                  "Optimal impedances choose each section's capacitor "
                                  "themselves: remove the section capacitors or choose “none”.")));
        if (request.taper == analysis::Taper::Optimal && choices.stock)
            throw Unbuildable(
                "--stock and --taper optimal do not combine: the taper asks each "
                "section for its own capacitor, the stock is placed at the "
                "design's; use --taper none with a stock",
                std::string(catalogue::Tr(
                    "A stock and optimal impedances do not combine: the impedances give each "
                    "section a capacitor of its own, and the stock is placed for the design's "
                    "capacitor. Choose “Equal (capacitor C)” or remove the stock.")));
        // The cast relies on kDriveNames being in the order of the enum, as the one for the taper
        // relies on kTaperNames.
        request.termination.drive = static_cast<analysis::Drive>(own.Index(Own("drive")));
        request.termination.sourceOhm = own.Number(Own("source-ohm"));
        request.termination.loadOhm = own.OptionalNumber(Own("load-ohm"));
        // Without a load capacitor loadFarad stays empty, which is not the same as zero. A given
        // 4.7 becomes 4.7e-9 by the same factor that Nanofarad reverses.
        if (const std::optional<double> loadNf = own.OptionalNumber(Own("load-nf")))
            request.termination.loadFarad = *loadNf * kFaradPerNanofarad;
        request.responsePoints = choices.responsePoints;
        request.targetDb = choices.targetDb;
        request.stock = choices.stock;
        // The request borrows the caller's flag and listener for the length of the run only.
        request.cancel = cancel;
        request.progress = progress;
        analysis::Study study = analysis::RunStudy(request);
        if (bestOrder) {
            // The copy is made while the first request is still whole, so both runs share the
            // design, parts, stock and termination and differ in the order alone. The flag and
            // listener are copied too, so the second run can be cancelled and reports to the same
            // listener.
            analysis::StudyRequest other = request;
            other.order = request.order == analysis::SectionOrder::Ascending
                              ? analysis::SectionOrder::Descending
                              : analysis::SectionOrder::Ascending;
            analysis::Study otherStudy = analysis::RunStudy(other);
            // The comparison is strict, so a tie keeps the first study, which is the ascending
            // one. Lowest gains of -3.0 dB ascending and -2.5 dB descending pick descending, since
            // the weakest point of the band is then higher.
            if (otherStudy.gainDb.minValue > study.gainDb.minValue) {
                // The request is replaced along with the study, because the study shown names its
                // order and rebuilds the designed network from the request.
                request = std::move(other);
                study = std::move(otherStudy);
            }
        }
        request.cancel = nullptr; // the study outlives the run's flag and listener
        request.progress = nullptr;
        auto shown = std::make_shared<const RingStudy>(std::move(request), std::move(study));
        // The figures are made in the constructor of RingStudy, so they can be checked only once
        // it exists, and they are checked before the caller gets the study.
        CheckFigures(shown->Shown());
        return shown;
    }
};

} // namespace

std::optional<RingNetworks> RingNetworksOf(const FormStudy& study)
{
    // The pointer form of the cast gives null for another form's study instead of throwing, so a
    // caller can ask this of any study and get nothing back when it is not a ring.
    const auto* ring = dynamic_cast<const RingStudy*>(&study);
    return ring ? std::optional(ring->Networks()) : std::nullopt;
}

const NetworkForm& PolyphaseForm()
{
    // Made on the first call, which C++ keeps to a single construction even with several threads,
    // and kept until the program ends, so callers may hold on to the reference.
    static const Form form;
    return form;
}

} // namespace forms
