// SPDX-License-Identifier: GPL-3.0-or-later
// Section frequencies and delta amplitudes of moduli close to 1, computed with
// Boost.Math in multiprecision independently of the calculator:
//   F_j = fLow / dn(u_j, k'),  u_j = (2j - 1) K(k') / (2N),  k = fLow / fHigh.
// k' = sqrt(1 - k^2) must keep k^2 beside 1, and dn falls to k near K(k'),
// where Boost's amplitude quotient needs digits below k: the working precision
// is 2 log10(1/k) + 60 digits, picked from a few fixed precisions so that
// each value still carries at least 50 correct digits.
// The reference is compiled once (HighPrecisionReference.cpp): every
// precision of Boost.Math's templates costs tens of seconds to build.
#pragma once

#include <vector>

namespace high_precision {

struct Section
{
    double freq;
    double resistance; // kOhm
};

// Sections of N for the band [low, high] and a capacitance in nanofarads.
std::vector<Section> Sections(int n, double low, double high, double capacitanceNf);

// The suppression of the sections placed in high precision.
double Suppression(int n, double low, double high);

// The suppression of the given sections, formed in high precision.
double Suppression(const std::vector<double>& freqs, double high);

// K(k') for the complementary modulus k, rounded to a double.
double ComplementaryK(double k);

// dn(u, k') for the complementary modulus k.
double ComplementaryDn(double u, double k);

// Boost.Math at a fixed 50 digits, k taken exactly as the double given:
// enough for moduli away from 0 and 1.
namespace fifty_digits {

// K(sqrt(1 - k^2)).
double ReferenceComplementaryK(double k);
double ReferenceK(double k);
double ReferenceDn(double u, double k);

} // namespace fifty_digits

} // namespace high_precision
