// SPDX-License-Identifier: GPL-3.0-or-later
#include "YieldRunner.h"

#include "WorkerPriority.h"

#include <QMetaObject>

#include <exception>

namespace analysis_window {

CYieldRunner::CYieldRunner(QObject* parent) : QObject(parent)
{}

CYieldRunner::~CYieldRunner()
{
    Stop();
}

void CYieldRunner::Start(Job job)
{
    for (const auto& run : m_runs)
        run->cancel = true;
    auto run = std::make_unique<Run>();
    run->generation = ++m_generation;
    m_running = true;
    m_latestFinished = false;
    Run* const raw = run.get();
    const unsigned generation = raw->generation;
    raw->thread = std::thread([this, raw, generation, job = std::move(job)] {
        YieldToTheInterface();
        std::shared_ptr<forms::YieldStudy> study;
        QString failure;
        try {
            const auto update = [this, generation](const forms::YieldStudy& sofar) {
                QMetaObject::invokeMethod(
                    this, [this, generation, sofar] { OnUpdated(generation, sofar); },
                    Qt::QueuedConnection);
            };
            study = std::make_shared<forms::YieldStudy>(job(update, &raw->cancel));
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        QMetaObject::invokeMethod(
            this, [this, generation, study, failure] { OnEnded(generation, study, failure); },
            Qt::QueuedConnection);
    });
    m_runs.push_back(std::move(run));
}

void CYieldRunner::Cancel()
{
    for (const auto& run : m_runs)
        run->cancel = true;
    ++m_generation;
    m_running = false;
    m_latestFinished = false;
}

void CYieldRunner::Stop()
{
    for (const auto& run : m_runs)
        run->cancel = true;
    for (const auto& run : m_runs)
        if (run->thread.joinable())
            run->thread.join();
    m_runs.clear();
    ++m_generation;
    m_running = false;
    m_latestFinished = false;
}

void CYieldRunner::OnUpdated(unsigned generation, const forms::YieldStudy& sofar)
{
    if (generation == m_generation && m_running)
        emit Updated(sofar);
}

void CYieldRunner::OnEnded(unsigned generation, const std::shared_ptr<forms::YieldStudy>& study,
                           const QString& failure)
{
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
        if ((*it)->generation == generation) {
            if ((*it)->thread.joinable())
                (*it)->thread.join();
            m_runs.erase(it);
            break;
        }
    if (generation != m_generation || !m_running)
        return;
    m_running = false;
    m_latestFinished = study && !study->cancelled;
    if (study)
        emit Finished(*study);
    else
        emit Failed(failure);
}

} // namespace analysis_window
