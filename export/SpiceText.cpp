// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpiceText.h"

#include "FileNumbers.h"
#include "Maths.h"
#include "polyphase/Study.h"

#include <algorithm>
#include <cmath>

namespace exports::spice_text {
namespace {

// The significant digits of the figures in the comments, read by people.
constexpr int kCommentDigits = 6;

// ngspice looks for the least rejection over the band on a grid this fine:
// it misses an interior minimum by at most half the rejection's curvature in
// ln f times (ln 10 / 2 / kMinimumSearchPointsPerDecade)^2, about 1.3e-8 dB
// per dB of curvature. The netlist also has ngspice evaluate the rejection at
// the frequency of quadrature-calc's exact minimum.
constexpr int kMinimumSearchPointsPerDecade = 10000;

// Points a decade for a sweep of `points` over [fromHz, toHz]: at least as
// many as the response has, and the same frequencies when the range is a
// whole number of decades that divides points - 1 (the quotient is then an
// integer up to rounding, which the slack absorbs).
int PointsPerDecade(double fromHz, double toHz, int points)
{
    constexpr double kSlack = 1e-9;
    const double decades = maths::Log10(toHz / fromHz);
    if (!(decades > 0.0) || points < 2)
        return 1;
    return std::max(1, static_cast<int>(std::ceil((points - 1) / decades * (1.0 - kSlack))));
}

// text with every {first} replaced by plot.
std::string WithPlot(std::string_view text, const std::string& plot)
{
    constexpr std::string_view kMark = "{first}";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(kMark, from)) != std::string_view::npos;
         from = at + kMark.size())
        out.append(text.substr(from, at - from)).append(plot);
    return out.append(text.substr(from));
}

// Writes the analyses in order, each followed by the rejection, and counts
// the plots ngspice makes (ac1, ac2, ...), so that a second run's figures can
// name its first run's plot.
class Analyses
{
public:
    Analyses(std::ostream& out, const FigureExpressions& figures) : m_out(out), m_figures(figures)
    {}

    // Runs `command`; with two runs a drive, the first too. Then the rejection
    // (and the other figures when asked).
    void Run(const std::string& command, bool otherFigures)
    {
        if (m_figures.twoRuns) {
            m_out << m_figures.twoRuns->beforeFirst << command << "\n"
                  << m_figures.twoRuns->afterFirst << m_figures.twoRuns->beforeSecond;
            ++m_plots;
        }
        m_out << command << "\n";
        ++m_plots;
        const std::string first = "ac" + std::to_string(m_plots - 1);
        m_out << WithPlot(m_figures.rejection, first);
        if (otherFigures)
            m_out << WithPlot(m_figures.otherFigures, first);
    }

private:
    std::ostream& m_out;
    const FigureExpressions& m_figures;
    int m_plots = 0;
};

} // namespace

std::string Rounded(double value)
{
    return RoundedNumber(value, kCommentDigits);
}

std::string ResistorPartsText(const analysis::ChosenResistor& resistor)
{
    std::string text;
    for (std::size_t i = 0; i < resistor.partsOhm.size(); ++i) {
        if (i > 0)
            text += resistor.joined == analysis::Joined::Series ? " + " : " || ";
        text += PartValueText(resistor.partsOhm[i], PartKind::Resistor);
    }
    return text;
}

void WriteAnalysis(std::ostream& out, double lowHz, double highHz, int responsePoints,
                   double minimumHz, const FigureExpressions& figures)
{
    const double fromHz = lowHz / analysis::kSweepBandFactor;
    const double toHz = highHz * analysis::kSweepBandFactor;
    out << ".ac dec " << PointsPerDecade(fromHz, toHz, responsePoints) << " "
        << ShortestNumber(fromHz) << " " << ShortestNumber(toHz) << "\n";
    const std::string low = ShortestNumber(lowHz);
    const std::string high = ShortestNumber(highHz);
    out << ".control\nset numdgt=17\nset width=200\n";
    Analyses analyses(out, figures);
    analyses.Run("run", true);
    out << "print rejection_db gain_db phase_error_deg amplitude_error_db\n";
    out << "* The least rejection over the band on a grid of " << kMinimumSearchPointsPerDecade
        << " points a decade,\n";
    analyses.Run("ac dec " + std::to_string(kMinimumSearchPointsPerDecade) + " " + low + " " + high,
                 false);
    out << "meas ac min_rejection_db min rejection_db from=" << low << " to=" << high << "\n";
    if (std::isfinite(minimumHz)) {
        const std::string at = ShortestNumber(minimumHz);
        out << "* and the rejection where quadrature-calc finds the exact minimum.\n";
        analyses.Run("ac lin 1 " + at + " " + at, false);
        out << "let rejection_at_minimum_db = rejection_db\n"
            << "print rejection_at_minimum_db\n";
    }
    // Without quit, ngspice -b ends with status 1 after the block.
    out << "quit\n";
    out << ".endc\n.end\n";
}

} // namespace exports::spice_text
