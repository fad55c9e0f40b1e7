// SPDX-License-Identifier: GPL-3.0-or-later
// The report's content, before any file: its sections for each form of the
// network, the calculator's design as the elliptic placement gives it, and
// the tables' numeric columns.
#include "ReportContent.h"
#include "CutDownModel.h"
#include "EllipticReference.h"
#include "QuadratureNetwork.h"
#include "Registry.h"
#include "StockFile.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using analysis_window::report::Document;
using analysis_window::report::Table;

constexpr forms::DesignInput kDesign{5, 300.0, 3000.0, 22.0};
// How far the calculator's section frequencies may lie from the 50-digit
// reference, relatively: its dn is held to 1e-12 (tests/calc's
// EllipticRoutinesTest).
constexpr double kCalculatorRelative = 1e-12;

// The report of kDesign in form with 1 % and 2 % tolerances (where the form's
// parts have them), 200 trials, a 40 dB target and, where the form has
// tolerances, a 90 % yield goal.
analysis_window::ReportStudy Studied(const forms::NetworkForm& form)
{
    forms::Choices choices;
    choices.form = form.Name();
    choices.targetDb = 40.0;
    if (form.HasTolerances()) {
        choices.tolerance.resistorPct = 1.0;
        choices.tolerance.capacitorPct = 2.0;
        choices.tolerance.trials = 200;
        choices.yieldPct = 90.0;
    }
    analysis_window::ReportStudy report = analysis_window::NewReportStudy(kDesign, choices);
    EXPECT_TRUE(analysis_window::CompleteReportStudy(report));
    return report;
}

std::vector<std::string> Headings(const Document& document)
{
    std::vector<std::string> headings;
    for (const auto& section : document.sections)
        headings.push_back(section.heading);
    return headings;
}

const analysis_window::report::Section* SectionOf(const Document& document,
                                                  const std::string& heading)
{
    for (const auto& section : document.sections)
        if (section.heading == heading)
            return &section;
    return nullptr;
}

double Number(std::string text)
{
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(ReportContent, EachFormHasTheSectionsItsStudiesGive)
{
    for (const forms::NetworkForm* form : forms::AllForms()) {
        SCOPED_TRACE(std::string(form->Name()));
        const Document document = analysis_window::report::ReportDocument(Studied(*form), ",");
        std::vector<std::string> expected = {"Расчёт", "Выбор анализа", "Итог", "Графики",
                                             "Детали по секциям"};
        if (form->HasTolerances())
            expected.emplace_back("Допуски и выход годных");
        if (forms::FindFile(*form, "bom"))
            expected.emplace_back("Спецификация (BOM)");
        EXPECT_EQ(expected, Headings(document));
        // Every table has a cell per heading in every row, and says which
        // columns are numbers.
        for (const auto& section : document.sections)
            for (const auto& block : section.blocks)
                if (const auto* table = std::get_if<Table>(&block)) {
                    EXPECT_EQ(table->text.headers.size(), table->numeric.size());
                    for (const auto& row : table->text.rows)
                        EXPECT_EQ(table->text.headers.size(), row.size()) << section.heading;
                }
    }
}

// The calculator's section frequencies against the elliptic placement at 50
// digits, and its resistances against R = 1 / (2 pi F C); each cut, not
// rounded, to the calculator's decimals (one for hertz, three for kOhm).
TEST(ReportContent, DesignIsTheEllipticPlacement)
{
    const Document document =
        analysis_window::report::ReportDocument(Studied(*forms::AllForms().front()), ",");
    const auto* design = SectionOf(document, "Расчёт");
    ASSERT_NE(nullptr, design);
    const Table* table = nullptr;
    for (const auto& block : design->blocks)
        if (const auto* found = std::get_if<Table>(&block))
            table = found;
    ASSERT_NE(nullptr, table);
    const std::vector<double> hz =
        testing_support::ReferencePolyphaseHz(kDesign.lowHz, kDesign.highHz, kDesign.sections);
    ASSERT_EQ(hz.size(), table->text.rows.size());
    for (std::size_t i = 0; i < hz.size(); ++i) {
        const std::vector<std::string>& row = table->text.rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::to_string(i + 1), row[0]);
        EXPECT_NE(std::string::npos, row[1].find(',')) << "the separator given";
        const double kiloOhm =
            1e-3 / (2.0 * std::numbers::pi * hz[i] * kDesign.capacitanceNf * 1e-9);
        const std::pair<double, double> cuts[] = {{hz[i], 0.1}, {kiloOhm, 0.001}};
        for (std::size_t c = 0; c < 2; ++c) {
            const double shown = Number(row[c + 1]);
            const auto [exact, step] = cuts[c];
            // The cut never lies above the figure and less than two steps
            // below it: one for the cut, one more where FormatFixed's
            // multiplication in double falls short (3.05 cut to 3.049); the
            // figure as the calculator's double has it.
            EXPECT_LE(shown, exact * (1.0 + kCalculatorRelative)) << std::setprecision(17) << exact;
            EXPECT_GT(shown, exact * (1.0 - kCalculatorRelative) - 2.0 * step)
                << std::setprecision(17) << exact;
        }
    }
}

TEST(ReportContent, NumericColumnsAreThoseOfNumbersOnly)
{
    const struct
    {
        const char* name;
        std::vector<std::string> cells; // one row
        bool numeric;
    } columns[] = {
        {"a count", {"4"}, true},
        {"a negative figure", {"-4,278"}, true},
        {"a figure with its unit", {"39,3 дБ"}, true},
        {"no figure", {"—"}, true},
        {"a label", {"A"}, false},
        {"designators", {"R1_0, R1_1"}, false},
        {"a word", {"нет"}, false},
    };
    for (const auto& column : columns) {
        SCOPED_TRACE(column.name);
        const Table table = analysis_window::report::TableOf({{"heading"}, {column.cells}});
        ASSERT_EQ(1u, table.numeric.size());
        EXPECT_EQ(column.numeric, table.numeric[0]);
    }
    // A column is numeric only when every cell is.
    const Table mixed = analysis_window::report::TableOf({{"heading"}, {{"1"}, {"нет"}}});
    EXPECT_FALSE(mixed.numeric[0]);
}

// The paragraphs of a section, in order.
std::vector<std::string> Paragraphs(const analysis_window::report::Section& section)
{
    std::vector<std::string> texts;
    for (const auto& block : section.blocks)
        if (const auto* paragraph = std::get_if<analysis_window::report::Paragraph>(&block))
            texts.push_back(paragraph->text);
    return texts;
}

bool AnyStartsWith(const std::vector<std::string>& texts, std::string_view start)
{
    for (const std::string& text : texts)
        if (text.rfind(start, 0) == 0)
            return true;
    return false;
}

// The choices carried through: the recommended plan's parts to buy named
// with its count of sections, the BOM's counts said to be those of the
// network shown, the tighter grades beside the plans, and with a source and
// a load the best common capacitor in the summary.
TEST(ReportContent, TheChoicesBesideTheNetworkShown)
{
    forms::Choices choices;
    choices.tolerance.resistorPct = 1.0;
    choices.tolerance.capacitorPct = 5.0;
    choices.tolerance.trials = 1024;
    choices.targetDb = 40.0;
    choices.yieldPct = 90.0;
    forms::SetValue(choices, "source-ohm", 1000.0);
    forms::SetValue(choices, "load-ohm", 100000.0);
    forms::DesignInput design = kDesign;
    design.sections = 6;
    analysis_window::ReportStudy report = analysis_window::NewReportStudy(design, choices);
    ASSERT_TRUE(analysis_window::CompleteReportStudy(report));
    ASSERT_TRUE(report.yield && report.yield->recommended && report.yield->tighter);
    const Document document = analysis_window::report::ReportDocument(report, ",");
    const auto* yield = SectionOf(document, "Допуски и выход годных");
    ASSERT_NE(nullptr, yield);
    EXPECT_TRUE(AnyStartsWith(Paragraphs(*yield),
                              "Купить для " + std::to_string(report.yield->recommended->sections) +
                                  " секций: "));
    const Table* plans = nullptr;
    for (const auto& block : yield->blocks)
        if (const auto* table = std::get_if<Table>(&block))
            if (table->text.headers.front() == "План")
                plans = table;
    ASSERT_NE(nullptr, plans);
    EXPECT_EQ(4 + report.yield->tighter->grades.size(), plans->text.rows.size());
    const auto* bom = SectionOf(document, "Спецификация (BOM)");
    ASSERT_NE(nullptr, bom);
    EXPECT_TRUE(AnyStartsWith(Paragraphs(*bom), "«Купить» — для выбранных 6 секций"));
    const auto* summary = SectionOf(document, "Итог");
    ASSERT_NE(nullptr, summary);
    EXPECT_TRUE(AnyStartsWith(Paragraphs(*summary), "Лучший общий конденсатор (E6): "));
}

const analysis_window::report::Pairs* PairsOf(const analysis_window::report::Section& section)
{
    for (const auto& block : section.blocks)
        if (const auto* pairs = std::get_if<analysis_window::report::Pairs>(&block))
            return pairs;
    return nullptr;
}

// A loss through a source and a load reads in the report cut down from the
// study's own figures, as the exact model of the cut gives it.
TEST(ReportContent, GainInTheBandIsCutTowardTheWorseSide)
{
    forms::Choices choices;
    choices.form = "polyphase";
    forms::SetValue(choices, "source-ohm", 1000.0);
    forms::SetValue(choices, "load-ohm", 100000.0);
    analysis_window::ReportStudy report = analysis_window::NewReportStudy(kDesign, choices);
    ASSERT_TRUE(analysis_window::CompleteReportStudy(report));
    const forms::Figures& figures = report.study->Shown();
    ASSERT_LT(figures.gainMaxDb, 0.0) << "the source and the load make the band's gain a loss";
    const Document document = analysis_window::report::ReportDocument(report, ",");
    const auto* summary = SectionOf(document, "Итог");
    ASSERT_NE(summary, nullptr);
    const auto* pairs = PairsOf(*summary);
    ASSERT_NE(pairs, nullptr);
    std::string shown;
    for (const auto& row : pairs->rows)
        if (row.label == "Усиление в полосе")
            shown = row.value;
    EXPECT_EQ(testing_support::CutDownModel(figures.gainMinDb, 1, ",") + " … " +
                  testing_support::CutDownModel(figures.gainMaxDb, 1, ",") + " дБ",
              shown);
}

// A stock of measured parts near the design's values, four of each
// section's resistor and eight capacitors near its capacitor, a little more
// than enough.
std::shared_ptr<const analysis::Stock> StockNear(const forms::DesignInput& design)
{
    std::vector<double> hz(static_cast<std::size_t>(design.sections));
    std::vector<double> kiloOhm(hz.size());
    CQuadratureNetwork network;
    network.Calculate(design.sections, design.lowHz, design.highHz, design.capacitanceNf, hz.data(),
                      kiloOhm.data());
    std::string text = "id,kind,value\n";
    int id = 0;
    const double spread[] = {0.997, 0.999, 1.001, 1.003, 1.005};
    for (const double r : kiloOhm)
        for (const double k : spread)
            text += "r" + std::to_string(++id) + ",R," + std::to_string(r * 1000.0 * k) + "\n";
    for (int section = 0; section < design.sections; ++section)
        for (const double k : spread)
            text += "c" + std::to_string(++id) + ",C," + std::to_string(design.capacitanceNf * k) +
                    "\n";
    auto read = analysis::ReadStock(text);
    EXPECT_TRUE(std::holds_alternative<analysis::Stock>(read));
    return std::make_shared<const analysis::Stock>(std::get<analysis::Stock>(std::move(read)));
}

// With a stock, the BOM lists each placed part as on hand, none to buy, and
// lists every position the placement fills.
TEST(ReportContent, BomListsPartsPlacedFromTheStockAsOnHand)
{
    constexpr forms::DesignInput kSmall{3, 300.0, 3000.0, 10.0};
    forms::Choices choices;
    choices.form = "polyphase";
    choices.stock = StockNear(kSmall);
    analysis_window::ReportStudy report = analysis_window::NewReportStudy(kSmall, choices);
    ASSERT_TRUE(analysis_window::CompleteReportStudy(report));
    const forms::PlacementRows* placement = report.study->Placement();
    ASSERT_NE(placement, nullptr);
    const Document document = analysis_window::report::ReportDocument(report, ",");
    const auto* bom = SectionOf(document, "Спецификация (BOM)");
    ASSERT_NE(bom, nullptr);
    const Table* bomTable = nullptr;
    for (const auto& block : bom->blocks)
        if (const auto* found = std::get_if<Table>(&block); found && !bomTable)
            bomTable = found;
    ASSERT_NE(bomTable, nullptr);
    const auto& table = bomTable->text;
    ASSERT_EQ(table.headers.size(), 6u);
    EXPECT_EQ(table.headers[3], "Ряд");
    EXPECT_EQ(table.headers[5], "Купить");
    std::set<std::string> listed;
    for (const auto& row : table.rows) {
        EXPECT_EQ(row[3], "из запаса") << row[0];
        EXPECT_EQ(row[5], "0") << row[0];
        std::string designators = row[0];
        std::size_t start = 0;
        while (start <= designators.size()) {
            const std::size_t comma = designators.find(',', start);
            std::string one = designators.substr(start, comma - start);
            one.erase(0, one.find_first_not_of(' '));
            listed.insert(one);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    std::set<std::string> placed;
    for (const forms::PlacedPart& part : placement->parts)
        placed.insert(part.designator);
    EXPECT_EQ(listed, placed);
}

} // namespace
