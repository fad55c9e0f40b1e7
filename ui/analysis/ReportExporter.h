// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's report: what the window has finished goes in as it
// is, what it lacks (its tolerance or yield study still running, or stopped)
// runs on a worker thread (CBackgroundRuns) under a progress dialog that can
// cancel it; the file is then drawn and written on the interface thread, as a whole.
// A failure is told in the window's message box (MessageBox.h).
#pragma once

#include "BackgroundRuns.h"
#include "ReportStudy.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <string>

class QProgressDialog;
class QWidget;

namespace analysis_window {

class CReportExporter : public QObject
{
    Q_OBJECT

public:
    explicit CReportExporter(QWidget* window);
    // Cancels a run under way and waits for its thread.
    ~CReportExporter() override;

    // Writes the report of report to path, an HTML page or a PDF by its
    // name, numbers with separator; runs first what report lacks
    // (CompleteReportStudy). A run under way is cancelled and replaced.
    void Start(ReportStudy report, const QString& path, std::string separator);
    // Cancels the run under way: nothing is written.
    void Cancel();
    bool IsRunning() const { return m_runs.IsRunning(); }

signals:
    // The report was written to path.
    void Written(const QString& path);
    // No report was written: a failure (told in a message box) or a cancel.
    void NotWritten();

private:
    void Stop();
    void OnProgress(const ReportProgress& step);
    // The run's end: the report completed, or none with the failure's text
    // (empty when it was cancelled).
    void OnEnded(const std::optional<ReportStudy>& report, const QString& failure);
    void Write(const ReportStudy& report);
    void Fail(const QString& text);
    void CloseProgress();

    QWidget* m_pWindow;
    QString m_path;
    std::string m_separator;
    QPointer<QProgressDialog> m_pProgress;
    // Last: destroyed first, so no call of a run outlives what it reaches.
    CBackgroundRuns m_runs;
};

} // namespace analysis_window
