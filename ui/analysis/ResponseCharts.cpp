// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResponseCharts.h"

#include "ChartStyle.h"
#include "WindowTexts.h"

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
    return Tr("Transfer to output %1, dB").arg(output);
}

} // namespace

CTransferChart::CTransferChart() : CBandChart(Tr("Transfer"), AxisTitle(QStringLiteral("I")))
{
    m_pGain = AddCurve(Tr("Of parts"), QPen(colours::kBuilt, 2.0), Tr("dB"));
}

// The points are converted to the logarithmic axis once, and the same converted list sets the
// frequency range, the curve and the vertical range, so the three agree.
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

CPhaseChart::CPhaseChart() : CBandChart(Tr("Phase and amplitude"), Tr("Phase error, °"))
{
    // The axis has to exist before the amplitude curve is added, because AddCurve ties the curve
    // to it.
    m_pAmplitudeAxis = AddRightAxis(Tr("Amplitude imbalance, dB"));
    m_pPhase = AddCurve(Tr("Phase error"), QPen(colours::kBuilt, 2.0), QStringLiteral("°"));
    m_pAmplitude = AddCurve(Tr("Amplitude imbalance"), QPen(colours::kSecond, 2.0, Qt::DashLine),
                            Tr("dB"), m_pAmplitudeAxis);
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
    // Each curve gets a span of its own, as degrees and dB share no scale: with a phase error
    // reaching 5° and an imbalance reaching 0.2 dB, one common span would press the imbalance into
    // a twenty-fifth of the height.
    YSpan amplitudeSpan;
    amplitudeSpan.Include(amplitude);
    SetNiceRange(m_pAmplitudeAxis, amplitudeSpan.low, amplitudeSpan.high, kMinimumAmplitudeSpanDb);
}

} // namespace analysis_window
