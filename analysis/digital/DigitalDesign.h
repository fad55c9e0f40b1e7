// SPDX-License-Identifier: GPL-3.0-or-later
// The 90-degree network as two chains of first-order digital all-pass
// sections, the bilinear image of the op-amp all-pass pair.
//
// A frequency f at the sample rate fs is prewarped to Omega = tan(pi f / fs).
// The poles p_1 < ... < p_M are the analog pair's elliptic poles for the band
// [Omega(fLow), Omega(fHigh)]: with kc = Omega_low / Omega_high, K' the
// quarter period of the modulus sqrt(1 - kc^2) and u_n = (2n - 1) K' / (2M),
//     p_n = Omega_low sc(u_n, k'),  p_(M+1-n) = Omega_high / sc(u_n, k').
// Section n is H_n(z) = (z^-1 - a_n) / (1 - a_n z^-1) with
// a_n = (1 - p_n) / (1 + p_n), the bilinear transform s = (1 - z^-1) / (1 + z^-1)
// of the analog section (p_n - s) / (p_n + s); its difference equation is
//     y[i] = a_n (y[i-1] - x[i]) + x[i-1]
// (one multiply). On the unit circle arg H_n = -2 atan(Omega / p_n) exactly,
// so the digital pair at f has the analog pair's phases at Omega(f). Odd
// sections form chain A, even ones chain B; B leads A by about 90 degrees.
//
// A band symmetric about fs / 4 (fLow + fHigh = fs / 2) has
// Omega_low Omega_high = 1, so the poles pair off as p_n p_(M+1-n) = 1, the
// coefficients as a and -a, and a centre pole (M odd) is p = 1, a = 0. With M
// odd both members of each pair fall in one chain, and the pair multiplies
// into (z^-2 - c) / (1 - c z^-2), c = a^2 (one multiply), the centre section
// into a plain delay z^-1: the half-band form.
#pragma once

#include <optional>
#include <vector>

namespace analysis {

// The highest sample rate, Hz.
inline constexpr double kMaxSampleRateHz = 10e6;
// The default sample rate, Hz (the common audio rate).
inline constexpr double kDefaultSampleRateHz = 48000.0;
// Fractional bits of a fixed-point coefficient: at least 2, at most the 53
// bits of a double's significand (beyond that rounding changes nothing).
inline constexpr int kMinCoefficientBits = 2;
inline constexpr int kMaxCoefficientBits = 53;

// A band counts as symmetric when |Omega_low Omega_high - 1| <= this. The
// product, not fLow + fHigh, is what pairs the poles; for a band typed as
// exactly symmetric it is 1 to the rounding of the two tangents, which near
// fs / 2 grows as fs / fLow: some 1e-10 at 20 Hz of 10 MHz, the worst band
// the inputs allow. Taking such a band as symmetric moves its prewarped upper
// edge by at most this much, relatively, which changes the design's minimum
// rejection by less than 1e-6 dB (measured: M = 1..50, 2:1 to 10^5:1).
inline constexpr double kSymmetryTolerance = 1e-9;

// tan(pi hz / sampleHz): the bilinear transform's frequency, 0 at 0 Hz, 1 at
// fs / 4, +inf at fs / 2. NaN outside 0 <= hz <= sampleHz / 2.
double PrewarpedFrequency(double hz, double sampleHz);

// The frequency whose prewarped value is omega: sampleHz / pi atan(omega).
double UnwarpedFrequency(double omega, double sampleHz);

// 0 < lowHz < highHz < sampleHz / 2, sampleHz finite: a band the pair can be
// designed for.
bool IsDigitalBand(double sampleHz, double lowHz, double highHz);

// fLow + fHigh = fs / 2 within kSymmetryTolerance.
bool IsSymmetricBand(double sampleHz, double lowHz, double highHz);

// value rounded to the nearest multiple of 2^-bits, halves away from zero.
double QuantizeCoefficient(double value, int bits);

// How a stage of a chain is computed.
enum class StageKind {
    FirstOrder,  // (z^-1 - a) / (1 - a z^-1):  y[i] = a (y[i-1] - x[i]) + x[i-1]
    Delay,       // z^-1:                       y[i] = x[i-1]
    SecondOrder, // (z^-2 - c) / (1 - c z^-2):  y[i] = c (y[i-2] - x[i]) + x[i-2]
};

struct Stage
{
    StageKind kind = StageKind::FirstOrder;
    double coefficient = 0.0; // a, or c; 0 for a delay
    int first = 0;            // the section (1..M) it realizes
    int second = 0;           // the paired section of a SecondOrder stage, else 0
};

// The two chains as computed, each in the order its stages run.
struct DigitalPair
{
    std::vector<Stage> chainA;
    std::vector<Stage> chainB;
};

struct DigitalDesign
{
    double sampleHz = 0.0;
    double lowHz = 0.0;
    double highHz = 0.0;
    double omegaLow = 0.0;           // Omega(lowHz)
    double omegaHigh = 0.0;          // Omega(highHz); 1 / omegaLow for a symmetric band
    bool symmetric = false;          // IsSymmetricBand
    std::vector<double> pole;        // p_n at [n - 1], ascending (prewarped)
    std::vector<double> coefficient; // a_n at [n - 1], descending from below 1
};

// The design. Poles as the analog pair places them (to the rounding of sc,
// see AllpassDesign.h and JacobiSc.h for the accuracy), with a symmetric
// band the upper pole of each pair taken as 1 / the lower one, its a as
// exactly -a of the lower one and a centre a as exactly 0. Empty lists for
// sections < 1; NaN poles and coefficients unless IsDigitalBand.
DigitalDesign MakeDigitalDesign(int sections, double sampleHz, double lowHz, double highHz);

// The chains of the design: with a symmetric band and M odd in the half-band
// form (SecondOrder stages c = a^2 for each pair, the lower section first,
// the centre section's Delay in its place), otherwise one FirstOrder stage
// per section, lowest pole first. With bits, every coefficient (a, or c) is
// rounded by QuantizeCoefficient; the result is still all-pass.
DigitalPair MakeDigitalPair(const DigitalDesign& design, std::optional<int> bits);

// Whether the design's chains take the half-band form.
bool HasHalfBandForm(const DigitalDesign& design);

// Multiplies per sample of the pair: one for each stage that is not a delay
// (a first-order stage's a, a second-order stage's c), whatever its value.
int MultipliesPerSample(const DigitalPair& pair);

// Multiplies per sample of the M-section design on a band: (M - 1) / 2 in
// the half-band form (symmetric band, M odd), else M.
int DesignMultiplies(int sections, bool symmetric);

// The sections (1..M, ascending) whose stage coefficient has magnitude 1 or
// more: a pole on or outside the unit circle. Rounding to few bits puts a
// coefficient near 1 (a low pole at a high rate) at exactly 1; the stage
// is then all-pass only in exact arithmetic, and in a processor its state
// never forgets an error.
std::vector<int> MarginalSections(const DigitalPair& pair);

// The coefficient of the stage that computes each section, as the pair holds
// it: a section's own a in a first-order stage, the stage's c for both
// sections of a second-order stage (the number a processor multiplies by,
// not the square root of it), 0 for a delay.
std::vector<double> SectionCoefficients(const DigitalDesign& design, const DigitalPair& pair);

} // namespace analysis
