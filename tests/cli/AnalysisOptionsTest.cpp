// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's analysis options as a whole process: refusals, standard
// output, and the table a person reads.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace {

using calc_process::RunCalc;

// Starts the real program for each case with RunCalc and judges it by exit status, standard error
// and standard output. The refusals run from a table of argument lists with their messages;
// accepted options are checked through the start of an output, a JSON fragment or the layout of
// the printed table. The tests share no state. They expect exact wording and positions, so a
// message, label or column width changed in the program has to be changed here as well.
TEST(AnalysisOptions, RefusedValuesNameTheOption)
{
    // Where an option takes integers, the rows sit one step outside the range: --trials takes 1 to
    // 10000000, so 0 and 10000001 are refused. For options that take real numbers, text that is no
    // number, such as 6OO with letters or 5%, has its own message without the range. Rows with
    // several options also fix which one is blamed: for --spice a.cir with --bom ./a.cir it is
    // --bom, and the two paths count as one file though spelled differently.
    const struct
    {
        // Handed over as separate arguments without a shell, so the empty string after --bom
        // reaches the program as an argument of its own.
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--resistors", "E7"}, "--resistors: expected exact, E3, E6, E12, E24, E48, E96 or E192"},
        {{"--resistors", "Exact"},
         "--resistors: expected exact, E3, E6, E12, E24, E48, E96 or E192"},
        {{"--fit", "closest"}, "--fit: expected nearest, best or pairs"},
        {{"--capacitors", "E48"}, "--capacitors: expected given, E3, E6, E12 or E24"},
        {{"--capacitors", "exact"}, "--capacitors: expected given, E3, E6, E12 or E24"},
        {{"--source-ohm", "-1"}, "--source-ohm: Please enter a number from 0 to 1000000000."},
        {{"--source-ohm", "1e15"}, "--source-ohm: Please enter a number from 0 to 1000000000."},
        {{"--source-ohm", "6OO"}, "--source-ohm: Please enter a number."},
        {{"--load-ohm", "0"}, "--load-ohm: Please enter a number above 0 and at most 1000000000."},
        {{"--load-ohm", "1.5e9"},
         "--load-ohm: Please enter a number above 0 and at most 1000000000."},
        {{"--load-nf", "-2"}, "--load-nf: Please enter a number above 0 and at most 1000000."},
        {{"--load-nf", "1e12"}, "--load-nf: Please enter a number above 0 and at most 1000000."},
        {{"--load-nf", "inf"}, "--load-nf: Please enter a number."},
        {{"--order", "up"}, "--order: expected ascending, descending or best"},
        {{"--taper", "linear"}, "--taper: expected none or optimal"},
        {{"--tolerance-r", "51"}, "--tolerance-r: Please enter a number from 0 to 50."},
        {{"--tolerance-c", "-1"}, "--tolerance-c: Please enter a number from 0 to 50."},
        {{"--tolerance-c", "5%"}, "--tolerance-c: Please enter a number."},
        {{"--distribution", "gauss"}, "--distribution: expected uniform or normal"},
        {{"--trials", "0"}, "--trials: Please enter an integer between 1 and 10000000."},
        {{"--trials", "10000001"}, "--trials: Please enter an integer between 1 and 10000000."},
        {{"--trials", "1e4"}, "--trials: Please enter an integer between 1 and 10000000."},
        {{"--seed", "-1"}, "--seed: Please enter an integer between 0 and 9007199254740991."},
        {{"--seed", "9007199254740992"},
         "--seed: Please enter an integer between 0 and 9007199254740991."},
        {{"--mc-points", "1"}, "--mc-points: Please enter an integer between 2 and 10001."},
        {{"--mc-points", "10002"}, "--mc-points: Please enter an integer between 2 and 10001."},
        {{"--threads", "0"}, "--threads: Please enter an integer between 1 and 64."},
        {{"--threads", "65"}, "--threads: Please enter an integer between 1 and 64."},
        {{"--seed", "9007199254740992"},
         "--seed: Please enter an integer between 0 and 9007199254740991."},
        {{"--target", "0"}, "--target: Please enter a number above 0 and at most 300."},
        {{"--target", "400"}, "--target: Please enter a number above 0 and at most 300."},
        {{"--target", "sixty"}, "--target: Please enter a number."},
        {{"--points", "1"}, "--points: Please enter an integer between 2 and 10001."},
        {{"--points", "20000"}, "--points: Please enter an integer between 2 and 10001."},
        {{"--spice", ""}, "--spice: expected a file name, or - for standard output"},
        {{"--bom", ""}, "--bom: expected a file name, or - for standard output"},
        {{"--response", ""}, "--response: expected a file name, or - for standard output"},
        {{"--plot", "rejection.pdf"}, "--plot: expected a file name ending in .svg or .png"},
        {{"--plot", "-"}, "--plot: expected a file name ending in .svg or .png"},
        {{"--spice", "-", "--bom", "-"}, "--bom: standard output already carries --spice"},
        {{"--bom", "-", "-f", "csv"}, "--format: standard output carries --bom instead"},
        {{"--spice", "a.cir", "--bom", "./a.cir"}, "--bom: the same file as --spice"},
        {{"--response", "r.csv", "--plot", "r.csv.png", "--bom", "r.csv"},
         "--response: the same file as --bom"},
        {{"--topology", "ring"}, "--topology: expected polyphase, allpass or digital"},
        {{"--topology", "Allpass"}, "--topology: expected polyphase, allpass or digital"},
        {{"--gain-ohm", "4700"}, "--gain-ohm: does not apply to --topology polyphase"},
        {{"--topology", "polyphase", "--gain-ohm", "4700"},
         "--gain-ohm: does not apply to --topology polyphase"},
        {{"--topology", "allpass", "--gain-ohm", "0"},
         "--gain-ohm: Please enter a number above 0 and at most 1000000000."},
        {{"--topology", "allpass", "--gain-ohm", "-4700"},
         "--gain-ohm: Please enter a number above 0 and at most 1000000000."},
        {{"--topology", "allpass", "--gain-ohm", "1e20"},
         "--gain-ohm: Please enter a number above 0 and at most 1000000000."},
        {{"--topology", "allpass", "--gain-ohm", "4k7"}, "--gain-ohm: Please enter a number."},
        {{"--topology", "allpass", "--gain-ohm", "inf"}, "--gain-ohm: Please enter a number."},
        // The polyphase ring's circuit and matched parts have no all-pass
        // counterpart, whatever the value.
        {{"--topology", "allpass", "--source-ohm", "0"},
         "--source-ohm: does not apply to --topology allpass"},
        {{"--topology", "allpass", "--load-ohm", "10000"},
         "--load-ohm: does not apply to --topology allpass"},
        {{"--topology", "allpass", "--load-nf", "1"},
         "--load-nf: does not apply to --topology allpass"},
        {{"--topology", "allpass", "--order", "ascending"},
         "--order: does not apply to --topology allpass"},
        {{"--topology", "allpass", "--taper", "optimal"},
         "--taper: does not apply to --topology allpass"},
        {{"-n", "3", "--taper", "optimal", "--capacitors-nf", "10,22,47"},
         "--taper optimal chooses each section's capacitor; leave out --capacitors-nf or use "
         "--taper none"},
        {{"--topology", "allpass", "--matched", "--tolerance-r", "1"},
         "--matched: does not apply to --topology allpass, whose parts all vary on their own"},
        {{"-n", "3", "--capacitors-nf", "22,10"},
         "--capacitors-nf: 2 values for 3 sections, section 3 has no capacitor"},
        {{"-n", "2", "--capacitors-nf", "22,10,4.7"},
         "--capacitors-nf: 3 values for 2 sections, section 3 is not in the design"},
        {{"-n", "3", "--capacitors-nf", "22,20000,1"},
         "--capacitors-nf: section 2: Please enter a number from 0.001 to 10000."},
        {{"--topology", "allpass", "--capacitors-nf", "22"},
         "--capacitors-nf: does not apply to --topology allpass"},
        {{"--topology", "allpass", "--match", "capacitors"},
         "--match: does not apply to --topology allpass, whose parts all vary on their own"},
        {{"--topology", "allpass", "--match-pct", "1"},
         "--match-pct: does not apply to --topology allpass, whose parts all vary on their own"},
        // The matching plans, how closely, and the yield goal with its target.
        {{"--match", "caps"}, "--match: expected none, resistors, capacitors or both"},
        {{"--match", "Both"}, "--match: expected none, resistors, capacitors or both"},
        {{"--match-pct", "-0.1"}, "--match-pct: Please enter a number from 0 to 10."},
        {{"--match-pct", "10.5"}, "--match-pct: Please enter a number from 0 to 10."},
        {{"--match-pct", "0,5"}, "--match-pct: Please enter a number."},
        {{"--matched", "--match", "both"}, "--matched: cannot be given with --match"},
        {{"--matched", "--match-pct", "0"}, "--matched: cannot be given with --match-pct"},
        {{"--yield", "90"}, "--yield: needs --target"},
        {{"--yield", "90", "--target", ""}, "--yield: needs --target"},
        {{"--target", "40", "--yield", "49.9"}, "--yield: Please enter a number from 50 to 99.9."},
        {{"--target", "40", "--yield", "100"}, "--yield: Please enter a number from 50 to 99.9."},
        {{"--target", "40", "--yield", "0.9"}, "--yield: Please enter a number from 50 to 99.9."},
        // The design's options are judged first.
        {{"-n", "0", "--trials", "0"}, "--sections: Please enter an integer between 1 and 50."},
    };
    // One process per row; the checks are EXPECTs, so a failing row does not hide the ones after
    // it.
    for (const auto& row : cases) {
        // A crash gives -1 here, so a 2 can only be the program's own exit.
        const calc_process::Run run = RunCalc(row.arguments);
        EXPECT_EQ(2, run.exitCode) << row.message;
        // All of standard error is compared, so a second complaint or a library's warning fails
        // the row too. With -n 0 and --trials 0 both out of range, only the line about --sections
        // may appear.
        EXPECT_EQ(std::string("quadrature-calc: ") + row.message + "\n", run.err);
        // This matters most for the rows that pass - or -f csv: the refusal has to come before any
        // output is started.
        EXPECT_EQ("", run.out) << row.message;
    }
}

TEST(AnalysisOptions, SeriesNamesTakeEitherCase)
{
    for (const char* name : {"E24", "e24"}) {
        // Two is the smallest count --points takes, which keeps the JSON short.
        const calc_process::Run run =
            RunCalc({"-f", "json", "--resistors", name, "--capacitors", name, "--points", "2"});
        EXPECT_EQ(0, run.exitCode) << run.err;
        // Both spellings have to come back as E24, so the output does not echo what was typed. The
        // search is in the raw text and so also fixes the order of the three keys, and as --fit is
        // not given, it pins best as the fit used by default.
        EXPECT_NE(std::string::npos,
                  run.out.find("\"resistors\":\"E24\",\"fit\":\"best\",\"capacitors\":\"E24\""));
    }
}

// An export given as - takes standard output in place of the design; the
// others still go to their files.
TEST(AnalysisOptions, OneExportMayTakeStandardOutput)
{
    // Removed with its files when the test ends, also when an ASSERT leaves early.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* option;
        // Only the beginning of each export is compared; what follows depends on the design.
        const char* opening;
    } exports[] = {
        {"--spice", "* RC polyphase network as built"},
        {"--bom", "designators,value,quantity,series,tolerance,buy\n"},
        {"--response",
         "f_hz,rejection_db,gain_db,phase_error_deg,amplitude_error_db,noise_nv_rthz\n"},
    };
    // Each ordered pair of different exports is run: three options give 3 x 2 = 6 processes.
    for (const auto& toOutput : exports)
        for (const auto& toFile : exports) {
            // Both loops walk the same array, so equal addresses mean the same option, which
            // cannot go to both places at once.
            if (&toOutput == &toFile)
                continue;
            // Names the pair in every failure below, as the checks themselves do not show which
            // options were given.
            SCOPED_TRACE(std::string(toOutput.option) + " - " + toFile.option + " file");
            // Dropping the two dashes turns --spice into the file name spice inside the folder.
            const QString file = folder.filePath(QString(toFile.option).mid(2));
            const calc_process::Run run = RunCalc({toOutput.option, "-", toFile.option, file});
            ASSERT_EQ(0, run.exitCode) << run.err;
            // Position 0 and not merely found: a design table printed ahead of the export would
            // move it and fail.
            EXPECT_EQ(0u, run.out.find(toOutput.opening));
            EXPECT_EQ("", run.err);
            // ReadFile gives an empty string for a file that was not written, in which the opening
            // is not found, so a missing file fails here as well.
            EXPECT_EQ(0u, calc_process::ReadFile(file).find(toFile.opening));
        }
}

// The analysis table after the design's: labelled rows, the parts table with
// a row per section, numbers with the separator, columns lined up.
TEST(AnalysisOptions, TableOfPartsAndResults)
{
    // The separator is fixed to a comma so that the positions checked below do not depend on the
    // locale.
    const calc_process::Run run =
        RunCalc({"-n", "3", "-s", ",", "--resistors", "E12", "--fit", "pairs", "--tolerance-r", "1",
                 "--tolerance-c", "2", "--trials", "200", "--target", "25"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QStringList lines = QString::fromStdString(run.out).split('\n');
    // The header of the parts table is the anchor for all line numbers below. A list's indexOf
    // takes a pattern only when it matches the whole line, hence the .* at the end.
    const auto parts =
        lines.indexOf(QRegularExpression("^Section  R exact \\(kOhm\\)  Resistor.*"));
    // No match gives -1, and the lines around it could not be indexed.
    ASSERT_GT(parts, 0) << run.out;
    EXPECT_TRUE(
        lines[parts - 3].startsWith("Parts    resistors E12 (pairs fit), capacitors given"));
    EXPECT_TRUE(lines[parts - 2].startsWith("Circuit  push-pull drive, source 0 Ohm, load open"));
    // The header's last column ends at the line's end, so its length is the right edge that the
    // rows must reach.
    const auto errorEnd = lines[parts].size();
    for (int section = 1; section <= 3; ++section) {
        const QString& row = lines[parts + section];
        // Six spaces and one digit fill the seven characters of Section, and two spaces part the
        // columns. This holds for section numbers below 10.
        EXPECT_TRUE(row.startsWith(QString("      %1  ").arg(section))) << row.toStdString();
        EXPECT_EQ(errorEnd, row.size()) << "right-aligned: " << row.toStdString();
        // Three decimals follow the separator: in a line of length 60 the comma is at index 56 and
        // the digits at 57 to 59.
        EXPECT_EQ(QChar(','), row[errorEnd - 4]) << row.toStdString();
    }
    // In the order printed, since the loop below takes them from consecutive lines.
    const QStringList labels = {
        "Rejection of the parts (dB)", "Gain of I in the band (dB)", "Tolerances",
        "Quick estimate (dB)",         "Monte Carlo (dB)",           "Yield at 25 dB",
        "Fewest sections for 25 dB"};
    // Set by the first label's line; the others are compared with it, so the column itself may
    // move as long as all values move together.
    qsizetype valueColumn = -1;
    for (int i = 0; i < labels.size(); ++i) {
        // The three section rows are at parts + 1 to parts + 3 and one more line comes after them,
        // so the labels run from parts + 5 to parts + 11.
        const QString& line = lines[parts + 5 + i];
        EXPECT_TRUE(line.startsWith(labels[i])) << line.toStdString();
        // Searching from the label's end skips the blanks inside the label and finds the first
        // character of the value.
        const auto column = line.indexOf(QRegularExpression("\\S"), labels[i].size());
        if (valueColumn < 0)
            valueColumn = column;
        EXPECT_EQ(valueColumn, column) << line.toStdString();
    }
    // This is the Tolerances line, label index 2, so 5 + 2. The distribution, the seed and the 65
    // points were not given above, so their defaults are pinned here.
    EXPECT_TRUE(lines[parts + 7].endsWith("R 1 %, C 2 %, uniform, independent parts, 200 trials, "
                                          "seed 1, 65 points"));
}

} // namespace
