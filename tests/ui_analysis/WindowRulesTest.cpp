// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's rules without widgets: how typed values are judged,
// how numbers, parts and summary figures are written, where the frequency
// axis puts its labels.
#include "AllpassPartsFit.h"
#include "BandChart.h"
#include "DisplayNumbers.h"
#include "FormParts.h"
#include "InputRules.h"
#include "PartsTable.h"
#include "Registry.h"
#include "Summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using namespace analysis_window;

namespace {

// A field judged by its parameter: the value (a count as a number, none as
// nullopt), or nullopt when refused, with the window's message.
struct JudgedCase
{
    const char* field;
    std::string_view key;

    std::optional<std::optional<double>> judge(std::string_view text, std::string& message) const
    {
        const Judged<forms::ParameterValue> judged = JudgeField(*forms::FindParameter(key), text);
        message = judged.message;
        if (!judged.value)
            return std::nullopt;
        if (const auto* count = std::get_if<std::uint64_t>(&*judged.value))
            return std::optional<double>(static_cast<double>(*count));
        if (const auto* number = std::get_if<double>(&*judged.value))
            return std::optional<double>(*number);
        return std::optional<std::optional<double>>(std::optional<double>());
    }
};

const JudgedCase kSource{"Rs", "source-ohm"};
const JudgedCase kLoadOhm{"RL", "load-ohm"};
const JudgedCase kLoadNf{"CL", "load-nf"};
const JudgedCase kTolerance{"tolerance", "tolerance-r"};
const JudgedCase kTrials{"trials", "trials"};
const JudgedCase kGain{"Rg", "gain-ohm"};
const JudgedCase kTarget{"target", "target"};

constexpr std::optional<double> kNone = std::nullopt;

struct TextCase
{
    const JudgedCase* field;
    const char* text;
    std::optional<std::optional<double>> expected; // nullopt: refused
};

// Each row's expectation is the field's stated limit (InputRules.h) or the
// calculator's number syntax ("." as the point, nothing after the number).
const TextCase kTextCases[] = {
    {&kSource, "0", 0.0},            // the lower limit, ideal sources
    {&kSource, " 600 ", 600.0},      // blanks around a number are allowed
    {&kSource, "1e9", 1e9},          // the upper limit
    {&kSource, "1.5e3", 1500.0},     // an exponent
    {&kSource, "2e9", std::nullopt}, // above the upper limit
    {&kSource, "-1", std::nullopt},  // below the lower limit
    {&kSource, "1,5", std::nullopt}, // a comma is not the point
    {&kSource, "", std::nullopt},    // Rs has no "none"
    {&kSource, "600 Ом", std::nullopt},
    {&kLoadOhm, "", kNone}, // blank: no resistor across the outputs
    {&kLoadOhm, " \t", kNone},
    {&kLoadOhm, "0", std::nullopt}, // a short circuit is no load
    {&kLoadOhm, "1e-3", 1e-3},      // anything above 0
    {&kLoadOhm, "10000", 10000.0},
    {&kLoadOhm, "1e9", 1e9},          // the upper limit
    {&kLoadOhm, "2e9", std::nullopt}, // above the upper limit
    {&kLoadNf, "", kNone},
    {&kLoadNf, "0", std::nullopt}, // no capacitor is a blank field, not 0 nF
    {&kLoadNf, "1e6", 1e6},
    {&kLoadNf, "1.000001e6", std::nullopt},
    {&kGain, "10000", 10000.0},
    {&kGain, "1e9", 1e9},          // the upper limit
    {&kGain, "0", std::nullopt},   // a short circuit is no gain resistor
    {&kGain, "1e-3", 1e-3},        // anything above 0
    {&kGain, "", std::nullopt},    // R_g has no "none"
    {&kGain, "2e9", std::nullopt}, // above the upper limit
    {&kTolerance, "0", 0.0},
    {&kTolerance, "50", 50.0},
    {&kTolerance, "50.001", std::nullopt},
    {&kTolerance, "-0.1", std::nullopt},
    {&kTolerance, "", std::nullopt},
    {&kTrials, "1", 1.0},
    {&kTrials, "10000000", 1e7},
    {&kTrials, "0", std::nullopt},
    {&kTrials, "10000001", std::nullopt},
    {&kTrials, " 10 ", 10.0},        // blanks around a count, as around a number
    {&kTrials, "1.5", std::nullopt}, // a count is whole
    {&kTrials, "-5", std::nullopt},
    {&kTrials, "", std::nullopt},
    {&kTarget, "", kNone},
    {&kTarget, "40", 40.0},
    {&kTarget, "300", 300.0},
    {&kTarget, "0", std::nullopt}, // a target of 0 dB is no target
    {&kTarget, "300.5", std::nullopt},
};

std::string ValueOf(const std::vector<SummaryRow>& rows, const std::string& label)
{
    for (const SummaryRow& row : rows)
        if (row.label == label)
            return row.value;
    return "(no row)";
}

} // namespace

TEST(InputRules, EachTextIsAcceptedOrRefusedWithAMessage)
{
    for (const TextCase& row : kTextCases) {
        std::string message;
        const auto judged = row.field->judge(row.text, message);
        SCOPED_TRACE(std::string(row.field->field) + " \"" + row.text + "\"");
        ASSERT_EQ(judged.has_value(), row.expected.has_value()) << message;
        if (row.expected) {
            EXPECT_TRUE(message.empty()) << message;
            EXPECT_EQ(*judged, *row.expected);
        } else {
            EXPECT_FALSE(message.empty());
        }
    }
}

TEST(InputRules, MessagesSayWhatToType)
{
    std::string message;
    kTolerance.judge("55", message);
    EXPECT_EQ(message, "Введите число от 0 до 50.");
    kTolerance.judge("5%", message);
    EXPECT_EQ(message, "Это не число. Введите число от 0 до 50 (дробную часть — через точку).");
    kTarget.judge("-3", message);
    EXPECT_EQ(message, "Введите число больше 0 и не больше 300 или оставьте поле пустым.");
    kTrials.judge("0", message);
    EXPECT_EQ(message, "Введите целое число от 1 до 10000000.");
}

TEST(NumberText, SignificantFiguresWithoutExponentOrTrailingZeros)
{
    struct Case
    {
        double value;
        int digits;
        const char* separator;
        const char* expected; // written out by hand from the value
    };
    const Case cases[] = {
        {4.7e-9 / 1e-9, 6, ",", "4,7"}, // a conversion's last-place noise hidden
        {10200.0, 6, ".", "10200"},     // a standard value, whole ohms
        {1e7, 6, ".", "10000000"},      // no exponent at the top of the range
        {0.022, 6, ",", "0,022"},
        {33890.52, 3, ".", "33900"}, // rounded, not cut
        {2.675, 3, ".",
         "2.67"}, // 2.675 is stored as 2.67499999999999982236431605997495353221893310546875
        {-1.25, 2, ".", "-1.2"}, // ties of the decimal text go to even
        {std::numeric_limits<double>::infinity(), 6, ".", "∞"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display::SignificantText(c.value, c.digits, c.separator), c.expected) << c.value;
}

TEST(PartsTable, OneRowPerSectionAndTabSeparatedText)
{
    analysis::PartsFitResult fit;
    analysis::FittedSection single;
    single.section = 1;
    single.exactHz = 213.4567;
    single.exactOhm = 33890.56;
    single.resistor = {34000.0, {34000.0}, analysis::Joined::Single};
    single.capacitorFarad = 22e-9;
    single.builtHz = 212.77;
    single.errorPct = -0.3219;
    analysis::FittedSection series = single;
    series.section = 2;
    series.resistor = {21780.0, {20000.0, 1780.0}, analysis::Joined::Series};
    series.errorPct = 0.0123;
    analysis::FittedSection parallel = single;
    parallel.section = 3;
    parallel.resistor = {11428.57, {20000.0, 26666.67}, analysis::Joined::Parallel};
    parallel.capacitorFarad = 4.7e-9;
    parallel.errorPct = -0.0004;
    fit.sections = {single, series, parallel};

    const TextTable table = PartsTableOf(forms::FittedPartsTable(fit.sections, {}), ",");
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1", "213,45", "33890,5", "34000", "22",
                                                       "212,77", "-0,321"}));
    EXPECT_EQ(table.rows[1][3], "20000 + 1780");
    EXPECT_EQ(table.rows[1][6], "0,012");
    EXPECT_EQ(table.rows[2][6], "0,000"); // -0.0004 % cut to three decimals, without its sign
    EXPECT_EQ(table.rows[2][3], "20000 ∥ 26666,7");
    EXPECT_EQ(table.rows[2][4], "4,7");

    const std::string text = TabSeparated(table);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Секция\tF расч., Гц\tR расч., Ом\tРезистор, Ом\tКонденсатор, нФ\tF дет., Гц\t"
              "Ошибка F, %");
    EXPECT_NE(text.find("\n1\t213,45\t33890,5\t34000\t22\t212,77\t-0,321\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST(PartsTable, AllpassRowsNameTheirChainAfterTheSection)
{
    analysis::AllpassPartsFit fit;
    analysis::AllpassFittedSection first;
    first.section = 1;
    first.exactHz = 143.6254;
    first.exactOhm = 50370.3;
    first.resistor = {49900.0, {49900.0}, analysis::Joined::Single};
    first.capacitorFarad = 22e-9;
    first.builtHz = 144.975;
    first.errorPct = 0.9384;
    first.chain = analysis::Chain::A;
    analysis::AllpassFittedSection second = first;
    second.section = 2;
    second.resistor = {12800.0, {12000.0, 800.0}, analysis::Joined::Series};
    second.chain = analysis::Chain::B;
    fit.sections = {first, second};

    const TextTable table = PartsTableOf(
        forms::FittedPartsTable({fit.sections.begin(), fit.sections.end()}, {'A', 'B'}), ",");
    ASSERT_EQ(table.headers.size(), 8u);
    EXPECT_EQ(table.headers[1], "Цепочка");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1", "A", "143,62", "50370,3", "49900", "22",
                                                       "144,97", "0,938"})); // cut, as the ring's
    EXPECT_EQ(table.rows[1][1], "B");
    EXPECT_EQ(table.rows[1][4], "12000 + 800");
    for (const auto& row : table.rows)
        EXPECT_EQ(row.size(), table.headers.size());
}

// A loss, a rejection or a yield never reads better than computed: each is
// cut down; a frequency is cut toward zero as before. Expected texts by hand.
TEST(Summary, LossesAndRejectionsCutTowardTheWorseSide)
{
    struct Case
    {
        double gainMinDb, gainMaxDb, builtDb, builtHz;
        const char* gain;
        const char* built;
    };
    const Case cases[] = {
        {-7.96, -7.58, 40.06, 256.19, "-8,0 … -7,6 дБ", "40,0 дБ на 256,1 Гц"},
        {-8.0, -7.5, -0.5, 300.0, "-8,0 … -7,5 дБ", "-0,5 дБ на 300,0 Гц"},
        {std::nextafter(-8.0, -9.0), std::nextafter(-7.5, -8.0), -0.04, 300.0, "-8,1 … -7,6 дБ",
         "-0,1 дБ на 300,0 Гц"},
        {-0.01, -0.0, 0.0, 0.0, "-0,1 … 0,0 дБ", "0,0 дБ на 0,0 Гц"},
        {0.97, 1.03, 12.34, 1000.99, "0,9 … 1,0 дБ", "12,3 дБ на 1000,9 Гц"},
    };
    for (const Case& c : cases) {
        SummaryFacts facts;
        facts.designDb = 50.0;
        facts.gainMinDb = c.gainMinDb;
        facts.gainMaxDb = c.gainMaxDb;
        facts.builtDb = c.builtDb;
        facts.builtHz = c.builtHz;
        const auto rows = SummaryRowsOf(facts, ",");
        EXPECT_EQ(ValueOf(rows, "Усиление в полосе"), c.gain);
        EXPECT_EQ(ValueOf(rows, "Подавление цепи из деталей"), c.built);
    }
}

TEST(Summary, FiguresCutToOneDecimalAndTheRunsState)
{
    analysis::ToleranceResult result{};
    result.p50 = 45.38;
    result.p10 = 41.59;
    result.worst = 36.81;
    result.yield = 0.97249;
    result.trialsDone = 1234;
    SummaryFacts facts;
    facts.designDb = 52.67;
    facts.builtDb = 52.05;
    facts.builtHz = 256.19;
    facts.gainMinDb = -20.57;
    facts.gainMaxDb = -18.46;
    facts.estimateDb = 44.89;
    facts.targetDb = 40.0;
    facts.fewestSections = 5;
    facts.stage = ToleranceStage::Stopped;
    facts.requestedTrials = 10000;
    facts.tolerance = &result;

    const auto rows = SummaryRowsOf(facts, ",");
    const auto value = [&rows](const std::string& label) { return ValueOf(rows, label); };
    EXPECT_EQ(value("Подавление расчётной цепи"), "52,6 дБ");
    EXPECT_EQ(value("Подавление цепи из деталей"), "52,0 дБ на 256,1 Гц");
    EXPECT_EQ(value("Усиление в полосе"), "-20,6 … -18,5 дБ"); // a loss cut down, never less
    EXPECT_EQ(value("Оценка с допусками"), "44,8 дБ");
    EXPECT_EQ(value("Монте-Карло"), "остановлен после 1234 испытаний из 10000");
    EXPECT_EQ(value("Медиана (p50)"), "45,3 дБ");
    EXPECT_EQ(value("10 % цепей хуже (p10)"), "41,5 дБ");
    EXPECT_EQ(value("Худшая цепь"), "36,8 дБ");
    EXPECT_EQ(value("Выход годных (не меньше 40 дБ)"), "97,2 %");
    EXPECT_EQ(value("Наименьшее N без допусков"), "5");

    facts.stage = ToleranceStage::Running;
    facts.tolerance = nullptr;
    facts.targetDb.reset();
    facts.matched = true;
    facts.estimateDb.reset();

    const auto running = SummaryRowsOf(facts, ".");
    const auto find = [&running](const std::string& label) { return ValueOf(running, label); };
    EXPECT_EQ(find("Монте-Карло"), "идёт расчёт (10000 испытаний)…");
    EXPECT_EQ(find("Медиана (p50)"), "—");
    EXPECT_EQ(find("Выход годных"), "цель не задана");
    EXPECT_EQ(find("Оценка с допусками"), "нет: оценка — только для независимых деталей");
}

TEST(FrequencyLabels, OneTwoFivePerDecadeOrDecadesAlone)
{
    const auto texts = [](double fromHz, double toHz) {
        std::vector<std::string> result;
        for (const FrequencyLabel& label : FrequencyLabels(std::log10(fromHz), std::log10(toHz)))
            result.push_back(label.text.toStdString());
        return result;
    };
    // The sweep of a 300-3000 Hz band: a factor of two beyond either edge.
    EXPECT_EQ(texts(150.0, 6000.0),
              (std::vector<std::string>{"200", "500", "1000", "2000", "5000"}));
    // Just over three decades: the powers of ten alone.
    EXPECT_EQ(texts(9.0, 11000.0), (std::vector<std::string>{"10", "100", "1000", "10000"}));
    // Fifteen decades: every second one, to stay within ten labels.
    const auto wide = texts(1.0, 1e15);
    EXPECT_EQ(wide.size(), 8u);
    EXPECT_EQ(wide.front(), "1");
    EXPECT_EQ(wide[1], "100");
}
