// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportContent.h"

#include "BestCapacitorText.h"
#include "BomLines.h"
#include "Catalogue.h"
#include "ChoiceRows.h"
#include "DisplayNumbers.h"
#include "Headings.h"
#include "PlanTable.h"
#include "PlotSubtitle.h"
#include "QuadratureNetwork.h"
#include "ResultTexts.h"

#include <cmath>
#include <utility>

namespace analysis_window::report {
namespace {

using catalogue::Fill;
using catalogue::Tr;

// Builds the report as a document of titled sections, each a list of blocks: paragraphs, label and
// value pairs, tables and a mark for the charts. ReportDocument sets the order and leaves out the
// sections whose data the report lacks; the functions before it build one section each, or its
// blocks, from the same ReportStudy. Figures become text here with the caller's separator, except
// in the bill of materials, whose cells come from the network's own CSV export. TableOf then tells
// the numeric columns from the finished texts.
constexpr int kDbDecimals = 1;
constexpr int kPercentDecimals = 1;

std::string Significant(double value, std::string_view separator)
{
    return display::SignificantText(value, display::kValueDigits, separator);
}

// A value that is not finite becomes kNoFigure alone, without a unit: IsNumber compares the whole
// cell with that text, so a unit after it would turn the column into a text column.
std::string Db(double value, std::string_view separator)
{
    if (!std::isfinite(value))
        return std::string(display::kNoFigure);
    return Fill(Tr("%1 dB"),
                {display::CutText(value, kDbDecimals, display::Figure::MoreIsBetter, separator)});
}

// fraction is a share of one, so 0.9 is shown as 90 percent.
std::string Percent(double fraction, std::string_view separator)
{
    return Fill(Tr("%1 %"), {display::CutText(fraction * 100.0, kPercentDecimals,
                                              display::Figure::MoreIsBetter, separator)});
}

// Looks no further than an optional sign and the first character, so a figure with its unit still
// counts: "-3.2 dB" and "4.7 nF" are numbers, "p10" and an empty cell are not. The mark for a
// missing figure counts too, so that one gap does not change how a column is treated.
bool IsNumber(std::string_view cell)
{
    if (cell == display::kNoFigure)
        return true;
    if (!cell.empty() && (cell.front() == '-' || cell.front() == '+'))
        cell.remove_prefix(1);
    return !cell.empty() && cell.front() >= '0' && cell.front() <= '9';
}

// The calculator's design: its section frequencies and resistances as the
// calculator window and quadrature-calc's table write them.
Section DesignSection(const ReportStudy& report, std::string_view separator)
{
    const forms::DesignInput& design = report.design;
    // A negative count would turn into a huge size when converted, so it is raised to 0 first.
    const auto count = static_cast<std::size_t>(std::max(design.sections, 0));
    std::vector<double> hz(count);
    std::vector<double> kiloOhm(count);
    CQuadratureNetwork network;
    // Calculate fills the two arrays through bare pointers, one value per section, so they must
    // have their full size before the call.
    const double suppression = network.Calculate(design.sections, design.lowHz, design.highHz,
                                                 design.capacitanceNf, hz.data(), kiloOhm.data());
    const ResultTexts texts =
        FormatResults(design.sections, hz.data(), kiloOhm.data(), suppression, separator);

    Pairs inputs;
    inputs.rows = {
        {std::string(Tr("Band")), Fill(Tr("%1–%2 Hz"), {Significant(design.lowHz, separator),
                                                        Significant(design.highHz, separator)})},
        {std::string(catalogue::TrC("analysis", "Number of sections")),
         std::to_string(design.sections)},
        {std::string(Tr("Capacitor")),
         Fill(Tr("%1 nF"), {Significant(design.capacitanceNf, separator)})},
        {std::string(Tr("Rejection")), Fill(Tr("%1 dB"), {texts.suppression})},
    };
    inputs.sideBySide = true;
    TextTable sections;
    sections.headers = {std::string(Tr("Section")), headings::kFrequency, headings::kResistance};
    const std::vector<std::string> freqs = TextLines(texts.freqs);
    const std::vector<std::string> resistances = TextLines(texts.resistances);
    // The frequencies and resistances come back as two separate texts, one line per section; the
    // loop ends with the shorter, so a row is not built from a missing line. Sections are numbered
    // from 1.
    for (std::size_t i = 0; i < freqs.size() && i < resistances.size(); ++i)
        sections.rows.push_back({std::to_string(i + 1), freqs[i], resistances[i]});
    return {std::string(Tr("Design")), {inputs, TableOf(std::move(sections))}};
}

Section ChoicesSection(const ReportStudy& report, std::string_view separator)
{
    Pairs choices;
    choices.sideBySide = true;
    for (forms::ChoiceRow& row : forms::ChoiceRows(*report.form, report.choices, separator))
        choices.rows.push_back({std::move(row.label), std::move(row.value)});
    return {std::string(Tr("Choices of the analysis")),
            {Paragraph{Fill(Tr("Network: %1."), {forms::TitleOf(*report.form)})}, choices}};
}

Section PartsSection(const ReportStudy& report, std::string_view separator)
{
    Section section{std::string(Tr("Parts by section")),
                    {TableOf(PartsTableOf(report.study->Parts(), separator))}};
    // Null when the parts were not placed from a stock; the section then ends with the table of
    // parts.
    if (const forms::PlacementRows* placement = report.study->Placement()) {
        TextTable placed;
        placed.headers = {std::string(Tr("Position")), std::string(Tr("Part from the stock")),
                          std::string(Tr("Value"))};
        // The unit follows the kind of part: ohms for a resistor, nanofarads for a capacitor.
        for (const forms::PlacedPart& part : placement->parts)
            placed.rows.push_back({part.designator, part.id,
                                   Fill(part.resistor ? Tr("%1 Ω") : Tr("%1 nF"),
                                        {Significant(part.value, separator)})});
        std::string left;
        for (const std::string& id : placement->leftOver)
            left += (left.empty() ? "" : ", ") + id;
        section.blocks.push_back(
            Paragraph{std::string(Tr("The stock's parts by their places in the network:"))});
        section.blocks.push_back(TableOf(std::move(placed)));
        // An empty list is written as "none", so that the reader sees that the whole stock was
        // used and not a blank cell.
        section.blocks.push_back(Pairs{{{std::string(Tr("Left in the stock")),
                                         left.empty() ? std::string(Tr("none")) : left}}});
    }
    return section;
}

// The window's summary of the study, its tolerance run finished (or not
// asked for).
Section SummarySection(const ReportStudy& report, std::string_view separator)
{
    // The stage and the result pointer both follow from report.tolerance: a finished run comes
    // with its result, a missing one is Waiting with null. The two must change together, or the
    // summary would be told of a finished run without figures.
    const SummaryFacts facts =
        FactsOf(*report.study, *report.form, report.choices,
                report.study->ToleranceEstimateDb(report.choices.tolerance),
                report.tolerance ? ToleranceStage::Finished : ToleranceStage::Waiting,
                report.tolerance ? &report.tolerance->result : nullptr, separator);
    Section section{std::string(Tr("Summary")), {Pairs{SummaryRowsOf(facts, separator)}}};
    // The sentence on the capacitor is added just when the search finds one; its full stop is put
    // on here.
    if (const std::optional<forms::BestCapacitor> best =
            forms::FindBestCapacitor(*report.form, report.design, report.choices))
        section.blocks.push_back(Paragraph{BestCapacitorText(*best, separator) + "."});
    return section;
}

// Needs report.tolerance to be set, which ReportDocument checks before the call.
Pairs ToleranceRows(const ReportStudy& report, std::string_view separator)
{
    const analysis::ToleranceStudy& study = *report.tolerance;
    const analysis::ToleranceResult& result = study.result;
    Pairs pairs;
    pairs.rows.push_back({std::string(Tr("Trials")), std::to_string(result.trialsDone)});
    pairs.rows.push_back(
        {std::string(Tr("Estimate with tolerances")),
         study.estimateDb ? Db(*study.estimateDb, separator) : std::string(Tr("none"))});
    // A single trial without a figure is enough to leave out the mean, the quantiles and the
    // yield, since they would not describe the whole run. With 1000 trials and 2 such, the rows
    // are the trials, the estimate and the count 2.
    if (result.trialsWithoutFigure > 0) {
        pairs.rows.push_back(
            {std::string(Tr("Monte Carlo")), Fill(Tr("no rejection computed in trials: %1"),
                                                  {std::to_string(result.trialsWithoutFigure)})});
        return pairs;
    }
    pairs.rows.push_back({std::string(Tr("Mean")), Db(result.mean, separator)});
    pairs.rows.push_back({std::string(Tr("Median (p50)")), Db(result.p50, separator)});
    // xgettext:no-c-format
    pairs.rows.push_back(
        {std::string(Tr("10 % of networks worse (p10)")), Db(result.p10, separator)});
    // xgettext:no-c-format
    pairs.rows.push_back({std::string(Tr("1 % of networks worse (p1)")), Db(result.p1, separator)});
    pairs.rows.push_back({std::string(Tr("Worst network")), Db(result.worst, separator)});
    // A yield is a share of networks that reach a target, so it is shown only when the choices
    // have one and the run computed it.
    if (report.choices.targetDb && result.yield)
        pairs.rows.push_back(
            {Fill(Tr("Yield (at least %1)"),
                  {Fill(Tr("%1 dB"), {Significant(*report.choices.targetDb, separator)})}),
             Percent(*result.yield, separator)});
    return pairs;
}

void AddYield(const forms::YieldStudy& yield, std::string_view separator, Section& section)
{
    // The goal is kept as a share of one and shown in percent: 0.95 is written as 95.
    section.blocks.push_back(Paragraph{Fill(
        Tr("The count of sections: a target of %1 dB in %2 % of networks."),
        {Significant(yield.targetDb, separator), Significant(yield.goal * 100.0, separator)})});
    // Null when no plan of the study is the one in use; the table by section count is then left
    // out, while the comparison of plans below still follows.
    if (const forms::PlanSearch* inUse = yield.InUse()) {
        TextTable counts;
        counts.headers = {std::string(Tr("Sections")),
                          std::string(Tr("Designed network")),
                          std::string(Tr("Of parts")),
                          std::string(Tr("Median (p50)")),
                          "p10",
                          std::string(Tr("Yield")),
                          std::string(Tr("Trials"))};
        for (const forms::YieldRow& row : inUse->rows)
            counts.rows.push_back({std::to_string(row.sections), Db(row.designDb, separator),
                                   Db(row.builtDb, separator), Db(row.p50Db, separator),
                                   Db(row.p10Db, separator), Percent(row.yield, separator),
                                   std::to_string(row.trials)});
        section.blocks.push_back(TableOf(std::move(counts)));
    }
    section.blocks.push_back(Paragraph{std::string(Tr("Sorting plan:"))});
    // The report shows a study at rest, so searching is false and no plan reads as still being
    // computed.
    section.blocks.push_back(TableOf(PlanTableOf(yield, separator, false)));
    section.blocks.push_back(Paragraph{RecommendationText(yield, separator)});
    // An empty text means there is nothing to advise, and no empty paragraph is added for it.
    if (const std::string buy = RecommendedBuyText(yield); !buy.empty())
        section.blocks.push_back(Paragraph{buy});
}

// The fields of one CSV line, quotes taken off.
std::vector<std::string> CsvFields(std::string_view line)
{
    // Starts with one empty field, so fields.back() is valid from the first character on. The line
    // "R1,R2",4700,2 gives three fields: "R1, R2", "4700" and "2", as the comma inside the quotes
    // does not split.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Within quotes a doubled quote stands for one quote character. This test must come before
        // the next one, which would take the pair as a closing and an opening quote and lose the
        // character.
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else if (c == ',') {
            // A list of designators: room to wrap after each.
            fields.back() += ", ";
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Turns a column's key in the CSV into the heading shown. A key that is not in the table is
// returned as it stands, so a column added to the export still gets a heading.
std::string BomHeading(const std::string& key)
{
    // TrLater only marks the words for the catalogue; Tr looks them up in the loop, when the
    // language is known.
    const std::pair<std::string_view, const char*> headings[] = {
        {"designators", catalogue::TrLater("Positions")},
        {"value", catalogue::TrLater("Nominal value")},
        {"quantity", catalogue::TrLater("Qty")},
        {"series", catalogue::TrLater("Series")},
        {"tolerance", catalogue::TrLater("Tolerance")},
        {"buy", catalogue::TrLater("Buy")},
    };
    for (const auto& [csv, words] : headings)
        if (key == csv)
            return std::string(Tr(words));
    return key;
}

std::optional<Section> BomSection(const ReportStudy& report)
{
    const forms::FileExport* bomFile = forms::FindFile(*report.form, "bom");
    // A network that offers no "bom" file gets no such section at all.
    if (bomFile == nullptr)
        return std::nullopt;
    const std::optional<std::string> bom = bomFile->write(*report.study, report.choices.tolerance);
    TextTable table;
    for (const std::string& line : TextLines(*bom)) {
        if (line.empty())
            continue;
        std::vector<std::string> fields = CsvFields(line);
        // The first line that is not empty holds the keys and becomes the headers; the lines after
        // it are rows.
        if (table.headers.empty()) {
            for (const std::string& key : fields)
                table.headers.push_back(BomHeading(key));
        } else {
            // Brings the row to the width of the headers: a short line is filled up with empty
            // cells, a longer one is cut.
            fields.resize(table.headers.size());
            // A part placed from the stock is on hand: its series says so.
            constexpr std::size_t kSeriesField = 3;
            if (fields[kSeriesField] == exports::kOnHandSeries)
                fields[kSeriesField] = std::string(Tr("from the stock"));
            table.rows.push_back(std::move(fields));
        }
    }
    Section section{std::string(Tr("Bill of materials (BOM)")), {}};
    // The counts to buy are those of the network shown; a recommendation
    // of another count or plan has its own, in the yield section.
    if (report.yield && report.yield->recommended && !report.yield->RecommendationInForce())
        section.blocks.push_back(
            Paragraph{Fill(Tr("“Buy” is for the %1 sections and the sorting plan chosen; for those "
                              "recommended, see the “Sorting plan”."),
                           {std::to_string(report.design.sections)})});
    section.blocks.push_back(TableOf(std::move(table)));
    return section;
}

// The measurement of the built ring: where it comes from, its points beside
// the predicted figures, the least rejection in the band and which section
// is off.
Section MeasurementSection(const RingMeasurement& measurement, std::string_view separator)
{
    Section section{std::string(catalogue::Tr("Measurement")), {}};
    section.blocks.push_back(Paragraph{SourceText(measurement)});
    section.blocks.push_back(TableOf(MeasuredPointsTable(measurement, separator)));
    section.blocks.push_back(Paragraph{MinRejectionText(measurement, separator)});
    // One paragraph for each line of the diagnosis, in the order given.
    for (std::string& line : DiagnosisLines(measurement, separator))
        section.blocks.push_back(Paragraph{std::move(line)});
    return section;
}

} // namespace

// Marks a column as numeric when the table has rows and each row has a cell there that IsNumber
// accepts. "40.1 dB" above the mark for no figure is a numeric column; a single "none" makes it
// text. The marks are in the order of the headers, one for each.
Table TableOf(TextTable text)
{
    Table table{std::move(text), {}};
    // The texts have been moved into the table by now, so they are read from there and no longer
    // from the parameter.
    for (std::size_t column = 0; column < table.text.headers.size(); ++column) {
        bool numeric = !table.text.rows.empty();
        for (const std::vector<std::string>& row : table.text.rows)
            numeric = numeric && column < row.size() && IsNumber(row[column]);
        table.numeric.push_back(numeric);
    }
    return table;
}

// Puts the sections in reading order: the design and the choices first, then the results, then the
// details. The tolerance, yield, parts list and measurement sections appear only when there is
// something to fill them with.
Document ReportDocument(const ReportStudy& report, std::string_view separator)
{
    Document document;
    document.title = std::string(Tr("Network analysis report"));
    document.subtitle = forms::PlotSubtitle(*report.form, report.design, report.choices);
    document.sections.push_back(DesignSection(report, separator));
    document.sections.push_back(ChoicesSection(report, separator));
    document.sections.push_back(SummarySection(report, separator));
    // Charts holds no pictures; it marks the place in the document where they belong.
    document.sections.push_back({std::string(Tr("Charts")), {Charts{}}});
    document.sections.push_back(PartsSection(report, separator));
    // The tolerance run and the yield study share one section, and either is enough for it to
    // appear; the tolerance rows come first when both are there.
    if (report.tolerance || report.yield) {
        Section section{std::string(Tr("Tolerances and yield")), {}};
        if (report.tolerance)
            section.blocks.push_back(ToleranceRows(report, separator));
        if (report.yield)
            AddYield(*report.yield, separator, section);
        document.sections.push_back(std::move(section));
    }
    if (std::optional<Section> bom = BomSection(report))
        document.sections.push_back(std::move(*bom));
    if (report.measurement)
        document.sections.push_back(MeasurementSection(*report.measurement, separator));
    return document;
}

} // namespace analysis_window::report
