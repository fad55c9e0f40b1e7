// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToleranceRunner.h"

#include "WorkerPriority.h"

#include <QMetaObject>

#include <exception>

namespace analysis_window {

CToleranceRunner::CToleranceRunner(QObject* parent) : QObject(parent)
{}

CToleranceRunner::~CToleranceRunner()
{
    Stop();
}

void CToleranceRunner::Start(Job job)
{
    for (const auto& run : m_runs)
        run->cancel = true;
    auto run = std::make_unique<Run>();
    run->generation = ++m_generation;
    m_running = true;

    Run* const raw = run.get();
    const unsigned generation = raw->generation;
    // The thread owns the job and what it reads; it reaches back only
    // through queued calls, which this object's destructor outlives (it
    // joins every thread first).
    raw->thread = std::thread([this, raw, generation, job = std::move(job)] {
        YieldToTheInterface();
        std::shared_ptr<analysis::ToleranceStudy> result;
        QString failure;
        try {
            const auto progress = [this, generation](double fraction) {
                QMetaObject::invokeMethod(
                    this, [this, generation, fraction] { OnProgress(generation, fraction); },
                    Qt::QueuedConnection);
            };
            result = std::make_shared<analysis::ToleranceStudy>(job(progress, &raw->cancel));
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        QMetaObject::invokeMethod(
            this, [this, generation, result, failure] { OnEnded(generation, result, failure); },
            Qt::QueuedConnection);
    });
    m_runs.push_back(std::move(run));
}

void CToleranceRunner::Cancel()
{
    for (const auto& run : m_runs)
        if (run->generation == m_generation)
            run->cancel = true;
}

void CToleranceRunner::Stop()
{
    for (const auto& run : m_runs)
        run->cancel = true;
    for (const auto& run : m_runs)
        if (run->thread.joinable())
            run->thread.join();
    m_runs.clear();
    // Calls already queued by the threads find a generation that is over.
    ++m_generation;
    m_running = false;
}

void CToleranceRunner::OnProgress(unsigned generation, double fraction)
{
    if (generation == m_generation && m_running)
        emit Progress(fraction);
}

void CToleranceRunner::OnEnded(unsigned generation,
                               const std::shared_ptr<analysis::ToleranceStudy>& result,
                               const QString& failure)
{
    Reap(generation);
    if (generation != m_generation || !m_running)
        return;
    m_running = false;
    if (result)
        emit Finished(*result);
    else
        emit Failed(failure);
}

void CToleranceRunner::Reap(unsigned generation)
{
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
        if ((*it)->generation == generation) {
            // The thread's last act was to queue this call: it ends at once.
            if ((*it)->thread.joinable())
                (*it)->thread.join();
            m_runs.erase(it);
            return;
        }
}

} // namespace analysis_window
