// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartView.h"

#include "ChartStyle.h"
#include "DisplayNumbers.h"
#include "Maths.h"
#include "WindowTexts.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QMouseEvent>
#include <QXYSeries>

#include <cmath>
#include <limits>

namespace analysis_window {

namespace {

// Makes a line of text from the mouse position and emits it through ReadoutChanged as the mouse
// moves. ReadoutAt maps the position into the chart, takes x from the first visible series not
// left out of the readout, and looks up each such curve's nearest point at that x. Units,
// exclusions and the kind of x axis come from the dynamic properties named in ChartStyle.h, so a
// chart has to set them for its readout to be right.
constexpr int kReadoutDigits = 4;

QString Number(double value)
{
    // The readout shows what the user types: "." as the point.
    return QString::fromStdString(display::SignificantText(value, kReadoutDigits, "."));
}

// The y of the point of series nearest to x along x; NaN when the series has
// no point within half of its widest step of x.
double ValueNear(const QXYSeries* series, double x)
{
    const QList<QPointF> points = series->points();
    if (points.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    double widestStep = 0.0;
    const QPointF* nearest = &points.front();
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Steps are taken between neighbours in the list, so the points are expected in ascending
        // x.
        if (i > 0)
            widestStep = std::max(widestStep, points[i].x() - points[i - 1].x());
        if (std::fabs(points[i].x() - x) < std::fabs(nearest->x() - x))
            nearest = &points[i];
    }
    // The limit keeps a curve from being read far beyond its ends. Points at x = 1, 2 and 4 have a
    // widest step of 2, so 4.8 still reads the last point and 5.2 gives NaN. A single point has a
    // step of 0 and answers only at its exact x.
    return std::fabs(nearest->x() - x) <= widestStep / 2.0
               ? nearest->y()
               : std::numeric_limits<double>::quiet_NaN();
}

QString ValueText(double y, const QString& unit)
{
    if (std::fabs(y) >= kDrawnInfinityDb)
        return QStringLiteral("∞ ") + unit;
    return Number(y) + QLatin1Char(' ') + unit;
}

} // namespace

CChartView::CChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, move events arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

QString CChartView::ReadoutAt(const QPoint& pos) const
{
    QChart* const shown = chart();
    const QPointF scenePos = mapToScene(pos);
    // plotArea is in the chart's own coordinates, so the position goes from view to scene to
    // chart.
    const QPointF chartPos = shown->mapFromScene(scenePos);
    if (!shown->plotArea().contains(chartPos))
        return {};

    QStringList values;
    double x = 0.0;
    bool haveX = false;
    const auto add = [&](QXYSeries* series, const QString& unit) {
        // mapToValue needs a series to know which axes to use; the x found with the first one
        // serves the rest.
        if (!haveX) {
            x = shown->mapToValue(chartPos, series).x();
            haveX = true;
        }
        const double y = ValueNear(series, x);
        if (!std::isnan(y))
            values.append(series->name() + QStringLiteral(": ") + ValueText(y, unit));
    };
    for (QAbstractSeries* series : shown->series()) {
        if (!series->isVisible() || series->property(kNoReadoutProperty).toBool())
            continue;
        const QString unit = series->property(kUnitProperty).toString();
        // An area series is not a QXYSeries, so its boundary lines are read instead, under their
        // own names but with the area's unit. The lower one may be null.
        if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            add(area->upperSeries(), unit);
            if (area->lowerSeries() != nullptr)
                add(area->lowerSeries(), unit);
        } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            add(xy, unit);
        }
    }
    if (!haveX)
        return {};
    // On a logarithmic axis x = 3 reads as 1000 Hz; otherwise x is rounded to the nearest whole
    // number, 4.6 to 5.
    const QString at = shown->property(kXKindProperty).toString() == QLatin1String(kXIsLogHz)
                           ? Tr("f = %1 Hz").arg(Number(maths::Pow(10.0, x)))
                           : QStringLiteral("N = ") + QString::number(std::lround(x));
    return at + QStringLiteral(" — ") + values.join(QStringLiteral("; "));
}

void CChartView::mouseMoveEvent(QMouseEvent* event)
{
    emit ReadoutChanged(ReadoutAt(event->position().toPoint()));
    QChartView::mouseMoveEvent(event);
}

void CChartView::leaveEvent(QEvent* event)
{
    // No move event follows once the mouse has left, so the last readout is cleared here.
    emit ReadoutChanged({});
    QChartView::leaveEvent(event);
}

} // namespace analysis_window
