// SPDX-License-Identifier: GPL-3.0-or-later
// The report as a PDF of A4 pages: its text and tables laid out by Qt's text
// document, each chart drawn into the page as lines and text (a drawing that
// scales, not a picture), every page numbered at its foot.
#pragma once

#include "ChartView.h"
#include "ReportContent.h"

#include <QByteArray>
#include <QSize>

#include <memory>
#include <vector>

namespace analysis_window {

// The size the PDF's charts are laid out at before they are scaled to the
// width of the page's text: their fonts then read at about 8 points.
inline constexpr QSize kPdfChartSize(800, 460);

// The PDF of document, its Charts block drawn from charts.
QByteArray ReportPdf(const report::Document& document,
                     const std::vector<std::unique_ptr<CChartView>>& charts);

} // namespace analysis_window
