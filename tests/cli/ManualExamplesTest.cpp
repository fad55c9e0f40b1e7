// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's command-line examples print what the manual shows: each row
// runs the commands the manual gives (with its stock file, taken from the
// manual itself) and finds every line of the manual's output block among the
// lines the program printed, and the manual's table of loss and noise holds
// the figures the program prints for each of its rows. The manual quotes
// numbers with the decimal comma of a Russian desktop, which "-s ," gives.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace {

using calc_process::ReadFile;
using calc_process::RunCalc;

// The texts of the manual's elements of that name, entities decoded.
QStringList ElementTexts(const QByteArray& manual, const QString& name)
{
    QStringList texts;
    QXmlStreamReader reader(manual);
    int depth = 0;
    QString text;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() == name) {
            if (depth++ == 0)
                text.clear();
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            text += reader.text();
        } else if (token == QXmlStreamReader::EndElement && reader.name() == name) {
            if (--depth == 0)
                texts.append(text);
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return texts;
}

const QByteArray& Manual()
{
    static const QByteArray manual =
        QByteArray::fromStdString(ReadFile(QStringLiteral(MANUAL_PATH)));
    return manual;
}

// The one block of the manual's output examples that holds marker.
QString OutputBlock(const QString& marker)
{
    QStringList found;
    for (const QString& block : ElementTexts(Manual(), QStringLiteral("samp")))
        if (block.contains(marker))
            found.append(block);
    EXPECT_EQ(found.size(), 1) << "blocks holding \"" << marker.toStdString() << "\"";
    return found.value(0);
}

// The manual's stock file drawer.csv, without the parts named in leaveOut,
// written into folder; its path.
QString WriteDrawer(const QTemporaryDir& folder, const QStringList& leaveOut = {})
{
    QString drawer;
    for (const QString& code : ElementTexts(Manual(), QStringLiteral("code")))
        if (code.startsWith(QStringLiteral("id,kind,value\n")))
            drawer = code;
    EXPECT_FALSE(drawer.isEmpty()) << "the manual shows no stock file";
    QStringList lines;
    for (const QString& line : drawer.split(QLatin1Char('\n')))
        if (!leaveOut.contains(line.section(QLatin1Char(','), 0, 0)))
            lines.append(line);
    const QString path = folder.filePath(QStringLiteral("drawer.csv"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return path;
}

QStringList Lines(const std::string& text)
{
    QStringList lines;
    for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n')))
        lines.append(line.trimmed());
    return lines;
}

struct Example
{
    const char* marker; // a text of the manual's output block
    std::vector<QStringList> runs;
    QStringList leftOutOfTheDrawer; // "drawer.csv" in a run: the manual's stock less these
};

const QString kDrawer = QStringLiteral("drawer.csv");

const Example kExamples[] = {
    {"Sup (dB) 52,6", {{"-n", "6", "-l", "200", "-u", "4000", "-c", "22"}}, {}},
    {"13k3", {{"-n", "3", "-c", "10", "--capacitors-nf", "22,10,4.7", "--resistors", "E96"}}, {}},
    {"section 3 has no capacitor",
     {{"-n", "3", "-c", "10", "--capacitors-nf", "22,10"},
      {"-n", "3", "-c", "10", "--capacitors-nf", "22,10,20000"}},
     {}},
    {"Stock left over", {{"-n", "3", "-c", "10", "--stock", kDrawer}}, {}},
    {"capacitors 2 %, no sorting",
     {{"-n", "6", "--resistors", "E96", "--tolerance-r", "1", "--tolerance-c", "5", "--target",
       "40", "--yield", "90"}},
     {}},
    {"capacitors 85 for the network",
     {{"-n", "6", "--resistors", "E96", "--tolerance-r", "1", "--tolerance-c", "5", "--target",
       "40", "--yield", "90", "--taper", "optimal", "--match", "capacitors"}},
     {}},
    {"10 nF (E6)",
     {{"-n", "6", "-l", "200", "-u", "4000", "--source-ohm", "600", "--load-ohm", "100000",
       "--order", "descending"}},
     {}},
    {"section 2 needs 4 resistors",
     {{"-n", "3", "-c", "10", "--stock", kDrawer}},
     {"r7", "r8", "r10"}},
};

} // namespace

TEST(ManualExamples, OutputBlocksAreWhatTheProgramPrints)
{
    for (const Example& example : kExamples) {
        SCOPED_TRACE(example.marker);
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QStringList printed;
        for (QStringList arguments : example.runs) {
            for (QString& argument : arguments)
                if (argument == kDrawer)
                    argument = WriteDrawer(folder, example.leftOutOfTheDrawer);
            arguments << QStringLiteral("-s") << QStringLiteral(",");
            const calc_process::Run run = RunCalc(arguments);
            printed << Lines(run.out) << Lines(run.err);
        }
        for (const QString& line :
             Lines(OutputBlock(QString::fromUtf8(example.marker)).toStdString()))
            EXPECT_TRUE(line.isEmpty() || printed.contains(line))
                << "the manual shows \"" << line.toStdString() << "\"; the program printed:\n"
                << printed.join(QLatin1Char('\n')).toStdString();
    }
}

// The table "Один и тот же пример при разном порядке секций и импедансах":
// each row's gain and noise figure as the program's table prints them, with
// the manual's minus sign and ellipsis.
TEST(ManualExamples, LossAndNoiseTableHoldsThePrintedFigures)
{
    const QStringList rows[] = {{},
                                {"--order", "descending"},
                                {"--order", "best"},
                                {"--taper", "optimal"},
                                {"--taper", "optimal", "--order", "best"}};
    const QString table = QString::fromUtf8(Manual()).simplified().replace(QStringLiteral("> <"),
                                                                           QStringLiteral("><"));
    for (const QStringList& extra : rows) {
        SCOPED_TRACE(extra.join(QLatin1Char(' ')).toStdString());
        const calc_process::Run run =
            RunCalc(QStringList{"-n", "6", "-l", "200", "-u", "4000", "--source-ohm", "600",
                                "--load-ohm", "100000", "-s", ","} +
                    extra);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        QString gain;
        QString noise;
        for (const QString& line : Lines(run.out)) {
            if (line.startsWith(QStringLiteral("Gain of I in the band (dB)")))
                gain = line.section(QStringLiteral("  "), -1).trimmed();
            if (line.startsWith(QStringLiteral("Worst noise figure in the band (dB)")))
                noise = line.section(QStringLiteral("  "), -1).trimmed();
        }
        ASSERT_FALSE(gain.isEmpty() || noise.isEmpty()) << run.out;
        gain.replace(QStringLiteral(" to "), QStringLiteral(" … "))
            .replace(QLatin1Char('-'), QChar(0x2212));
        const QString cells = QStringLiteral("<td>%1</td><td>%2</td></tr>").arg(gain, noise);
        EXPECT_TRUE(table.contains(cells)) << cells.toStdString();
    }
}
