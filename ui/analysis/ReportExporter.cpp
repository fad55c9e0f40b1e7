// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportExporter.h"

#include "Exports.h"
#include "MessageBox.h"
#include "ReportFile.h"
#include "WorkerPriority.h"

#include <QMetaObject>
#include <QProgressDialog>

#include <exception>

namespace analysis_window {

namespace {

constexpr int kProgressSteps = 1000;

QString ProgressText(const ReportProgress& step)
{
    if (!step.yield)
        return QStringLiteral("Отчёт: Монте-Карло…");
    return QStringLiteral("Отчёт: подбор числа секций (проверено: %1)…").arg(step.sectionsTried);
}

} // namespace

CReportExporter::CReportExporter(QWidget* window) : QObject(window), m_pWindow(window)
{}

CReportExporter::~CReportExporter()
{
    Stop();
}

void CReportExporter::Start(ReportStudy report, const QString& path, std::string separator)
{
    Stop();
    m_path = path;
    m_separator = std::move(separator);
    if (!ReportFormatOf(path)) {
        Fail(QStringLiteral("Отчёт сохраняется в PDF или HTML: имя файла должно кончаться на "
                            ".pdf или .html."));
        return;
    }
    const bool complete = report.study && (!WantsTolerance(report) || report.tolerance) &&
                          (!WantsYield(report) || report.yield);
    if (complete) {
        Write(report);
        return;
    }

    auto* dialog = new QProgressDialog(QStringLiteral("Отчёт: Монте-Карло…"),
                                       QStringLiteral("Отменить"), 0, kProgressSteps, m_pWindow);
    dialog->setObjectName(QStringLiteral("reportProgress"));
    dialog->setWindowTitle(QStringLiteral("Отчёт"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    connect(dialog, &QProgressDialog::canceled, this, &CReportExporter::Cancel);
    dialog->open();
    m_pProgress = dialog;

    m_run = std::make_unique<Run>();
    m_running = true;
    const unsigned generation = ++m_generation;
    Run* const run = m_run.get();
    // The thread owns its copy of the report; it reaches back only through
    // queued calls, which this object outlives (Stop joins the thread).
    run->thread = std::thread([this, run, generation, report = std::move(report)]() mutable {
        YieldToTheInterface();
        std::shared_ptr<ReportStudy> done;
        QString failure;
        try {
            const auto progress = [this, generation](const ReportProgress& step) {
                QMetaObject::invokeMethod(
                    this, [this, generation, step] { OnProgress(generation, step); },
                    Qt::QueuedConnection);
            };
            if (CompleteReportStudy(report, progress, &run->cancel))
                done = std::make_shared<ReportStudy>(std::move(report));
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        QMetaObject::invokeMethod(
            this, [this, generation, done, failure] { OnEnded(generation, done, failure); },
            Qt::QueuedConnection);
    });
}

void CReportExporter::Cancel()
{
    if (m_run)
        m_run->cancel = true;
}

void CReportExporter::Stop()
{
    if (m_run) {
        m_run->cancel = true;
        if (m_run->thread.joinable())
            m_run->thread.join();
        m_run.reset();
    }
    // Calls already queued by the thread find a generation that is over.
    ++m_generation;
    m_running = false;
    CloseProgress();
}

void CReportExporter::OnProgress(unsigned generation, const ReportProgress& step)
{
    if (generation != m_generation || !m_pProgress)
        return;
    m_pProgress->setLabelText(ProgressText(step));
    if (step.yield) {
        m_pProgress->setRange(0, 0); // how many counts the search tries is not known
    } else {
        m_pProgress->setRange(0, kProgressSteps);
        m_pProgress->setValue(static_cast<int>(step.fraction * kProgressSteps));
    }
}

void CReportExporter::OnEnded(unsigned generation, const std::shared_ptr<ReportStudy>& report,
                              const QString& failure)
{
    if (generation != m_generation)
        return;
    if (m_run && m_run->thread.joinable())
        m_run->thread.join(); // its last act was to queue this call
    m_run.reset();
    m_running = false;
    CloseProgress();
    if (report)
        Write(*report);
    else if (!failure.isEmpty())
        Fail(QStringLiteral("Отчёт не составлен: ") + failure);
    else
        emit NotWritten();
}

void CReportExporter::Write(const ReportStudy& report)
{
    try {
        const QByteArray bytes = ReportFile(report, m_separator, *ReportFormatOf(m_path));
        exports::WriteFileAtomically(m_path.toStdString(), bytes.toStdString());
    } catch (const std::exception& error) {
        Fail(QStringLiteral("Не удалось сохранить файл: ") + QString::fromUtf8(error.what()));
        return;
    }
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
