// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's analysis of the all-pass pair (--topology allpass) as a
// whole process, where it has what the ring has not: its circuit's keys,
// the chain of each section in the JSON and the table. What every form
// shares is checked for it in AnalysisJsonTest.cpp.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

using calc_process::RunCalc;

const QStringList kAllpass = {"--topology", "allpass"};

QJsonObject Analysis(const QStringList& arguments)
{
    return calc_process::AnalysisOf(kAllpass + arguments);
}

// The circuit the pair is analysed in, and odd sections in chain A.
TEST(AllpassAnalysis, CircuitKeysAndChains)
{
    for (const int sections : {1, 4, 7}) {
        SCOPED_TRACE(sections);
        const QJsonObject analysis =
            Analysis({"-n", QString::number(sections), "--points", "2", "--gain-ohm", "4700"});
        EXPECT_EQ(QString("allpass"), analysis["topology"].toString());
        EXPECT_EQ(4700.0, analysis["gain_ohm"].toDouble());
        EXPECT_EQ(QString("single-ended"), analysis["drive"].toString());
        EXPECT_EQ(0.0, analysis["source_ohm"].toDouble());
        EXPECT_TRUE(analysis["load_ohm"].isNull());
        EXPECT_TRUE(analysis["load_nf"].isNull());
        EXPECT_EQ(QString("ascending"), analysis["order"].toString());
        const QJsonArray parts = analysis["parts"].toArray();
        ASSERT_EQ(sections, parts.size());
        for (int i = 0; i < sections; ++i) {
            const QJsonObject part = parts[i].toObject();
            EXPECT_EQ(i + 1, part["section"].toInt());
            EXPECT_EQ(QString(i % 2 == 0 ? "A" : "B"), part["chain"].toString()) << i + 1;
        }
    }
    EXPECT_EQ(10000.0, Analysis({"--points", "2"})["gain_ohm"].toDouble())
        << "the default gain resistors";
}

// The table: the pair's circuit, a parts table with each section's chain
// and pole, then the results as for the polyphase network.
TEST(AllpassAnalysis, TableOfChainsAndPoles)
{
    const calc_process::Run run =
        RunCalc(kAllpass + QStringList{"-n", "5", "-s", ",", "--resistors", "E12", "--fit", "pairs",
                                       "--gain-ohm", "4700", "--target", "30"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QStringList lines = QString::fromStdString(run.out).split('\n');
    const auto header = lines.indexOf(QRegularExpression(
        "^Section  Chain  Pole \\(Hz\\)  R exact \\(kOhm\\)  Resistor\\s+C \\(nF\\)  "
        "Pole built \\(Hz\\)  Error \\(%\\)$"));
    ASSERT_GT(header, 0) << run.out;
    EXPECT_TRUE(
        lines[header - 3].startsWith("Parts    resistors E12 (pairs fit), capacitors given"));
    EXPECT_EQ(QString("Circuit  two all-pass chains, single-ended drive, ideal op-amps, gain "
                      "resistors 4700 Ohm"),
              lines[header - 2]);
    // The pole column is the design's pole of the JSON, cut to one decimal.
    const QJsonArray parts = Analysis({"-n", "5", "--points", "2"})["parts"].toArray();
    for (int section = 1; section <= 5; ++section) {
        const QString& row = lines[header + section];
        const QStringList cells = row.split(QRegularExpression("\\s{2,}"), Qt::SkipEmptyParts);
        ASSERT_GE(cells.size(), 8) << row.toStdString();
        EXPECT_EQ(QString::number(section), cells[0].trimmed());
        EXPECT_EQ(QString(section % 2 == 1 ? "A" : "B"), cells[1]);
        const double pole = parts[section - 1].toObject()["f_hz"].toDouble();
        EXPECT_EQ(QString::number(std::trunc(pole * 10.0) / 10.0, 'f', 1).replace('.', ','),
                  cells[2]);
    }
    EXPECT_TRUE(lines[header + 7].startsWith("Rejection of the parts (dB)"));
    EXPECT_TRUE(lines[header + 8].startsWith("Gain of A in the band (dB)"));
    // Section 5's resistor (10k || 1k, 909 Ohm) loads its op-amp.
    EXPECT_TRUE(lines[header + 9].startsWith("Resistors below 1 kOhm"));
    EXPECT_TRUE(lines[header + 9].endsWith("sections 5 (they load the op-amps)"));
    EXPECT_TRUE(lines[header + 10].startsWith("Fewest sections for 30 dB"));
}

} // namespace
