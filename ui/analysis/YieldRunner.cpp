// SPDX-License-Identifier: GPL-3.0-or-later
#include "YieldRunner.h"

#include <utility>

namespace analysis_window {

// Hands each job to m_runs and turns its callbacks into signals, while m_latestFinished records
// whether the latest run ended whole: Start, Cancel and Stop clear it, and only an uncancelled
// study sets it.
CYieldRunner::CYieldRunner(QObject* parent) : QObject(parent)
{}

void CYieldRunner::Start(Job job)
{
    m_latestFinished = false;
    m_runs.Run<forms::YieldStudy, forms::YieldStudy>(
        [job = std::move(job)](const std::function<void(const forms::YieldStudy&)>& update,
                               const std::atomic<bool>& cancel) { return job(update, &cancel); },
        {.progress = [this](const forms::YieldStudy& sofar) { emit Updated(sofar); },
         .finished =
             [this](const forms::YieldStudy& study) {
                 // Set before the signal, so that a directly connected slot asking LatestFinished
                 // already gets the new answer.
                 m_latestFinished = !study.cancelled;
                 emit Finished(study);
             },
         .failed = [this](const std::exception_ptr& error) { emit Failed(FailureText(error)); }});
}

void CYieldRunner::Cancel()
{
    m_runs.Abandon();
    m_latestFinished = false;
}

void CYieldRunner::Stop()
{
    m_runs.Stop();
    m_latestFinished = false;
}

} // namespace analysis_window
