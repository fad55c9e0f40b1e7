// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacementRunner.h"

#include "Placement.h"
#include "WorkerPriority.h"

#include <QMetaObject>

namespace analysis_window {

CPlacementRunner::CPlacementRunner(QObject* parent) : QObject(parent)
{}

CPlacementRunner::~CPlacementRunner()
{
    for (const auto& run : m_runs)
        run->cancel = true;
    for (const auto& run : m_runs)
        if (run->thread.joinable())
            run->thread.join();
}

void CPlacementRunner::Start(Job job)
{
    Cancel();
    auto run = std::make_unique<Run>();
    run->generation = ++m_generation;
    m_running = true;
    Run* const raw = run.get();
    const unsigned generation = raw->generation;
    // The thread owns the job and what it reads; it reaches back only through
    // a queued call, which this object's destructor outlives (it joins every
    // thread first).
    raw->thread = std::thread([this, raw, generation, job = std::move(job)] {
        YieldToTheInterface();
        std::shared_ptr<const forms::FormStudy> study;
        std::exception_ptr error;
        try {
            study = job(raw->cancel);
        } catch (const analysis::PlacementCancelled&) {
            // A run given up: its generation is over, nobody waits for it.
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this, [this, generation, study, error] { OnEnded(generation, study, error); },
            Qt::QueuedConnection);
    });
    m_runs.push_back(std::move(run));
}

void CPlacementRunner::Cancel()
{
    for (const auto& run : m_runs)
        run->cancel = true;
    ++m_generation;
    m_running = false;
}

void CPlacementRunner::OnEnded(unsigned generation,
                               const std::shared_ptr<const forms::FormStudy>& study,
                               const std::exception_ptr& error)
{
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
        if ((*it)->generation == generation) {
            // The thread's last act was to queue this call: it ends at once.
            if ((*it)->thread.joinable())
                (*it)->thread.join();
            m_runs.erase(it);
            break;
        }
    if (generation != m_generation || !m_running)
        return;
    m_running = false;
    if (study)
        emit Finished(study);
    else if (error)
        emit Failed(error);
}

} // namespace analysis_window
