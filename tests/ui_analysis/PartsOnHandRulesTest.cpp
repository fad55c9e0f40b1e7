// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the parts on hand without widgets: a section's capacitor typed
// in the parts table judged as quadrature-calc judges --capacitors-nf, and the
// window's Russian words for a refused stock file, a stock that cannot fill
// the ring and a placement.
#include "InputRules.h"
#include "Parameters.h"
#include "ProjectFile.h"
#include "ProjectMessages.h"
#include "Registry.h"
#include "StockTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <stdlib.h>

using namespace analysis_window;

namespace {

const forms::Parameter& CapacitorsNf()
{
    return *forms::FindParameter("capacitors-nf");
}

// A cell's text and what it must give: the value typed, or a refusal. The
// limits are the parameter's, 0.001 .. 10000 nF (1 pF .. 10 uF).
TEST(SectionCapacitor, IsJudgedAsTheCommandLineJudgesOneValue)
{
    const struct
    {
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"15", 15.0},              // plain
        {" 4.7\t", 4.7},           // blanks around, as every typed number
        {"0.001", 0.001},          // the lowest limit itself
        {"10000", 10000.0},        // the highest
        {"2.2e1", 22.0},           // an exponent
        {"0.0009", std::nullopt},  // below 1 pF
        {"10000.5", std::nullopt}, // above 10 uF
        {"-1", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1,5", std::nullopt}, // a comma: two values on the command line, none in a cell
        {"22,22", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const Judged<double> judged = JudgeSectionCapacitorNf(3, row.text);
        EXPECT_EQ(row.value, judged.value);
        EXPECT_EQ(row.value.has_value(), judged.message.empty()) << judged.message;
        // The command line's judgement of the same text as the whole list.
        const forms::Judgement cli = forms::Judge(CapacitorsNf(), row.text);
        const auto* list = std::get_if<std::vector<double>>(&cli.value);
        const bool cliTakesOne = list != nullptr && list->size() == 1;
        EXPECT_EQ(row.value.has_value(), cliTakesOne);
        if (row.value && cliTakesOne) {
            EXPECT_EQ(list->front(), *judged.value);
        }
        if (!row.value) {
            // The section named, and the limits as the parameter has them.
            EXPECT_NE(std::string::npos, judged.message.find("секции 3")) << judged.message;
            EXPECT_NE(std::string::npos, judged.message.find(forms::LimitText(CapacitorsNf().low)))
                << judged.message;
            EXPECT_NE(std::string::npos, judged.message.find(forms::LimitText(CapacitorsNf().high)))
                << judged.message;
        }
    }
}

TEST(StockTexts, EveryProblemHasItsOwnWords)
{
    const analysis::StockProblem problems[] = {
        analysis::StockProblem::Empty,        analysis::StockProblem::NoHeader,
        analysis::StockProblem::ColumnCount,  analysis::StockProblem::BadId,
        analysis::StockProblem::UnknownKind,  analysis::StockProblem::NotANumber,
        analysis::StockProblem::NotPositive,  analysis::StockProblem::TooLarge,
        analysis::StockProblem::DuplicateId,  analysis::StockProblem::LineTooLong,
        analysis::StockProblem::TooManyParts, analysis::StockProblem::TooSmall,
    };
    std::set<std::string> texts;
    for (const analysis::StockProblem problem : problems) {
        const std::string text = RussianStockProblem(problem);
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(texts.insert(text).second) << text;
    }
}

// The limits the reader applies, written as the window has always shown them.
TEST(StockTexts, ValueLimitsAreNamed)
{
    EXPECT_EQ("значение больше 1e9 Ом или 1e6 нФ",
              RussianStockProblem(analysis::StockProblem::TooLarge));
    EXPECT_EQ("значение слишком мало: меньше 2.2e-308 Ом или Ф, где число теряет точность",
              RussianStockProblem(analysis::StockProblem::TooSmall));
}

// The file's refusal as the reader gives it: the line, then the problem.
TEST(StockTexts, AMalformedFileNamesItsLine)
{
    const auto read = analysis::ReadStock("id,kind,value\nr1,R,1000\nr1,C,10\n");
    ASSERT_TRUE(std::holds_alternative<analysis::StockError>(read));
    forms::Judgement judged;
    judged.problem = forms::Problem::Malformed;
    judged.stockError = std::get<analysis::StockError>(read);
    EXPECT_EQ("Файл запаса не принят. Строка 3: " +
                  RussianStockProblem(analysis::StockProblem::DuplicateId) + ".",
              RussianStockRefusal(judged));
    forms::Judgement unreadable;
    unreadable.problem = forms::Problem::Unreadable;
    EXPECT_NE(std::string::npos, RussianStockRefusal(unreadable).find("не прочитан"));
}

// A stock named by a project and refused is told in Russian only: the
// reader's line and problem, or why the file could not be read; no English
// word of the command line's texts in between.
TEST(StockTexts, AStockRefusedInsideAProjectIsToldInRussian)
{
    char folder[] = "/tmp/project-stock-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder));
    const std::string base = folder;
    const auto projectWith = [&](const std::string& name, const std::string& stock) {
        if (!stock.empty())
            std::ofstream(base + "/" + name + ".csv") << stock;
        const std::string path = base + "/" + name + ".zeltarin.json";
        std::ofstream(path)
            << R"({"format":"zeltarin-project","version":1,)"
            << R"("design":{"sections":2,"low_hz":300,"high_hz":3000,)"
            << R"("capacitance_nf":10},"analysis":{"topology":"polyphase","stock":")" << name
            << R"(.csv"}})";
        const auto read = forms::ReadProjectFile(path);
        EXPECT_TRUE(std::holds_alternative<forms::ProjectRefusal>(read)) << name;
        return std::holds_alternative<forms::ProjectRefusal>(read)
                   ? RussianProjectRefusal(std::get<forms::ProjectRefusal>(read))
                   : std::string();
    };
    const struct
    {
        std::string name, stock, expected;
    } cases[] = {
        {"header", "r1,R,1000\n",
         "«stock»: ошибка в файле деталей, строка 1: " +
             RussianStockProblem(analysis::StockProblem::NoHeader) + "."},
        {"missing", "", "«stock»: файл деталей не прочитан: его нет."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, projectWith(c.name, c.stock)) << c.name;
    }
    std::filesystem::remove_all(base);
}

// The range is the wanted value within kPlacementValueFactor (2) either way,
// to four significant figures as quadrature-calc's English gives it: 10 nF
// gives 5 .. 20 nF; 6123.4 Ohm gives 3061.7 .. 12246.8, that is 3062 ..
// 12250.
TEST(StockTexts, AShortfallSaysTheSectionAndWhatItNeeds)
{
    EXPECT_EQ("Запас не заполняет секцию 2: нужны 4 конденсатора от 5 до 20 нФ, подходящих в "
              "запасе осталось 3.",
              RussianShortfall(
                  analysis::StockShortfall(2, analysis::StockKind::Capacitor, 10e-9, 3), ","));
    EXPECT_EQ("Запас не заполняет секцию 1: нужны 4 резистора от 3062 до 12250 Ом, подходящих в "
              "запасе осталось 0.",
              RussianShortfall(
                  analysis::StockShortfall(1, analysis::StockKind::Resistor, 6123.4, 0), ","));
    EXPECT_EQ("Запас не заполняет секцию 3: нужны 4 конденсатора от 1,1 до 4,4 нФ, подходящих в "
              "запасе осталось 1.",
              RussianShortfall(
                  analysis::StockShortfall(3, analysis::StockKind::Capacitor, 2.2e-9, 1), ","));
}

// A section's four positions become four rows, each phase's resistor beside
// its capacitor, whatever order the rows come in.
TEST(StockTexts, ThePlacementIsARowAPhase)
{
    forms::PlacementRows placement;
    for (int k = 1; k <= 4; ++k)
        placement.parts.push_back({std::string("R1_") + std::to_string(k),
                                   std::string("r") + std::to_string(k), 1000.0 + k + 0.5, true});
    for (int k = 1; k <= 4; ++k)
        placement.parts.push_back({std::string("C1_") + std::to_string(k),
                                   std::string("c") + std::to_string(k), 9.5 + 0.125 * k, false});
    placement.leftOver = {"r9", "c9", "c10"};
    const TextTable table = PlacementTableOf(placement, ",");
    ASSERT_EQ(4u, table.rows.size());
    EXPECT_EQ(6u, table.headers.size());
    EXPECT_EQ((std::vector<std::string>{"R1_1", "r1", "1001,5", "C1_1", "c1", "9,625"}),
              table.rows[0]);
    EXPECT_EQ((std::vector<std::string>{"R1_4", "r4", "1004,5", "C1_4", "c4", "10"}),
              table.rows[3]);

    const std::vector<SummaryRow> rows = PlacementSummaryRows(placement, 61.27, ",");
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("61,2 дБ", rows[0].value);        // cut, not rounded, as every summary figure
    EXPECT_EQ("3: r9, c9, c10", rows[1].value); // the count, then the ids left over
}

} // namespace
