// SPDX-License-Identifier: GPL-3.0-or-later
#include "Response.h"

#include "BlockSolver.h"
#include "ComplexMaths.h"
#include "SequenceSolver.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Zero counts as usable, so the response at DC can be asked for; NaN and both infinities fail
// isfinite.
bool IsUsableFrequency(double hz)
{
    return std::isfinite(hz) && hz >= 0.0;
}

double AngularFrequency(double hz)
{
    return 2.0 * std::numbers::pi * hz;
}

} // namespace

double RejectionDb(const SequenceOutputs& outputs)
{
    // The norms are squared magnitudes, hence 10 rather than 20: an amplitude ratio of 1000 is a
    // norm ratio of 1e6, or 60 dB.
    return 10.0 * maths::Log10(maths::Norm(outputs.desired) / maths::Norm(outputs.rejectedImage));
}

ResponsePoint Figures(double hz, const SequenceOutputs& outputs)
{
    const std::complex<double> inPhase = 2.0 * (outputs.desired + outputs.image);
    const std::complex<double> quadrature =
        std::complex<double>(0.0, 2.0) * (outputs.image - outputs.desired);
    const double inPhasePower = maths::Norm(inPhase);
    // arg(I / Q) = arg(I conj(Q)), in (-180, 180]; less 90 it lies in (-270, 90].
    double phaseError =
        maths::Arg(inPhase * std::conj(quadrature)) * (180.0 / std::numbers::pi) - 90.0;
    // Brings the error into (-180, 180]: -200 becomes 160, and exactly -180 becomes 180.
    if (phaseError <= -180.0)
        phaseError += 360.0;
    return {hz, RejectionDb(outputs), 10.0 * maths::Log10(inPhasePower), phaseError,
            10.0 * maths::Log10(maths::Norm(quadrature) / inPhasePower)};
}

std::vector<ResponsePoint> Response(const BuiltNetwork& network, std::span<const double> hz)
{
    const Cascade cascade = MakeCascade(network);
    std::vector<double> omega(hz.size());
    // An unusable frequency is solved as 0, which keeps the solver's input finite and the indices
    // aligned with hz; its figures are overwritten below.
    for (std::size_t i = 0; i < hz.size(); ++i)
        omega[i] = IsUsableFrequency(hz[i]) ? AngularFrequency(hz[i]) : 0.0;
    std::vector<SequenceOutputs> outputs(hz.size());
    if (IsMatched(network))
        SolveMatched(cascade, omega, outputs);
    else
        SolveBlockTridiagonal(cascade, omega, outputs);
    std::vector<ResponsePoint> points(hz.size());
    for (std::size_t i = 0; i < hz.size(); ++i)
        points[i] = Figures(hz[i], outputs[i]);
    for (ResponsePoint& point : points)
        if (!IsUsableFrequency(point.hz))
            point = {point.hz, kNaN, kNaN, kNaN, kNaN};
    return points;
}

ResponsePoint Evaluate(const BuiltNetwork& network, double hz)
{
    // The span views the parameter itself, which outlives the call; one frequency gives one point,
    // so front() is valid.
    return Response(network, std::span<const double>(&hz, 1)).front();
}

} // namespace analysis
