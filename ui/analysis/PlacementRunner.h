// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an analysis that places a stock of measured parts (a second or two for
// a few hundred parts) off the interface thread, as CToleranceRunner runs the
// tolerance study: one thread and cancel flag a run, its end brought back by
// a queued call, and only the latest run's passed on. A cancelled run gives
// up at its next move (analysis::PlacementCancelled) and is heard of no more.
#pragma once

#include "NetworkForm.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace analysis_window {

class CPlacementRunner : public QObject
{
    Q_OBJECT

public:
    explicit CPlacementRunner(QObject* parent = nullptr);
    // Cancels every run and waits for its thread.
    ~CPlacementRunner() override;

    // The analysis to run; it owns what it reads and gives up when cancel is
    // set (forms::NetworkForm::RunCancellable).
    using Job =
        std::function<std::shared_ptr<const forms::FormStudy>(const std::atomic<bool>& cancel)>;

    // Starts a run of job, cancelling the one under way; nothing more is
    // heard of that one.
    void Start(Job job);
    // Cancels every run without waiting for it; nothing more is emitted.
    void Cancel();
    bool IsRunning() const { return m_running; }

signals:
    void Finished(const std::shared_ptr<const forms::FormStudy>& study);
    // The analysis threw: what it threw, for the caller to put in words.
    void Failed(const std::exception_ptr& error);

private:
    struct Run
    {
        unsigned generation = 0;
        std::atomic<bool> cancel{false};
        std::thread thread;
    };

    void OnEnded(unsigned generation, const std::shared_ptr<const forms::FormStudy>& study,
                 const std::exception_ptr& error);

    std::vector<std::unique_ptr<Run>> m_runs;
    unsigned m_generation = 0;
    bool m_running = false;
};

} // namespace analysis_window
