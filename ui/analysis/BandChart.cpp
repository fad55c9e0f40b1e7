// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandChart.h"

#include "ChartStyle.h"
#include "DisplayNumbers.h"
#include "Maths.h"
#include "WindowTexts.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis_window {

namespace {

// Labels are 1, 2 or 5 times a power of ten, so three significant digits lose nothing and keep
// rounding error from the power out of the text.
constexpr int kLabelDigits = 3;

QString HertzText(double hz)
{
    return QString::fromStdString(display::SignificantText(hz, kLabelDigits, "."));
}

} // namespace

// Takes and returns positions as log10 of hertz. A narrow span gets steps of 1, 2 and 5 in each
// decade, a wider one whole decades only. From 300 Hz to 3 kHz (2.477 to 3.477) the narrow case
// tries 100 Hz to 50 kHz and keeps 500, 1000 and 2000. Labels come out in ascending order, which
// QCategoryAxis::append requires.
QList<FrequencyLabel> FrequencyLabels(double fromX, double toX)
{
    QList<FrequencyLabel> labels;
    const double decades = toX - fromX;
    const double first = std::floor(fromX);
    if (decades <= kAllStepsDecades) {
        for (double decade = first; decade <= std::ceil(toX); decade += 1.0)
            for (const double mantissa : {1.0, 2.0, 5.0}) {
                const double x = decade + maths::Log10(mantissa);
                if (x >= fromX && x <= toX)
                    labels.append({x, HertzText(mantissa * maths::Pow(10.0, decade))});
            }
        return labels;
    }
    // Rounded up to a whole number of decades, so that each label still falls on a power of ten.
    const double every = std::ceil(decades / kMaxLabels);
    for (double decade = std::ceil(fromX); decade <= toX; decade += every)
        labels.append({decade, HertzText(maths::Pow(10.0, decade))});
    return labels;
}

CBandChart::CBandChart(const QString& title, const QString& leftTitle)
{
    setTitle(title);
    setProperty(kXKindProperty, QString::fromLatin1(kXIsLogHz));
    legend()->setAlignment(Qt::AlignBottom);
    setMargins(QMargins(4, 4, 4, 4));

    m_pFrequency = new QCategoryAxis(this);
    m_pFrequency->setTitleText(Tr("Frequency, Hz"));
    // By default a category's label sits in the middle of its range; here it must stand at the end
    // value, which is the frequency it names.
    m_pFrequency->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    addAxis(m_pFrequency, Qt::AlignBottom);

    m_pLeft = new QValueAxis(this);
    m_pLeft->setTitleText(leftTitle);
    addAxis(m_pLeft, Qt::AlignLeft);

    // Added first, so that every curve is drawn over it.
    m_pBandTop = new QLineSeries(this);
    m_pBandBottom = new QLineSeries(this);
    m_pBand = new QAreaSeries(m_pBandTop, m_pBandBottom);
    m_pBand->setName(Tr("Working band"));
    m_pBand->setBrush(colours::kBand);
    m_pBand->setPen(Qt::NoPen);
    m_pBand->setProperty(kNoReadoutProperty, true);
    addSeries(m_pBand);
    m_pBand->attachAxis(m_pFrequency);
    m_pBand->attachAxis(m_pLeft);
}

// A null axis means the left one. The series joins the chart before its axes are attached, since
// attachAxis needs both to belong to the same chart.
QLineSeries* CBandChart::AddCurve(const QString& name, const QPen& pen, const QString& unit,
                                  QValueAxis* axis)
{
    auto* series = new QLineSeries(this);
    series->setName(name);
    series->setPen(pen);
    series->setProperty(kUnitProperty, unit);
    addSeries(series);
    series->attachAxis(m_pFrequency);
    series->attachAxis(axis != nullptr ? axis : m_pLeft);
    return series;
}

QValueAxis* CBandChart::AddRightAxis(const QString& title)
{
    auto* axis = new QValueAxis(this);
    axis->setTitleText(title);
    axis->setGridLineVisible(false);
    addAxis(axis, Qt::AlignRight);
    return axis;
}

// Both frequencies must be above zero. The axis covers the band and widens to the curves in drawn,
// while the shaded band keeps to lowHz and highHz.
void CBandChart::SetFrequencies(double lowHz, double highHz,
                                std::initializer_list<const QList<QPointF>*> drawn)
{
    m_lowX = maths::Log10(lowHz);
    m_highX = maths::Log10(highHz);
    double fromX = m_lowX;
    double toX = m_highX;
    for (const QList<QPointF>* curve : drawn)
        if (!curve->isEmpty()) {
            // Only the end points are read, so a curve's points must run in ascending x.
            fromX = std::min(fromX, curve->front().x());
            toX = std::max(toX, curve->back().x());
        }
    // An empty span becomes one decade: 1 kHz for both edges with no curves gives 3 to 4, that is
    // 1 to 10 kHz.
    if (!(toX > fromX))
        toX = fromX + 1.0;

    // New labels only for new frequencies: each label is a text item the
    // chart lays out again.
    if (fromX != m_fromX || toX != m_toX || m_pFrequency->count() == 0) {
        m_fromX = fromX;
        m_toX = toX;
        for (const QString& label : m_pFrequency->categoriesLabels())
            m_pFrequency->remove(label);
        m_pFrequency->setStartValue(m_fromX);
        for (const FrequencyLabel& label : FrequencyLabels(m_fromX, m_toX))
            m_pFrequency->append(label.text, label.x);
        m_pFrequency->setRange(m_fromX, m_toX);
    }
    FitBand();
}

void CBandChart::SetLeftRange(double low, double high, double minimumSpan)
{
    SetNiceRange(m_pLeft, low, high, minimumSpan);
    FitBand();
}

// The band's corners depend on the frequencies and on the left axis, so a change of either calls
// this. The height is read back from the axis, as SetNiceRange decides the final limits.
void CBandChart::FitBand()
{
    const double top = m_pLeft->max();
    const double bottom = m_pLeft->min();
    m_pBandTop->replace({{m_lowX, top}, {m_highX, top}});
    m_pBandBottom->replace({{m_lowX, bottom}, {m_highX, bottom}});
}

} // namespace analysis_window
