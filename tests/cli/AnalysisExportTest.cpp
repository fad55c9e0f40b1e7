// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's exports as a whole process, for every form of the
// network: the BOM against the netlist and the JSON, the response CSV
// against the JSON, and files that cannot be written.
#include "CalcProcess.h"
#include "FileNumbers.h"
#include "NumericCompare.h"
#include "PartsLists.h"
#include "TextNumbers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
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
using testing_support::BomLine;
using testing_support::RelativelyClose;

// A BOM value has six significant digits at most: half a unit in the sixth.
constexpr double kBomValueTolerance = 5e-6;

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

// The kind of a part by its designator: op-amps U, gain resistors RG, the
// other resistors R, capacitors C.
std::string KindOf(const std::string& designator)
{
    if (designator.rfind("RG", 0) == 0)
        return "gain";
    switch (designator.front()) {
    case 'U':
        return "op-amp";
    case 'R':
        return "resistor";
    case 'C':
        return "capacitor";
    default:
        return "unknown " + designator;
    }
}

// The series and tolerance columns of a kind's lines, and the value every
// line of it has when the options fix it.
struct KindColumns
{
    std::string series;
    std::string tolerance;
    std::optional<double> value;
};

// How many parts of each kind a form's network is made of, from the JSON's
// parts: the ring's section has four resistors (each of one or two parts)
// and four capacitors; the pair's an op-amp, two gain resistors, a pole
// resistor of one or two parts and a capacitor.
std::map<std::string, int> RingParts(const QJsonArray& parts)
{
    std::map<std::string, int> count;
    for (const QJsonValue part : parts) {
        count["resistor"] +=
            4 * static_cast<int>(part.toObject()["resistors_ohm"].toArray().size());
        count["capacitor"] += 4;
    }
    return count;
}

std::map<std::string, int> PairParts(const QJsonArray& parts)
{
    std::map<std::string, int> count;
    for (const QJsonValue part : parts) {
        count["op-amp"] += 1;
        count["gain"] += 2;
        count["resistor"] += static_cast<int>(part.toObject()["resistors_ohm"].toArray().size());
        count["capacitor"] += 1;
    }
    return count;
}

struct BomCase
{
    const char* form;
    QStringList arguments;
    std::map<std::string, int> (*expectedParts)(const QJsonArray& parts);
    std::map<std::string, KindColumns> columns;
};

const BomCase kBomCases[] = {
    {"polyphase",
     {"-n", "4", "--resistors", "E24", "--tolerance-r", "1", "--tolerance-c", "5", "--trials",
      "64"},
     RingParts,
     {{"resistor", {"E24", "1%", {}}}, {"capacitor", {"given", "5%", {}}}}},
    {"polyphase",
     {"-n", "6", "--resistors", "E12", "--fit", "pairs", "--capacitors", "E6"},
     RingParts,
     {{"resistor", {"E12", "", {}}}, {"capacitor", {"E6", "", {}}}}},
    {"polyphase",
     {"-n", "3"},
     RingParts,
     {{"resistor", {"exact", "", {}}}, {"capacitor", {"given", "", {}}}}},
    {"polyphase",
     {"-n", "5", "--resistors", "E3", "--fit", "pairs", "--order", "descending", "--tolerance-c",
      "0.5", "--trials", "64"},
     RingParts,
     {{"resistor", {"E3", "", {}}}, {"capacitor", {"given", "0.5%", {}}}}},
    {"allpass",
     {"-n", "4"},
     PairParts,
     {{"op-amp", {"", "", {}}},
      {"gain", {"given", "", 10000.0}},
      {"resistor", {"exact", "", {}}},
      {"capacitor", {"given", "", {}}}}},
    {"allpass",
     {"-n", "5", "--resistors", "E12", "--fit", "pairs", "--gain-ohm", "4700", "--tolerance-r", "1",
      "--tolerance-c", "5", "--trials", "64"},
     PairParts,
     {{"op-amp", {"", "", {}}},
      {"gain", {"given", "1%", 4700.0}},
      {"resistor", {"E12", "1%", {}}},
      {"capacitor", {"given", "5%", {}}}}},
    {"allpass",
     {"-n", "7", "--resistors", "E24", "--capacitors", "E6", "--gain-ohm", "22000"},
     PairParts,
     {{"op-amp", {"", "", {}}},
      {"gain", {"given", "", 22000.0}},
      {"resistor", {"E24", "", {}}},
      {"capacitor", {"E6", "", {}}}}},
};

std::string BomCaseName(const testing::TestParamInfo<BomCase>& info)
{
    return std::string(info.param.form) + "_" + std::to_string(info.index);
}

void PrintTo(const BomCase& row, std::ostream* out)
{
    *out << row.form << " " << row.arguments.join(' ').toStdString();
}

class EveryFormsBom : public testing::TestWithParam<BomCase>
{};

INSTANTIATE_TEST_SUITE_P(Forms, EveryFormsBom, testing::ValuesIn(kBomCases), BomCaseName);

// Every designator once, each a part of the netlist with the netlist's value,
// as many of each kind as the network has, and the series and tolerance of
// the options given.
TEST_P(EveryFormsBom, ListsEveryPartOfTheNetlistOnce)
{
    const BomCase& row = GetParam();
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Exported exported = Export(QStringList{"--topology", row.form} + row.arguments, folder);

    const auto netlist = testing_support::NetlistParts(exported.netlist);
    std::map<std::string, int> quantities;
    std::set<std::string> listed;
    for (const BomLine& line : testing_support::ParseBom(exported.bom)) {
        ASSERT_FALSE(line.designators.empty()) << line.value;
        EXPECT_EQ(static_cast<int>(line.designators.size()), line.quantity) << line.value;
        EXPECT_EQ(std::to_string(line.quantity), line.buy) << "nothing sorted: " << line.value;
        const std::string kind = KindOf(line.designators.front());
        quantities[kind] += line.quantity;
        const auto columns = row.columns.find(kind);
        ASSERT_NE(row.columns.end(), columns) << kind;
        EXPECT_EQ(columns->second.series, line.series) << kind;
        EXPECT_EQ(columns->second.tolerance, line.tolerance) << kind;
        const std::optional<double> value = testing_support::LetterCodeValue(line.value);
        if (kind == "op-amp")
            EXPECT_EQ("op-amp", line.value);
        else
            ASSERT_TRUE(value.has_value()) << line.value;
        if (columns->second.value) {
            EXPECT_EQ(*columns->second.value, value.value_or(0.0)) << line.value;
        }
        for (const std::string& designator : line.designators) {
            EXPECT_EQ(kind, KindOf(designator)) << designator << " listed with " << kind;
            EXPECT_TRUE(listed.insert(designator).second) << designator << " twice";
            const auto part = netlist.find(designator);
            ASSERT_NE(netlist.end(), part) << designator << " is not in the netlist";
            ASSERT_EQ(kind != "op-amp", part->second.has_value()) << designator;
            if (value && part->second) {
                EXPECT_TRUE(RelativelyClose(*part->second, *value, kBomValueTolerance))
                    << designator << " " << line.value;
            }
        }
    }
    EXPECT_EQ(row.expectedParts(exported.analysis["parts"].toArray()), quantities);
    EXPECT_EQ(netlist.size(), listed.size());
}

class EveryFormsResponseCsv : public testing::TestWithParam<const char*>
{};

INSTANTIATE_TEST_SUITE_P(Forms, EveryFormsResponseCsv, testing::Values("polyphase", "allpass"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             return std::string(test.param);
                         });

// The CSV's columns in order, a row per point of the JSON's response with
// the same numbers to the last bit.
TEST_P(EveryFormsResponseCsv, HoldsTheJsonsResponse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Exported exported = Export(
        {"--topology", GetParam(), "-n", "4", "--resistors", "E48", "--points", "57"}, folder);
    const QJsonArray response = exported.analysis["response"].toArray();
    std::istringstream in(exported.response);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ("f_hz,rejection_db,gain_db,phase_error_deg,amplitude_error_db,noise_nv_rthz", line);
    const char* keys[] = {
        "f_hz",         "rejection_db", "gain_db", "phase_error_deg", "amplitude_error_db",
        "noise_nv_rthz"};
    int row = 0;
    for (; std::getline(in, line); ++row) {
        ASSERT_LT(row, response.size());
        // A figure not computed is an empty field, the last one dropped by Split.
        std::vector<std::string> fields = testing_support::Split(line, ',');
        ASSERT_LE(fields.size(), std::size(keys)) << line;
        fields.resize(std::size(keys));
        const QJsonObject point = response[row].toObject();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (point[keys[i]].isNull()) {
                EXPECT_TRUE(fields[i].empty()) << keys[i] << " in " << line;
                continue;
            }
            EXPECT_EQ(point[keys[i]].toDouble(), testing_support::ParseNumber(fields[i]).value_or(
                                                     std::numeric_limits<double>::quiet_NaN()))
                << keys[i] << " in " << line;
        }
    }
    EXPECT_EQ(57, row);
}

// A file that cannot be written whole is not written at all: the old file
// stays, no temporary file is left, standard output stays empty.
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
    for (const BomLine& line : testing_support::ParseBom(both.bom)) {
        if (line.designators.front()[0] == 'R')
            EXPECT_EQ(std::to_string(resistorBuy[line.value]), line.buy) << line.value;
        else
            EXPECT_EQ(std::to_string(buy["capacitors"].toInt()), line.buy) << line.value;
    }
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    for (const BomLine& line :
         testing_support::ParseBom(Export({"-n", "5", "--tolerance-r", "1", "--tolerance-c", "5",
                                           "--trials", "64", "--matched"},
                                          other)
                                       .bom))
        EXPECT_EQ("", line.buy) << line.value;
}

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
