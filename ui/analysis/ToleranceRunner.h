// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the tolerance study (Monte Carlo) of a built network, of any form,
// off the interface thread (CBackgroundRuns): its progress and result come
// back as signals, only those of the latest run.
#pragma once

#include "BackgroundRuns.h"
#include "TolerancePlan.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

namespace analysis_window {

class CToleranceRunner : public QObject
{
    Q_OBJECT

public:
    explicit CToleranceRunner(QObject* parent = nullptr);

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
    bool IsRunning() const { return m_runs.IsRunning(); }

signals:
    void Progress(double fraction);
    void Finished(const analysis::ToleranceStudy& result);
    void Failed(const QString& reason);

private:
    CBackgroundRuns m_runs;
};

} // namespace analysis_window
