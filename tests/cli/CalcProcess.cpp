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

constexpr int kTimeoutMs = 120000;

// A reader of just enough JSON to see objects and keys in order: strings,
// objects, arrays, and anything else up to the next delimiter.
class KeyScanner
{
public:
    explicit KeyScanner(const std::string& text) : m_text(text) {}

    std::vector<ObjectKeys> Scan()
    {
        Value("");
        return std::move(m_objects);
    }

private:
    const std::string& m_text;
    std::size_t m_at = 0;
    std::vector<ObjectKeys> m_objects;

    void SkipBlanks()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    std::string String()
    {
        std::string text;
        for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
            if (m_text[m_at] == '\\')
                ++m_at;
            text += m_text[m_at];
        }
        ++m_at;
        return text;
    }

    void Value(const std::string& path)
    {
        SkipBlanks();
        if (m_at >= m_text.size())
            return;
        const char c = m_text[m_at];
        if (c == '{') {
            const std::size_t index = m_objects.size();
            m_objects.push_back({path, {}});
            ++m_at;
            for (SkipBlanks(); m_at < m_text.size() && m_text[m_at] != '}'; SkipBlanks()) {
                if (m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                const std::string key = String();
                m_objects[index].keys.push_back(key);
                SkipBlanks();
                ++m_at; // the colon
                Value(path.empty() ? key : path + "." + key);
            }
            ++m_at;
        } else if (c == '[') {
            ++m_at;
            for (SkipBlanks(); m_at < m_text.size() && m_text[m_at] != ']'; SkipBlanks()) {
                if (m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                Value(path + "[]");
            }
            ++m_at;
        } else if (c == '"') {
            String();
        } else {
            while (m_at < m_text.size() && m_text[m_at] != ',' && m_text[m_at] != '}' &&
                   m_text[m_at] != ']')
                ++m_at;
        }
    }
};

} // namespace

Run RunCalc(const QStringList& arguments, const RunOptions& options)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
    EXPECT_EQ(QJsonParseError::NoError, error.error) << json.substr(0, 200);
    return document.object();
}

std::vector<ObjectKeys> ObjectsInOrder(const std::string& json)
{
    return KeyScanner(json).Scan();
}

std::string ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

std::string ReadFifoWhile(const QString& path, const std::function<void()>& run)
{
    const std::string fifo = path.toStdString();
    std::string text;
    std::atomic<bool> done = false;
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
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
        std::this_thread::yield();
    }
    reader.join();
    return text;
}

} // namespace calc_process
