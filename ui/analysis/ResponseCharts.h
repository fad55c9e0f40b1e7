// SPDX-License-Identifier: GPL-3.0-or-later
// The built network's outputs over frequency: "Передача", the gain of the I
// output, and "Фаза и амплитуда", how far I and Q are from quadrature (phase
// error, degrees, left) and from equal amplitude (imbalance, dB, right).
// Points are (frequency in Hz, value).
#pragma once

#include "BandChart.h"

#include <QList>
#include <QPointF>

class QLineSeries;
class QValueAxis;

namespace analysis_window {

class CTransferChart : public CBandChart
{
public:
    CTransferChart();

    // The gain to one output, named by output ("I" for the polyphase ring's
    // first output, "A" for the all-pass chain A).
    void Show(double lowHz, double highHz, const QList<QPointF>& gainDb, const QString& output);

private:
    QLineSeries* m_pGain = nullptr;
};

class CPhaseChart : public CBandChart
{
public:
    CPhaseChart();

    void Show(double lowHz, double highHz, const QList<QPointF>& phaseErrorDeg,
              const QList<QPointF>& amplitudeErrorDb);

private:
    QValueAxis* m_pAmplitudeAxis = nullptr;
    QLineSeries* m_pPhase = nullptr;
    QLineSeries* m_pAmplitude = nullptr;
};

} // namespace analysis_window
