// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the tolerance study (Monte Carlo) of a built network, of either form,
// off the interface thread. Each run has its own thread and cancel flag; its progress and result
// come back to this object's thread through queued calls, and only those of
// the latest run are passed on, so a run that was replaced can never show its
// figures. The worker touches no widget and no member of this object but
// through those calls.
#pragma once

#include "TolerancePlan.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace analysis_window {

class CToleranceRunner : public QObject
{
    Q_OBJECT

public:
    explicit CToleranceRunner(QObject* parent = nullptr);
    // Stops every run and waits for its thread.
    ~CToleranceRunner() override;

    // A tolerance study to run: it reports its progress and stops early when
    // cancel is set, as RunToleranceStudy does. It owns everything it reads.
    using Job = std::function<analysis::ToleranceStudy(
        const std::function<void(double fraction)>& progress, const std::atomic<bool>* cancel)>;

    // Starts a run of job, cancelling the one under way; nothing more is
    // heard of that one.
    void Start(Job job);
    // Cancels the run under way: it ends with Finished, its result marked
    // cancelled and covering the trials done.
    void Cancel();
    // Cancels every run and waits until each thread has ended; nothing more
    // is emitted for them.
    void Stop();
    bool IsRunning() const { return m_running; }

signals:
    void Progress(double fraction);
    void Finished(const analysis::ToleranceStudy& result);
    void Failed(const QString& reason);

private:
    struct Run
    {
        unsigned generation = 0;
        std::atomic<bool> cancel{false};
        std::thread thread;
    };

    // On this object's thread, from the worker.
    void OnProgress(unsigned generation, double fraction);
    void OnEnded(unsigned generation, const std::shared_ptr<analysis::ToleranceStudy>& result,
                 const QString& failure);
    void Reap(unsigned generation);

    std::vector<std::unique_ptr<Run>> m_runs;
    unsigned m_generation = 0;
    bool m_running = false;
};

} // namespace analysis_window
