// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's command-line section and the README's option tables against
// quadrature-calc --help: every option the program offers is named in both, so
// a new option cannot be added without them saying what it does.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <string>

namespace {

using calc_process::ReadFile;
using calc_process::RunCalc;

// Every option name of the help text: "-n", "--sections", ... from the lines
// that list options ("  -n, --sections <N>  Number of ...").
QStringList HelpOptions(const QString& help)
{
    QStringList names;
    const QRegularExpression optionLine(QStringLiteral("^  (-[^ <,]+(?:, -[^ <,]+)*)"),
                                        QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& line : optionLine.globalMatch(help))
        for (const QString& name : line.captured(1).split(QStringLiteral(", ")))
            names.append(name);
    return names;
}

// The texts of the <code> elements inside the manual's section with this id.
QSet<QString> CodesInSection(const QByteArray& manual, const QString& id)
{
    QSet<QString> codes;
    QXmlStreamReader reader(manual);
    int depth = 0; // of <section> elements, counted from the one wanted
    QString code;
    bool inCode = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == QStringLiteral("section") &&
                (depth > 0 || reader.attributes().value("id") == id))
                ++depth;
            if (depth > 0 && reader.name() == QStringLiteral("code")) {
                inCode = true;
                code.clear();
            }
        } else if (token == QXmlStreamReader::Characters && inCode) {
            code += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (inCode && reader.name() == QStringLiteral("code")) {
                codes.insert(code.trimmed());
                inCode = false;
            }
            if (depth > 0 && reader.name() == QStringLiteral("section"))
                --depth;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return codes;
}

// The option names in the first column of the README's option tables (the
// tables headed "| option | values (default) |"): "-n", "--sections", ...
QSet<QString> ReadmeTableOptions(const QString& readme)
{
    QSet<QString> names;
    bool inTable = false;
    const QRegularExpression optionName(QStringLiteral("`(-{1,2}[a-z][a-z0-9-]*)"));
    for (const QString& line : readme.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("| option | values (default) |"))) {
            inTable = true;
            continue;
        }
        if (!line.startsWith(QLatin1Char('|'))) {
            inTable = false;
            continue;
        }
        if (!inTable)
            continue;
        const QString firstCell = line.section(QLatin1Char('|'), 1, 1);
        for (const QRegularExpressionMatch& name : optionName.globalMatch(firstCell))
            names.insert(name.captured(1));
    }
    return names;
}

// The help's options, read as the manual's test reads them.
QStringList HelpOptionsOfTheProgram()
{
    const calc_process::Run run = RunCalc({"--help"});
    EXPECT_EQ(0, run.exitCode) << run.err;
    const QStringList options = HelpOptions(QString::fromStdString(run.out));
    for (const char* known : {"-n", "--sections", "--topology", "--plot", "--help-all"})
        EXPECT_TRUE(options.contains(QString::fromLatin1(known))) << known << " not read from:\n"
                                                                  << run.out;
    return options;
}

TEST(Readme, OptionTablesNameEveryOptionOfTheHelp)
{
    const QSet<QString> named =
        ReadmeTableOptions(QString::fromStdString(ReadFile(QStringLiteral(README_PATH))));
    // The reading of the tables itself: both kinds of name are found.
    for (const char* known : {"-n", "--sections", "--resistors", "--gain-ohm"})
        ASSERT_TRUE(named.contains(QString::fromLatin1(known)))
            << known << " not read from the option tables of " << README_PATH;
    for (const QString& option : HelpOptionsOfTheProgram())
        EXPECT_TRUE(named.contains(option))
            << option.toStdString() << " is in --help but in no option table of README.md";
}

TEST(Manual, CommandLineSectionNamesEveryOptionOfTheHelp)
{
    const calc_process::Run run = RunCalc({"--help"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QStringList options = HelpOptions(QString::fromStdString(run.out));
    // The reading of the help itself: options of both kinds are found.
    for (const char* known : {"-n", "--sections", "--topology", "--plot", "--help-all"})
        ASSERT_TRUE(options.contains(QString::fromLatin1(known))) << known << " not read from:\n"
                                                                  << run.out;

    const QSet<QString> named = CodesInSection(
        QByteArray::fromStdString(ReadFile(QStringLiteral(MANUAL_PATH))), "command-line");
    ASSERT_FALSE(named.isEmpty()) << "no section \"command-line\" in " << MANUAL_PATH;
    for (const QString& option : options)
        EXPECT_TRUE(named.contains(option))
            << option.toStdString() << " is in --help but not in the manual's command-line section";
}

} // namespace
