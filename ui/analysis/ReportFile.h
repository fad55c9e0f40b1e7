// SPDX-License-Identifier: GPL-3.0-or-later
// A report as a file: the study's content (ReportContent.h) with the
// window's charts, as an HTML page or a PDF by the file's name; and the
// report quadrature-calc asks for (ReportApi.h).
#pragma once

#include "ReportApi.h"
#include "ReportStudy.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace analysis_window {

enum class ReportFormat { Html, Pdf };

// By the name's suffix, any case: ".html" or ".pdf"; nullopt for another.
std::optional<ReportFormat> ReportFormatOf(const QString& path);

// The file of a complete study (CompleteReportStudy), numbers with separator
// as the decimal point. Needs a QApplication: the charts are drawn offscreen.
QByteArray ReportFile(const ReportStudy& report, std::string_view separator, ReportFormat format);

// The report request asks for, written into request.path as it stands:
// the study of its design with its choices run whole, then the file. Returns
// an empty string, or why no report was written; when the file itself could
// not be written, the reason is the system's alone and fileNotWritten, if
// given, is set.
QString WriteReport(const ReportRequest& request, bool* fileNotWritten = nullptr);

} // namespace analysis_window
