// SPDX-License-Identifier: GPL-3.0-or-later
#include "Noise.h"

#include "Cascade.h"
#include "ComplexMaths.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>

namespace analysis {
namespace {

using Complex = std::complex<double>;

// Computes output noise by one nodal solve per frequency. NodeIndex numbers the unknowns, NoiseAt
// stamps every branch into a BandedSystem while listing the resistors, and the solved voltages
// then weight each resistor's noise. Capacitors shape the transfer but add no noise of their own.
// The cascade and the numbering do not depend on frequency, so NoiseAtOutput makes them once and
// rebuilds only the matrix.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::ptrdiff_t kGround = -1;

// A resistor between two unknowns (kGround for ground) and its conductance.
struct NoisyConductance
{
    std::ptrdiff_t a;
    std::ptrdiff_t b;
    double siemens;
    // Marks the source resistors, whose share is summed separately as the reference for the noise
    // figure.
    bool isSource;
};

// The nodal unknowns of the cascade: the driven input nodes (none with ideal
// sources; two, tied in pairs, or four under the quadrature drive), then four
// per layer 1..N.
class NodeIndex
{
public:
    explicit NodeIndex(const Cascade& cascade)
        : inputs_(cascade.sourceOhm == 0.0             ? 0
                  : cascade.drive == Drive::Quadrature ? kPhases
                                                       : 2),
          quadrature_(cascade.drive == Drive::Quadrature)
    {}

    std::size_t Inputs() const { return inputs_; }

    // Maps a node to its matrix row. With two tied inputs, layer 1 phase 3 is row 2 + 0 + 3 = 5;
    // with ideal sources it is row 3.
    std::ptrdiff_t At(std::size_t layer, std::size_t k) const
    {
        if (layer > 0)
            return static_cast<std::ptrdiff_t>(inputs_ + (layer - 1) * kPhases + k);
        if (inputs_ == 0)
            return kGround;
        // Halving the phase ties nodes 0 and 1 to row 0 and nodes 2 and 3 to row 1.
        return static_cast<std::ptrdiff_t>(quadrature_ ? k : k / 2);
    }

private:
    std::size_t inputs_;
    bool quadrature_;
};

// A square complex matrix factored in place, L U without pivoting, touching
// only entries within `band` of the diagonal.
class BandedSystem
{
public:
    explicit BandedSystem(std::size_t n) : n_(n), a_(n * n) {}

    void Add(std::ptrdiff_t i, std::ptrdiff_t j, Complex y)
    {
        // Ground is the reference and has no row, so a branch to ground leaves only its diagonal
        // term.
        if (i == kGround || j == kGround)
            return;
        const auto r = static_cast<std::size_t>(i);
        const auto c = static_cast<std::size_t>(j);
        a_[r * n_ + c] += y;
        // The band widens to the farthest entry stamped, so all stamping must come before Solve.
        // Between full layers the widest reach is 7, from phase 0 of one layer to phase 3 of the
        // next through the wrapped capacitor.
        band_ = std::max(band_, r > c ? r - c : c - r);
    }

    // An admittance between two unknowns (either may be ground).
    void Stamp(std::ptrdiff_t a, std::ptrdiff_t b, Complex y)
    {
        Add(a, a, y);
        Add(b, b, y);
        Add(a, b, -y);
        Add(b, a, -y);
    }

    // Solves in place; x holds the right-hand side.
    void Solve(std::vector<Complex>& x)
    {
        // Forward elimination. Without row exchanges, fill-in stays inside the band, so rows
        // beyond k + band_ need no work. The matrix is overwritten and the factors are not kept,
        // so each system serves a single solve.
        for (std::size_t k = 0; k < n_; ++k) {
            const std::size_t last = std::min(n_, k + band_ + 1);
            const Complex pivot = a_[k * n_ + k];
            for (std::size_t i = k + 1; i < last; ++i) {
                const Complex factor = maths::Divide(a_[i * n_ + k], pivot);
                if (factor == Complex())
                    continue;
                for (std::size_t j = k + 1; j < last; ++j)
                    a_[i * n_ + j] -= factor * a_[k * n_ + j];
                x[i] -= factor * x[k];
            }
        }
        // Back substitution from the last row up; the test decrements k, so the unsigned index
        // stops after row 0 without wrapping.
        for (std::size_t k = n_; k-- > 0;) {
            const std::size_t last = std::min(n_, k + band_ + 1);
            Complex sum = x[k];
            for (std::size_t j = k + 1; j < last; ++j)
                sum -= a_[k * n_ + j] * x[j];
            x[k] = maths::Divide(sum, a_[k * n_ + k]);
        }
    }

private:
    std::size_t n_;
    std::size_t band_ = 0;
    std::vector<Complex> a_;
};

// Needs at least one layer, because the output rows are taken as the last four; the caller returns
// early for an empty network.
OutputNoise NoiseAt(const Cascade& cascade, const NodeIndex& index, double omega)
{
    const std::size_t layers = cascade.conductance.size();
    const std::size_t n = index.Inputs() + layers * kPhases;
    BandedSystem system(n);
    std::vector<NoisyConductance> resistors;
    // With ideal sources this loop does not run, so the division by a zero sourceOhm never
    // happens.
    for (std::size_t input = 0; input < index.Inputs(); ++input) {
        const auto node = static_cast<std::ptrdiff_t>(input);
        system.Stamp(node, kGround, 1.0 / cascade.sourceOhm);
        resistors.push_back({node, kGround, 1.0 / cascade.sourceOhm, true});
    }
    for (std::size_t layer = 1; layer <= layers; ++layer) {
        const PhaseValues& g = cascade.conductance[layer - 1];
        const PhaseValues& c = cascade.capacitance[layer - 1];
        for (std::size_t k = 0; k < kPhases; ++k) {
            const std::ptrdiff_t to = index.At(layer, k);
            system.Stamp(index.At(layer - 1, k), to, g[k]);
            system.Stamp(index.At(layer - 1, (k + 1) % kPhases), to, Complex(0.0, omega * c[k]));
            resistors.push_back({index.At(layer - 1, k), to, g[k], false});
        }
    }
    for (std::size_t k = 0; k < kPhases; ++k) {
        const std::ptrdiff_t out = index.At(layers, k);
        system.Stamp(out, kGround, Complex(cascade.loadSiemens, omega * cascade.loadFarad));
        // An open or purely capacitive load has no resistor, hence no noise entry.
        if (cascade.loadSiemens > 0.0)
            resistors.push_back({out, kGround, cascade.loadSiemens, false});
    }
    std::vector<Complex> z(n);
    const std::size_t outputs = n - kPhases; // the last layer's node 0
    z[outputs] = 1.0;
    z[outputs + 2] = -1.0;
    system.Solve(z);
    const auto voltage = [&](std::ptrdiff_t node) {
        return node == kGround ? Complex() : z[static_cast<std::size_t>(node)];
    };
    const double fourKT = 4.0 * kBoltzmann * kNoiseKelvin;
    OutputNoise noise;
    for (const NoisyConductance& r : resistors) {
        // Only the difference matters, so the order of a and b is free. For 1 kOhm with a transfer
        // impedance of 1 kOhm, this gives about 1.6e-20 * 1e-3 * 1e6 = 1.6e-17 V^2/Hz.
        const double density = fourKT * r.siemens * maths::Norm(voltage(r.a) - voltage(r.b));
        noise.total += density;
        if (r.isSource)
            noise.source += density;
    }
    return noise;
}

} // namespace

std::vector<OutputNoise> NoiseAtOutput(const BuiltNetwork& network, std::span<const double> hz)
{
    const Cascade cascade = MakeCascade(network);
    // Starting from NaN means skipped frequencies and an empty network need no further handling;
    // zero hertz is accepted and computed.
    std::vector<OutputNoise> noise(hz.size(), OutputNoise{kNaN, kNaN});
    if (cascade.conductance.empty())
        return noise;
    const NodeIndex index(cascade);
    for (std::size_t i = 0; i < hz.size(); ++i)
        if (std::isfinite(hz[i]) && hz[i] >= 0.0)
            noise[i] = NoiseAt(cascade, index, 2.0 * std::numbers::pi * hz[i]);
    return noise;
}

double NoiseNanovoltsPerRootHz(const OutputNoise& noise)
{
    // A total of 1.6e-17 V^2/Hz has the root 4e-9, which reads as 4 nV.
    return std::sqrt(noise.total) * 1e9;
}

double NoiseFigureDb(const OutputNoise& noise)
{
    // Written as a negation so that a NaN source is caught along with zero. A total of twice the
    // source gives about 3.01 dB.
    if (!(noise.source > 0.0))
        return kNaN;
    return 10.0 * maths::Log10(noise.total / noise.source);
}

} // namespace analysis
