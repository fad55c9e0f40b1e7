// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacementRunner.h"

#include <utility>

namespace analysis_window {

// Hands a job to m_runs and turns its two possible ends, a study or an exception, into the
// Finished and Failed signals.
CPlacementRunner::CPlacementRunner(QObject* parent) : QObject(parent)
{}

void CPlacementRunner::Start(Job job)
{
    using Study = std::shared_ptr<const forms::FormStudy>;
    // A job reports no steps, so the progress callback goes unused and cancel alone is passed on.
    m_runs.Run<Study>(
        [job = std::move(job)](const std::function<void(const NoStep&)>&,
                               const std::atomic<bool>& cancel) { return job(cancel); },
        {.progress = {},
         .finished = [this](const Study& study) { emit Finished(study); },
         .failed = [this](const std::exception_ptr& error) { emit Failed(error); }});
}

void CPlacementRunner::Cancel()
{
    m_runs.Abandon();
}

} // namespace analysis_window
