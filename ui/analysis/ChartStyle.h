// SPDX-License-Identifier: GPL-3.0-or-later
// What the charts share: how values become points, the readout's metadata
// carried by each series, nice axis steps and the colours of the curves.
#pragma once

#include "Sweep.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <span>

class QAbstractSeries;
class QChart;
class QValueAxis;

namespace analysis_window {

// Rejection is infinite at a section frequency of an exact network; a point
// is drawn at this height instead, far above any axis the charts choose.
inline constexpr double kDrawnInfinityDb = 1e4;

// Dynamic properties the hover readout reads: a series' unit ("дБ"), a
// series left out of the readout, and the chart's kind of x axis.
inline constexpr char kUnitProperty[] = "readoutUnit";
inline constexpr char kNoReadoutProperty[] = "noReadout";
inline constexpr char kXKindProperty[] = "readoutX";
inline constexpr char kXIsLogHz[] = "logHz";       // x = log10(f / Hz)
inline constexpr char kXIsSections[] = "sections"; // x = number of sections

// The curve colours, alike in every chart.
namespace colours {
inline const QColor kDesign(0x55, 0x55, 0x55);
inline const QColor kBuilt(0x1f, 0x77, 0xb4);
inline const QColor kMonteCarlo(0xff, 0x7f, 0x0e);
inline const QColor kTarget(0xd6, 0x27, 0x28);
inline const QColor kSecond(0x2c, 0xa0, 0x2c);
inline const QColor kBand(0xf2, 0xd0, 0x3a, 0x48);
} // namespace colours

// (x[i], y[i]) for every i of both.
QList<QPointF> Zip(std::span<const double> x, std::span<const double> y);

// (frequency, figure) of every response point.
QList<QPointF> ResponseCurve(std::span<const analysis::ResponsePoint> response,
                             double analysis::ResponsePoint::*figure);

// Points of (frequency in Hz, value) as a chart over frequency draws them:
// x = log10 of the frequency; points with a frequency not finite and positive
// or a NaN value left out; a value of +-inf drawn at +-kDrawnInfinityDb.
QList<QPointF> OnLogFrequency(const QList<QPointF>& points);

// The smallest and largest y of the points, ignoring those drawn for an
// infinity; (0, 0) when there are none.
struct YSpan
{
    double low = 0.0;
    double high = 0.0;
    bool empty = true;
    void Include(const QList<QPointF>& points);
    void Include(double y);
};

// Sets axis to cover low..high, widened to whole steps of 1, 2 or 5 times a
// power of ten chosen for about kTargetTicks ticks. A span narrower than
// minimumSpan is widened to it about its middle: a curve that is flat but for
// rounding (the amplitude imbalance of a matched network is zero to 1e-15 dB)
// is drawn flat, not as magnified noise.
void SetNiceRange(QValueAxis* axis, double low, double high, double minimumSpan);
// The narrowest span of a rejection axis.
inline constexpr double kMinimumRejectionSpanDb = 10.0;
inline constexpr int kTargetTicks = 6;

// Shows or hides a series and its entry in the chart's legend.
void ShowSeries(QChart* chart, QAbstractSeries* series, bool visible);

} // namespace analysis_window
