// SPDX-License-Identifier: GPL-3.0-or-later
#include "NgspiceRun.h"

#include <QProcess>
#include <QRegularExpression>

#include <charconv>
#include <sstream>

namespace ngspice_run {
namespace {

// Runs ngspice in batch mode and turns its printed text into sweep rows and two minimum figures.
// RunNgspice tries each line of standard output as a named value through Printed and as a table
// row through Number. Both streams go into the log, which MentionsAnError can search.
constexpr int kTimeoutMs = 120000;

std::optional<double> Number(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12dB" stops before its end and gives nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "name = value ..." as ngspice prints a measurement or a single value.
std::optional<double> Printed(const std::string& line, const std::string& name)
{
    // Anchored at the line's start and cut at the next space: "min_rejection_db = 4.15e+01 at=
    // 500" gives 41.5. The name enters the pattern unescaped.
    const QRegularExpression pattern(QString::fromStdString("^" + name + "\\s*=\\s*(\\S+)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(line));
    return match.hasMatch() ? Number(match.captured(1).toStdString()) : std::nullopt;
}

} // namespace

std::optional<std::string> Ngspice()
{
    const std::string path = QUADRATURE_NGSPICE;
    if (path.empty() || path.find("NOTFOUND") != std::string::npos)
        return std::nullopt;
    return path;
}

SpiceOutput RunNgspice(const std::string& ngspice, const QString& netlist)
{
    // Standard output apart: ngspice writes its progress ("Reference
    // value ...") to standard error at any moment, even within a row.
    QProcess process;
    process.start(QString::fromStdString(ngspice), {"-b", netlist});
    process.waitForFinished(kTimeoutMs);
    SpiceOutput output;
    // A crash has no exit code of its own; -1 keeps it from passing for success.
    output.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const std::string printed = process.readAllStandardOutput().toStdString();
    output.log = printed + process.readAllStandardError().toStdString();
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (const auto db = Printed(line, "min_rejection_db"))
            output.bandMinimumDb = db;
        if (const auto db = Printed(line, "rejection_at_minimum_db"))
            output.atMinimumDb = db;
        std::istringstream fields(line);
        // Words that are not numbers are dropped, so headings fall short of six values. "0 200
        // 41.5 -3 0.1 0.02" loses its index and fills SpiceRow in field order from 200 on.
        std::vector<double> values;
        for (std::string field; fields >> field;)
            if (const auto value = Number(field))
                values.push_back(*value);
        // index, frequency and the four figures
        if (values.size() == 6)
            output.rows.push_back({values[1], values[2], values[3], values[4], values[5]});
    }
    return output;
}

bool MentionsAnError(const std::string& log)
{
    // An underscore counts as a word character, so a name such as "phase_error_deg" does not
    // match.
    return QRegularExpression("\\berror\\b|\\bwarning\\b",
                              QRegularExpression::CaseInsensitiveOption)
        .match(QString::fromStdString(log))
        .hasMatch();
}

} // namespace ngspice_run
