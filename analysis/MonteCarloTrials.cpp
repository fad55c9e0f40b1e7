// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonteCarloTrials.h"

#include "QuantileHistogram.h"
#include "Response.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace analysis {
namespace {

// Trials per block: the unit of random streams, of work sharing and of
// cancellation.
constexpr int kTrialsPerBlock = 64;
// Histogram pages of 1024 and 128 bins: about 1 dB each.
constexpr int kFigurePageBits = 10;
constexpr int kCurvePageBits = 7;
// Progress is reported when it has advanced by at least this fraction.
constexpr double kProgressStep = 0.005;
constexpr int kMinimumPoints = 2;

// A figure as counted: NaN as the lowest value, the rest clamped to the
// counted range.
double Counted(double db)
{
    // The NaN test has to come first, because clamp would pass NaN through and it would then reach
    // the minimum and the rounding in Tally::Add.
    return std::isnan(db) ? kLowestDb : std::clamp(db, kLowestDb, kHighestDb);
}

// One worker's statistics: counts, an integer sum and a minimum, so tallies
// merge to the same result in any order.
struct Tally
{
    explicit Tally(std::size_t points)
        : figures(kLowestDb, kHighestDb, kFigureBinDb, kFigurePageBits)
    {
        curves.reserve(points);
        for (std::size_t i = 0; i < points; ++i)
            curves.emplace_back(kLowestDb, kHighestDb, kCurveBinDb, kCurvePageBits);
    }

    // Takes one trial. Its figure is the smallest rejection over the sweep, so the list must not
    // be empty and must already have gone through Counted.
    void Add(std::span<const double> rejectionDb, std::optional<double> targetDb)
    {
        const double figure = *std::min_element(rejectionDb.begin(), rejectionDb.end());
        figures.Add(figure);
        for (std::size_t i = 0; i < curves.size(); ++i)
            curves[i].Add(rejectionDb[i]);
        // Rounding to whole quanta before summing keeps the mean independent of merge order, which
        // a floating-point sum would not.
        quantaSum += std::llround(figure / kMeanQuantumDb);
        worst = std::min(worst, figure);
        if (targetDb && figure >= *targetDb)
            ++atOrAboveTarget;
    }

    void Merge(const Tally& other)
    {
        figures.Merge(other.figures);
        for (std::size_t i = 0; i < curves.size(); ++i)
            curves[i].Merge(other.curves[i]);
        quantaSum += other.quantaSum;
        worst = std::min(worst, other.worst);
        atOrAboveTarget += other.atOrAboveTarget;
    }

    QuantileHistogram figures;
    std::vector<QuantileHistogram> curves;
    std::int64_t quantaSum = 0;
    // Infinity is the neutral start for a minimum, so a worker that ran no trials leaves the
    // merged value alone.
    double worst = std::numeric_limits<double>::infinity();
    std::int64_t atOrAboveTarget = 0;
};

// Turns the merged tally into the result. The figures start as NaN and stay so when no trial
// finished, while the curves still get one entry per frequency.
ToleranceResult Summarise(const Tally& tally, std::vector<double> hz,
                          std::optional<double> targetDb, int trials)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The histogram's count is the number of finished trials; fewer than requested marks the
    // result as cancelled. Zero requested trials therefore do not count as cancelled.
    const auto done = static_cast<int>(tally.figures.Count());
    ToleranceResult result{nan,           nan, nan, nan,  nan,          std::nullopt,
                           std::move(hz), {},  {},  done, done < trials};
    for (const QuantileHistogram& curve : tally.curves) {
        result.p50Db.push_back(curve.Quantile(0.5));
        result.p10Db.push_back(curve.Quantile(0.1));
    }
    if (done == 0)
        return result;
    result.mean = static_cast<double>(tally.quantaSum) * kMeanQuantumDb / done;
    result.p50 = tally.figures.Quantile(0.5);
    result.p10 = tally.figures.Quantile(0.1);
    result.p1 = tally.figures.Quantile(0.01);
    result.worst = tally.worst;
    if (targetDb)
        result.yield = static_cast<double>(tally.atOrAboveTarget) / done;
    return result;
}

} // namespace

double DrawDeviation(RandomStream& random, double tolerancePct, Distribution distribution)
{
    // A normal draw takes the tolerance as three standard deviations: 1 % gives t = 0.01 and a
    // sigma of about 0.0033.
    const double t = tolerancePct / 100.0;
    return distribution == Distribution::Uniform ? t * random.Symmetric()
                                                 : t / 3.0 * random.StandardNormal();
}

// Workers claim blocks from a shared counter and fill their own tallies, which are merged once all
// have joined. The calling thread is worker 0.
ToleranceResult RunTrials(double lowHz, double highHz, const TolerancePlan& plan,
                          std::optional<double> targetDb, const TrialFactory& makeTrial,
                          const std::function<void(double fraction)>& progress,
                          const std::atomic<bool>* cancel)
{
    std::vector<double> hz = LogSweep(lowHz, highHz, std::max(plan.points, kMinimumPoints));

    const int trials = std::max(plan.trials, 0);
    // Rounds up: 100 trials make (100 + 63) / 64 = 2 blocks, the second with 36 trials.
    const std::int64_t blocks = (trials + kTrialsPerBlock - 1) / kTrialsPerBlock;
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // No more workers than blocks, but at least one, so tallies[0] exists even with zero trials.
    // Two blocks with 8 threads requested give 2 workers.
    const auto workers = static_cast<std::size_t>(std::clamp<std::int64_t>(
        plan.threads > 0 ? std::int64_t{plan.threads} : std::int64_t{cores}, 1,
        std::max<std::int64_t>(blocks, 1)));

    std::atomic<std::int64_t> nextBlock{0};
    std::atomic<std::int64_t> trialsDone{0};
    // Filled completely before any thread starts, since the helpers hold references to the
    // elements.
    std::vector<Tally> tallies;
    for (std::size_t w = 0; w < workers; ++w)
        tallies.emplace_back(hz.size());
    std::exception_ptr failure;
    std::mutex failureMutex;
    std::atomic<bool> failed{false};

    const auto work = [&](Tally& tally, bool reports) {
        try {
            // Each worker makes its own trial function, so scratch state inside it need not be
            // shared. makeTrial itself may run on several threads at once.
            const TrialFunction trial = makeTrial(hz);
            std::vector<double> rejectionDb(hz.size());
            double reported = 0.0;
            for (;;) {
                // Checked only between blocks, so a cancelled run still holds whole blocks.
                if ((cancel && cancel->load(std::memory_order_relaxed)) || failed.load())
                    return;
                // Relaxed order is enough: the counter only has to hand out each block once, and
                // joining the threads publishes the tallies.
                const std::int64_t block = nextBlock.fetch_add(1, std::memory_order_relaxed);
                if (block >= blocks)
                    return;
                // The stream depends on the seed and block number, not on the worker, so the draws
                // are the same for any thread count.
                RandomStream random(plan.seed, static_cast<std::uint64_t>(block));
                const std::int64_t first = block * kTrialsPerBlock;
                const std::int64_t last = std::min<std::int64_t>(first + kTrialsPerBlock, trials);
                for (std::int64_t t = first; t < last; ++t) {
                    trial(random, rejectionDb);
                    for (double& db : rejectionDb)
                        db = Counted(db);
                    tally.Add(rejectionDb, targetDb);
                }
                // fetch_add returns the count before this block, hence the second addition.
                const double fraction =
                    static_cast<double>(trialsDone.fetch_add(last - first) + (last - first)) /
                    trials;
                // Only worker 0 reports, so progress runs on the caller's thread. The value 1.0 is
                // held back for the end of RunTrials.
                if (reports && progress && fraction - reported >= kProgressStep && fraction < 1.0) {
                    progress(fraction);
                    reported = fraction;
                }
            }
        } catch (...) {
            // An exception leaving a helper thread would terminate the program, so it is stored
            // for the caller and the other workers stop at their next block. If several fail, the
            // last one stored is rethrown.
            const std::lock_guard lock(failureMutex);
            failure = std::current_exception();
            failed.store(true);
        }
    };

    {
        // The jthread destructors join at the end of this scope, so failure, tallies and hz are no
        // longer shared below it.
        std::vector<std::jthread> helpers;
        for (std::size_t w = 1; w < workers; ++w)
            helpers.emplace_back(work, std::ref(tallies[w]), false);
        work(tallies[0], true);
    }
    if (failure)
        std::rethrow_exception(failure);

    for (std::size_t w = 1; w < workers; ++w)
        tallies[0].Merge(tallies[w]);
    // hz can be moved only now, as the workers' trial functions may have kept views of it.
    ToleranceResult result = Summarise(tallies[0], std::move(hz), targetDb, trials);
    if (progress && !result.cancelled)
        progress(1.0);
    return result;
}

} // namespace analysis
