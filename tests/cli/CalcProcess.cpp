// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace calc_process {
namespace {

// Runs the program as a child, waits for its end and hands back its exit code with both output
// streams as strings; the JSON helpers build on that run. The file and FIFO helpers let a test
// look at what the program wrote elsewhere. The wait is capped at two minutes.
constexpr int kTimeoutMs = 120000;

} // namespace

Run RunCalc(const QStringList& arguments, const RunOptions& options)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, so the tester's own settings do not change the
    // number format.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (options.childModifier)
        process.setChildProcessModifier(options.childModifier);
    process.start(options.program, arguments);
    process.waitForFinished(kTimeoutMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QJsonObject ParseObject(const std::string& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    // The function returns a value, so an ASSERT cannot be used; the caller gets an empty object
    // and goes on.
    EXPECT_EQ(QJsonParseError::NoError, error.error) << json.substr(0, 200);
    return document.object();
}

QJsonObject AnalysisOf(const QStringList& arguments)
{
    const Run run = RunCalc(QStringList{"-f", "json"} + arguments);
    EXPECT_EQ(0, run.exitCode) << run.err;
    return ParseObject(run.out)["analysis"].toObject();
}

std::string ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void WriteFile(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.data(), static_cast<qint64>(text.size()));
}

std::string ReadFifoWhile(const QString& path, const std::function<void()>& run)
{
    const std::string fifo = path.toStdString();
    std::string text;
    std::atomic<bool> done = false;
    // Opening a FIFO for reading blocks until a writer opens it, so this needs its own thread.
    std::thread reader([&] {
        std::ifstream stream(fifo, std::ios::binary);
        std::ostringstream all;
        all << stream.rdbuf();
        text = all.str();
        done = true;
    });
    run();
    // A reader still waiting for a writer gets one that writes nothing.
    while (!done) {
        // Without O_NONBLOCK this open would itself wait for a reader; with it, it fails and the
        // loop tries again. Closing at once gives the waiting reader its end of file.
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
        std::this_thread::yield();
    }
    // The join comes before text is read, so the reader thread no longer touches it.
    reader.join();
    return text;
}

} // namespace calc_process
