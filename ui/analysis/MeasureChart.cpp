// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasureChart.h"

#include "Catalogue.h"
#include "ChartStyle.h"
#include "Maths.h"
#include "RejectionChart.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis_window {

namespace {

constexpr double kMarkerSize = 7.0;

QString Shown(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Show compares these x values with log10 of the band limits, so a series has to go through this
// conversion before it is drawn or measured against the band.
QList<QPointF> Points(const std::vector<CurvePoint>& curve)
{
    QList<QPointF> points;
    for (const auto& [hz, db] : curve)
        points.append({hz, db});
    return OnLogFrequency(points);
}

} // namespace

CMeasureChart::CMeasureChart()
    : CBandChart(Shown(catalogue::Tr("Measurement")), Shown(catalogue::Tr("Rejection, dB")))
{
    const QString db = Shown(catalogue::Tr("dB"));
    m_pDesign = AddCurve(Shown(catalogue::Tr("Design network")),
                         QPen(colours::kDesign, 1.5, Qt::DashLine), db);
    m_pBuilt = AddCurve(Shown(catalogue::Tr("From parts")), QPen(colours::kBuilt, 2.0), db);
    m_pMeasured = AddPoints(Shown(catalogue::Tr("Measured")), QBrush(colours::kMonteCarlo));
    // No brush leaves the marker hollow; AddPoints gives both point series the same pen, so the
    // fill alone tells a bound from a measured value.
    m_pBounds = AddPoints(Shown(catalogue::Tr("Lower bound")), Qt::NoBrush);
    ShowSeries(this, m_pBounds, false);
}

QScatterSeries* CMeasureChart::AddPoints(const QString& name, const QBrush& brush)
{
    auto* series = new QScatterSeries(this);
    series->setName(name);
    series->setMarkerSize(kMarkerSize);
    series->setBrush(brush);
    series->setPen(QPen(colours::kMonteCarlo, 1.5));
    series->setProperty(kUnitProperty, Shown(catalogue::Tr("dB")));
    addSeries(series);
    // A series can be attached only to axes of the chart it belongs to, hence addSeries first. A
    // vertical axis other than the left one is passed over, because these points are in dB.
    for (QAbstractAxis* axis : axes())
        if (axis->orientation() == Qt::Horizontal || axis == LeftAxis())
            series->attachAxis(axis);
    return series;
}

void CMeasureChart::Show(const RingMeasurement& measurement, double lowHz, double highHz)
{
    const QList<QPointF> design = Points(measurement.designCurve);
    const QList<QPointF> built = Points(measurement.builtCurve);
    QList<QPointF> measuredHz, boundsHz;
    // The conditional yields a reference to one of the two lists, so each point lands in exactly
    // one of them.
    for (const measure::MeasuredPoint& point : measurement.points)
        (point.lowerBound ? boundsHz : measuredHz).append({point.hz, point.rejectionDb});
    const QList<QPointF> measured = OnLogFrequency(measuredHz);
    const QList<QPointF> bounds = OnLogFrequency(boundsHz);

    SetFrequencies(lowHz, highHz, {&design, &built, &measured, &bounds});
    m_pDesign->replace(design);
    m_pBuilt->replace(built);
    m_pMeasured->replace(measured);
    m_pBounds->replace(bounds);
    ShowSeries(this, m_pBounds, !bounds.isEmpty());

    // From the lowest point (or 0) to headroom above the measured points and
    // the curves' least values in the band: the curves rise without bound at
    // the section frequencies.
    YSpan all;
    for (const QList<QPointF>* points : {&design, &built, &measured, &bounds})
        all.Include(*points);
    YSpan figures;
    figures.Include(measured);
    figures.Include(bounds);
    const double lowX = maths::Log10(lowHz), highX = maths::Log10(highHz);
    for (const QList<QPointF>* curve : {&design, &built}) {
        // A curve with no point inside the band leaves this infinite, and the isfinite test then
        // keeps it out of the scale.
        double lowest = INFINITY;
        for (const QPointF& point : *curve)
            if (point.x() >= lowX && point.x() <= highX)
                lowest = std::min(lowest, point.y());
        if (std::isfinite(lowest))
            figures.Include(lowest);
    }
    // With measured points up to 50 dB and a curve whose least value in the band is 45 but whose
    // peak is 90, figures.high is 50 and the top is 50 times the headroom factor; the peak runs
    // off the chart. With no figures the highest point of all is used as it is, and with no points
    // at all 1.0.
    const double top =
        figures.empty ? (all.empty ? 1.0 : all.high) : figures.high * kHeadroomFactor;
    // A lowest point of 12 dB still starts the axis at 0; one of -2 dB lowers it to -2.
    SetLeftRange(std::min(0.0, all.empty ? 0.0 : all.low), top, kMinimumRejectionSpanDb);
}

// Only the points go: the axes keep the ranges of the last Show.
void CMeasureChart::Clear()
{
    for (QXYSeries* series :
         std::initializer_list<QXYSeries*>{m_pDesign, m_pBuilt, m_pMeasured, m_pBounds})
        series->clear();
    ShowSeries(this, m_pBounds, false);
}

} // namespace analysis_window
