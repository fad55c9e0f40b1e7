// SPDX-License-Identifier: GPL-3.0-or-later
#include "Taper.h"

#include "BandExtremes.h"
#include "Maths.h"
#include "Response.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace analysis {
namespace {

// Nelder-Mead's limits: the steps of one run, the runs, and when a run is done
// (the simplex's gains within kFlatDb of each other and its points within
// kSmallLogStep of each other in ln C) or a restart gained too little to go on.
constexpr int kMaxStepsPerRun = 2000;
// Counts the first run too, so a search takes at most 12 * 2000 = 24,000 steps.
constexpr int kMaxRuns = 12;
constexpr double kFlatDb = 1e-7;
// In ln C this is a relative change of about one part in a million of the capacitor.
constexpr double kSmallLogStep = 1e-6;
// Ten times kFlatDb, so a restart has to gain more than the flatness at which a run stops.
constexpr double kRestartGainDb = 1e-6;
// The first simplex's edge in ln C, a fraction of the allowed span.
constexpr double kFirstStepOfSpan = 0.25;

// Keeps the section at hz whatever the capacitor: 22 nF at 300 Hz needs about 24.1 kohm, and ten
// times the capacitor a tenth of that.
double ResistorOhm(double hz, double farad)
{
    return 1.0 / (2.0 * std::numbers::pi * hz * farad);
}

using Point = std::vector<double>;

// The allowed range of each ln C_j. Inside needs low <= high in every coordinate, as std::clamp
// does; LogBounds sees to that.
struct Box
{
    Point low;
    Point high;

    Point Inside(Point x) const
    {
        for (std::size_t j = 0; j < x.size(); ++j)
            x[j] = std::clamp(x[j], low[j], high[j]);
        return x;
    }
};

// ln C_j bounds: the design's capacitor within kTaperSpan, and the resistor
// within its limits at F_j (a larger capacitor, a smaller resistor).
Box LogBounds(const Design& design)
{
    Box box;
    const double c = design.capacitanceFarad;
    for (const double hz : design.sectionHz) {
        // The largest resistor sets the smallest capacitor. For C = 22 nF at 300 Hz the span gives
        // 2.2 nF and the 10 Mohm limit about 53 pF, so low is 2.2 nF.
        double low = std::max(c / kTaperSpan, 1.0 / (2.0 * std::numbers::pi * hz * kTaperMaxOhm));
        double high = std::min(c * kTaperSpan, 1.0 / (2.0 * std::numbers::pi * hz * kTaperMinOhm));
        // The span and the resistor limits may not overlap. Both bounds then become the end of the
        // span nearest to the resistor limits, which gives this coordinate zero width and holds
        // its capacitor fixed.
        if (low > high)
            low = high = std::clamp(c, std::min(low, high), std::max(low, high));
        box.low.push_back(maths::Log(low));
        box.high.push_back(maths::Log(high));
    }
    return box;
}

// Maximises the band's lowest gain over the vector of ln C_j. Run restarts NelderMead, which
// creates its points through Make, and Make clamps a point before Gain evaluates it. The design
// and the termination are held by reference and must outlive the search.
class Search
{
public:
    Search(const Design& design, SectionOrder order, const Termination& termination)
        : m_design(design), m_order(order), m_termination(termination), m_box(LogBounds(design))
    {}

    Point Run()
    {
        // Starts from the untapered ring, every section at the design's capacitor. Since best is
        // replaced only by a higher gain, the result is no worse than this start once clamped.
        Point best(m_design.sectionHz.size(), maths::Log(m_design.capacitanceFarad));
        best = m_box.Inside(best);
        double bestDb = Gain(best);
        for (int run = 0; run < kMaxRuns; ++run) {
            // Each run builds a full-size simplex around the best point, which lets the search
            // leave a spot where the last simplex had shrunk too early.
            Vertex found = NelderMead(best);
            // Decided before bestDb changes. A gain of 5e-7 dB is still kept below, but it ends
            // the restarts.
            const bool gained = found.db > bestDb + kRestartGainDb;
            if (found.db > bestDb) {
                best = found.x;
                bestDb = found.db;
            }
            if (!gained)
                break;
        }
        return best;
    }

private:
    struct Vertex
    {
        Point x;
        double db;
    };

    double Gain(const Point& logFarad) const
    {
        std::vector<double> farad(logFarad.size());
        std::transform(logFarad.begin(), logFarad.end(), farad.begin(),
                       [](double x) { return maths::Exp(x); });
        const double db = TaperedMinGainDb(m_design, farad, m_order, m_termination);
        // NaN compares false with everything and would break the ordering std::sort needs; as
        // minus infinity such a point simply ranks last.
        return std::isnan(db) ? -std::numeric_limits<double>::infinity() : db;
    }

    Vertex Make(Point x) const
    {
        x = m_box.Inside(std::move(x));
        // Evaluated after the clamp and before x is moved away, so the stored gain belongs to the
        // stored point.
        const double db = Gain(x);
        return {std::move(x), db};
    }

    // The usual reflection 1, expansion 2, contraction 1/2 and shrink 1/2,
    // maximising.
    Vertex NelderMead(const Point& start) const
    {
        const std::size_t n = start.size();
        std::vector<Vertex> simplex;
        simplex.push_back(Make(start));
        for (std::size_t j = 0; j < n; ++j) {
            Point x = start;
            const double step = kFirstStepOfSpan * (m_box.high[j] - m_box.low[j]);
            // Steps down where a step up would cross the bound, since clamping would shorten the
            // edge. With bounds 0 and 4 the step is 1, and a start at 3.5 goes to 2.5. A quarter
            // of the width always fits on one side.
            x[j] += (x[j] + step <= m_box.high[j]) ? step : -step;
            simplex.push_back(Make(std::move(x)));
        }
        const auto better = [](const Vertex& a, const Vertex& b) { return a.db > b.db; };
        // Places a point on the line through centre and from, then clamps it. With centre 2 and
        // from 3, t = -1 gives 1, t = -2 gives 0 and t = 0.5 gives 2.5.
        const auto along = [&](const Point& centre, const Point& from, double t) {
            Point x(n);
            for (std::size_t j = 0; j < n; ++j)
                x[j] = centre[j] + t * (from[j] - centre[j]);
            return Make(std::move(x));
        };
        for (int step = 0; step < kMaxStepsPerRun; ++step) {
            // The indices below depend on this order: 0 is the best vertex, n - 1 the second worst
            // and n the worst.
            std::sort(simplex.begin(), simplex.end(), better);
            if (Done(simplex))
                break;
            // The mean of the n best vertices; the worst is left out because it is the one to be
            // moved.
            Point centre(n, 0.0);
            for (std::size_t v = 0; v < n; ++v)
                for (std::size_t j = 0; j < n; ++j)
                    centre[j] += simplex[v].x[j] / static_cast<double>(n);
            Vertex& worst = simplex[n];
            const Vertex reflected = along(centre, worst.x, -1.0);
            if (reflected.db > simplex[0].db) {
                Vertex expanded = along(centre, worst.x, -2.0);
                worst = expanded.db > reflected.db ? std::move(expanded) : reflected;
            } else if (reflected.db > simplex[n - 1].db) {
                // Better than the second worst, so this vertex will not be the worst again in the
                // next step.
                worst = reflected;
            } else {
                // Contracts towards the better side of the centre. This may refer to worst itself,
                // so the comparison below has to come before worst is overwritten.
                const Vertex& nearer = reflected.db > worst.db ? reflected : worst;
                Vertex contracted = along(centre, nearer.x, 0.5);
                if (contracted.db > nearer.db) {
                    worst = std::move(contracted);
                } else {
                    // Starts at 1 so that the best vertex stays put and its gain is not lost.
                    for (std::size_t v = 1; v <= n; ++v)
                        simplex[v] = along(simplex[0].x, simplex[v].x, 0.5);
                }
            }
        }
        // The loop can also end at the step limit, just after a vertex changed, so the order has
        // to be restored.
        std::sort(simplex.begin(), simplex.end(), better);
        return simplex[0];
    }

    static bool Done(const std::vector<Vertex>& simplex)
    {
        // Front and back are the best and the worst only in a sorted simplex, so the caller sorts
        // first.
        if (simplex.front().db - simplex.back().db > kFlatDb)
            return false;
        // Equal gains are not enough: vertices on opposite sides of the maximum can agree while
        // still far apart.
        for (const Vertex& v : simplex)
            for (std::size_t j = 0; j < v.x.size(); ++j)
                if (std::fabs(v.x[j] - simplex.front().x[j]) > kSmallLogStep)
                    return false;
        return true;
    }

    const Design& m_design;
    SectionOrder m_order;
    const Termination& m_termination;
    Box m_box;
};

} // namespace

double TaperedMinGainDb(const Design& design, std::span<const double> capacitorFarad,
                        SectionOrder order, const Termination& termination)
{
    // The capacitors are in design order and may not outnumber the design's sections.
    std::vector<double> resistors;
    for (std::size_t j = 0; j < capacitorFarad.size(); ++j)
        resistors.push_back(ResistorOhm(design.sectionHz[j], capacitorFarad[j]));
    const BuiltNetwork network = MatchedNetwork(resistors, capacitorFarad, order, termination);
    const int sections = static_cast<int>(capacitorFarad.size());
    return FigureExtremes(design.lowHz, design.highHz, sections,
                          [&](std::span<const double> hz) {
                              std::vector<double> gain;
                              for (const ResponsePoint& p : Response(network, hz))
                                  gain.push_back(p.gainDb);
                              return gain;
                          })
        .minValue;
}

std::vector<double> OptimalTaper(const Design& design, SectionOrder order,
                                 const Termination& termination)
{
    // The search yields ln C, so the values are turned back into farads in place below.
    std::vector<double> farad = Search(design, order, termination).Run();
    for (double& x : farad)
        x = maths::Exp(x);
    return farad;
}

std::vector<double> NearestSeriesCapacitors(std::span<const double> capacitorFarad, Series series)
{
    const std::vector<double> values = SeriesValues(series, kCapacitorMinFarad, kCapacitorMaxFarad);
    std::vector<double> chosen;
    // Each capacitor is rounded on its own, so the order is kept and two sections may end up with
    // the same value.
    for (const double farad : capacitorFarad)
        chosen.push_back(NearestOnLogScale(values, farad));
    return chosen;
}

} // namespace analysis
