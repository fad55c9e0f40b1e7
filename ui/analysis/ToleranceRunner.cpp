// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToleranceRunner.h"

#include <utility>

namespace analysis_window {

// Hands a tolerance study to the background runner and turns its progress, result or exception
// into the signals Progress, Finished and Failed.
CToleranceRunner::CToleranceRunner(QObject* parent) : QObject(parent)
{}

void CToleranceRunner::Start(Job job)
{
    m_runs.Run<analysis::ToleranceStudy, double>(
        [job = std::move(job)](const std::function<void(const double&)>& progress,
                               const std::atomic<bool>& cancel) {
            // The runner supplies the cancel flag as a reference while a Job takes a pointer,
            // hence the address; the job never receives null here.
            return job([&progress](double fraction) { progress(fraction); }, &cancel);
        },
        {.progress = [this](double fraction) { emit Progress(fraction); },
         .finished = [this](const analysis::ToleranceStudy& result) { emit Finished(result); },
         .failed = [this](const std::exception_ptr& error) { emit Failed(FailureText(error)); }});
}

void CToleranceRunner::Cancel()
{
    m_runs.CancelLatest();
}

void CToleranceRunner::Stop()
{
    m_runs.Stop();
}

} // namespace analysis_window
