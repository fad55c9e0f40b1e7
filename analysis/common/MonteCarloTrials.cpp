// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonteCarloTrials.h"

#include "QuantileHistogram.h"
#include "Sweep.h"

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

// Histogram pages of the figure: 1024 bins, about 1 dB.
constexpr int kFigurePageBits = 10;
// The curves' coarse bins: 100 fine bins, 1 dB.
constexpr int kFinePerCoarse = 100;
// Fine bins of the curves' windows over all points (64 MiB of counts); each
// point gets its share, from kMinWindowBins to kMaxWindowBins coarse bins.
constexpr std::int64_t kWindowFineBins = std::int64_t{1} << 24;
constexpr int kMinWindowBins = 4;
constexpr int kMaxWindowBins = 64;
// Values kept from the first blocks to place the windows (16 MiB), in whole
// blocks, from one to kMaxPilotBlocks.
constexpr std::int64_t kPilotValues = std::int64_t{1} << 22;
constexpr std::int64_t kMaxPilotBlocks = 16;
// A worker hands its counts over under the lock after at most this many
// values (and at the end of every block).
constexpr std::int64_t kHandOverValues = std::int64_t{1} << 14;
// Half-width of the pilot's interval around a quantile's rank, in standard
// deviations of the rank's binomial spread.
constexpr double kPilotSigmas = 5.0;
// Progress is reported when it has advanced by at least this fraction.
constexpr double kProgressStep = 0.005;
constexpr int kMinimumPoints = 2;
// With a yield goal, the trials are judged after the pilot and then every
// kStopCheckBlocks blocks: fixed boundaries, so a run stops after the same
// trials whatever the thread count.
constexpr std::int64_t kStopCheckBlocks = 16;
// The two-sided 99 % normal quantile of the confidence interval.
constexpr double kConfidenceZ = 2.5758293035489004;
// The quantiles of the curves.
constexpr double kCurveMedian = 0.5;
constexpr double kCurveLow = 0.1;

// A value as the histograms count it: NaN in the lowest bin (its trial then
// has no figure, and the statistics are none), the rest clamped to the
// counted range.
double Counted(double db)
{
    return std::isnan(db) ? kLowestDb : std::clamp(db, kLowestDb, kHighestDb);
}

// The statistics of all trials, shared by the workers: counts, an integer sum
// and a minimum, so they come out the same whatever order the trials are
// counted in.
struct Tally
{
    Tally(std::size_t points, int windowBins)
        : figures(kLowestDb, kHighestDb, kFigureBinDb, kFigurePageBits),
          curves(points, kLowestDb, kHighestDb, kCurveBinDb, kFinePerCoarse, windowBins)
    {}

    void AddFigure(double figure, std::optional<double> targetDb)
    {
        figures.Add(figure);
        quantaSum += std::llround(figure / kMeanQuantumDb);
        worst = std::min(worst, figure);
        if (targetDb && figure >= *targetDb)
            ++atOrAboveTarget;
    }

    QuantileHistogram figures;
    CurveHistograms curves;
    std::int64_t quantaSum = 0;
    double worst = std::numeric_limits<double>::infinity();
    std::int64_t atOrAboveTarget = 0;
    std::int64_t withoutFigure = 0;
};

// Coarse windows of width bins holding [low, high] as centred as the range
// allows (low..high no wider than bins).
CoarseWindow Around(std::int32_t low, std::int32_t high, int bins, std::int32_t coarseBins)
{
    const std::int32_t first = low - (bins - (high - low + 1)) / 2;
    return {std::clamp(first, 0, coarseBins - bins), bins};
}

// Places the windows of point from the fine bins of the pilot's values there
// (sorted here): one window over the coarse bins where the low and median
// quantiles of all trials are likely to fall, or one around each when both
// do not fit in one.
void PlaceWindows(CurveHistograms& curves, std::size_t point, std::vector<std::uint32_t>& values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    const auto n = static_cast<double>(values.size());
    const auto coarseAt = [&](double rank) {
        const auto r = std::clamp<double>(rank, 1.0, n);
        return curves.CoarseOf(values[static_cast<std::size_t>(r) - 1]);
    };
    struct Span
    {
        std::int32_t low, centre, high;
    };
    const auto span = [&](double q) {
        const double spread = kPilotSigmas * std::sqrt(n * q * (1.0 - q));
        return Span{coarseAt(std::floor(q * n - spread)), coarseAt(std::ceil(q * n)),
                    coarseAt(std::ceil(q * n + spread) + 1.0)};
    };
    const Span low = span(kCurveLow);
    const Span median = span(kCurveMedian);
    const int bins = curves.WindowBins();
    const std::int32_t coarseBins = curves.CoarseBins();
    if (median.high - low.low < bins) {
        curves.SetWindows(point, Around(low.low, median.high, bins, coarseBins), {});
        return;
    }
    const int half = bins / 2;
    const auto around = [&](const Span& s) {
        return s.high - s.low < half ? Around(s.low, s.high, half, coarseBins)
                                     : Around(s.centre, s.centre, half, coarseBins);
    };
    const CoarseWindow first = around(low);
    const CoarseWindow second = around(median);
    const std::int32_t start = std::min(first.first, second.first);
    const std::int32_t end = std::max(first.first + first.count, second.first + second.count);
    if (end - start <= bins) // overlapping or touching: one window over both
        curves.SetWindows(point, Around(start, end - 1, bins, coarseBins), {});
    else
        curves.SetWindows(point, first, second);
}

ToleranceResult Summarise(const Tally& tally, std::vector<double> hz,
                          std::optional<double> targetDb, int trials)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto done = static_cast<int>(tally.figures.Count());
    ToleranceResult result{nan,           nan, nan, nan,  nan,          std::nullopt,
                           std::move(hz), {},  {},  done, done < trials};
    for (std::size_t i = 0; i < tally.curves.Streams(); ++i) {
        result.p50Db.push_back(tally.curves.Quantile(i, kCurveMedian).value);
        result.p10Db.push_back(tally.curves.Quantile(i, kCurveLow).value);
    }
    result.trialsWithoutFigure = static_cast<int>(tally.withoutFigure);
    if (tally.withoutFigure > 0) {
        result.p50Db.clear();
        result.p10Db.clear();
    }
    if (done == 0 || tally.withoutFigure > 0)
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

// Whether the Wilson score interval at 99 % of a yield of successes in
// trials lies wholly above or below goal.
bool ClearOfGoal(std::int64_t successes, std::int64_t trials, double goal)
{
    if (trials <= 0)
        return false;
    const auto n = static_cast<double>(trials);
    const double share = static_cast<double>(successes) / n;
    const double z2 = kConfidenceZ * kConfidenceZ;
    const double centre = (share + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half =
        kConfidenceZ / (1.0 + z2 / n) * std::sqrt(share * (1.0 - share) / n + z2 / (4.0 * n * n));
    return centre - half > goal || centre + half < goal;
}

// What a pass over blocks counts.
enum class Pass {
    Pilot,   // everything, and the values kept to place the windows
    Main,    // everything
    Recount, // the fine bins of some points only
};

} // namespace

double DrawDeviation(RandomStream& random, double tolerancePct, Distribution distribution)
{
    const double t = tolerancePct / 100.0;
    return distribution == Distribution::Uniform ? t * random.Symmetric()
                                                 : t / 3.0 * random.StandardNormal();
}

ToleranceResult RunTrials(double lowHz, double highHz, const TolerancePlan& plan,
                          std::optional<double> targetDb, const TrialFactory& makeTrial,
                          const std::function<void(double fraction)>& progress,
                          const std::atomic<bool>* cancel)
{
    std::vector<double> hz = LogSweep(lowHz, highHz, std::max(plan.points, kMinimumPoints));
    const std::size_t points = hz.size();
    const auto signedPoints = static_cast<std::int64_t>(points);

    const int trials = std::max(plan.trials, 0);
    const std::int64_t blocks = (trials + kTrialsPerBlock - 1) / kTrialsPerBlock;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::int64_t threads =
        plan.threads > 0 ? std::int64_t{plan.threads} : std::int64_t{cores};
    const std::int64_t pilotBlocks =
        std::min(blocks, std::clamp<std::int64_t>(kPilotValues / (signedPoints * kTrialsPerBlock),
                                                  1, kMaxPilotBlocks));
    const auto windowBins = static_cast<int>(std::clamp<std::int64_t>(
        kWindowFineBins / (signedPoints * kFinePerCoarse), kMinWindowBins, kMaxWindowBins));
    const std::int64_t rowsPerHandOver =
        std::clamp<std::int64_t>(kHandOverValues / signedPoints, 1, kTrialsPerBlock);

    Tally tally(points, windowBins);
    std::mutex tallyMutex;
    std::vector<std::uint32_t> pilot;   // [trial][point], fine bins of the curves
    std::vector<std::size_t> recounted; // the points a recount pass counts
    std::atomic<std::int64_t> trialsDone{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    std::atomic<bool> failed{false};

    // Runs blocks [firstBlock, lastBlock) of pass with as many workers as the
    // plan asks for (no more than blocks); false when cancelled, and a
    // worker's exception rethrown.
    std::atomic<std::int64_t> nextBlock{0};
    const auto runPass = [&](Pass pass, std::int64_t firstBlock, std::int64_t lastBlock) {
        nextBlock.store(firstBlock);
        const bool counting = pass != Pass::Recount;
        const std::size_t width = counting ? points : recounted.size();
        const auto work = [&](bool reports) {
            try {
                const TrialFunction trial = makeTrial(hz);
                std::vector<double> rejectionDb(points);
                std::vector<std::uint32_t> bins;
                std::vector<double> figures;
                bins.reserve(static_cast<std::size_t>(rowsPerHandOver) * width);
                figures.reserve(static_cast<std::size_t>(rowsPerHandOver));
                double reported = 0.0;
                // Counts the rows gathered, the first of them trial firstRow.
                const auto handOver = [&](std::int64_t firstRow) {
                    const std::lock_guard lock(tallyMutex);
                    for (std::size_t row = 0; row < figures.size(); ++row) {
                        const std::uint32_t* values = &bins[row * width];
                        if (!counting) {
                            for (std::size_t k = 0; k < width; ++k)
                                tally.curves.AddFine(recounted[k], values[k]);
                            continue;
                        }
                        if (std::isnan(figures[row]))
                            ++tally.withoutFigure;
                        tally.AddFigure(Counted(figures[row]), targetDb);
                        for (std::size_t i = 0; i < points; ++i)
                            tally.curves.Add(i, values[i]);
                        if (pass == Pass::Pilot)
                            std::copy_n(
                                values, points,
                                pilot.begin() +
                                    static_cast<std::ptrdiff_t>(
                                        (static_cast<std::size_t>(firstRow) + row) * points));
                    }
                    bins.clear();
                    figures.clear();
                };
                for (;;) {
                    if ((cancel && cancel->load(std::memory_order_relaxed)) || failed.load())
                        return;
                    const std::int64_t block = nextBlock.fetch_add(1, std::memory_order_relaxed);
                    if (block >= lastBlock)
                        return;
                    RandomStream random(plan.seed, static_cast<std::uint64_t>(block));
                    const std::int64_t first = block * kTrialsPerBlock;
                    const std::int64_t last =
                        std::min<std::int64_t>(first + kTrialsPerBlock, trials);
                    std::int64_t firstRow = first;
                    for (std::int64_t t = first; t < last; ++t) {
                        trial(random, rejectionDb);
                        double figure = std::numeric_limits<double>::infinity();
                        if (counting) {
                            bool computed = true;
                            for (const double db : rejectionDb) {
                                const double counted = Counted(db);
                                computed = computed && !std::isnan(db);
                                figure = std::min(figure, counted);
                                bins.push_back(tally.curves.Bin(counted));
                            }
                            if (!computed)
                                figure = std::numeric_limits<double>::quiet_NaN();
                        } else {
                            for (const std::size_t i : recounted)
                                bins.push_back(tally.curves.Bin(Counted(rejectionDb[i])));
                        }
                        figures.push_back(figure);
                        if (std::ssize(figures) == rowsPerHandOver || t + 1 == last) {
                            handOver(firstRow);
                            firstRow = t + 1;
                        }
                    }
                    if (!counting)
                        continue;
                    const double fraction =
                        static_cast<double>(trialsDone.fetch_add(last - first) + (last - first)) /
                        trials;
                    if (reports && progress && fraction - reported >= kProgressStep &&
                        fraction < 1.0) {
                        progress(fraction);
                        reported = fraction;
                    }
                }
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                failure = std::current_exception();
                failed.store(true);
            }
        };
        const std::int64_t workers =
            std::clamp<std::int64_t>(threads, 1, std::max<std::int64_t>(lastBlock - firstBlock, 1));
        {
            // Joined however this block is left (std::thread rather than
            // std::jthread: not every standard library the program is built
            // with has the latter).
            struct Helpers
            {
                std::vector<std::thread> threads;
                ~Helpers()
                {
                    for (std::thread& thread : threads)
                        thread.join();
                }
            } helpers;
            for (std::int64_t w = 1; w < workers; ++w)
                helpers.threads.emplace_back(work, false);
            work(true);
        }
        if (failure)
            std::rethrow_exception(failure);
        return !(cancel && cancel->load());
    };

    // The pilot: the first blocks, whose values place each point's windows
    // before any fine bin is counted.
    pilot.resize(
        static_cast<std::size_t>(std::min<std::int64_t>(pilotBlocks * kTrialsPerBlock, trials)) *
        points);
    bool complete = runPass(Pass::Pilot, 0, pilotBlocks);
    {
        const auto pilotTrials = static_cast<std::size_t>(tally.figures.Count());
        std::vector<std::uint32_t> column(pilotTrials);
        for (std::size_t i = 0; i < points; ++i) {
            for (std::size_t t = 0; t < pilotTrials; ++t)
                column[t] = pilot[t * points + i];
            PlaceWindows(tally.curves, i, column);
            for (std::size_t t = 0; t < pilotTrials; ++t)
                tally.curves.AddFine(i, pilot[t * points + i]);
        }
        pilot = {};
    }
    // Without a goal one pass; with one, passes between the fixed boundaries
    // where the yield is judged.
    const bool judged = plan.stopAtYield && targetDb;
    bool stoppedEarly = false;
    for (std::int64_t first = pilotBlocks; complete && first < blocks;) {
        if (judged &&
            ClearOfGoal(tally.atOrAboveTarget, tally.figures.Count(), *plan.stopAtYield)) {
            stoppedEarly = true;
            break;
        }
        const std::int64_t last = judged ? std::min(blocks, first + kStopCheckBlocks) : blocks;
        complete = runPass(Pass::Main, first, last);
        first = last;
    }

    // A point whose quantile fell outside its windows is counted again, its
    // windows on the coarse bins that hold its quantiles: the blocks draw the
    // same trials again, so the counts are those of the first time.
    const std::int64_t done = tally.figures.Count();
    for (std::size_t i = 0; i < points && done > 0; ++i) {
        const CurveHistograms::Located median = tally.curves.Quantile(i, kCurveMedian);
        const CurveHistograms::Located low = tally.curves.Quantile(i, kCurveLow);
        if (median.fine && low.fine)
            continue;
        recounted.push_back(i);
        if (low.coarse == median.coarse)
            tally.curves.SetWindows(i, {low.coarse, 1}, {});
        else
            tally.curves.SetWindows(i, {low.coarse, 1}, {median.coarse, 1});
    }
    // A recount cut short, or not started because the run was cancelled,
    // leaves those points' curves at the centres of their coarse bins.
    bool cancelledRecount = false;
    if (!recounted.empty() &&
        !(complete && runPass(Pass::Recount, 0, (done + kTrialsPerBlock - 1) / kTrialsPerBlock))) {
        cancelledRecount = true;
        for (const std::size_t i : recounted)
            tally.curves.SetWindows(i, {}, {});
    }

    ToleranceResult result = Summarise(tally, std::move(hz), targetDb, trials);
    result.stoppedEarly = stoppedEarly;
    result.cancelled = (result.cancelled && !stoppedEarly) || cancelledRecount;
    if (progress && !result.cancelled)
        progress(1.0);
    return result;
}

} // namespace analysis
