// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacementRunner.h"

#include <utility>

namespace analysis_window {

CPlacementRunner::CPlacementRunner(QObject* parent) : QObject(parent)
{}

void CPlacementRunner::Start(Job job)
{
    m_runs.Start(
        [this, job = std::move(job)](const CBackgroundRuns::Post&,
                                     const std::atomic<bool>* cancel) -> std::function<void()> {
            try {
                std::shared_ptr<const forms::FormStudy> study = job(*cancel);
                return [this, study] { emit Finished(study); };
            } catch (...) {
                return [this, error = std::current_exception()] { emit Failed(error); };
            }
        });
}

void CPlacementRunner::Cancel()
{
    m_runs.Abandon();
}

} // namespace analysis_window
