// SPDX-License-Identifier: GPL-3.0-or-later
// "Шум": the built network's thermal noise at its output over frequency, as a
// density in nV/√Hz (left), and its noise figure against the source
// resistors' own noise in dB (right). A form whose study has no noise shows
// the chart empty with the reason written on it; without source resistance
// the noise figure is undefined, and the chart says so over the density.
#pragma once

#include "BandChart.h"

#include <QString>

class QGraphicsTextItem;
class QLineSeries;
class QValueAxis;

namespace forms {
class NetworkForm;
struct Figures;
} // namespace forms

namespace analysis_window {

class CNoiseChart : public CBandChart
{
public:
    CNoiseChart();

    // The noise of study's response points, made in form.
    void Show(const forms::Figures& study, const forms::NetworkForm& form);

    // What is written over the plot: why a curve is missing; empty when both
    // are drawn.
    QString Note() const;

private:
    void SetNote(const QString& text, bool centred);
    void PlaceNote();

    QValueAxis* m_pFigureAxis = nullptr;
    QLineSeries* m_pDensity = nullptr;
    QLineSeries* m_pFigure = nullptr;
    QGraphicsTextItem* m_pNote = nullptr;
    bool m_bNoteCentred = false;
};

// Why a study of form has no noise to draw, in Russian.
QString NoNoiseReason(const forms::Figures& figures, const forms::NetworkForm& form);

} // namespace analysis_window
