// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the charts over frequency: x is log10 of the frequency, labelled
// in hertz at steps of 1, 2 and 5 per decade; the working band is shaded from
// the bottom of the left axis to its top; the legend sits below the plot.
#pragma once

#include <QChart>
#include <QList>
#include <QPen>
#include <QPointF>

#include <initializer_list>

class QAreaSeries;
class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace analysis_window {

class CBandChart : public QChart
{
public:
    CBandChart(const QString& title, const QString& leftTitle);

protected:
    // A curve on the left axis, or on axis when given; unit for the readout.
    QLineSeries* AddCurve(const QString& name, const QPen& pen, const QString& unit,
                          QValueAxis* axis = nullptr);
    // A second value axis on the right.
    QValueAxis* AddRightAxis(const QString& title);

    // The band shaded, in hertz, and the frequencies shown: those of the
    // drawn curves (x = log10 f), and at least the band.
    void SetFrequencies(double lowHz, double highHz,
                        std::initializer_list<const QList<QPointF>*> drawn);
    // The left axis (see SetNiceRange); the band follows its height.
    void SetLeftRange(double low, double high, double minimumSpan);
    // log10 of the first and last frequency shown.
    double FromX() const { return m_fromX; }
    double ToX() const { return m_toX; }

    QValueAxis* LeftAxis() const { return m_pLeft; }

private:
    void FitBand();

    QCategoryAxis* m_pFrequency = nullptr;
    QValueAxis* m_pLeft = nullptr;
    QAreaSeries* m_pBand = nullptr;
    QLineSeries* m_pBandTop = nullptr;
    QLineSeries* m_pBandBottom = nullptr;
    double m_fromX = 0.0;
    double m_toX = 1.0;
    double m_lowX = 0.0;
    double m_highX = 1.0;
};

// The frequency labels for log10 range fromX..toX: 1, 2 and 5 times each
// power of ten when the range spans at most kAllStepsDecades decades, else
// the powers of ten alone, every so many decades to keep about kMaxLabels.
struct FrequencyLabel
{
    double x; // log10 of the frequency
    QString text;
};
QList<FrequencyLabel> FrequencyLabels(double fromX, double toX);
inline constexpr double kAllStepsDecades = 3.0;
inline constexpr int kMaxLabels = 10;

} // namespace analysis_window
