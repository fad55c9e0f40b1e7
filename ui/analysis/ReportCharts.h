// SPDX-License-Identifier: GPL-3.0-or-later
// The window's charts as a report draws them, filled from a study as the
// window fills them: "Подавление", "Передача", "Фаза и амплитуда", "Число
// секций". The list is one table in ReportCharts.cpp; a chart added there is
// in both of the report's files.
#pragma once

#include "ChartView.h"
#include "ReportStudy.h"

#include <QSize>

#include <memory>
#include <vector>

namespace analysis_window {

// Each chart of the list in a view of its own, size large, laid out as if
// shown but on no screen, ready to render. Needs a QApplication.
std::vector<std::unique_ptr<CChartView>> ReportChartViews(const ReportStudy& report, QSize size);

} // namespace analysis_window
