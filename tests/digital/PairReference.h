// SPDX-License-Identifier: GPL-3.0-or-later
// An independent evaluation of a digital all-pass pair for the tests: each
// stage's transfer function evaluated on the unit circle in complex long
// double (no phase formula shared with the library), the chains multiplied,
// and the pair's minimum rejection over a band from a dense log-spaced scan
// with the lowest points refined by golden section.
#pragma once

#include "DigitalDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace testing_support {

using Complex = std::complex<long double>;

inline Complex ChainAt(const std::vector<analysis::Stage>& chain, long double w)
{
    const Complex z1 = std::polar(1.0L, -w); // z^-1
    Complex product = 1.0L;
    for (const analysis::Stage& stage : chain) {
        const long double c = stage.coefficient;
        switch (stage.kind) {
        case analysis::StageKind::FirstOrder:
            product *= (z1 - c) / (1.0L - c * z1);
            break;
        case analysis::StageKind::Delay:
            product *= z1;
            break;
        case analysis::StageKind::SecondOrder:
            product *= (z1 * z1 - c) / (1.0L - c * z1 * z1);
            break;
        }
    }
    return product;
}

// arg(B / A) - 90 degrees, wrapped to (-180, 180].
inline long double ReferencePhaseErrorDeg(const analysis::DigitalPair& pair, double sampleHz,
                                          long double hz)
{
    const long double w = 2.0L * std::numbers::pi_v<long double> * hz / sampleHz;
    const Complex ratio = ChainAt(pair.chainB, w) / ChainAt(pair.chainA, w);
    long double deg =
        std::arg(ratio * Complex(0.0L, -1.0L)) * 180.0L / std::numbers::pi_v<long double>;
    if (deg <= -180.0L)
        deg += 360.0L;
    return deg;
}

// |B + jA|^2 / |B - jA|^2 in dB, wanted over unwanted sideband: with |A| = |B| = 1
// the same as 10 log10((1 + cos e) / (1 - cos e)).
inline long double ReferenceRejectionDb(const analysis::DigitalPair& pair, double sampleHz,
                                        long double hz)
{
    const long double w = 2.0L * std::numbers::pi_v<long double> * hz / sampleHz;
    const Complex a = ChainAt(pair.chainA, w);
    const Complex b = ChainAt(pair.chainB, w);
    const Complex ja = Complex(0.0L, 1.0L) * a;
    return 10.0L * std::log10(std::norm(b + ja) / std::norm(b - ja));
}

struct ScanMinimum
{
    double db;
    double hz;
};

// The minimum over [lowHz, highHz]: `points` log-spaced frequencies, then
// 120 golden-section steps in log f around each of the lowest ten grid
// points' neighbours.
inline ScanMinimum ReferenceMinimum(const analysis::DigitalPair& pair, double sampleHz,
                                    double lowHz, double highHz, int points = 200000)
{
    const long double lo = std::log(static_cast<long double>(lowHz));
    const long double hi = std::log(static_cast<long double>(highHz));
    std::vector<std::pair<long double, int>> grid;
    grid.reserve(static_cast<std::size_t>(points));
    const auto at = [&](int i) {
        return i == points - 1 ? static_cast<long double>(highHz)
                               : std::exp(lo + (hi - lo) * i / (points - 1));
    };
    for (int i = 0; i < points; ++i)
        grid.emplace_back(ReferenceRejectionDb(pair, sampleHz, at(i)), i);
    std::vector<std::pair<long double, int>> sorted = grid;
    std::partial_sort(sorted.begin(), sorted.begin() + 10, sorted.end());
    ScanMinimum best{static_cast<double>(sorted.front().first),
                     static_cast<double>(at(sorted.front().second))};
    const long double ratio = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    for (int k = 0; k < 10; ++k) {
        const int i = sorted[static_cast<std::size_t>(k)].second;
        long double a = std::log(at(std::max(i - 1, 0)));
        long double b = std::log(at(std::min(i + 1, points - 1)));
        for (int step = 0; step < 120; ++step) {
            const long double c = b - ratio * (b - a);
            const long double d = a + ratio * (b - a);
            const long double fc = ReferenceRejectionDb(pair, sampleHz, std::exp(c));
            const long double fd = ReferenceRejectionDb(pair, sampleHz, std::exp(d));
            if (fc < best.db)
                best = {static_cast<double>(fc), static_cast<double>(std::exp(c))};
            if (fd < best.db)
                best = {static_cast<double>(fd), static_cast<double>(std::exp(d))};
            if (fc <= fd)
                b = d;
            else
                a = c;
        }
    }
    return best;
}

} // namespace testing_support
