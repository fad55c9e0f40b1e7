// SPDX-License-Identifier: GPL-3.0-or-later
// The one worker of the window's long runs (the tolerance and yield studies,
// the placement of a stock, the best common capacitor, the report's missing
// studies): each run has its own thread, with lowered priority, and cancel
// flag; what it hands back comes to this object's thread through queued
// calls, and only those of the latest run are carried out, so a run that was
// replaced, abandoned or outlived by this object can never show its figures.
// A run touches no widget but through those calls.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace analysis_window {

// What a run that reports nothing on its way reports.
struct NoStep
{};

// What the interface thread hears of a typed run: each step it reports, its
// result, or what it threw. An empty one is not called.
template <class Result, class Step = NoStep> struct RunHandlers
{
    std::function<void(const Step& step)> progress;
    std::function<void(const Result& result)> finished;
    std::function<void(const std::exception_ptr& error)> failed;
};

// A typed run's work, on its thread: it reports through progress, stops early
// when cancel is set, and owns everything it reads.
template <class Result, class Step = NoStep>
using RunJob = std::function<Result(const std::function<void(const Step& step)>& progress,
                                    const std::atomic<bool>& cancel)>;

// The text of what a run threw: its what() for a standard exception, empty
// for anything else.
QString FailureText(const std::exception_ptr& error);

class CBackgroundRuns : public QObject
{
public:
    explicit CBackgroundRuns(QObject* parent = nullptr);
    // Stops every run and waits for its thread.
    ~CBackgroundRuns() override;

    // Starts a run of job, cancelling the one under way; nothing more is
    // heard of that one. Its steps, then its result or its failure, reach
    // handlers on this object's thread while it is the latest run.
    // Result and Step are named at the call (Step NoStep if left out).
    template <class Result, class Step = NoStep>
    void Run(std::type_identity_t<RunJob<Result, Step>> job,
             std::type_identity_t<RunHandlers<Result, Step>> handlers);

    // Queues a call to this object's thread, carried out while the run that
    // queued it is the latest and still running.
    using Post = std::function<void(std::function<void()> call)>;
    // What a run does on its thread: it reports through post, stops early
    // when cancel is set, and returns its last call, carried out on this
    // object's thread once it has ended (if it is still the latest; the runs
    // are then over).
    using Body =
        std::function<std::function<void()>(const Post& post, const std::atomic<bool>* cancel)>;

    // Run without types: starts a run of body, cancelling the one under way.
    void Start(Body body);
    // Sets the cancel flag of the latest run: it still ends with its result
    // (which may say how far it came) or its failure.
    void CancelLatest();
    // Cancels every run without waiting; nothing more is heard of them.
    void Abandon();
    // Cancels every run and waits until each thread has ended; nothing more
    // is heard of them.
    void Stop();
    bool IsRunning() const { return m_running; }

private:
    struct Thread
    {
        unsigned generation = 0;
        std::atomic<bool> cancel{false};
        std::thread thread;
    };

    bool IsLatest(unsigned generation) const { return generation == m_generation && m_running; }
    void Reap(unsigned generation);

    std::vector<std::unique_ptr<Thread>> m_runs;
    unsigned m_generation = 0;
    bool m_running = false;
};

template <class Result, class Step>
void CBackgroundRuns::Run(std::type_identity_t<RunJob<Result, Step>> job,
                          std::type_identity_t<RunHandlers<Result, Step>> handlers)
{
    // The calls queued from the thread share the handlers: they may be
    // carried out after the thread, and the job with it, has ended.
    auto shared = std::make_shared<const RunHandlers<Result, Step>>(std::move(handlers));
    Start([job = std::move(job), shared](const Post& post,
                                         const std::atomic<bool>* cancel) -> std::function<void()> {
        try {
            const std::function<void(const Step&)> progress = [&post, &shared](const Step& step) {
                if (shared->progress)
                    post([shared, step] { shared->progress(step); });
            };
            auto result = std::make_shared<const Result>(job(progress, *cancel));
            return [shared, result] {
                if (shared->finished)
                    shared->finished(*result);
            };
        } catch (...) {
            return [shared, error = std::current_exception()] {
                if (shared->failed)
                    shared->failed(error);
            };
        }
    });
}

} // namespace analysis_window
