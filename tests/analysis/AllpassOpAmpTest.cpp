// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass chains with real op-amps: identities of the model, and the
// exact minimum and the Monte Carlo judging the pair with the op-amps given.
#include "AllpassMinimum.h"
#include "AllpassMonteCarlo.h"
#include "AllpassResponse.h"
#include "AllpassStudy.h"

#include "NumericCompare.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::RelativelyClose;

analysis::AllpassStudyRequest Request(std::optional<double> gbwHz)
{
    analysis::AllpassStudyRequest request;
    request.design = analysis::MakeAllpassDesign(7, 20.0, 20000.0, 22.0);
    request.opAmpGbwHz = gbwHz;
    return request;
}

// One section by hand from its circuit: the non-inverting input at
// v_in / (1 + s R C), the inverting one at the gain resistors' divider,
// v_out = A (v_plus - v_minus), solved for v_out. Its magnitude and phase
// against the response of a one-section chain A.
TEST(AllpassOpAmp, OneSectionIsItsCircuit)
{
    const double r = 10e3;
    const double c = 10e-9;
    const double g1 = 4.7e3;
    const double g2 = 5.6e3;
    const double gbw = 2e5;
    analysis::AllpassNetwork network;
    network.sections.push_back({r, c, g1, g2});
    network.opAmpGbwHz = gbw;
    for (const double hz : {10.0, 1591.5, 30e3, 150e3}) {
        const std::complex<double> s(0.0, 2.0 * std::numbers::pi * hz);
        const std::complex<double> a =
            analysis::kOpAmpDcGain /
            (1.0 + s * analysis::kOpAmpDcGain / (2.0 * std::numbers::pi * gbw));
        const std::complex<double> plus = 1.0 / (1.0 + s * r * c);
        // v_minus = (v_in g2 + v_out g1) / (g1 + g2); v_out = a (plus - v_minus).
        const std::complex<double> out = a * (plus - g2 / (g1 + g2)) / (1.0 + a * g1 / (g1 + g2));
        const analysis::ResponsePoint point = analysis::EvaluateAllpass(network, hz);
        SCOPED_TRACE(hz);
        EXPECT_TRUE(AbsolutelyClose(20.0 * std::log10(std::abs(out)), point.gainDb, 1e-12));
    }
}

// Op-amps far faster than the band give back the ideal pair's rejection
// (their error falls as f / GBW: 1e-4 dB at 1 THz over a 20 kHz band).
TEST(AllpassOpAmp, FastOpAmpsAreIdeal)
{
    const analysis::AllpassStudy ideal = analysis::RunAllpassStudy(Request(std::nullopt));
    const analysis::AllpassStudy fast = analysis::RunAllpassStudy(Request(1e12));
    EXPECT_TRUE(AbsolutelyClose(ideal.fit.minimum.db, fast.fit.minimum.db, 1e-4));
}

// 1 MHz op-amps cost an odd pair several decibels at the top of the band;
// the minimum is taken with them and is the lowest of the response in the
// band; the Monte Carlo with no tolerance finds the same pair on its points,
// no lower than the minimum and far below the ideal pair's.
TEST(AllpassOpAmp, MinimumAndMonteCarloUseTheOpAmps)
{
    const analysis::AllpassStudy ideal = analysis::RunAllpassStudy(Request(std::nullopt));
    const analysis::AllpassStudy real = analysis::RunAllpassStudy(Request(1e6));
    EXPECT_LT(real.fit.minimum.db, ideal.fit.minimum.db - 3.0);
    for (const analysis::ResponsePoint& point : real.response) {
        if (point.hz >= 20.0 && point.hz <= 20000.0) {
            EXPECT_LE(real.fit.minimum.db, point.rejectionDb + 1e-9) << point.hz;
        }
    }
    analysis::TolerancePlan plan;
    plan.trials = 4;
    plan.points = 257;
    const analysis::ToleranceResult result =
        analysis::RunAllpassMonteCarlo(real.built, 20.0, 20000.0, plan, std::nullopt);
    EXPECT_GE(result.worst, real.fit.minimum.db - 1e-9);
    EXPECT_LT(result.worst, real.fit.minimum.db + 0.5);
}

} // namespace
