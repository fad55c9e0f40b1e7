// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundRuns.h"

#include "WorkerPriority.h"

#include <QMetaObject>

#include <utility>

namespace analysis_window {

QString FailureText(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return QString::fromUtf8(thrown.what());
    } catch (...) {
        return {};
    }
}

CBackgroundRuns::CBackgroundRuns(QObject* parent) : QObject(parent)
{}

CBackgroundRuns::~CBackgroundRuns()
{
    Stop();
}

void CBackgroundRuns::Start(Body body)
{
    for (const auto& run : m_runs)
        run->cancel = true;
    auto run = std::make_unique<Thread>();
    run->generation = ++m_generation;
    m_running = true;

    Thread* const raw = run.get();
    const unsigned generation = raw->generation;
    // The thread owns the body and what it reads; it reaches back only
    // through queued calls, which this object outlives (its destructor joins
    // every thread first).
    raw->thread = std::thread([this, raw, generation, body = std::move(body)] {
        YieldToTheInterface();
        const Post post = [this, generation](std::function<void()> call) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, call = std::move(call)] {
                    if (IsLatest(generation))
                        call();
                },
                Qt::QueuedConnection);
        };
        std::function<void()> last = body(post, &raw->cancel);
        QMetaObject::invokeMethod(
            this,
            [this, generation, last = std::move(last)] {
                Reap(generation);
                if (!IsLatest(generation))
                    return;
                m_running = false;
                if (last)
                    last();
            },
            Qt::QueuedConnection);
    });
    m_runs.push_back(std::move(run));
}

void CBackgroundRuns::CancelLatest()
{
    for (const auto& run : m_runs)
        if (run->generation == m_generation)
            run->cancel = true;
}

void CBackgroundRuns::Abandon()
{
    for (const auto& run : m_runs)
        run->cancel = true;
    // Calls already queued by the threads find a generation that is over.
    ++m_generation;
    m_running = false;
}

void CBackgroundRuns::Stop()
{
    for (const auto& run : m_runs)
        run->cancel = true;
    for (const auto& run : m_runs)
        if (run->thread.joinable())
            run->thread.join();
    m_runs.clear();
    ++m_generation;
    m_running = false;
}

void CBackgroundRuns::Reap(unsigned generation)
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
