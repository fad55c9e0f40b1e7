// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportExporter.h"

#include "Exports.h"
#include "MessageBox.h"
#include "ReportFile.h"
#include "WindowTexts.h"

#include <QProgressDialog>

#include <exception>
#include <utility>

namespace analysis_window {

namespace {

// Saves a study as a report file, at once when it is complete or after a background run has filled
// in what it lacks. Start either calls Write directly or opens a progress dialog and hands the
// study to m_runs, which reports back through OnProgress and OnEnded. OnEnded closes the dialog
// first, then writes the file, tells a failure or signals a cancel. Write reads m_path and
// m_separator, so both must stay unchanged while a run is under way.
constexpr int kProgressSteps = 1000;

QString ProgressText(const ReportProgress& step)
{
    if (!step.yield)
        return Tr("Report: Monte Carlo…");
    return Tr("Report: the count of sections (tried: %1)…").arg(step.sectionsTried);
}

} // namespace

CReportExporter::CReportExporter(QWidget* window) : QObject(window), m_pWindow(window)
{}

CReportExporter::~CReportExporter()
{
    // The dialog is the window's child, not this object's, so it would stay open if it were not
    // closed here.
    Stop();
}

void CReportExporter::Start(ReportStudy report, const QString& path, std::string separator)
{
    // Comes before m_path changes, so that an earlier run cannot write its report under the new
    // name.
    Stop();
    m_path = path;
    m_separator = std::move(separator);
    if (!ReportFormatOf(path)) {
        Fail(Tr("The report is saved as PDF or HTML: the file's name must end in .pdf "
                "or .html."));
        return;
    }
    const bool complete = report.study && (!WantsTolerance(report) || report.tolerance) &&
                          (!WantsYield(report) || report.yield);
    if (complete) {
        Write(report);
        return;
    }

    auto* dialog =
        new QProgressDialog(Tr("Report: Monte Carlo…"), Tr("Cancel"), 0, kProgressSteps, m_pWindow);
    dialog->setObjectName(QStringLiteral("reportProgress"));
    dialog->setWindowTitle(Tr("Report"));
    dialog->setWindowModality(Qt::WindowModal);
    // Otherwise the dialog would reset and hide itself on reaching 1000, even with the run still
    // going.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    connect(dialog, &QProgressDialog::canceled, this, &CReportExporter::Cancel);
    dialog->open();
    m_pProgress = dialog;

    // The study is completed in place on the worker and moved out as the result, hence the mutable
    // lambda. A false return becomes nullopt, which OnEnded takes for a cancel because no failure
    // text comes with it.
    m_runs.Run<std::optional<ReportStudy>, ReportProgress>(
        [report = std::move(report)](const std::function<void(const ReportProgress&)>& progress,
                                     const std::atomic<bool>& cancel) mutable {
            return CompleteReportStudy(report, progress, &cancel)
                       ? std::optional<ReportStudy>(std::move(report))
                       : std::nullopt;
        },
        {.progress = [this](const ReportProgress& step) { OnProgress(step); },
         .finished = [this](const std::optional<ReportStudy>& done) { OnEnded(done, {}); },
         .failed =
             [this](const std::exception_ptr& error) {
                 OnEnded(std::nullopt, FailureText(error));
             }});
}

void CReportExporter::Cancel()
{
    m_runs.CancelLatest();
}

void CReportExporter::Stop()
{
    m_runs.Stop();
    CloseProgress();
}

void CReportExporter::OnProgress(const ReportProgress& step)
{
    if (!m_pProgress)
        return;
    m_pProgress->setLabelText(ProgressText(step));
    if (step.yield) {
        m_pProgress->setRange(0, 0); // how many counts the search tries is not known
    } else {
        m_pProgress->setRange(0, kProgressSteps);
        // A fraction of 0.25 shows as 250 of 1000. Keep this the last use of the dialog here:
        // setValue on a modal dialog processes events, so the run's end may be handled inside it.
        m_pProgress->setValue(static_cast<int>(step.fraction * kProgressSteps));
    }
}

void CReportExporter::OnEnded(const std::optional<ReportStudy>& report, const QString& failure)
{
    CloseProgress();
    if (report)
        Write(*report);
    else if (!failure.isEmpty())
        Fail(Tr("The report is not made: %1").arg(failure));
    else
        emit NotWritten();
}

void CReportExporter::Write(const ReportStudy& report)
{
    try {
        // Dereferenced without a check because Start refuses a path that has no format.
        const QByteArray bytes = ReportFile(report, m_separator, *ReportFormatOf(m_path));
        exports::WriteFileAtomically(m_path.toStdString(), bytes.toStdString());
    } catch (const std::exception& error) {
        Fail(Tr("Could not save the file: %1").arg(QString::fromUtf8(error.what())));
        return;
    }
    // Outside the try, so an exception from a connected slot is not told as a failed save.
    emit Written(m_path);
}

void CReportExporter::Fail(const QString& text)
{
    framework::AfxMessageBox(text, m_pWindow);
    emit NotWritten();
}

void CReportExporter::CloseProgress()
{
    if (m_pProgress) {
        // Closing the dialog says "canceled": nothing is left to cancel.
        QObject::disconnect(m_pProgress, nullptr, this, nullptr);
        m_pProgress->close();
        m_pProgress->deleteLater();
    }
}

} // namespace analysis_window
