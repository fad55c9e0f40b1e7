// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToleranceRunner.h"

#include <exception>
#include <memory>
#include <utility>

namespace analysis_window {

CToleranceRunner::CToleranceRunner(QObject* parent) : QObject(parent)
{}

void CToleranceRunner::Start(Job job)
{
    m_runs.Start(
        [this, job = std::move(job)](const CBackgroundRuns::Post& post,
                                     const std::atomic<bool>* cancel) -> std::function<void()> {
            try {
                const auto progress = [this, &post](double fraction) {
                    post([this, fraction] { emit Progress(fraction); });
                };
                auto result = std::make_shared<analysis::ToleranceStudy>(job(progress, cancel));
                return [this, result] { emit Finished(*result); };
            } catch (const std::exception& error) {
                return [this, failure = QString::fromUtf8(error.what())] { emit Failed(failure); };
            }
        });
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
