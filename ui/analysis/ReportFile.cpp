// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFile.h"

#include "Exports.h"
#include "ReportCharts.h"
#include "ReportContent.h"
#include "ReportHtml.h"
#include "ReportPdf.h"
#include "WindowTexts.h"

#include <QApplication>
#include <QFileInfo>

#include <exception>

namespace analysis_window {

// Turns a study into the bytes of an HTML page or a PDF, and carries out a whole report request
// from its checks to the written file. The format comes from the path's suffix alone. WriteReport
// builds the study, adds the measurement sources, completes it, renders it with ReportFile and
// only then touches the file. Each failure it handles comes back as a text, and an empty string
// means success.
std::optional<ReportFormat> ReportFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("html"))
        return ReportFormat::Html;
    if (suffix == QStringLiteral("pdf"))
        return ReportFormat::Pdf;
    return std::nullopt;
}

QByteArray ReportFile(const ReportStudy& report, std::string_view separator, ReportFormat format)
{
    const report::Document document = report::ReportDocument(report, separator);
    // Both formats take their charts at the PDF's size; the HTML page keeps only their
    // proportions, since ChartSvg drops the width and height.
    const auto charts = ReportChartViews(report, kPdfChartSize);
    return format == ReportFormat::Html ? ReportHtml(document, charts)
                                        : ReportPdf(document, charts);
}

QString WriteReport(const ReportRequest& request, bool* fileNotWritten)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return QStringLiteral("drawing needs a QApplication");
    if (request.path == nullptr || *request.path == '\0')
        return QStringLiteral("no file name");
    if (request.design == nullptr || request.choices == nullptr)
        return QStringLiteral("no design or no choices");
    const std::optional<ReportFormat> format = ReportFormatOf(QString::fromUtf8(request.path));
    if (!format)
        return QStringLiteral("expected a file name ending in .html or .pdf");
    // Comes before the study is made and laid out, because ReportHtml marks the page with the
    // language current when it is rendered.
    SpeakLanguage(request.language);
    ReportStudy report = NewReportStudy(*request.design, *request.choices);
    if (report.form == nullptr)
        return QStringLiteral("no network form named ") +
               QString::fromStdString(request.choices->form);
    // Calibration and stimulus settings count only with a measurement. Two paths are taken as a
    // Touchstone pair, one alone as a recording; a tone count of zero keeps the study's own.
    if (request.measured != nullptr) {
        if (request.measuredQ != nullptr)
            report.measureSources.touchstone = {request.measured, request.measuredQ};
        else
            report.measureSources.recording = request.measured;
        if (request.calibration != nullptr)
            report.measureSources.calibration = request.calibration;
        report.measureRateHz = request.stimulusRateHz;
        if (request.stimulusTones > 0)
            report.measureTones = request.stimulusTones;
    }
    QByteArray bytes;
    // Failures while computing or drawing return here with fileNotWritten untouched, which is how
    // the caller tells them from a failed write.
    try {
        CompleteReportStudy(report);
        bytes = ReportFile(report, request.separator != nullptr ? request.separator : ".", *format);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    try {
        exports::WriteFileInPlace(request.path, bytes.toStdString());
    } catch (const exports::FileError& error) {
        // The flag is set but never cleared here, so the caller must start it at false.
        if (fileNotWritten != nullptr)
            *fileNotWritten = true;
        return QString::fromStdString(error.Reason());
    }
    return {};
}

} // namespace analysis_window
