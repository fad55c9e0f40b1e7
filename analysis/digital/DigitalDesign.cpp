// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitalDesign.h"

#include "JacobiSc.h"
#include "Maths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace analysis {
namespace {

// Designs a pair of digital all-pass chains for a band and answers questions about the result.
// MakeDigitalDesign prewarps the band edges and fills one pole and one coefficient per section;
// MakeDigitalPair turns the coefficients into stages, rounded if asked, and shares them between
// the chains. Later functions find sections through the 1-based numbers stored in each stage, so a
// pair must be used with the design it was made from. The symmetric flag set during design decides
// whether poles are mirrored and, for an odd count, whether stages are merged.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// (1 - p) / (1 + p), the coefficient of the section with pole p.
double CoefficientOfPole(double p)
{
    return (1.0 - p) / (1.0 + p);
}

// Section n's entry (n = 1..M).
double& OfSection(std::vector<double>& values, int n)
{
    // n = 0, which an unpaired stage holds as its second section, would wrap to a huge index and
    // must not be passed.
    return values[static_cast<std::size_t>(n - 1)];
}

double OfSection(const std::vector<double>& values, int n)
{
    return values[static_cast<std::size_t>(n - 1)];
}

} // namespace

double PrewarpedFrequency(double hz, double sampleHz)
{
    // Written as a negated whole so that a NaN in either argument also ends here.
    if (!(hz >= 0.0 && hz <= 0.5 * sampleHz && std::isfinite(sampleHz)))
        return kNaN;
    // The double nearest pi / 2 lies just below it, so the tangent would be large but finite
    // instead of infinite.
    if (hz == 0.5 * sampleHz)
        return std::numeric_limits<double>::infinity();
    return maths::Tan(std::numbers::pi * (hz / sampleHz));
}

double UnwarpedFrequency(double omega, double sampleHz)
{
    return sampleHz * (maths::Atan(omega) / std::numbers::pi);
}

bool IsDigitalBand(double sampleHz, double lowHz, double highHz)
{
    // The strict bounds keep both prewarped edges positive and finite, so their ratio in
    // MakeDigitalDesign is above 0 and below 1.
    return std::isfinite(sampleHz) && lowHz > 0.0 && lowHz < highHz && highHz < 0.5 * sampleHz;
}

bool IsSymmetricBand(double sampleHz, double lowHz, double highHz)
{
    if (!IsDigitalBand(sampleHz, lowHz, highHz))
        return false;
    // For 4000 and 20000 Hz at 48000 Hz the tangents are those of 15 and 75 degrees, 0.268 and
    // 3.732, with product 1.
    const double product =
        PrewarpedFrequency(lowHz, sampleHz) * PrewarpedFrequency(highHz, sampleHz);
    return std::fabs(product - 1.0) <= kSymmetryTolerance;
}

double QuantizeCoefficient(double value, int bits)
{
    // Scaling by a power of two shifts only the exponent, leaving round as the one lossy step: 0.3
    // at 4 bits is 4.8, then 5, then 0.3125.
    return std::ldexp(std::round(std::ldexp(value, bits)), -bits);
}

/*
 * MakeDigitalDesign: the lower half of the poles from the lower prewarped
 * edge, p_n = Omega_low sc(u_n, k'), the upper half from their partners,
 * p_(M+1-n) = Omega_high / sc(u_n, k'), as AllpassPoleHz places them in hertz;
 * a_n = (1 - p_n) / (1 + p_n): 1 - p_n and 1 + p_n carry one rounding each,
 * so a_n has a relative error of a few epsilon away from p_n = 1 and an
 * absolute one of a few epsilon near it.
 */
DigitalDesign MakeDigitalDesign(int sections, double sampleHz, double lowHz, double highHz)
{
    DigitalDesign design;
    design.sampleHz = sampleHz;
    design.lowHz = lowHz;
    design.highHz = highHz;
    if (sections < 1)
        return design;
    const auto count = static_cast<std::size_t>(sections);
    // Filled before the band check, so a refused band still returns lists of the full length.
    design.pole.assign(count, kNaN);
    design.coefficient.assign(count, kNaN);
    if (!IsDigitalBand(sampleHz, lowHz, highHz)) {
        design.omegaLow = design.omegaHigh = kNaN;
        return design;
    }
    design.symmetric = IsSymmetricBand(sampleHz, lowHz, highHz);
    design.omegaLow = PrewarpedFrequency(lowHz, sampleHz);
    // The reciprocal, rather than the second tangent, makes the poles of a pair reciprocal to
    // rounding.
    design.omegaHigh =
        design.symmetric ? 1.0 / design.omegaLow : PrewarpedFrequency(highHz, sampleHz);
    const double kc = design.omegaLow / design.omegaHigh;
    const double twoM = 2.0 * static_cast<double>(sections);
    // Works inwards from both ends: M = 5 pairs indices 0 with 4 and 1 with 3, then meets itself
    // at 2, with fractions 0.1, 0.3 and 0.5.
    for (std::size_t lower = 0; 2 * lower < count; ++lower) {
        const std::size_t upper = count - 1 - lower;
        const double sc = JacobiScAtQuarterFraction(static_cast<double>(2 * lower + 1) / twoM, kc);
        // Set directly, since the computed product could miss 1 by a rounding and leave a small
        // coefficient where a pure delay is expected.
        if (upper == lower && design.symmetric) {
            design.pole[lower] = 1.0;
            design.coefficient[lower] = 0.0;
            continue;
        }
        design.pole[lower] = design.omegaLow * sc;
        design.coefficient[lower] = CoefficientOfPole(design.pole[lower]);
        if (upper == lower)
            continue;
        design.pole[upper] = design.omegaHigh / sc;
        // Replacing p by 1 / p flips the sign of a: p = 0.25 gives 0.6, p = 4 gives -0.6. Copying
        // the negated value keeps both squares identical, as the merged stage requires.
        design.coefficient[upper] =
            design.symmetric ? -design.coefficient[lower] : CoefficientOfPole(design.pole[upper]);
    }
    return design;
}

bool HasHalfBandForm(const DigitalDesign& design)
{
    return design.symmetric && design.pole.size() % 2 == 1;
}

DigitalPair MakeDigitalPair(const DigitalDesign& design, std::optional<int> bits)
{
    const auto rounded = [&](double value) {
        return bits ? QuantizeCoefficient(value, *bits) : value;
    };
    const auto chainOf = [](DigitalPair& pair, int section) -> std::vector<Stage>& {
        return section % 2 != 0 ? pair.chainA : pair.chainB;
    };
    DigitalPair pair;
    const int count = static_cast<int>(design.coefficient.size());
    if (!HasHalfBandForm(design)) {
        for (int n = 1; n <= count; ++n)
            chainOf(pair, n).push_back(
                {StageKind::FirstOrder, rounded(OfSection(design.coefficient, n)), n, 0});
        return pair;
    }
    // With M odd, n and M + 1 - n have the same parity: one chain holds both.
    const int centre = (count + 1) / 2;
    // M = 5 gives chain A the pair 1 and 5, then the delay of section 3, and chain B the pair 2
    // and 4. An n above its partner adds nothing, as the pair is already placed.
    for (int n = 1; n <= count; ++n) {
        const int partner = count + 1 - n;
        if (n == centre) {
            chainOf(pair, n).push_back({StageKind::Delay, 0.0, n, 0});
        } else if (n < partner) {
            const double a = OfSection(design.coefficient, n);
            // Rounding comes after squaring, so c itself lies on the grid: a = 0.6 at 4 bits gives
            // 0.36, then 0.375.
            chainOf(pair, n).push_back({StageKind::SecondOrder, rounded(a * a), n, partner});
        }
    }
    return pair;
}

std::vector<double> SectionCoefficients(const DigitalDesign& design, const DigitalPair& pair)
{
    // A section that no stage names stays NaN.
    std::vector<double> a(design.coefficient.size(), kNaN);
    for (const std::vector<Stage>* chain : {&pair.chainA, &pair.chainB})
        for (const Stage& stage : *chain) {
            switch (stage.kind) {
            case StageKind::FirstOrder:
                OfSection(a, stage.first) = stage.coefficient;
                break;
            case StageKind::Delay:
                OfSection(a, stage.first) = 0.0;
                break;
            case StageKind::SecondOrder:
                OfSection(a, stage.first) = stage.coefficient;
                OfSection(a, stage.second) = stage.coefficient;
                break;
            }
        }
    return a;
}

int MultipliesPerSample(const DigitalPair& pair)
{
    int count = 0;
    for (const std::vector<Stage>* chain : {&pair.chainA, &pair.chainB})
        for (const Stage& stage : *chain)
            count += stage.kind == StageKind::Delay ? 0 : 1;
    return count;
}

int DesignMultiplies(int sections, bool symmetric)
{
    // Has to agree with the stages MakeDigitalPair builds: 5 sections on a symmetric band need 2
    // multiplies, otherwise 5.
    return symmetric && sections % 2 != 0 ? (sections - 1) / 2 : sections;
}

std::vector<int> MarginalSections(const DigitalPair& pair)
{
    std::vector<int> sections;
    // The negated test also lists a NaN coefficient. For a second-order stage the poles are the
    // square roots of c, so the same bound of 1 applies.
    for (const std::vector<Stage>* chain : {&pair.chainA, &pair.chainB})
        for (const Stage& stage : *chain)
            if (stage.kind != StageKind::Delay && !(std::fabs(stage.coefficient) < 1.0)) {
                sections.push_back(stage.first);
                if (stage.second != 0)
                    sections.push_back(stage.second);
            }
    // The chains hold alternating sections and pairs join distant ones, so the order collected is
    // not ascending.
    std::sort(sections.begin(), sections.end());
    return sections;
}

} // namespace analysis
