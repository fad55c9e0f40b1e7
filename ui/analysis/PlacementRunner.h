// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an analysis that places a stock of measured parts (a second or two for
// a few hundred parts) off the interface thread (CBackgroundRuns): its end
// comes back as a signal, only the latest run's. A cancelled run gives up at
// its next move (analysis::PlacementCancelled) and is heard of no more.
#pragma once

#include "BackgroundRuns.h"
#include "NetworkForm.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace analysis_window {

class CPlacementRunner : public QObject
{
    Q_OBJECT

public:
    explicit CPlacementRunner(QObject* parent = nullptr);

    // The analysis to run; it owns what it reads and gives up when cancel is
    // set (forms::NetworkForm::RunCancellable).
    using Job =
        std::function<std::shared_ptr<const forms::FormStudy>(const std::atomic<bool>& cancel)>;

    // Starts a run of job, cancelling the one under way; nothing more is
    // heard of that one.
    void Start(Job job);
    // Cancels every run without waiting for it; nothing more is emitted.
    void Cancel();
    bool IsRunning() const { return m_runs.IsRunning(); }

signals:
    void Finished(const std::shared_ptr<const forms::FormStudy>& study);
    // The analysis threw: what it threw, for the caller to put in words.
    void Failed(const std::exception_ptr& error);

private:
    CBackgroundRuns m_runs;
};

} // namespace analysis_window
