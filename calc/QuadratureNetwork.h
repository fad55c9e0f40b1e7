// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator of an RC polyphase (90-degree phase-shift) network: places N
// section frequencies across a band by the elliptic-function rule and gives each
// section's resistance for a common capacitor, plus the network's suppression.
#pragma once

class CQuadratureNetwork
{
public:
    // Bands whose ratio fHigh / fLow exceeds this place their sections with
    // ComplementaryDn; narrower ones with ComplementaryK and JacobiDn.
    static constexpr double kWideBandRatio = 1e5;

    virtual ~CQuadratureNetwork();

    // Fills pFreqs[0..nSections-1] (Hz, ascending for 0 < dLowFreq < dHighFreq)
    // and pResistances[0..nSections-1] (kOhm) for a capacitance of
    // dCapacitanceNf nanofarads, and returns the suppression in dB, which is
    // finite whenever the sections fall inside the band (all bands of finite
    // ratio with 0 < dLowFreq < dHighFreq, except those narrower than about
    // 1e-10 relative, which put sections on or past the upper edge).
    // Nothing is validated: inputs outside the working domain give what the
    // arithmetic gives (NaN, infinities, negative values). Writes nothing when
    // nSections < 1, and then returns 0. The two arrays must not overlap.
    // No allocation.
    double Calculate(int nSections, double dLowFreq, double dHighFreq, double dCapacitanceNf,
                     double* pFreqs, double* pResistances);

    // K(k'), the complete elliptic integral of the first kind of the
    // complementary modulus k' = sqrt(1 - k^2), taking the modulus k.
    double ComplementaryK(double k);

    // dn(u, k), the Jacobi delta amplitude, taking the modulus k (not m = k^2).
    double JacobiDn(double u, double k);

    // dn(u, k'), the Jacobi delta amplitude of the modulus k' = sqrt(1 - k^2),
    // taking the small complementary modulus k: accurate where k' rounds to 1.
    double ComplementaryDn(double u, double k);
};
