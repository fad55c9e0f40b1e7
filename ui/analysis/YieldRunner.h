// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the yield study (the fewest sections at a yield for each matching
// plan) off the interface thread (CBackgroundRuns): the study so far after
// every count of sections tried and the whole study at the end come back as
// signals, only those of the latest run.
#pragma once

#include "BackgroundRuns.h"
#include "YieldStudy.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

namespace analysis_window {

class CYieldRunner : public QObject
{
    Q_OBJECT

public:
    explicit CYieldRunner(QObject* parent = nullptr);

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
    bool IsRunning() const { return m_runs.IsRunning(); }
    // Whether the latest run ended whole, with Finished (not cancelled,
    // stopped or failed): its study is the whole study of its choices.
    bool LatestFinished() const { return m_latestFinished; }

signals:
    void Updated(const forms::YieldStudy& sofar);
    void Finished(const forms::YieldStudy& study);
    void Failed(const QString& reason);

private:
    CBackgroundRuns m_runs;
    bool m_latestFinished = false;
};

} // namespace analysis_window
