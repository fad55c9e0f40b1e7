// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResponseCharts.h"

#include "ChartStyle.h"

#include <QLineSeries>
#include <QValueAxis>

namespace analysis_window {

namespace {

// The narrowest spans the axes show (see SetNiceRange).
constexpr double kMinimumGainSpanDb = 1.0;
constexpr double kMinimumPhaseSpanDeg = 1.0;
constexpr double kMinimumAmplitudeSpanDb = 0.1;

QString AxisTitle(const QString& output)
{
    return QStringLiteral("Передача на выход %1, дБ").arg(output);
}

} // namespace

CTransferChart::CTransferChart()
    : CBandChart(QStringLiteral("Передача"), AxisTitle(QStringLiteral("I")))
{
    m_pGain =
        AddCurve(QStringLiteral("Из деталей"), QPen(colours::kBuilt, 2.0), QStringLiteral("дБ"));
}

void CTransferChart::Show(double lowHz, double highHz, const QList<QPointF>& gainDb,
                          const QString& output)
{
    LeftAxis()->setTitleText(AxisTitle(output));
    const QList<QPointF> gain = OnLogFrequency(gainDb);
    SetFrequencies(lowHz, highHz, {&gain});
    m_pGain->replace(gain);
    YSpan span;
    span.Include(gain);
    SetLeftRange(span.low, span.high, kMinimumGainSpanDb);
}

CPhaseChart::CPhaseChart()
    : CBandChart(QStringLiteral("Фаза и амплитуда"), QStringLiteral("Ошибка фазы, °"))
{
    m_pAmplitudeAxis = AddRightAxis(QStringLiteral("Разбаланс амплитуд, дБ"));
    m_pPhase =
        AddCurve(QStringLiteral("Ошибка фазы"), QPen(colours::kBuilt, 2.0), QStringLiteral("°"));
    m_pAmplitude =
        AddCurve(QStringLiteral("Разбаланс амплитуд"), QPen(colours::kSecond, 2.0, Qt::DashLine),
                 QStringLiteral("дБ"), m_pAmplitudeAxis);
}

void CPhaseChart::Show(double lowHz, double highHz, const QList<QPointF>& phaseErrorDeg,
                       const QList<QPointF>& amplitudeErrorDb)
{
    const QList<QPointF> phase = OnLogFrequency(phaseErrorDeg);
    const QList<QPointF> amplitude = OnLogFrequency(amplitudeErrorDb);
    SetFrequencies(lowHz, highHz, {&phase, &amplitude});
    m_pPhase->replace(phase);
    m_pAmplitude->replace(amplitude);
    YSpan phaseSpan;
    phaseSpan.Include(phase);
    SetLeftRange(phaseSpan.low, phaseSpan.high, kMinimumPhaseSpanDeg);
    YSpan amplitudeSpan;
    amplitudeSpan.Include(amplitude);
    SetNiceRange(m_pAmplitudeAxis, amplitudeSpan.low, amplitudeSpan.high, kMinimumAmplitudeSpanDb);
}

} // namespace analysis_window
