// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartStyle.h"

#include "Maths.h"

#include <QAbstractSeries>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis_window {

QList<QPointF> Zip(std::span<const double> x, std::span<const double> y)
{
    QList<QPointF> points;
    const std::size_t count = std::min(x.size(), y.size());
    points.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        points.append({x[i], y[i]});
    return points;
}

QList<QPointF> ResponseCurve(std::span<const analysis::ResponsePoint> response,
                             double analysis::ResponsePoint::*figure)
{
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(response.size()));
    for (const analysis::ResponsePoint& point : response)
        points.append({point.hz, point.*figure});
    return points;
}

QList<QPointF> OnLogFrequency(const QList<QPointF>& points)
{
    QList<QPointF> drawn;
    drawn.reserve(points.size());
    for (const QPointF& point : points) {
        if (!std::isfinite(point.x()) || point.x() <= 0.0 || std::isnan(point.y()))
            continue;
        const double y =
            std::isinf(point.y()) ? std::copysign(kDrawnInfinityDb, point.y()) : point.y();
        drawn.append({maths::Log10(point.x()), y});
    }
    return drawn;
}

void YSpan::Include(double y)
{
    if (!std::isfinite(y) || std::fabs(y) >= kDrawnInfinityDb)
        return;
    low = empty ? y : std::min(low, y);
    high = empty ? y : std::max(high, y);
    empty = false;
}

void YSpan::Include(const QList<QPointF>& points)
{
    for (const QPointF& point : points)
        Include(point.y());
}

namespace {

// A tick's shift from its value, as a part of the step (see SetNiceRange).
constexpr double kTickHair = 1e-12;

} // namespace

void SetNiceRange(QValueAxis* axis, double low, double high, double minimumSpan)
{
    if (!(high - low >= minimumSpan)) {
        const double middle = low / 2.0 + high / 2.0;
        low = middle - minimumSpan / 2.0;
        high = middle + minimumSpan / 2.0;
    }
    // The step: 1, 2 or 5 times a power of ten, the first at least the span
    // over the wanted number of ticks.
    const double rough = (high - low) / kTargetTicks;
    const double decade = maths::Pow(10.0, std::floor(maths::Log10(rough)));
    double step = decade * 10.0;
    for (const double mantissa : {1.0, 2.0, 5.0}) {
        if (mantissa * decade >= rough) {
            step = mantissa * decade;
            break;
        }
    }
    const double from = std::floor(low / step) * step;
    const double to = std::ceil(high / step) * step;
    // As many decimals as the step has: ticks found by adding steps carry
    // rounding (0 as 6.9e-18) that "%g" would show.
    const int decimals = std::max(0, static_cast<int>(-std::floor(maths::Log10(step))));
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"));
    axis->setTickType(QValueAxis::TicksDynamic);
    // Qt finds each tick by adding the step to the one below: a tick at zero
    // reached from below carries a rounding of either sign, and one below
    // zero reads "-0.0". The anchor a hair above zero (far more than the
    // rounding of some ten additions, far less than a pixel) keeps that
    // tick's sign; the top a hair higher keeps a top tick at zero.
    const double hair = step * kTickHair;
    axis->setTickAnchor(hair);
    axis->setTickInterval(step);
    axis->setRange(from, to == 0.0 ? 2.0 * hair : to);
}

void ShowSeries(QChart* chart, QAbstractSeries* series, bool visible)
{
    series->setVisible(visible);
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(visible);
}

} // namespace analysis_window
