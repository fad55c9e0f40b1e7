// SPDX-License-Identifier: GPL-3.0-or-later
#include "SectionCountChart.h"

#include "ChartStyle.h"
#include "SectionCount.h"
#include "WindowTexts.h"

#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis_window {

namespace {

// Plots rejection and yield against the number of sections over one shared count axis, rejection
// in dB on the left and yield in percent on the right. The constructor creates the axes and series
// once and leaves the series without points. Show then replaces the points, hides what has no data
// and sets the ranges, so it can be called repeatedly on one chart. Its order matters: the study's
// rows decide how far the count axis runs, and the design points up to there give the section
// markers their heights.
QString Db()
{
    return Tr("dB");
}
// Half a section of room at either end of the count axis.
constexpr double kCountMargin = 0.5;
// Most labels on the count axis before every second (third...) is left out.
constexpr int kMaxCountLabels = 14;
constexpr double kMarkerSize = 11.0;
constexpr double kFullYieldPct = 100.0;
// Room beyond 0 and 100 % on the yield axis, so that a marker at a yield of
// 0 or 100 % is drawn whole inside the plot; its labels stay at 0, 20 ... 100.
constexpr double kYieldMarginPct = 6.0;
constexpr double kYieldTickPct = 20.0;

} // namespace

CSectionCountChart::CSectionCountChart()
{
    setTitle(TrC("analysis", "Number of sections"));
    setProperty(kXKindProperty, QString::fromLatin1(kXIsSections));
    // Eight entries: in one row under the chart they would be cut short at the
    // window's size; listed beside it each is read whole.
    legend()->setAlignment(Qt::AlignRight);
    setMargins(QMargins(4, 4, 4, 4));

    m_pCount = new QValueAxis(this);
    m_pCount->setTitleText(Tr("Number of sections N"));
    m_pCount->setLabelFormat(QStringLiteral("%.0f"));
    // Dynamic ticks are counted from the anchor at 1 in steps of the interval that Show sets, so
    // labels fall on whole counts although the range begins at 0.5: an interval of 2 gives 1, 3,
    // 5.
    m_pCount->setTickType(QValueAxis::TicksDynamic);
    m_pCount->setTickAnchor(1.0);
    addAxis(m_pCount, Qt::AlignBottom);
    m_pRejection = new QValueAxis(this);
    m_pRejection->setTitleText(Tr("Rejection in the band, dB"));
    addAxis(m_pRejection, Qt::AlignLeft);

    // Qt attaches an axis to a series only when both belong to the chart, so the two addAxis calls
    // above and addSeries here have to come before attachAxis.
    const auto attach = [this](QXYSeries* series, const QString& name) {
        series->setName(name);
        series->setProperty(kUnitProperty, Db());
        addSeries(series);
        series->attachAxis(m_pCount);
        series->attachAxis(m_pRejection);
    };
    m_pDesign = new QLineSeries(this);
    m_pDesign->setPen(QPen(colours::kBuilt, 2.0));
    m_pDesign->setPointsVisible(true);
    attach(m_pDesign, Tr("Designed network of N sections"));
    m_pTarget = new QLineSeries(this);
    m_pTarget->setPen(QPen(colours::kTarget, 1.5, Qt::DashDotLine));
    attach(m_pTarget, Tr("Target"));
    m_pChosen = new QScatterSeries(this);
    m_pChosen->setMarkerSize(kMarkerSize);
    m_pChosen->setColor(colours::kDesign);
    attach(m_pChosen, Tr("N chosen"));
    m_pFewest = new QScatterSeries(this);
    m_pFewest->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_pFewest->setMarkerSize(kMarkerSize);
    m_pFewest->setColor(colours::kTarget);
    attach(m_pFewest, Tr("Fewest N for the target"));

    m_pP50 = new QLineSeries(this);
    m_pP50->setPen(QPen(colours::kMonteCarlo, 1.5, Qt::DashLine));
    m_pP50->setPointsVisible(true);
    attach(m_pP50, Tr("Monte Carlo p50"));
    m_pP10 = new QLineSeries(this);
    m_pP10->setPen(QPen(colours::kMonteCarlo, 1.5, Qt::DotLine));
    m_pP10->setPointsVisible(true);
    attach(m_pP10, Tr("Monte Carlo p10"));
    m_pYieldAxis = new QValueAxis(this);
    m_pYieldAxis->setTitleText(Tr("Yield, %"));
    m_pYieldAxis->setRange(-kYieldMarginPct, kFullYieldPct + kYieldMarginPct);
    m_pYieldAxis->setTickType(QValueAxis::TicksDynamic);
    m_pYieldAxis->setTickAnchor(0.0);
    m_pYieldAxis->setTickInterval(kYieldTickPct);
    m_pYieldAxis->setLabelFormat(QStringLiteral("%.0f"));
    // One grid, the rejection axis's: a second one at the yield's ticks would
    // cross it at other heights.
    m_pYieldAxis->setGridLineVisible(false);
    m_pYieldAxis->setMinorGridLineVisible(false);
    addAxis(m_pYieldAxis, Qt::AlignRight);
    // The counterpart of attach for series in percent: they share the count axis but are read
    // against the yield axis on the right.
    const auto attachYield = [this](QXYSeries* series, const QString& name) {
        series->setName(name);
        series->setProperty(kUnitProperty, QStringLiteral("%"));
        addSeries(series);
        series->attachAxis(m_pCount);
        series->attachAxis(m_pYieldAxis);
    };
    m_pYield = new QLineSeries(this);
    m_pYield->setPen(QPen(colours::kSecond, 1.5));
    m_pYield->setPointsVisible(true);
    attachYield(m_pYield, TrC("chart", "Yield"));
    m_pYieldFewest = new QScatterSeries(this);
    m_pYieldFewest->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    m_pYieldFewest->setMarkerSize(kMarkerSize);
    m_pYieldFewest->setColor(colours::kTarget);
    attachYield(m_pYieldFewest, Tr("Fewest N for the yield"));
}

// sections has to be at least 1, because the chosen marker is looked up among design points that
// begin at N = 1. yield is read only during the call.
void CSectionCountChart::Show(double lawLow, double lawHigh, int sections,
                              std::optional<double> targetDb, std::optional<int> fewestSections,
                              const forms::YieldStudy* yield)
{
    // Null both without a study and when the study has no plan in use; either way the Monte Carlo
    // series, the yield marker and the yield axis are hidden.
    const forms::PlanSearch* inUse = yield ? yield->InUse() : nullptr;
    QList<QPointF> p50;
    QList<QPointF> p10;
    QList<QPointF> share;
    QList<QPointF> yieldFewest;
    int last = sections + kExtraSections;
    if (inUse)
        for (const forms::YieldRow& row : inUse->rows) {
            const auto n = static_cast<double>(row.sections);
            p50.append({n, row.p50Db});
            p10.append({n, row.p10Db});
            // The row holds the yield as a fraction: 0.85 is plotted as 85.
            share.append({n, row.yield * kFullYieldPct});
            // The marker reuses the point just added to the yield curve, so it sits exactly on it.
            // If no row has that count, the list stays empty and the marker is hidden below.
            if (inUse->minSections == row.sections)
                yieldFewest.append(share.back());
            // A study may have tried more sections than the chosen count plus the extra ones; the
            // axis then grows so that its last point stays inside.
            last = std::max(last, row.sections);
        }
    m_pP50->replace(p50);
    m_pP10->replace(p10);
    m_pYield->replace(share);
    m_pYieldFewest->replace(yieldFewest);
    for (QLineSeries* series : {m_pP50, m_pP10, m_pYield})
        ShowSeries(this, series, inUse != nullptr);
    ShowSeries(this, m_pYieldFewest, !yieldFewest.isEmpty());
    m_pYieldAxis->setVisible(inUse != nullptr);

    QList<QPointF> design;
    for (int n = 1; n <= last; ++n)
        design.append({static_cast<double>(n), analysis::DesignRejectionDb(lawLow, lawHigh, n)});
    m_pDesign->replace(design);

    m_pCount->setRange(1.0 - kCountMargin, last + kCountMargin);
    // The step is rounded up to a whole number so that labels stay on whole counts: 14 sections
    // give 1, 15 give 2 and 30 give 3.
    m_pCount->setTickInterval(std::ceil(static_cast<double>(last) / kMaxCountLabels));

    // design begins at N = 1, so the point for n is at index n - 1; n must lie between 1 and last.
    const auto at = [&](int n) { return design[n - 1]; };
    m_pChosen->replace({at(sections)});
    // A fewest count beyond last has no design point to be looked up, so it is left unmarked.
    const bool fewestShown = targetDb && fewestSections && *fewestSections <= last;
    m_pFewest->replace(fewestShown ? QList<QPointF>{at(*fewestSections)} : QList<QPointF>());
    ShowSeries(this, m_pFewest, fewestShown);
    // The target line runs between the ends of the count axis, so the axis range has to be set
    // before this.
    if (targetDb)
        m_pTarget->replace({{m_pCount->min(), *targetDb}, {m_pCount->max(), *targetDb}});
    else
        m_pTarget->clear();
    ShowSeries(this, m_pTarget, targetDb.has_value());

    YSpan span;
    span.Include(design);
    // The p10 curve can dip below the design curve, so it takes part in setting the low end.
    span.Include(p10);
    if (targetDb)
        span.Include(*targetDb);
    // The axis reaches down to 0 dB at least, and further if a point is negative.
    SetNiceRange(m_pRejection, std::min(0.0, span.low), span.high, kMinimumRejectionSpanDb);
}

} // namespace analysis_window
