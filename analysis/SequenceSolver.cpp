// SPDX-License-Identifier: GPL-3.0-or-later
#include "SequenceSolver.h"

namespace analysis {
namespace {

// 1/z without the library's scaled division: admittances here lie far inside
// the range where |z|^2 neither overflows nor underflows.
std::complex<double> Reciprocal(std::complex<double> z)
{
    const double scale = 1.0 / (z.real() * z.real() + z.imag() * z.imag());
    return {z.real() * scale, -z.imag() * scale};
}

} // namespace

SequenceOutputs SolveMatched(const Cascade& cascade, double omega)
{
    using Complex = std::complex<double>;
    Complex downstream(cascade.loadSiemens, omega * cascade.loadFarad);
    Complex imagePass(1.0, 0.0);
    Complex desiredPass(1.0, 0.0);
    for (std::size_t p = cascade.conductance.size(); p-- > 0;) {
        const double g = cascade.conductance[p][0];
        const double wc = omega * cascade.capacitance[p][0];
        const Complex series(g, wc);
        const Complex inverse = Reciprocal(series + downstream);
        imagePass *= (g - wc) * inverse;
        desiredPass *= (g + wc) * inverse;
        downstream = series - (g * g - wc * wc) * inverse;
    }
    const Complex halfInput = 0.25 * Reciprocal(1.0 + 2.0 * cascade.sourceOhm * downstream);
    return {halfInput * Complex(1.0, 1.0) * desiredPass,
            halfInput * Complex(1.0, -1.0) * imagePass};
}

} // namespace analysis
