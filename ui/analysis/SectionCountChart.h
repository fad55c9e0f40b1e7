// SPDX-License-Identifier: GPL-3.0-or-later
// "Число секций": the ideal design's rejection over the band for N = 1 to the
// chosen N plus kExtraSections, with the target, the chosen N and the fewest
// sections that reach the target marked.
#pragma once

#include <QChart>

#include <optional>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace analysis_window {

inline constexpr int kExtraSections = 6;

class CSectionCountChart : public QChart
{
public:
    CSectionCountChart();

    // fewestSections: for the target, when it is reached within the chart's
    // sections or beyond; nullopt when no count up to the limit reaches it.
    void Show(double lowHz, double highHz, int sections, std::optional<double> targetDb,
              std::optional<int> fewestSections);

private:
    QValueAxis* m_pCount = nullptr;
    QValueAxis* m_pRejection = nullptr;
    QLineSeries* m_pDesign = nullptr;
    QLineSeries* m_pTarget = nullptr;
    QScatterSeries* m_pChosen = nullptr;
    QScatterSeries* m_pFewest = nullptr;
};

} // namespace analysis_window
