// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's --stock and --placement as a whole process: refusals of
// stock files and stocks that cannot fill the ring, and the placement's files
// agreeing with each other and with the stock written here.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <charconv>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using calc_process::ParseObject;
using calc_process::ReadFile;
using calc_process::RunCalc;
using calc_process::WriteFile;

// A stock for 2 sections of 300 .. 3000 Hz on 10 nF: the design's R are
// 28.8 kOhm and 6.12 kOhm (1 / (2 pi F_j C) of F = 552.6 and 2714.5 Hz, the
// calculator's own table for -n 2); six resistors near each, nine capacitors.
std::string TwoSectionStock()
{
    std::string text = "id,kind,value\r\n";
    const char* rows[] = {"ra1,R,28700", "ra2,R,28950", "ra3,R,28810", "ra4,R,28600", "ra5,R,29100",
                          "ra6,R,28820", "rb1,R,6100",  "rb2,R,6150",  "rb3,R,6090",  "rb4,R,6130",
                          "rb5,R,6110",  "rb6,R,6160",  "c1,C,9.9",    "c2,C,10.1",   "c3,C,10.3",
                          "c4,C,9.7",    "c5,C,10.0",   "c6,C,10.05",  "c7,C,9.95",   "c8,C,10.2",
                          "c9,C,9.8"};
    for (const char* row : rows)
        text += std::string(row) + "\r\n";
    return text;
}

TEST(StockOption, RefusalsNameTheLineOrTheSection)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.csv");
    WriteFile(bad, "id,kind,value\nr1,R,1000\nr1,C,10\n");
    const QString few = dir.filePath("few.csv");
    WriteFile(few, "id,kind,value\nr1,R,28800\nc1,C,10\n");
    const QString good = dir.filePath("good.csv");
    WriteFile(good, TwoSectionStock());
    const QStringList design = {"-n", "2", "--low", "300", "--high", "3000", "--capacitance", "10"};
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--stock", bad}, "--stock: line 3: the id is given on an earlier line"},
        {{"--stock", dir.filePath("none.csv")},
         "--stock: cannot read the file: No such file or directory"},
        {design + QStringList{"--stock", few},
         "--stock: section 1 needs 4 capacitors from 5 to 20 nF, the stock has 1 left there"},
        {{"--placement", dir.filePath("p.csv")}, "--placement: needs --stock"},
        {{"--topology", "allpass", "--stock", good},
         "--stock: does not apply to --topology allpass"},
        {design + QStringList{"--stock", good, "--taper", "optimal"},
         "--stock and --taper optimal do not combine: the taper asks each section for its own "
         "capacitor, the stock is placed at the design's; use --taper none with a stock"},
    };
    for (const auto& row : cases) {
        const calc_process::Run run = RunCalc(row.arguments);
        EXPECT_EQ(2, run.exitCode) << row.message;
        EXPECT_EQ(std::string("quadrature-calc: ") + row.message + "\n", run.err);
        EXPECT_EQ("", run.out);
    }
}

// A yield goal with a stock that fills the design's two sections and no more
// (nine capacitors: two sections take eight, a third finds one): the study
// says which count it cannot fill and goes on; standard error, not a terminal
// here, gets no progress line.
TEST(StockOption, AYieldGoalSkipsTheCountsTheStockCannotFill)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.csv");
    WriteFile(good, TwoSectionStock());
    const calc_process::Run run = RunCalc(
        {"-n",       "2",  "--low",         "300", "--high",        "3000", "--capacitance", "10",
         "--stock",  good, "--tolerance-r", "1",   "--tolerance-c", "5",    "--trials",      "256",
         "--target", "20", "--yield",       "90"});
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_NE(std::string::npos,
              run.out.find("cannot fill 3 sections (section 3 needs 4 capacitors from 5 to 20 "
                           "nF, the stock has 1 left there): such counts are skipped"))
        << run.out;
    EXPECT_NE(std::string::npos, run.out.find("none the stock can fill")) << run.out;
}

double Number(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The JSON's placement, the placement CSV, the netlist and the BOM all say
// the same: every position filled once, each stock part used at most once and
// the others left over, each part at the value the stock file gives.
TEST(StockOption, ThePlacementsFilesAgreeWithTheStock)
{
    QTemporaryDir dir;
    const QString stockPath = dir.filePath("stock.csv");
    WriteFile(stockPath, TwoSectionStock());
    const QString placementPath = dir.filePath("placement.csv");
    const QString netlistPath = dir.filePath("net.cir");
    const calc_process::Run run =
        RunCalc({"-n", "2", "--low", "300", "--high", "3000", "--capacitance", "10", "--stock",
                 stockPath, "--placement", placementPath, "--spice", netlistPath, "-f", "json"});
    ASSERT_EQ(0, run.exitCode) << run.err;

    std::map<std::string, double> stock; // id: value as written (ohm or nF)
    std::istringstream stockLines(TwoSectionStock());
    std::string line;
    std::getline(stockLines, line);
    while (std::getline(stockLines, line)) {
        line.pop_back(); // the CR
        const std::size_t first = line.find(',');
        stock[line.substr(0, first)] = Number(line.substr(line.find(',', first + 1) + 1));
    }

    const QJsonObject analysis = ParseObject(run.out)["analysis"].toObject();
    const QJsonArray placement = analysis["placement"].toArray();
    ASSERT_EQ(16, placement.size());
    std::set<std::string> used;
    std::string expectedCsv = "designator,id,value\n";
    for (const auto& item : placement) {
        const QJsonObject part = item.toObject();
        const std::string id = part["id"].toString().toStdString();
        EXPECT_TRUE(used.insert(id).second) << id;
        ASSERT_EQ(1u, stock.count(id)) << id;
        EXPECT_EQ(stock[id], part["value"].toDouble()) << id;
        const std::string designator = part["designator"].toString().toStdString();
        EXPECT_EQ(designator[0] == 'R', id[0] == 'r') << designator;
        char value[32];
        const auto end = std::to_chars(value, value + sizeof value, part["value"].toDouble()).ptr;
        expectedCsv += designator + "," + id + "," + std::string(value, end) + "\n";
    }
    for (const auto& left : analysis["stock_left"].toArray())
        EXPECT_TRUE(used.insert(left.toString().toStdString()).second);
    EXPECT_EQ(stock.size(), used.size());
    EXPECT_EQ(expectedCsv, ReadFile(placementPath));

    // Each placed part in the netlist at its value (capacitors in farads).
    const std::string netlist = ReadFile(netlistPath);
    for (const auto& item : placement) {
        const QJsonObject part = item.toObject();
        const std::string designator = part["designator"].toString().toStdString();
        const std::size_t at = netlist.find("\n" + designator + " ");
        ASSERT_NE(std::string::npos, at) << designator;
        const std::size_t end = netlist.find('\n', at + 1);
        const std::string text = netlist.substr(at + 1, end - at - 1);
        const double value = Number(text.substr(text.rfind(' ') + 1));
        const double expected =
            stock[part["id"].toString().toStdString()] * (designator[0] == 'C' ? 1e-9 : 1.0);
        EXPECT_NEAR(expected, value, expected * 1e-15) << text;
    }
}

} // namespace
