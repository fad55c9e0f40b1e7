// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassResponse.h"

#include "ComplexMaths.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>

namespace analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDbPerNeper = 20.0 / std::numbers::ln10;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Both chains at one frequency in polar form: ln |A|, ln |B|, arg A, arg B.
struct ChainsPolar
{
    double logA = 0.0;
    double logB = 0.0;
    double argA = 0.0;
    double argB = 0.0;
};

// ln |H| and arg H of a section around a single-pole op-amp of gain-bandwidth
// gbwHz (AllpassNetwork.h), in complex arithmetic: the op-amp's loop gain
// A beta is large, so H differs from the ideal by about 1 / (A beta), well
// above the rounding of the complex products.
std::pair<double, double> RealOpAmpSection(const AllpassSection& section, double omega,
                                           double gbwHz)
{
    const std::complex<double> s(0.0, omega);
    const std::complex<double> gain =
        maths::Divide(kOpAmpDcGain, 1.0 + s * (kOpAmpDcGain / (2.0 * std::numbers::pi * gbwHz)));
    const double g1 = section.inputGainOhm;
    const double g2 = section.feedbackGainOhm;
    const double alpha = g2 / (g1 + g2);
    const double beta = g1 / (g1 + g2);
    const std::complex<double> lowPass =
        maths::Divide(1.0, 1.0 + s * (section.resistorOhm * section.capacitorFarad));
    const std::complex<double> h = maths::Divide(gain * (lowPass - alpha), 1.0 + gain * beta);
    return {maths::Log(maths::Abs(h)), maths::Arg(h)};
}

ChainsPolar Polar(const AllpassNetwork& network, double omega)
{
    ChainsPolar polar;
    int n = 1;
    for (const AllpassSection& section : network.sections) {
        const double x = omega * section.resistorOhm * section.capacitorFarad;
        const double g1 = section.inputGainOhm;
        const double g2 = section.feedbackGainOhm;
        double logGain = 0.0;
        double phase = -2.0 * maths::Atan(x);
        if (network.opAmpGbwHz) {
            std::tie(logGain, phase) = RealOpAmpSection(section, omega, *network.opAmpGbwHz);
        } else if (g1 != g2) {
            // |H|^2 = (1 + rho^2 x^2) / (1 + x^2) = 1 + (rho^2 - 1) x^2 / (1 + x^2),
            // with rho^2 - 1 from the difference of the resistors.
            const double rhoSquaredLess1 = ((g2 - g1) / g1) * ((g2 + g1) / g1);
            logGain = 0.5 * maths::Log1p(rhoSquaredLess1 / (1.0 + 1.0 / (x * x)));
            phase = -(maths::Atan((g2 / g1) * x) + maths::Atan(x));
        }
        if (ChainOfSection(n) == Chain::A) {
            polar.logA += logGain;
            polar.argA += phase;
        } else {
            polar.logB += logGain;
            polar.argB += phase;
        }
        ++n;
    }
    return polar;
}

bool IsUsableFrequency(double hz)
{
    return std::isfinite(hz) && hz >= 0.0;
}

// 10 log10 of |1 + r|^2 / |1 - r|^2 for r = g e^(j e), each a sum of squares:
// |1 -+ r|^2 = (1 - g)^2 + 4 g (sin or cos of e / 2)^2, so the unwanted
// sideband is never formed as a difference of two near-equal numbers.
double SidebandRatioDb(double logG, double errorRadians)
{
    const double g = maths::Exp(logG);
    const double oneLessG = -maths::Expm1(logG);
    const double half = 0.5 * errorRadians;
    const double wanted = oneLessG * oneLessG + 4.0 * g * maths::Cos(half) * maths::Cos(half);
    const double unwanted = oneLessG * oneLessG + 4.0 * g * maths::Sin(half) * maths::Sin(half);
    return 10.0 * maths::Log10(wanted / unwanted);
}

ResponsePoint FiguresAt(const AllpassNetwork& network, double hz)
{
    if (!IsUsableFrequency(hz))
        return {hz, kNaN, kNaN, kNaN, kNaN};
    const ChainsPolar polar = Polar(network, 2.0 * std::numbers::pi * hz);
    const double logG = polar.logB - polar.logA;
    const double lead = polar.argB - polar.argA;
    const double error = lead - 0.5 * std::numbers::pi;
    // arg(B / A) in (-180, 180], less 90 in (-270, 90], then wrapped.
    double phaseError = std::remainder(lead, 2.0 * std::numbers::pi) * kDegreesPerRadian - 90.0;
    if (phaseError <= -180.0)
        phaseError += 360.0;
    return {hz, SidebandRatioDb(logG, error), kDbPerNeper * polar.logA, phaseError,
            kDbPerNeper * logG};
}

} // namespace

/*
 * AllpassResponse: each section's H(j omega) = (1 - j rho x) / (1 + j x),
 * x = omega R C, in polar form: ln |H| = ln(1 + (rho^2 - 1) x^2 / (1 + x^2)) / 2
 * and arg H = -atan(rho x) - atan(x) (with equal gain resistors exactly 0 and
 * -2 atan(x)); each chain's magnitude and phase are the sums over its
 * sections, so no product can overflow and equal gain resistors give exactly
 * 0 dB of gain and amplitude error.
 *
 * Accuracy: the phase difference of the chains is a difference of two sums of
 * up to M arctangents of up to pi each, so it carries an absolute error of a
 * few M epsilon radians, and so does the unwanted sideband, about |e| / 2 of
 * the wanted one: the rejection A is good to about 8.7 (M epsilon) 10^(A / 20)
 * dB. Against the polyphase network of the same design (exact there), from
 * 1.1:1 to 10^8:1 and M = 1..20: 8e-9 dB at 118 dB (M = 12), 1e-5 dB at
 * 186 dB; the phase error to 1e-12 degrees. This is no loss against the pair
 * itself: a relative change d of one part moves e by up to d, so above about
 * 250 dB the rejection of a pair is not fixed by parts given in double
 * precision (the polyphase network, whose image is a product of section
 * factors, has no such limit).
 */
std::vector<ResponsePoint> AllpassResponse(const AllpassNetwork& network,
                                           std::span<const double> hz)
{
    std::vector<ResponsePoint> points;
    points.reserve(hz.size());
    for (double f : hz)
        points.push_back(FiguresAt(network, f));
    return points;
}

ResponsePoint EvaluateAllpass(const AllpassNetwork& network, double hz)
{
    return FiguresAt(network, hz);
}

double AllpassRejectionDb(const AllpassNetwork& network, double hz)
{
    if (!IsUsableFrequency(hz))
        return kNaN;
    const ChainsPolar polar = Polar(network, 2.0 * std::numbers::pi * hz);
    return SidebandRatioDb(polar.logB - polar.logA,
                           polar.argB - polar.argA - 0.5 * std::numbers::pi);
}

} // namespace analysis
