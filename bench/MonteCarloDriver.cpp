// SPDX-License-Identifier: GPL-3.0-or-later
// The tolerance study that montecarlo-vs-ngspice.sh times and measures: the
// 6-section 300-3000 Hz design (22 nF, ideal sources, open load), 1 %
// resistors and 5 % capacitors, uniform and independent, 65 points.
//   montecarlo_driver parts           the design's parts, one "R|C ohm|farad" a line
//   montecarlo_driver run TRIALS THREADS
//                                     runs the study, prints its time, figures and
//                                     the process's peak resident memory
#include "Design.h"
#include "polyphase/MonteCarlo.h"
#include "polyphase/Network.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>

#include <sys/resource.h>

namespace {

constexpr int kSections = 6;
constexpr double kLowHz = 300.0;
constexpr double kHighHz = 3000.0;
constexpr double kCapacitanceNf = 22.0;

std::string Text(double x)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

std::optional<int> Integer(std::string_view text)
{
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

int Usage()
{
    std::cerr << "usage: montecarlo_driver parts | run TRIALS THREADS\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const analysis::Design design =
        analysis::MakeDesign(kSections, kLowHz, kHighHz, kCapacitanceNf);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "parts" && argc == 2) {
        for (double r : design.resistanceOhm)
            std::cout << "R " << Text(r) << "\n";
        std::cout << "C " << Text(design.capacitanceFarad) << "\n";
        return 0;
    }
    const std::optional<int> trials = argc == 4 ? Integer(argv[2]) : std::nullopt;
    const std::optional<int> threads = argc == 4 ? Integer(argv[3]) : std::nullopt;
    if (mode != "run" || !trials || !threads)
        return Usage();

    analysis::TolerancePlan plan;
    plan.resistorPct = 1.0;
    plan.capacitorPct = 5.0;
    plan.trials = *trials;
    plan.threads = *threads;
    plan.points = 65;
    const analysis::BuiltNetwork network =
        analysis::DesignNetwork(design, analysis::SectionOrder::Ascending, {});
    const auto start = std::chrono::steady_clock::now();
    const analysis::ToleranceResult result =
        analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, {});
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "seconds " << Text(elapsed.count()) << "\ntrials " << result.trialsDone
              << "\nmean " << Text(result.mean) << "\np50 " << Text(result.p50) << "\npeak_kib "
              << usage.ru_maxrss << "\n";
    return 0;
}
