// SPDX-License-Identifier: GPL-3.0-or-later
#include "HighPrecisionReference.h"

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>
#include <vector>

namespace high_precision {

namespace {

template <unsigned Digits>
using Float = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<Digits>>;

// Calls body.template operator()<Float<D>>() with the precision that a
// complementary modulus k = 10^-decades needs.
template <class Body> auto WithPrecisionFor(double decades, Body body)
{
    if (decades <= 20.0)
        return body.template operator()<Float<100>>();
    if (decades <= 70.0)
        return body.template operator()<Float<200>>();
    if (decades <= 145.0)
        return body.template operator()<Float<350>>();
    if (decades <= 245.0)
        return body.template operator()<Float<550>>();
    return body.template operator()<Float<680>>();
}

template <class Big> std::vector<Big> SectionFrequencies(int n, double low, double high)
{
    const Big k = Big(low) / Big(high);
    const Big kPrime = sqrt(1 - k * k);
    const Big quarterPeriod = boost::math::ellint_1(kPrime);
    std::vector<Big> freqs;
    for (int j = 1; j <= n; ++j) {
        const Big u = (2 * j - 1) * quarterPeriod / (2 * n);
        freqs.push_back(Big(low) / boost::math::jacobi_dn(kPrime, u));
    }
    return freqs;
}

// 20 log10(prod(F_j + high) / prod(high - F_j)); Big's exponent range holds
// both products whatever their size.
template <class Big> double Suppression(const std::vector<Big>& freqs, double high)
{
    Big sumProduct = 1;
    Big differenceProduct = 1;
    for (const Big& f : freqs) {
        sumProduct *= f + high;
        differenceProduct *= high - f;
    }
    return static_cast<double>(20 * log10(sumProduct / differenceProduct));
}

} // namespace

// Sections of N for the band [low, high] and a capacitance in nanofarads.
std::vector<Section> Sections(int n, double low, double high, double capacitanceNf)
{
    return WithPrecisionFor(std::log10(high / low), [&]<class Big>() {
        const Big capacitance = Big(capacitanceNf) / 1000000000;
        std::vector<Section> sections;
        for (const Big& f : SectionFrequencies<Big>(n, low, high)) {
            const Big r = 1 / (2 * boost::math::constants::pi<Big>() * f * capacitance) / 1000;
            sections.push_back({static_cast<double>(f), static_cast<double>(r)});
        }
        return sections;
    });
}

// The suppression of the sections placed in high precision.
double Suppression(int n, double low, double high)
{
    return WithPrecisionFor(std::log10(high / low), [&]<class Big>() {
        return Suppression(SectionFrequencies<Big>(n, low, high), high);
    });
}

// The suppression of the given sections, formed in high precision.
double Suppression(const std::vector<double>& freqs, double high)
{
    using Big = Float<100>;
    return Suppression(std::vector<Big>(freqs.begin(), freqs.end()), high);
}

// K(k') for the complementary modulus k, rounded to a double.
double ComplementaryK(double k)
{
    return WithPrecisionFor(-std::log10(k), [&]<class Big>() {
        const Big kBig = k;
        return static_cast<double>(boost::math::ellint_1(sqrt(1 - kBig * kBig)));
    });
}

// dn(u, k') for the complementary modulus k.
double ComplementaryDn(double u, double k)
{
    return WithPrecisionFor(-std::log10(k), [&]<class Big>() {
        const Big kBig = k;
        return static_cast<double>(boost::math::jacobi_dn(sqrt(1 - kBig * kBig), Big(u)));
    });
}

namespace fifty_digits {

using Big = boost::multiprecision::cpp_bin_float_50;

double ReferenceComplementaryK(double k)
{
    const Big kBig = k;
    return static_cast<double>(boost::math::ellint_1(sqrt(1 - kBig * kBig)));
}

double ReferenceK(double k)
{
    return static_cast<double>(boost::math::ellint_1(Big(k)));
}

double ReferenceDn(double u, double k)
{
    return static_cast<double>(boost::math::jacobi_dn(Big(k), Big(u)));
}

} // namespace fifty_digits

} // namespace high_precision
