// SPDX-License-Identifier: GPL-3.0-or-later
// The thread bookkeeping of the window's long runs (the tolerance study, the
// yield study, the placement of a stock): each run has its own thread and
// cancel flag; what it hands back comes to this object's thread through
// queued calls, and only those of the latest run are carried out, so a run
// that was replaced can never show its figures. A run touches no widget but
// through those calls.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace analysis_window {

class CBackgroundRuns : public QObject
{
public:
    explicit CBackgroundRuns(QObject* parent = nullptr);
    // Stops every run and waits for its thread.
    ~CBackgroundRuns() override;

    // Queues a call to this object's thread, carried out while the run that
    // queued it is the latest and still running.
    using Post = std::function<void(std::function<void()> call)>;
    // What a run does on its thread, with lowered priority: it reports
    // through post, stops early when cancel is set, and returns its last
    // call, carried out on this object's thread once it has ended (if it is
    // still the latest; the runs are then over).
    using Body =
        std::function<std::function<void()>(const Post& post, const std::atomic<bool>* cancel)>;

    // Starts a run of body, cancelling the one under way; nothing more is
    // heard of that one.
    void Start(Body body);
    // Sets the cancel flag of the latest run: it still ends with its last
    // call (which may say how far it came).
    void CancelLatest();
    // Cancels every run without waiting; nothing more is heard of them.
    void Abandon();
    // Cancels every run and waits until each thread has ended; nothing more
    // is heard of them.
    void Stop();
    bool IsRunning() const { return m_running; }

private:
    struct Run
    {
        unsigned generation = 0;
        std::atomic<bool> cancel{false};
        std::thread thread;
    };

    bool IsLatest(unsigned generation) const { return generation == m_generation && m_running; }
    void Reap(unsigned generation);

    std::vector<std::unique_ptr<Run>> m_runs;
    unsigned m_generation = 0;
    bool m_running = false;
};

} // namespace analysis_window
