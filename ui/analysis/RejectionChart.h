// SPDX-License-Identifier: GPL-3.0-or-later
// "Подавление": the rejection of the ideal design and of the network built
// from the chosen parts across the sweep, the Monte-Carlo band between the p10
// and p50 curves, and the target. Drawn in the window and, offscreen, for the
// command line's plot.
#pragma once

#include "BandChart.h"

#include <QList>
#include <QPointF>

#include <optional>

class QAreaSeries;
class QLineSeries;

namespace analysis_window {

// The chart's data; points are (frequency in Hz, rejection in dB), any empty
// list is a curve not shown. The Monte-Carlo band is shown when p50 and p10
// are given at the same frequencies.
struct RejectionCurves
{
    double lowHz = 0.0;
    double highHz = 0.0;
    QList<QPointF> design;
    QList<QPointF> built;
    QList<QPointF> p50;
    QList<QPointF> p10;
    std::optional<double> targetDb;
};

class CRejectionChart : public CBandChart
{
public:
    CRejectionChart();

    void Show(const RejectionCurves& curves);

private:
    QLineSeries* m_pDesign = nullptr;
    QLineSeries* m_pBuilt = nullptr;
    QAreaSeries* m_pMonteCarlo = nullptr;
    QLineSeries* m_pP50 = nullptr;
    QLineSeries* m_pP10 = nullptr;
    QLineSeries* m_pTarget = nullptr;
};

// The top of the rejection axis: the curves rise without bound at the section
// frequencies, so the axis shows the figures that matter, the minima and the
// target, with room above them: kHeadroomFactor times the highest of them.
inline constexpr double kHeadroomFactor = 1.6;

} // namespace analysis_window
