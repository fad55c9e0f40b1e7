// SPDX-License-Identifier: GPL-3.0-or-later
// The one worker of the window's long runs, with jobs that wait for the test
// to let them go: a cancelled run ends with what it has, an abandoned or
// replaced one is heard of no more, a failure arrives as what was thrown, and
// nothing arrives once the worker is gone.
#include "BackgroundRuns.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using analysis_window::CBackgroundRuns;
using analysis_window::FailureText;
using analysis_window::RunHandlers;

namespace {

// What the interface thread heard of the runs, in order: "step n", "done n"
// or "failed what".
struct Heard
{
    std::vector<std::string> events;

    RunHandlers<int, int> Handlers()
    {
        return {
            .progress =
                [this](const int& step) { events.push_back("step " + std::to_string(step)); },
            .finished =
                [this](const int& result) { events.push_back("done " + std::to_string(result)); },
            .failed =
                [this](const std::exception_ptr& error) {
                    events.push_back("failed " + FailureText(error).toStdString());
                }};
    }
};

// A gate a job waits at until the test opens it.
struct Gate
{
    std::binary_semaphore open{0};
};

// Lets the queued calls of ended runs arrive.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

} // namespace

class BackgroundRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void StepsThenTheResultArriveInOrder();
    void ACancelledRunEndsWithWhatItHas();
    void AnAbandonedRunIsHeardOfNoMore();
    void OnlyTheLatestRunIsHeard();
    void AFailureArrivesAsWhatWasThrown();
    void NothingArrivesOnceTheWorkerIsGone();
};

void BackgroundRunsTest::StepsThenTheResultArriveInOrder()
{
    Heard heard;
    CBackgroundRuns runs;
    runs.Run<int, int>(
        [](const std::function<void(const int&)>& progress, const std::atomic<bool>&) {
            for (int step = 1; step <= 3; ++step)
                progress(step);
            return 42;
        },
        heard.Handlers());
    QVERIFY(runs.IsRunning());
    QTRY_VERIFY(!runs.IsRunning());
    QCOMPARE(heard.events, (std::vector<std::string>{"step 1", "step 2", "step 3", "done 42"}));
}

void BackgroundRunsTest::ACancelledRunEndsWithWhatItHas()
{
    Heard heard;
    CBackgroundRuns runs;
    runs.Run<int, int>(
        [](const std::function<void(const int&)>&, const std::atomic<bool>& cancel) {
            while (!cancel)
                std::this_thread::yield();
            return 7;
        },
        heard.Handlers());
    runs.CancelLatest();
    QTRY_VERIFY(!runs.IsRunning());
    QCOMPARE(heard.events, std::vector<std::string>{"done 7"});
}

void BackgroundRunsTest::AnAbandonedRunIsHeardOfNoMore()
{
    Heard heard;
    Gate gate;
    CBackgroundRuns runs;
    runs.Run<int, int>(
        [&gate](const std::function<void(const int&)>& progress, const std::atomic<bool>&) {
            progress(1);
            gate.open.acquire();
            return 1;
        },
        heard.Handlers());
    runs.Abandon();
    QVERIFY(!runs.IsRunning());
    gate.open.release();
    Settle();
    QCOMPARE(heard.events, std::vector<std::string>{});
}

void BackgroundRunsTest::OnlyTheLatestRunIsHeard()
{
    Heard heard;
    Gate first;
    std::atomic<bool> firstSawCancel{false};
    CBackgroundRuns runs;
    runs.Run<int, int>(
        [&](const std::function<void(const int&)>& progress, const std::atomic<bool>& cancel) {
            progress(1);
            first.open.acquire();
            firstSawCancel = cancel.load();
            progress(2);
            return 1;
        },
        heard.Handlers());
    runs.Run<int, int>(
        [](const std::function<void(const int&)>& progress, const std::atomic<bool>&) {
            progress(10);
            return 10;
        },
        heard.Handlers());
    QTRY_VERIFY(!runs.IsRunning());
    // The first run ends after the second: its steps and result still find
    // their way to the queue, and are dropped there.
    first.open.release();
    Settle();
    QVERIFY(firstSawCancel);
    QCOMPARE(heard.events, (std::vector<std::string>{"step 10", "done 10"}));
}

void BackgroundRunsTest::AFailureArrivesAsWhatWasThrown()
{
    Heard heard;
    CBackgroundRuns runs;
    runs.Run<int, int>(
        [](const std::function<void(const int&)>&, const std::atomic<bool>&) -> int {
            throw std::runtime_error("no parts");
        },
        heard.Handlers());
    QTRY_VERIFY(!runs.IsRunning());
    runs.Run<int, int>(
        [](const std::function<void(const int&)>&, const std::atomic<bool>&) -> int { throw 7; },
        heard.Handlers());
    QTRY_VERIFY(!runs.IsRunning());
    QCOMPARE(heard.events, (std::vector<std::string>{"failed no parts", "failed "}));
}

void BackgroundRunsTest::NothingArrivesOnceTheWorkerIsGone()
{
    Heard heard;
    Gate gate;
    std::atomic<bool> ended{false};
    auto runs = std::make_unique<CBackgroundRuns>();
    runs->Run<int, int>(
        [&](const std::function<void(const int&)>& progress, const std::atomic<bool>& cancel) {
            progress(1);
            gate.open.release();
            while (!cancel)
                std::this_thread::yield();
            ended = true;
            return 1;
        },
        heard.Handlers());
    // The step is queued; the worker goes before it is carried out, waiting
    // for the run's thread to end.
    gate.open.acquire();
    runs.reset();
    QVERIFY(ended);
    Settle();
    QCOMPARE(heard.events, std::vector<std::string>{});
}

QTEST_GUILESS_MAIN(BackgroundRunsTest)
#include "BackgroundRunsTest.moc"
