// SPDX-License-Identifier: GPL-3.0-or-later
// The report as one HTML page that needs nothing beside it: its style in the
// page, each chart drawn into it as SVG, no link to any other file.
#pragma once

#include "ChartView.h"
#include "ReportContent.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace analysis_window {

// The page of document, UTF-8, its Charts block drawn from charts (views laid
// out at the size their drawings take).
QByteArray ReportHtml(const report::Document& document,
                      const std::vector<std::unique_ptr<CChartView>>& charts);

} // namespace analysis_window
