// SPDX-License-Identifier: GPL-3.0-or-later
#include "YieldRunner.h"

#include <exception>
#include <memory>
#include <utility>

namespace analysis_window {

CYieldRunner::CYieldRunner(QObject* parent) : QObject(parent)
{}

void CYieldRunner::Start(Job job)
{
    m_latestFinished = false;
    m_runs.Start(
        [this, job = std::move(job)](const CBackgroundRuns::Post& post,
                                     const std::atomic<bool>* cancel) -> std::function<void()> {
            try {
                const auto update = [this, &post](const forms::YieldStudy& sofar) {
                    post([this, sofar] { emit Updated(sofar); });
                };
                auto study = std::make_shared<forms::YieldStudy>(job(update, cancel));
                return [this, study] {
                    m_latestFinished = !study->cancelled;
                    emit Finished(*study);
                };
            } catch (const std::exception& error) {
                return [this, failure = QString::fromUtf8(error.what())] { emit Failed(failure); };
            }
        });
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
