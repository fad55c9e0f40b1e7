// SPDX-License-Identifier: GPL-3.0-or-later
// The measured rejection of a built ring on the rejection its design and its
// built parts predict, driven push-pull as the measurement is: each point a
// marker, a lower bound an open one.
#pragma once

#include "BandChart.h"
#include "RingMeasurement.h"

class QLineSeries;
class QScatterSeries;

namespace analysis_window {

class CMeasureChart : public CBandChart
{
public:
    CMeasureChart();

    void Show(const RingMeasurement& measurement, double lowHz, double highHz);
    void Clear();

private:
    QScatterSeries* AddPoints(const QString& name, const QBrush& brush);

    QLineSeries* m_pDesign = nullptr;
    QLineSeries* m_pBuilt = nullptr;
    QScatterSeries* m_pMeasured = nullptr;
    QScatterSeries* m_pBounds = nullptr;
};

} // namespace analysis_window
