// SPDX-License-Identifier: GPL-3.0-or-later
#include "RejectionChart.h"

#include "ChartStyle.h"
#include "Maths.h"
#include "WindowTexts.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis_window {

namespace {

// Draws the rejection curves, the Monte-Carlo band and the target over the logarithm of frequency.
// The constructor creates the series once, the band before the built curve and the target so that
// these are drawn over it. Show then replaces their points and shows or hides them, so it can be
// called again with new data. It sets the frequencies before it draws the target from FromX() to
// ToX(), and fits the left axis last.
QString Db()
{
    return Tr("dB");
}

// The smallest y among the points within [fromX, toX] of x.
double LowestWithin(const QList<QPointF>& points, double fromX, double toX)
{
    // Stays infinite when no point lies in the range, as for an empty curve.
    double lowest = INFINITY;
    for (const QPointF& point : points)
        if (point.x() >= fromX && point.x() <= toX)
            lowest = std::min(lowest, point.y());
    return lowest;
}

} // namespace

CRejectionChart::CRejectionChart() : CBandChart(Tr("Rejection"), Tr("Rejection, dB"))
{
    m_pDesign = AddCurve(Tr("Designed network"), QPen(colours::kDesign, 1.5, Qt::DashLine), Db());
    // The two quantile lines are just the edges of the area and are not added to the chart
    // themselves; the chart, as their parent, deletes them.
    m_pP50 = new QLineSeries(this);
    m_pP50->setName(Tr("Monte Carlo p50"));
    m_pP10 = new QLineSeries(this);
    m_pP10->setName(Tr("Monte Carlo p10"));
    m_pMonteCarlo = new QAreaSeries(m_pP50, m_pP10);
    m_pMonteCarlo->setName(Tr("Monte Carlo: p10 to p50"));
    QColor fill = colours::kMonteCarlo;
    fill.setAlpha(90);
    m_pMonteCarlo->setBrush(fill);
    m_pMonteCarlo->setPen(QPen(colours::kMonteCarlo, 1.0));
    m_pMonteCarlo->setProperty(kUnitProperty, Db());
    addSeries(m_pMonteCarlo);
    // Qt attaches an axis only to a series the chart already holds, so this follows addSeries.
    for (QAbstractAxis* axis : axes())
        m_pMonteCarlo->attachAxis(axis);
    m_pBuilt = AddCurve(Tr("Of parts"), QPen(colours::kBuilt, 2.0), Db());
    m_pTarget = AddCurve(Tr("Target"), QPen(colours::kTarget, 1.5, Qt::DashDotLine), Db());
}

void CRejectionChart::Show(const RejectionCurves& curves)
{
    const QList<QPointF> design = OnLogFrequency(curves.design);
    const QList<QPointF> built = OnLogFrequency(curves.built);
    const QList<QPointF> p50 = OnLogFrequency(curves.p50);
    const QList<QPointF> p10 = OnLogFrequency(curves.p10);

    SetFrequencies(curves.lowHz, curves.highHz, {&design, &built, &p50, &p10});

    m_pDesign->replace(design);
    m_pBuilt->replace(built);
    // The Monte-Carlo band needs both quantile curves at the same frequencies.
    const bool monteCarlo = !p50.isEmpty() && p50.size() == p10.size();
    m_pP50->replace(monteCarlo ? p50 : QList<QPointF>());
    m_pP10->replace(monteCarlo ? p10 : QList<QPointF>());
    ShowSeries(this, m_pDesign, !design.isEmpty());
    ShowSeries(this, m_pBuilt, !built.isEmpty());
    ShowSeries(this, m_pMonteCarlo, monteCarlo);

    if (curves.targetDb)
        m_pTarget->replace({{FromX(), *curves.targetDb}, {ToX(), *curves.targetDb}});
    else
        m_pTarget->clear();
    ShowSeries(this, m_pTarget, curves.targetDb.has_value());

    // The axis: from the lowest point shown (or 0) to some headroom above the
    // minima over the band and the target.
    const double lowX = maths::Log10(curves.lowHz);
    // The points' x is already a base-10 logarithm, so the band's limits must be too: 1000 Hz is
    // 3.
    const double highX = maths::Log10(curves.highHz);
    YSpan all;
    for (const QList<QPointF>* curve : {&design, &built, &p50, &p10})
        all.Include(*curve);
    YSpan figures;
    for (const QList<QPointF>* curve : {&design, &built, &p50, &p10})
        figures.Include(LowestWithin(*curve, lowX, highX));
    if (curves.targetDb)
        figures.Include(*curves.targetDb);
    // Minima of 40 and 46 dB with a target of 50 dB give a top of 50 * 1.6 = 80 dB. Without such
    // figures the highest point is the top, and without points 1.
    const double top =
        figures.empty ? (all.empty ? 1.0 : all.high) : figures.high * kHeadroomFactor;
    // The axis starts at 0 unless a curve dips below it: a lowest point of 12 dB gives 0, one of
    // -3 dB gives -3.
    SetLeftRange(std::min(0.0, all.empty ? 0.0 : all.low), top, kMinimumRejectionSpanDb);
}

} // namespace analysis_window
