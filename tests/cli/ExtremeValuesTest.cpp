// SPDX-License-Identifier: GPL-3.0-or-later
// Values at the ends of what a double holds, through quadrature-calc as a
// whole: each is refused (exit 2, one line on standard error, nothing on
// standard output, no file written) or computed, and no output, file or
// table ever carries "nan", "inf" or "∞" as a number.
#include "CalcProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using calc_process::RunCalc;

// One row per command line, with the verdict expected of it. The test splits the arguments into
// words, adds an output format and, where the row allows, three export files, then starts the
// program once per format. The expected exit code picks the checks that follow: 2 means a refusal
// that leaves nothing behind, any other value a run whose export files are read back.
struct Extreme
{
    // Split at spaces without any quoting, so no single argument here can hold a space. The value
    // after -c is in nF: "-c 1e5" is 1e5 nF = 100 uF.
    const char* arguments;
    int exitCode;
    // Printed when a check fails, never compared with the program's own message.
    const char* why;     // where the verdict comes from
    // Must be false where the row names an export itself, as "--response -" does, or the option
    // would be given twice. It also keeps "-l 1 -u 1e200" to the design alone, since the response
    // sweep over that same band is refused.
    bool exports = true; // with the netlist, the BOM and the response CSV
};

// The verdicts follow from arithmetic on the inputs, not from the program.
const Extreme kExtremes[] = {
    {"-c 4.9e-324", 2, "R = 1 / (2 pi F C) with C = 4.9e-333 F exceeds the largest double", false},
    {"-c 4.9e-324 --resistors E96", 2, "the same infinite resistances"},
    {"-l 1e-300 -u 1e300 --topology allpass", 2,
     "sc(u, k') with k' = 1e-300 overflows: the poles are NaN"},
    {"-l 1e-300 -u 1e300", 2,
     "a sweep from 5e-301 to 2e300 Hz: the outputs leave the double range (0/0)"},
    {"-l 1 -u 1e200 --response -", 2, "a sweep up to 2e200 Hz: the outputs leave the double range",
     false},
    {"-l 1 -u 1e200", 0, "the design alone: finite frequencies and resistances", false},
    {"-l 1 -u 1e200 --topology allpass", 0, "each all-pass section depends on f / p only"},
    {"--load-ohm 1e-200 --tolerance-r 1 --trials 100", 2,
     "outputs of order 1e-204 V: their squares underflow, the rejection is 0/0"},
    {"--source-ohm 1e200 --tolerance-r 1 --trials 100", 2, "above the table's 1e9 Ohm"},
    {"--source-ohm 1e9 --tolerance-r 1 --trials 100", 0, "the table's largest source"},
    {"--load-nf 1e-300 --tolerance-r 1 --trials 100", 0, "a load that is all but open"},
    {"--gain-ohm 1e-300 --topology allpass --tolerance-r 1 --trials 100", 0,
     "ideal op-amps: the gain resistors' value cancels"},
    {"-c 1e-6 --resistors E24", 2, "R1 = 1 / (2 pi 332 Hz 1e-15 F) = 4.8e11 Ohm > 10 MOhm"},
    {"-c 1e-2 --resistors E24", 2, "R1 = 4.8e7 Ohm > 10 MOhm"},
    {"-c 1e5 --capacitors E6", 2, "100 uF > 10 uF, the series' largest part"},
    {"-c 100 --resistors E24 --capacitors E6 --tolerance-r 1 --trials 200", 0,
     "R from 723 Ohm to 4.8 kOhm, C 100 nF: inside both ranges"},
    {"-n 1 -l 100 -u 400 --tolerance-c 5 --trials 200", 0,
     "one section: the sweep's middle point is F1 = 200 Hz, a near null"},
    {"-n 50 -l 1 -u 1e9 --tolerance-r 1 --trials 100", 0, "the largest network over nine decades"},
};

QStringList Split(const char* arguments)
{
    return QString::fromUtf8(arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// "nan", "inf" or "∞" standing as a number (not inside a word).
bool CarriesNoNumber(const std::string& text)
{
    // The look-arounds reject letters only, so "-inf" and "nan," match while "information" does
    // not. "∞" stands outside the group and matches anywhere. For "infinity" the shorter "inf"
    // fails on the letter after it and the longer alternative is tried.
    static const QRegularExpression notANumber(
        QStringLiteral("(?<![A-Za-z])(nan|inf|infinity)(?![A-Za-z])|∞"),
        QRegularExpression::CaseInsensitiveOption);
    // True when such a text is found, so callers expect false.
    return QString::fromStdString(text).contains(notANumber);
}

TEST(ExtremeValues, RefusedOrComputedWithoutMadeUpNumbers)
{
    for (const Extreme& extreme : kExtremes) {
        for (const char* format : {"table", "json", "csv"}) {
            // A new folder for each run: the check that a refusal wrote no file would otherwise
            // see what an earlier format left there.
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            QStringList arguments = Split(extreme.arguments);
            arguments << QStringLiteral("--format") << QString::fromLatin1(format);
            const bool exports = extreme.exports;
            // The order matters: the options below take these names by index.
            const QStringList files = {QStringLiteral("net.cir"), QStringLiteral("bom.csv"),
                                       QStringLiteral("response.csv")};
            if (exports)
                arguments << QStringLiteral("--spice") << folder.filePath(files[0])
                          << QStringLiteral("--bom") << folder.filePath(files[1])
                          << QStringLiteral("--response") << folder.filePath(files[2]);
            const calc_process::Run run = RunCalc(arguments);
            const std::string where =
                std::string(extreme.arguments) + " --format " + format + " (" + extreme.why + ")";
            EXPECT_EQ(run.exitCode, extreme.exitCode) << where << "\n" << run.err;
            EXPECT_FALSE(CarriesNoNumber(run.out)) << where << "\n" << run.out;
            EXPECT_FALSE(CarriesNoNumber(run.err)) << where << "\n" << run.err;
            if (extreme.exitCode == 2) {
                EXPECT_TRUE(run.out.empty()) << where;
                // Searching backwards from position 0 can match only at the start. This is also
                // the check that fails on an empty message: in the next one, npos equals size() -
                // 1 when the size is 0.
                EXPECT_EQ(run.err.rfind("quadrature-calc: ", 0), 0u) << where << "\n" << run.err;
                // The first line break must be the last character, which makes the message exactly
                // one line.
                EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << where << "\n" << run.err;
                EXPECT_TRUE(QDir(folder.path()).isEmpty()) << where;
                continue;
            }
            // Without exports the list is empty and only the output checks above apply.
            for (const QString& file : exports ? files : QStringList{}) {
                const std::string content = calc_process::ReadFile(folder.filePath(file));
                EXPECT_FALSE(content.empty()) << where << " " << file.toStdString();
                EXPECT_FALSE(CarriesNoNumber(content)) << where << " " << file.toStdString();
            }
        }
    }
}

} // namespace
