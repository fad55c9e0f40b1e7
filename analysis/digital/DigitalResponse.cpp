// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitalResponse.h"

#include "GoldenSection.h"
#include "Maths.h"
#include "RippleGrid.h"
#include "SectionCount.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>

namespace analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kHalfPi = 0.5 * std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The phase of (z^-k - a) / (1 - a z^-k) at z = e^(j w), k w = theta:
// -theta - 2 arg(1 - a e^(-j theta)), with 1 - a cos(theta) formed as
// (1 - a) + 2 a sin^2(theta / 2), free of cancellation when a is near 1 and
// theta small (a low pole at a high sample rate).
double StagePhase(double a, double theta)
{
    const double half = maths::Sin(0.5 * theta);
    return -theta - 2.0 * maths::Atan2(a * maths::Sin(theta), (1.0 - a) + 2.0 * a * half * half);
}

double ChainPhase(const std::vector<Stage>& chain, double w)
{
    double phase = 0.0;
    for (const Stage& stage : chain) {
        switch (stage.kind) {
        case StageKind::FirstOrder:
            phase += StagePhase(stage.coefficient, w);
            break;
        case StageKind::Delay:
            phase -= w;
            break;
        case StageKind::SecondOrder:
            phase += StagePhase(stage.coefficient, 2.0 * w);
            break;
        }
    }
    return phase;
}

bool InDomain(double sampleHz, double hz)
{
    return std::isfinite(sampleHz) && sampleHz > 0.0 && hz >= 0.0 && hz <= 0.5 * sampleHz;
}

// arg(B / A) at hz, in radians, unwrapped.
double Lead(const DigitalPair& pair, double sampleHz, double hz)
{
    const double w = kTwoPi * (hz / sampleHz);
    return ChainPhase(pair.chainB, w) - ChainPhase(pair.chainA, w);
}

// 10 log10(cos^2(e / 2) / sin^2(e / 2)) for the phase error e.
double RejectionOfError(double errorRadians)
{
    const double half = 0.5 * errorRadians;
    const double c = maths::Cos(half);
    const double s = maths::Sin(half);
    return 10.0 * maths::Log10((c * c) / (s * s));
}

double RejectionAtOmega(const DigitalPair& pair, const DigitalDesign& design, double omega)
{
    const double hz =
        std::clamp(UnwarpedFrequency(omega, design.sampleHz), design.lowHz, design.highHz);
    return DigitalRejectionDb(pair, design.sampleHz, hz);
}

/*
 * The minimum over the band, or nullopt once a value below floorDb is met.
 * The rejection at every grid point; each point not above its neighbours
 * brackets a ripple minimum between the points either side, refined by golden
 * section on ln Omega to kGoldenBracket; the smallest value met is the
 * minimum. The rejection rises to +inf at each null between ripples, and the
 * grid has kRippleGridPoints per ripple of the design, so a minimum
 * lies inside the bracket of its lowest grid point unless rounding moves the
 * nulls by nearly half a ripple; a ripple squeezed between two nulls closer
 * than the grid spacing lies high, far above the lowest minimum.
 */
std::optional<RejectionMinimum> SearchMinimum(const DigitalPair& pair, const DigitalDesign& design,
                                              double floorDb)
{
    // The ripple grid of the prewarped band (RippleGrid.h).
    const std::vector<double> omega =
        RippleGrid(design.omegaLow, design.omegaHigh, static_cast<int>(design.pole.size()));
    std::vector<double> db(omega.size());
    RejectionMinimum best{std::numeric_limits<double>::infinity(), design.lowHz};
    for (std::size_t i = 0; i < omega.size(); ++i) {
        db[i] = RejectionAtOmega(pair, design, omega[i]);
        if (db[i] < best.db)
            best = {db[i], std::clamp(UnwarpedFrequency(omega[i], design.sampleHz), design.lowHz,
                                      design.highHz)};
        if (db[i] < floorDb)
            return std::nullopt;
    }
    const bool aboveFloor = ForEachGridLow(omega, db, [&](std::size_t, double a, double b) {
        bool below = false;
        const auto consider = [&](double logOmega) {
            const double o = maths::Exp(logOmega);
            const double value = RejectionAtOmega(pair, design, o);
            if (value < best.db)
                best = {value, std::clamp(UnwarpedFrequency(o, design.sampleHz), design.lowHz,
                                          design.highHz)};
            below = below || value < floorDb;
            return value;
        };
        GoldenSection(a, b, consider, [&] { return below; });
        return !below;
    });
    if (!aboveFloor)
        return std::nullopt;
    return best;
}

bool SameCoefficients(const DigitalPair& one, const DigitalPair& other)
{
    const auto same = [](const std::vector<Stage>& a, const std::vector<Stage>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const Stage& x, const Stage& y) {
                              return x.kind == y.kind && x.coefficient == y.coefficient;
                          });
    };
    return same(one.chainA, other.chainA) && same(one.chainB, other.chainB);
}

} // namespace

/*
 * EvaluateDigital: w = 2 pi hz / fs; a first-order stage's phase is
 * -w - 2 atan2(a sin w, (1 - a) + 2 a sin^2(w / 2)) (StagePhase), a
 * second-order one's the same at 2w with c, a delay's -w; each chain's phase
 * is the sum over its stages and the error e = arg(B) - arg(A) - pi / 2,
 * reduced to (-pi, pi] before the rejection is formed from it.
 *
 * Accuracy: each stage's phase carries an absolute error of a few epsilon
 * radians (atan2 and sin are correctly rounded to within an ulp, and no
 * term cancels), so e carries some M epsilon: the rejection A is good to
 * about 8.7 M epsilon 10^(A / 20) dB, as for the analog pair. Checked
 * against each stage's transfer function evaluated in complex long double
 * (M = 1..30, bands from 2:1 to 10^5:1 up to 0.49 fs, unrounded and with
 * 12 bits): within 1e-9 degrees of phase error at every point.
 */
ResponsePoint EvaluateDigital(const DigitalPair& pair, double sampleHz, double hz)
{
    if (!InDomain(sampleHz, hz))
        return {hz, kNaN, 0.0, kNaN, 0.0};
    const double lead = Lead(pair, sampleHz, hz);
    double phaseError = std::remainder(lead, kTwoPi) * kDegreesPerRadian - 90.0;
    if (phaseError <= -180.0)
        phaseError += 360.0;
    return {hz, RejectionOfError(std::remainder(lead - kHalfPi, kTwoPi)), 0.0, phaseError, 0.0};
}

std::vector<ResponsePoint> DigitalResponse(const DigitalPair& pair, double sampleHz,
                                           std::span<const double> hz)
{
    std::vector<ResponsePoint> points;
    points.reserve(hz.size());
    for (const double f : hz)
        points.push_back(EvaluateDigital(pair, sampleHz, f));
    return points;
}

double DigitalRejectionDb(const DigitalPair& pair, double sampleHz, double hz)
{
    if (!InDomain(sampleHz, hz))
        return kNaN;
    return RejectionOfError(std::remainder(Lead(pair, sampleHz, hz) - kHalfPi, kTwoPi));
}

double ChainGroupDelay(const std::vector<Stage>& chain, double sampleHz, double hz)
{
    if (!InDomain(sampleHz, hz))
        return kNaN;
    const double w = kTwoPi * (hz / sampleHz);
    // 1 - 2 a cos(theta) + a^2 as (1 - a)^2 + 4 a sin^2(theta / 2): no
    // cancellation for a near 1 at low theta.
    const auto stage = [](double a, double theta) {
        const double half = maths::Sin(0.5 * theta);
        return (1.0 - a) * (1.0 + a) / ((1.0 - a) * (1.0 - a) + 4.0 * a * half * half);
    };
    double delay = 0.0;
    for (const Stage& s : chain) {
        switch (s.kind) {
        case StageKind::FirstOrder:
            delay += stage(s.coefficient, w);
            break;
        case StageKind::Delay:
            delay += 1.0;
            break;
        case StageKind::SecondOrder:
            delay += 2.0 * stage(s.coefficient, 2.0 * w);
            break;
        }
    }
    return delay;
}

std::vector<double> DigitalSweep(double sampleHz, double lowHz, double highHz, int points)
{
    return LogSweep(lowHz / kSweepBandFactor, std::min(highHz * kSweepBandFactor, 0.5 * sampleHz),
                    points);
}

RejectionMinimum MinimumDigitalRejection(const DigitalPair& pair, const DigitalDesign& design)
{
    if (!IsDigitalBand(design.sampleHz, design.lowHz, design.highHz))
        return {kNaN, kNaN};
    return *SearchMinimum(pair, design, -std::numeric_limits<double>::infinity());
}

std::optional<RejectionMinimum>
MinimumDigitalRejectionAbove(const DigitalPair& pair, const DigitalDesign& design, double floorDb)
{
    if (!IsDigitalBand(design.sampleHz, design.lowHz, design.highHz))
        return std::nullopt;
    return SearchMinimum(pair, design, floorDb);
}

double DigitalDesignRejectionDb(const DigitalDesign& design)
{
    if (!IsDigitalBand(design.sampleHz, design.lowHz, design.highHz))
        return kNaN;
    return DesignRejectionDb(design.omegaLow, design.omegaHigh,
                             static_cast<int>(design.pole.size()));
}

std::optional<int> FewestDigitalSections(double sampleHz, double lowHz, double highHz,
                                         double targetDb, int maxSections)
{
    if (!IsDigitalBand(sampleHz, lowHz, highHz))
        return std::nullopt;
    return FewestSections(PrewarpedFrequency(lowHz, sampleHz), PrewarpedFrequency(highHz, sampleHz),
                          targetDb, maxSections);
}

/*
 * FewestCoefficientBits: rounding does not get better bit by bit (a coarser
 * step can land a coefficient nearer its ideal value than a finer one), so a
 * width that keeps the target may have a wider one below it. The widths are
 * tried from kMaxCoefficientBits down; the answer is the one above the
 * widest that misses. Widths that round every coefficient alike give the
 * same pair and are judged once.
 */
std::optional<int> FewestCoefficientBits(const DigitalDesign& design, double targetDb)
{
    if (!IsDigitalBand(design.sampleHz, design.lowHz, design.highHz) || std::isnan(targetDb) ||
        design.pole.empty())
        return std::nullopt;
    // The elliptic pair is the best of M sections over its band (equiripple);
    // a margin of 1e-9 dB leaves room for the rounding of the search itself.
    if (targetDb > DigitalDesignRejectionDb(design) + 1e-9)
        return std::nullopt;
    std::optional<int> fewest;
    DigitalPair judged;
    for (int bits = kMaxCoefficientBits; bits >= kMinCoefficientBits; --bits) {
        DigitalPair pair = MakeDigitalPair(design, bits);
        if (bits == kMaxCoefficientBits || !SameCoefficients(pair, judged)) {
            if (!MinimumDigitalRejectionAbove(pair, design, targetDb))
                return fewest;
            judged = std::move(pair);
        }
        fewest = bits;
    }
    return fewest;
}

} // namespace analysis
