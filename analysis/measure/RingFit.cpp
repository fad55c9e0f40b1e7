// SPDX-License-Identifier: GPL-3.0-or-later
#include "RingFit.h"

#include "ComplexMaths.h"
#include "polyphase/BlockSolver.h"
#include "polyphase/Cascade.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace measure {
namespace {

constexpr int kMaxIterations = 100;
// A short step at a time keeps the fit beside the built values: the image
// ratio of a matched ring is the same whichever section holds which
// frequency, so a long step may trade one section for another.
constexpr double kLongestStep = 0.01; // of ln RC
constexpr double kStep = 1e-7;        // of ln RC, for the Jacobian's differences
constexpr double kConverged = 1e-10;  // the least relative fall of the cost worth another step
constexpr double kSigmasNamed = 3.0;
// A section's phases are kept apart only when that lowers the cost by this
// factor: the data then tell them apart.
constexpr double kPhasesWorthIt = 4.0;

using Index = Eigen::Index;
constexpr auto kPhases = static_cast<Index>(analysis::kPhases);

// The parameters: ln of each section's RC scale (its four capacitors alike),
// except that one section, if any, has its four capacitors each free (its
// RC then their mean, their differences its phases).
struct Model
{
    Index sections = 0;
    Index split = -1; // the section with its phases free, or -1

    Index Count() const { return split < 0 ? sections : sections + kPhases - 1; }

    double Scale(const Eigen::VectorXd& x, Index section, Index phase) const
    {
        if (split < 0 || section < split)
            return maths::Exp(x[section]);
        if (section == split)
            return maths::Exp(x[section + phase]);
        return maths::Exp(x[section + kPhases - 1]);
    }

    // ln of the section's RC scale, and the weights of x that give it.
    Eigen::VectorXd RcWeights(Index section) const
    {
        Eigen::VectorXd w = Eigen::VectorXd::Zero(Count());
        if (section == split)
            w.segment(section, kPhases).setConstant(1.0 / kPhases);
        else
            w[split >= 0 && section > split ? section + kPhases - 1 : section] = 1.0;
        return w;
    }

    analysis::BuiltNetwork Scaled(analysis::BuiltNetwork network, const Eigen::VectorXd& x) const
    {
        for (Index j = 0; j < sections; ++j)
            for (Index k = 0; k < kPhases; ++k)
                network.sections[static_cast<std::size_t>(j)]
                    .capacitorFarad[static_cast<std::size_t>(k)] *= Scale(x, j, k);
        return network;
    }
};

struct Data
{
    std::vector<double> hz;
    std::vector<std::complex<double>> rho;
    std::vector<double> sigma;
};

// The weighted residuals, real and imaginary parts.
Eigen::VectorXd Residuals(const analysis::BuiltNetwork& built, const Model& model, const Data& data,
                          const Eigen::VectorXd& x)
{
    const std::vector<std::complex<double>> rho = ModelImageRatios(model.Scaled(built, x), data.hz);
    Eigen::VectorXd r(2 * static_cast<Index>(rho.size()));
    for (std::size_t m = 0; m < rho.size(); ++m) {
        const std::complex<double> e = (rho[m] - data.rho[m]) / data.sigma[m];
        r[2 * static_cast<Index>(m)] = e.real();
        r[2 * static_cast<Index>(m) + 1] = e.imag();
    }
    return r;
}

Eigen::MatrixXd Jacobian(const analysis::BuiltNetwork& built, const Model& model, const Data& data,
                         const Eigen::VectorXd& at, const Eigen::VectorXd& r0)
{
    Eigen::MatrixXd jacobian(r0.size(), at.size());
    for (Index k = 0; k < at.size(); ++k) {
        Eigen::VectorXd moved = at;
        moved[k] += kStep;
        jacobian.col(k) = (Residuals(built, model, data, moved) - r0) / kStep;
    }
    return jacobian;
}

struct Fit
{
    Eigen::VectorXd x;
    Eigen::MatrixXd jacobian;
    double cost = 0.0;
};

// Levenberg-Marquardt from the built values.
Fit Solve(const analysis::BuiltNetwork& built, const Model& model, const Data& data)
{
    Fit fit{Eigen::VectorXd::Zero(model.Count()), {}, 0.0};
    Eigen::VectorXd r = Residuals(built, model, data, fit.x);
    fit.cost = r.squaredNorm();
    fit.jacobian = Jacobian(built, model, data, fit.x, r);
    double damping = 1e-3;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const Eigen::MatrixXd normal = fit.jacobian.transpose() * fit.jacobian;
        Eigen::MatrixXd damped = normal;
        damped.diagonal() += damping * normal.diagonal();
        Eigen::VectorXd step = damped.ldlt().solve(-(fit.jacobian.transpose() * r));
        const double longest = step.cwiseAbs().maxCoeff();
        if (longest > kLongestStep)
            step *= kLongestStep / longest;
        const Eigen::VectorXd tried = fit.x + step;
        const Eigen::VectorXd triedR = Residuals(built, model, data, tried);
        const double triedCost = triedR.squaredNorm();
        if (std::isfinite(triedCost) && triedCost < fit.cost) {
            const bool done = fit.cost - triedCost <= kConverged * fit.cost;
            fit.x = tried;
            r = triedR;
            fit.cost = triedCost;
            damping = std::max(damping / 10.0, 1e-12);
            fit.jacobian = Jacobian(built, model, data, fit.x, r);
            if (done)
                break;
        } else {
            damping *= 10.0;
            if (damping > 1e12)
                break;
        }
    }
    return fit;
}

} // namespace

std::vector<std::complex<double>> ModelImageRatios(const analysis::BuiltNetwork& network,
                                                   const std::vector<double>& hz)
{
    analysis::BuiltNetwork pushPull = network;
    pushPull.termination.drive = analysis::Drive::PushPull;
    const analysis::Cascade cascade = analysis::MakeCascade(pushPull);
    std::vector<double> omega(hz.size());
    for (std::size_t m = 0; m < hz.size(); ++m)
        omega[m] = 2.0 * std::numbers::pi * hz[m];
    std::vector<analysis::SequenceOutputs> outputs(hz.size());
    analysis::SolveBlockTridiagonal(cascade, omega, outputs);
    std::vector<std::complex<double>> rho(hz.size());
    for (std::size_t m = 0; m < hz.size(); ++m)
        rho[m] = maths::Divide(outputs[m].image, outputs[m].desired);
    return rho;
}

std::vector<SectionError> RingDiagnosis::Named() const
{
    std::vector<SectionError> named;
    if (!fitsRing)
        return named;
    for (const SectionError& section : sections)
        if (std::fabs(section.rcErrorPct) > section.uncertaintyPct)
            named.push_back(section);
    return named;
}

std::optional<RingDiagnosis> DiagnoseRing(const analysis::BuiltNetwork& built,
                                          const std::vector<OutputPair>& measured)
{
    constexpr std::complex<double> j(0.0, 1.0);
    const auto sections = static_cast<Index>(built.sections.size());
    Data data;
    double noiseSquares = 0.0;
    for (const OutputPair& point : measured) {
        const std::complex<double> plus = point.i + j * point.q;
        const std::complex<double> rho = maths::Divide(point.i - j * point.q, plus);
        const double noise = maths::Hypot(point.iNoise, point.qNoise);
        const double sigma =
            std::isnan(noise) ? kUnknownNoiseRatio
                              : std::max(kLeastNoiseRatio, noise / maths::Abs(plus) *
                                                               std::sqrt(1.0 + maths::Norm(rho)));
        if (!std::isfinite(rho.real()) || !std::isfinite(rho.imag()) || !(sigma > 0.0))
            continue;
        data.hz.push_back(point.hz);
        data.rho.push_back(rho);
        data.sigma.push_back(sigma);
        noiseSquares += sigma * sigma;
    }
    const auto values = 2 * static_cast<Index>(data.hz.size());
    if (sections == 0 || values <= sections + kPhases)
        return std::nullopt;

    // Each section's RC free; then, one section at a time, its phases free
    // too, kept when that explains the data far better (one part off in a
    // section unbalances its phases, which no RC alone reproduces).
    Model model{sections, -1};
    Fit fit = Solve(built, model, data);
    for (Index split = 0; split < sections; ++split) {
        const Model tried{sections, split};
        const Fit other = Solve(built, tried, data);
        if (other.cost * kPhasesWorthIt < fit.cost && other.cost < fit.cost) {
            model = tried;
            fit = other;
        }
    }

    // The scatter beyond the noise widens every uncertainty alike.
    const double scatter = std::max(1.0, fit.cost / static_cast<double>(values - model.Count()));
    const Eigen::MatrixXd covariance =
        scatter *
        (fit.jacobian.transpose() * fit.jacobian).completeOrthogonalDecomposition().pseudoInverse();
    RingDiagnosis diagnosis;
    for (Index k = 0; k < sections; ++k) {
        const Eigen::VectorXd w = model.RcWeights(k);
        const double lnRc = w.dot(fit.x);
        const double variance = w.dot(covariance * w);
        diagnosis.sections.push_back(
            {static_cast<int>(k) + 1, 100.0 * maths::Expm1(lnRc),
             100.0 * kSigmasNamed * std::sqrt(std::max(0.0, variance)) * maths::Exp(lnRc)});
    }
    const std::vector<std::complex<double>> fitted =
        ModelImageRatios(model.Scaled(built, fit.x), data.hz);
    double residualSquares = 0.0;
    for (std::size_t m = 0; m < fitted.size(); ++m)
        residualSquares += maths::Norm(fitted[m] - data.rho[m]);
    const double count = static_cast<double>(data.hz.size());
    diagnosis.residualDb = 10.0 * maths::Log10(residualSquares / count);
    diagnosis.noiseDb = 10.0 * maths::Log10(noiseSquares / count);
    diagnosis.fitsRing = diagnosis.residualDb <= kRingResidualDb ||
                         diagnosis.residualDb <=
                             std::min(kMostResidualDb, diagnosis.noiseDb + kResidualAboveNoiseDb);
    return diagnosis;
}

} // namespace measure
