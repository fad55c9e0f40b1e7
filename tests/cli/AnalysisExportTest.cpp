// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's exports as a whole process: the BOM against the netlist
// and the JSON, the response CSV against the JSON, and files that cannot be
// written.
#include "CalcProcess.h"
#include "FileNumbers.h"
#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>

namespace {

using calc_process::ParseObject;
using calc_process::ReadFile;
using calc_process::RunCalc;
using testing_support::RelativelyClose;

// A BOM value has six significant digits at most: half a unit in the sixth.
constexpr double kBomValueTolerance = 5e-6;

std::optional<double> Number(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A value in the letter-for-point code: the letter stands for the decimal
// point and the multiplier ("4k7" is 4700, "22n" 22e-9).
std::optional<double> LetterCodeValue(const std::string& text)
{
    const std::map<char, int> exponents = {{'R', 0},   {'k', 3},  {'M', 6},  {'G', 9},  {'T', 12},
                                           {'p', -12}, {'n', -9}, {'u', -6}, {'m', -3}, {'F', 0}};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto letter = exponents.find(text[i]);
        if (letter == exponents.end())
            continue;
        const std::string digits =
            text.substr(0, i) + "." + text.substr(i + 1) + "e" + std::to_string(letter->second);
        return Number(digits);
    }
    return std::nullopt;
}

struct BomLine
{
    std::vector<std::string> designators;
    std::string value;
    int quantity;
    std::string series;
    std::string tolerance;
    std::string buy;
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    return fields;
}

// "designators","value",... with the designators quoted.
std::vector<BomLine> ParseBom(const std::string& csv)
{
    std::vector<BomLine> lines;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ("designators,value,quantity,series,tolerance,buy", line);
    while (std::getline(in, line)) {
        const std::size_t close = line.find('"', 1);
        EXPECT_EQ('"', line.front()) << line;
        EXPECT_NE(std::string::npos, close) << line;
        std::vector<std::string> rest = Split(line.substr(close + 2), ',');
        if (rest.size() == 4)
            rest.emplace_back(); // an empty buy
        EXPECT_EQ(5u, rest.size()) << line;
        if (rest.size() != 5)
            continue;
        lines.push_back({Split(line.substr(1, close - 1), ','), rest[0], std::stoi(rest[1]),
                         rest[2], rest[3], rest[4]});
    }
    return lines;
}

// The network's parts in the netlist: every element line before the
// analysis but the sources, the source resistors and the load.
std::map<std::string, double> NetlistParts(const std::string& netlist)
{
    std::map<std::string, double> parts;
    std::istringstream in(netlist);
    for (std::string line; std::getline(in, line) && line.rfind(".ac", 0) != 0;) {
        const std::vector<std::string> fields = Split(line, ' ');
        if (fields.size() != 4 || (fields[0][0] != 'R' && fields[0][0] != 'C'))
            continue;
        if (fields[0] == "RSP" || fields[0] == "RSN" || fields[0].rfind("RL", 0) == 0 ||
            fields[0].rfind("CL", 0) == 0)
            continue;
        parts[fields[0]] = Number(fields[3]).value_or(std::numeric_limits<double>::quiet_NaN());
    }
    return parts;
}

struct Exported
{
    QJsonObject analysis;
    std::string netlist;
    std::string bom;
    std::string response;
};

Exported Export(const QStringList& arguments, const QTemporaryDir& folder)
{
    const QString netlist = folder.filePath("network.cir");
    const QString bom = folder.filePath("parts.csv");
    const QString response = folder.filePath("response.csv");
    const calc_process::Run run = RunCalc(
        QStringList{"-f", "json", "--spice", netlist, "--bom", bom, "--response", response} +
        arguments);
    EXPECT_EQ(0, run.exitCode) << run.err;
    return {ParseObject(run.out)["analysis"].toObject(), ReadFile(netlist), ReadFile(bom),
            ReadFile(response)};
}

// Eight parts a section, four more for a resistor of two parts; every
// designator once, the same parts as the netlist with the same values.
TEST(AnalysisExport, BomMatchesTheNetlistAndTheParts)
{
    const struct
    {
        QStringList arguments;
        const char* resistorSeries;
        const char* capacitorSeries;
        const char* resistorTolerance;
        const char* capacitorTolerance;
    } cases[] = {
        {{"-n", "4", "--resistors", "E24", "--tolerance-r", "1", "--tolerance-c", "5", "--trials",
          "64"},
         "E24",
         "given",
         "1%",
         "5%"},
        {{"-n", "6", "--resistors", "E12", "--fit", "pairs", "--capacitors", "E6"},
         "E12",
         "E6",
         "",
         ""},
        {{"-n", "3"}, "exact", "given", "", ""},
        {{"-n", "5", "--resistors", "E3", "--fit", "pairs", "--order", "descending",
          "--tolerance-c", "0.5", "--trials", "64"},
         "E3",
         "given",
         "",
         "0.5%"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const Exported exported = Export(row.arguments, folder);
        const QJsonArray parts = exported.analysis["parts"].toArray();
        int expectedQuantity = 0;
        for (const QJsonValue part : parts)
            expectedQuantity +=
                4 + 4 * static_cast<int>(part.toObject()["resistors_ohm"].toArray().size());

        const std::map<std::string, double> netlist = NetlistParts(exported.netlist);
        std::set<std::string> listed;
        int quantity = 0;
        for (const BomLine& line : ParseBom(exported.bom)) {
            EXPECT_EQ(static_cast<int>(line.designators.size()), line.quantity) << line.value;
            EXPECT_EQ(std::to_string(line.quantity), line.buy) << "nothing sorted";
            quantity += line.quantity;
            const bool resistor = line.designators.front()[0] == 'R';
            EXPECT_EQ(resistor ? row.resistorSeries : row.capacitorSeries, line.series);
            EXPECT_EQ(resistor ? row.resistorTolerance : row.capacitorTolerance, line.tolerance);
            const std::optional<double> value = LetterCodeValue(line.value);
            ASSERT_TRUE(value.has_value()) << line.value;
            for (const std::string& designator : line.designators) {
                EXPECT_TRUE(listed.insert(designator).second) << designator << " twice";
                const auto part = netlist.find(designator);
                ASSERT_NE(netlist.end(), part) << designator << " is not in the netlist";
                EXPECT_EQ(resistor, designator[0] == 'R');
                EXPECT_TRUE(RelativelyClose(part->second, *value, kBomValueTolerance))
                    << designator << " " << line.value;
            }
        }
        EXPECT_EQ(expectedQuantity, quantity);
        EXPECT_EQ(netlist.size(), listed.size());
    }
}

// Sorted kinds: a resistor line buys the count of one section's set for each
// section using its value, the capacitor line the pool for every section;
// the same counts the yield study gives. Identical parts (--matched) have no
// count to buy.
TEST(AnalysisExport, BomBuysWhatSortingNeeds)
{
    const QStringList common = {
        "-n",       "5",  "--resistors", "E24", "--tolerance-r", "1", "--tolerance-c", "5",
        "--trials", "64", "--target",    "30",  "--yield",       "90"};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Exported both = Export(common + QStringList{"--match", "both"}, folder);
    const QJsonObject buy = both.analysis["yield_study"].toObject()["buy"].toObject();
    const QJsonArray perSection = buy["resistors_per_section"].toArray();
    ASSERT_EQ(5, perSection.size());
    std::map<std::string, int> resistorBuy; // by value, from the JSON's parts and counts
    const QJsonArray parts = both.analysis["parts"].toArray();
    for (qsizetype j = 0; j < parts.size(); ++j) {
        const QJsonArray values = parts[j].toObject()["resistors_ohm"].toArray();
        for (const QJsonValue value : values)
            resistorBuy[exports::PartValueText(value.toDouble(), exports::PartKind::Resistor)] +=
                perSection[j].toInt() / static_cast<int>(values.size());
    }
    for (const BomLine& line : ParseBom(both.bom)) {
        if (line.designators.front()[0] == 'R')
            EXPECT_EQ(std::to_string(resistorBuy[line.value]), line.buy) << line.value;
        else
            EXPECT_EQ(std::to_string(buy["capacitors"].toInt()), line.buy) << line.value;
    }
    QTemporaryDir other;
    for (const BomLine& line : ParseBom(Export({"-n", "5", "--tolerance-r", "1", "--tolerance-c",
                                                "5", "--trials", "64", "--matched"},
                                               other)
                                            .bom))
        EXPECT_EQ("", line.buy) << line.value;
}

TEST(AnalysisExport, ResponseCsvHoldsTheJsonsResponse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Exported exported = Export({"-n", "4", "--resistors", "E48", "--points", "57",
                                      "--source-ohm", "1000", "--load-nf", "2.2"},
                                     folder);
    const QJsonArray response = exported.analysis["response"].toArray();
    std::istringstream in(exported.response);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ("f_hz,rejection_db,gain_db,phase_error_deg,amplitude_error_db", line);
    const char* keys[] = {"f_hz", "rejection_db", "gain_db", "phase_error_deg",
                          "amplitude_error_db"};
    int row = 0;
    for (; std::getline(in, line); ++row) {
        ASSERT_LT(row, response.size());
        const std::vector<std::string> fields = Split(line, ',');
        ASSERT_EQ(5u, fields.size()) << line;
        const QJsonObject point = response[row].toObject();
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(point[keys[i]].toDouble(),
                      Number(fields[i]).value_or(std::numeric_limits<double>::quiet_NaN()))
                << keys[i] << " in " << line;
    }
    EXPECT_EQ(57, row);
}

// A file that cannot be written whole is not written at all: the old file
// stays, no temporary file is left, standard output stays empty.
TEST(AnalysisExport, FailedWriteLeavesTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("network.cir");
    const std::string old = "* the netlist of yesterday\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old.data(), static_cast<qint64>(old.size()));
    }
    calc_process::RunOptions options;
    // Files may not grow beyond 1 KiB (the netlist is larger); the signal
    // that would end the process is ignored, so the write fails instead.
    options.childModifier = [] {
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
    };
    const calc_process::Run run = RunCalc({"-n", "10", "--spice", path}, options);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ("quadrature-calc: write error: " + path.toStdString() + ": File too large\n",
              run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(old, ReadFile(path));
    EXPECT_EQ(QStringList{"network.cir"},
              QDir(folder.path()).entryList(QDir::Files | QDir::Hidden));
}

TEST(AnalysisExport, UnwritablePlacesAreWriteErrors)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        QString path;
        const char* reason;
    } cases[] = {
        {folder.filePath("missing/parts.csv"), "No such file or directory"},
        {folder.path(), "Is a directory"},
    };
    for (const auto& row : cases) {
        const calc_process::Run run = RunCalc({"--bom", row.path});
        EXPECT_EQ(1, run.exitCode);
        EXPECT_EQ("quadrature-calc: write error: " + row.path.toStdString() + ": " + row.reason +
                      "\n",
                  run.err);
        EXPECT_EQ("", run.out);
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
