// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the yield study (the fewest sections at a yield for each matching
// plan) off the interface thread, as CToleranceRunner runs the tolerance
// study: one thread and cancel flag a run, the study so far after every count
// of sections tried and the whole study at the end brought back by queued
// calls, and only those of the latest run passed on.
#pragma once

#include "YieldStudy.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace analysis_window {

class CYieldRunner : public QObject
{
    Q_OBJECT

public:
    explicit CYieldRunner(QObject* parent = nullptr);
    ~CYieldRunner() override;

    // A yield study to run, reporting as RunYieldStudy does; it owns what it
    // reads.
    using Job = std::function<forms::YieldStudy(
        const std::function<void(const forms::YieldStudy& sofar)>& update,
        const std::atomic<bool>* cancel)>;

    // Starts a run, cancelling the one under way; nothing more is heard of it.
    void Start(Job job);
    // Cancels every run without waiting for it; nothing more is emitted.
    void Cancel();
    // Cancels every run and waits for its thread; nothing more is emitted.
    void Stop();
    bool IsRunning() const { return m_running; }
    // Whether the latest run ended whole, with Finished (not cancelled,
    // stopped or failed): its study is the whole study of its choices.
    bool LatestFinished() const { return m_latestFinished; }

signals:
    void Updated(const forms::YieldStudy& sofar);
    void Finished(const forms::YieldStudy& study);
    void Failed(const QString& reason);

private:
    struct Run
    {
        unsigned generation = 0;
        std::atomic<bool> cancel{false};
        std::thread thread;
    };

    void OnUpdated(unsigned generation, const forms::YieldStudy& sofar);
    void OnEnded(unsigned generation, const std::shared_ptr<forms::YieldStudy>& study,
                 const QString& failure);
    void Reap(unsigned generation);

    std::vector<std::unique_ptr<Run>> m_runs;
    unsigned m_generation = 0;
    bool m_running = false;
    bool m_latestFinished = false;
};

} // namespace analysis_window
