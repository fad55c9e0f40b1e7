// SPDX-License-Identifier: GPL-3.0-or-later
#include "SequenceSolver.h"

#include "ComplexMaths.h"

#include <algorithm>
#include <array>

namespace analysis {
namespace {

// Frequencies carried through the sections together: the recursion of one
// frequency is a chain of dependent operations (a division among them), so
// interleaving independent chains keeps the arithmetic units busy.
constexpr std::size_t kGroup = 8;

// The recursion of SolveMatched for count <= kGroup frequencies, written in
// real arithmetic lane by lane. Reciprocals skip the library's scaled division:
// admittances here lie far inside the range where |z|^2 neither overflows nor
// underflows.
void SolveGroup(const Cascade& cascade, const double* omega, std::size_t count,
                SequenceOutputs* out)
{
    // Unused lanes repeat the last frequency.
    std::array<double, kGroup> w{}, yRe{}, yIm{}, imageRe{}, imageIm{}, desiredRe{}, desiredIm{};
    for (std::size_t i = 0; i < kGroup; ++i) {
        w[i] = omega[std::min(i, count - 1)];
        yRe[i] = cascade.loadSiemens;
        yIm[i] = w[i] * cascade.loadFarad;
        imageRe[i] = 1.0;
        desiredRe[i] = 1.0;
    }
    for (std::size_t p = cascade.conductance.size(); p-- > 0;) {
        const double g = cascade.conductance[p][0];
        const double c = cascade.capacitance[p][0];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < kGroup; ++i) {
            const double wc = w[i] * c;
            const double denRe = g + yRe[i];
            const double denIm = wc + yIm[i];
            const double scale = 1.0 / (denRe * denRe + denIm * denIm);
            const double invRe = denRe * scale;
            const double invIm = -denIm * scale;
            // image *= (g - wC) / den, desired *= (g + wC) / den
            const double tImageRe = (g - wc) * invRe;
            const double tImageIm = (g - wc) * invIm;
            const double tDesiredRe = (g + wc) * invRe;
            const double tDesiredIm = (g + wc) * invIm;
            const double iRe = imageRe[i] * tImageRe - imageIm[i] * tImageIm;
            imageIm[i] = imageRe[i] * tImageIm + imageIm[i] * tImageRe;
            imageRe[i] = iRe;
            const double dRe = desiredRe[i] * tDesiredRe - desiredIm[i] * tDesiredIm;
            desiredIm[i] = desiredRe[i] * tDesiredIm + desiredIm[i] * tDesiredRe;
            desiredRe[i] = dRe;
            // Y' = g + jwC - (g^2 - (wC)^2) / den
            const double k = g * g - wc * wc;
            yRe[i] = g - k * invRe;
            yIm[i] = wc - k * invIm;
        }
    }
    if (cascade.drive == Drive::Quadrature) {
        // Each input node alone on its source: c(-j) of the desired input and
        // c(+j) of the image input are both 1/2 / (1 + Rs Y').
        for (std::size_t i = 0; i < count; ++i) {
            const std::complex<double> input =
                maths::Divide(0.5, std::complex<double>(1.0 + cascade.sourceOhm * yRe[i],
                                                        cascade.sourceOhm * yIm[i]));
            out[i] = {input * std::complex<double>(desiredRe[i], desiredIm[i]), 0.0,
                      input * std::complex<double>(imageRe[i], imageIm[i])};
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Va / 2 = 1/4 / (1 + 2 Rs Y'); c(-j) = Va (1 + j)/2, c(+j) = Va (1 - j)/2.
        const double denRe = 1.0 + 2.0 * cascade.sourceOhm * yRe[i];
        const double denIm = 2.0 * cascade.sourceOhm * yIm[i];
        const double scale = 0.25 / (denRe * denRe + denIm * denIm);
        const double halfRe = denRe * scale;
        const double halfIm = -denIm * scale;
        const std::complex<double> plus(halfRe - halfIm, halfRe + halfIm);  // (Va/2)(1 + j)
        const std::complex<double> minus(halfRe + halfIm, halfIm - halfRe); // (Va/2)(1 - j)
        const std::complex<double> image = minus * std::complex<double>(imageRe[i], imageIm[i]);
        out[i] = {plus * std::complex<double>(desiredRe[i], desiredIm[i]), image, image};
    }
}

} // namespace

SequenceOutputs SolveMatched(const Cascade& cascade, double omega)
{
    SequenceOutputs out;
    SolveGroup(cascade, &omega, 1, &out);
    return out;
}

void SolveMatched(const Cascade& cascade, std::span<const double> omega,
                  std::span<SequenceOutputs> out)
{
    for (std::size_t first = 0; first < omega.size(); first += kGroup)
        SolveGroup(cascade, omega.data() + first, std::min(kGroup, omega.size() - first),
                   out.data() + first);
}

} // namespace analysis
