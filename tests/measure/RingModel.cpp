// SPDX-License-Identifier: GPL-3.0-or-later
#include "RingModel.h"

#include "Wav.h"

#include <cmath>
#include <numbers>
#include <random>
#include <utility>

namespace measure_test {
namespace {

using Complex = std::complex<double>;

// Gaussian elimination with partial pivoting, in place.
std::vector<Complex> Solve(std::vector<std::vector<Complex>> a, std::vector<Complex> b)
{
    // Both arguments are copies that the elimination overwrites. The matrix must not be singular,
    // since each column's pivot is divided by.
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        // The largest entry at or below the diagonal becomes the pivot, which keeps the factors at
        // magnitude 1 or less and the rounding errors small. The right-hand side swaps along with
        // the rows, or the equations would lose their constants.
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t row = col + 1; row < n; ++row) {
            const Complex factor = a[row][col] / a[col][col];
            for (std::size_t k = col; k < n; ++k)
                a[row][k] -= factor * a[col][k];
            b[row] -= factor * b[col];
        }
    }
    std::vector<Complex> x(n);
    // Back-substitution from the last unknown up. The test decrements after comparing, so the
    // unsigned index visits n - 1 down to 0 and the loop ends there; n = 0 runs no step.
    for (std::size_t row = n; row-- > 0;) {
        Complex sum = b[row];
        for (std::size_t k = row + 1; k < n; ++k)
            sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    return x;
}

} // namespace

// Builds the nodal admittance matrix Y at one frequency, with ground as the reference and so
// without a row, and solves Y v = current for the node voltages. The outputs are differences of
// opposite phases in the last layer.
ModelOutputs SolveRing(const analysis::BuiltNetwork& network, double hz)
{
    const std::size_t sections = network.sections.size();
    // Nodes: 0 the tied inputs 0 and 1, 1 the tied inputs 2 and 3, then four
    // a layer in wiring order.
    const std::size_t count = 2 + 4 * sections;
    // Layer 0 is the input side, where phases 0 and 1 share node 0 and phases 2 and 3 share node
    // 1. Layer 2, phase 3 is node 2 + 4 + 3 = 9.
    const auto node = [&](std::size_t layer, std::size_t phase) {
        return layer == 0 ? (phase < 2 ? std::size_t{0} : std::size_t{1})
                          : 2 + 4 * (layer - 1) + phase;
    };
    std::vector<std::vector<Complex>> y(count, std::vector<Complex>(count));
    std::vector<Complex> current(count);
    // An admittance between two nodes adds to both diagonal entries and is subtracted from both
    // entries that couple them, so Y stays symmetric.
    const auto join = [&](std::size_t a, std::size_t b, Complex admittance) {
        y[a][a] += admittance;
        y[b][b] += admittance;
        y[a][b] -= admittance;
        y[b][a] -= admittance;
    };
    const double omega = 2.0 * std::numbers::pi * hz;
    for (std::size_t layer = 1; layer <= sections; ++layer) {
        // The sections are stored in design order and may be wired in reverse. With five sections,
        // layer 1 takes sections[0] when ascending and sections[4] otherwise.
        const std::size_t design =
            network.order == analysis::SectionOrder::Ascending ? layer - 1 : sections - layer;
        const analysis::BuiltSection& part = network.sections[design];
        for (std::size_t k = 0; k < 4; ++k) {
            join(node(layer - 1, k), node(layer, k), 1.0 / part.resistorOhm[k]);
            // Each output takes its resistor from the same phase and its capacitor from the next
            // one; the remainder closes the ring, so output 3 gets its capacitor from phase 0.
            // Taking the previous phase instead would reverse the phase sequence and turn
            // rejection into its opposite.
            join(node(layer - 1, (k + 1) % 4), node(layer, k),
                 Complex(0.0, omega * part.capacitorFarad[k]));
        }
    }
    const analysis::Termination& end = network.termination;
    for (std::size_t k = 0; k < 4; ++k) {
        // The load goes to ground, so it touches the diagonal alone. A part that is absent adds
        // nothing, and with neither the output is open.
        Complex load = 0.0;
        if (end.loadOhm)
            load += 1.0 / *end.loadOhm;
        if (end.loadFarad)
            load += Complex(0.0, omega * *end.loadFarad);
        y[node(sections, k)][node(sections, k)] += load;
    }
    // Each source of +0.5 V or -0.5 V behind its resistance is entered as its Norton equivalent, a
    // current of 0.5 g into the node with g to ground. The source resistance must therefore not be
    // zero.
    const double g = 1.0 / end.sourceOhm;
    y[0][0] += g;
    y[1][1] += g;
    current[0] = 0.5 * g;
    current[1] = -0.5 * g;
    const std::vector<Complex> v = Solve(std::move(y), std::move(current));
    return {v[node(sections, 0)] - v[node(sections, 2)],
            v[node(sections, 1)] - v[node(sections, 3)]};
}

double ModelRejectionDb(const analysis::BuiltNetwork& network, double hz)
{
    const ModelOutputs out = SolveRing(network, hz);
    const Complex j(0.0, 1.0);
    // For a perfect output Q = -jI the sum I + jQ is 2I and the difference I - jQ is zero, so the
    // figure grows as the image in the denominator shrinks.
    return 20.0 * std::log10(std::abs(out.i + j * out.q) / std::abs(out.i - j * out.q));
}

analysis::BuiltNetwork TestRing(int sections)
{
    constexpr double kFarad = 10e-9;
    analysis::BuiltNetwork network;
    // The half step keeps the sections off the ends of the range: a single section lands at the
    // geometric middle, sqrt(280 * 3200) or about 947 Hz, where 10 nF calls for about 16.8
    // kilohms.
    for (int k = 0; k < sections; ++k) {
        // Section frequencies spread evenly in log f over 280..3200 Hz.
        const double hz = 280.0 * std::pow(3200.0 / 280.0, (k + 0.5) / sections);
        analysis::BuiltSection section;
        section.resistorOhm.fill(1.0 / (2.0 * std::numbers::pi * hz * kFarad));
        section.capacitorFarad.fill(kFarad);
        network.sections.push_back(section);
    }
    network.termination.sourceOhm = 600.0;
    network.termination.loadOhm = 47e3;
    return network;
}

std::string RecordThrough(const analysis::BuiltNetwork& network, const measure::StimulusPlan& plan,
                          const RecordingConditions& when, bool asFloat)
{
    const double rate = plan.sampleRateHz;
    const auto frames =
        static_cast<std::size_t>((when.lateS + plan.totalSeconds + when.tailS) * rate);
    std::vector<double> left(frames), right(frames);
    // One generator serves both channels in turn, so their noise is independent of each other and
    // the same seed repeats it.
    std::mt19937_64 random(when.seed);
    std::normal_distribution<double> noise(0.0, when.noise);
    for (std::size_t n = 0; n < frames; ++n) {
        left[n] = noise(random);
        right[n] = noise(random);
    }
    // The signal's amplitude, and the recording's level: the push-pull pair
    // puts twice the signal across the ring, the inputs take half of it.
    constexpr double kAmplitude = 0.5, kFade = 0.005, kLevel = 0.5;
    for (const measure::Tone& tone : plan.tones) {
        // In the loop recording both inputs hear the same output, so the network is left out and
        // both gains start at 1.
        Complex iGain(1.0, 0.0), qGain(1.0, 0.0);
        if (!when.loop) {
            const ModelOutputs out = SolveRing(network, tone.hz);
            iGain = 2.0 * out.i;
            qGain = 2.0 * out.q;
        }
        // The inputs' difference applies with the loop as well as through the ring, which is what
        // lets the calibration divide it out. A delay of 2 microseconds turns a 3000 Hz tone by
        // -2.16 degrees.
        qGain *=
            when.rightGain * std::polar(1.0, -2.0 * std::numbers::pi * tone.hz * when.rightDelayS);
        const double startS = when.lateS + tone.startS;
        // Rounding up picks the first sample at or after the tone's start, and the end is
        // exclusive, so a start between two samples keeps its exact fraction in t below.
        const auto first = static_cast<std::size_t>(std::ceil(startS * rate));
        const auto last = static_cast<std::size_t>(std::ceil((startS + tone.seconds) * rate));
        for (std::size_t n = first; n < last && n < frames; ++n) {
            const double t = static_cast<double>(n) / rate - startS;
            // The distance to the nearer end of the tone, held at zero in case rounding puts t
            // just outside it. The raised cosine then gives 0 at the end, 0.5 after 2.5 ms and 1
            // from 5 ms on.
            const double edge = std::max(0.0, std::min(t, tone.seconds - t));
            const double envelope =
                edge >= kFade ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / kFade);
            // The tone as a rotating phasor whose imaginary part is the sine. Multiplying by a
            // complex gain scales and shifts it in one step, so the recording holds the steady
            // response without the ring's transient.
            const Complex turn =
                std::polar(kLevel * kAmplitude * envelope, 2.0 * std::numbers::pi * tone.hz * t);
            left[n] += (iGain * turn).imag();
            right[n] += (qGain * turn).imag();
        }
    }
    return measure::StereoWav(left, right, plan.sampleRateHz, asFloat);
}

} // namespace measure_test
