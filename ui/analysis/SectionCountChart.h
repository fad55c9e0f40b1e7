// SPDX-License-Identifier: GPL-3.0-or-later
// "Число секций": the ideal design's rejection over the band for N = 1 to the
// chosen N plus kExtraSections, with the target, the chosen N and the fewest
// sections that reach the target marked; with a yield study, the Monte
// Carlo's p50 and p10 of each count tried for the plan in use, its yield on
// the right axis, and the fewest sections at the goal marked on it.
#pragma once

#include <QChart>

#include "SectionsChart.h"
#include "YieldStudy.h"

#include <optional>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace analysis_window {

class CSectionCountChart : public QChart
{
public:
    CSectionCountChart();

    // lawLow, lawHigh: the band the elliptic law is taken over (the digital
    // pair's prewarped one, Figures::LawLow). fewestSections: for the target,
    // when it is reached within the chart's sections or beyond; nullopt when
    // no count up to the limit reaches it.
    void Show(double lawLow, double lawHigh, int sections, std::optional<double> targetDb,
              std::optional<int> fewestSections, const forms::YieldStudy* yield = nullptr);

private:
    QValueAxis* m_pCount = nullptr;
    QValueAxis* m_pRejection = nullptr;
    QLineSeries* m_pDesign = nullptr;
    QLineSeries* m_pTarget = nullptr;
    QScatterSeries* m_pChosen = nullptr;
    QScatterSeries* m_pFewest = nullptr;
    QValueAxis* m_pYieldAxis = nullptr;
    QLineSeries* m_pP50 = nullptr;
    QLineSeries* m_pP10 = nullptr;
    QLineSeries* m_pYield = nullptr;
    QScatterSeries* m_pYieldFewest = nullptr;
};

} // namespace analysis_window
