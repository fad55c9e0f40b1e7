// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoiseChart.h"

#include "ChartStyle.h"
#include "NetworkForm.h"
#include "WindowTexts.h"

#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QTextDocument>
#include <QTextOption>
#include <QValueAxis>

namespace analysis_window {

namespace {

// The narrowest spans the axes show (see SetNiceRange). Both axes start at
// zero, so the span is the largest value; these only keep a flat curve flat.
constexpr double kMinimumDensitySpanNv = 1e-3;
constexpr double kMinimumFigureSpanDb = 1.0;
// The note's width, as a part of the plot area's, and its distance from the
// top of the plot when it sits over the curves.
constexpr double kNoteWidthShare = 0.8;
constexpr double kNoteTopGap = 6.0;

QString DensityTitle(const std::string& output)
{
    return Tr("Noise at output %1, nV/√Hz").arg(QString::fromStdString(output));
}

} // namespace

QString NoNoiseReason(const forms::Figures& figures, const forms::NetworkForm& form)
{
    return QString::fromStdString(
        figures.noNoise ? std::string(forms::Say(*figures.noNoise))
                        : forms::Say(forms::Text::NoNoiseForForm, forms::TitleOf(form)));
}

CNoiseChart::CNoiseChart() : CBandChart(Tr("Noise"), DensityTitle("I"))
{
    m_pFigureAxis = AddRightAxis(Tr("Noise figure, dB"));
    m_pDensity = AddCurve(Tr("Output noise"), QPen(colours::kBuilt, 2.0), Tr("nV/√Hz"));
    m_pFigure = AddCurve(Tr("Noise figure"), QPen(colours::kSecond, 2.0, Qt::DashLine), Tr("dB"),
                         m_pFigureAxis);

    m_pNote = new QGraphicsTextItem(this);
    m_pNote->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    m_pNote->setDefaultTextColor(Qt::black);
    m_pNote->setZValue(1.0); // over the curves and the band
    m_pNote->setVisible(false);
    QObject::connect(this, &QChart::plotAreaChanged, this, [this] { PlaceNote(); });
}

void CNoiseChart::Show(const forms::Figures& study, const forms::NetworkForm& form)
{
    LeftAxis()->setTitleText(DensityTitle(study.gainOutput));
    const QList<QPointF> density =
        OnLogFrequency(ResponseCurve(study.response, &analysis::ResponsePoint::noiseNvRtHz));
    const QList<QPointF> figure =
        OnLogFrequency(ResponseCurve(study.response, &analysis::ResponsePoint::noiseFigureDb));
    SetFrequencies(study.lowHz, study.highHz, {&density, &figure});
    m_pDensity->replace(density);
    m_pFigure->replace(figure);
    ShowSeries(this, m_pDensity, !density.isEmpty());
    ShowSeries(this, m_pFigure, !figure.isEmpty());
    m_pFigureAxis->setVisible(!figure.isEmpty());

    // Without noise the axis keeps a plain 0 to 1 under the note.
    YSpan densitySpan;
    densitySpan.Include(0.0);
    densitySpan.Include(density.isEmpty() ? 1.0 : 0.0);
    densitySpan.Include(density);
    SetLeftRange(densitySpan.low, densitySpan.high, kMinimumDensitySpanNv);
    YSpan figureSpan;
    figureSpan.Include(0.0);
    figureSpan.Include(figure);
    SetNiceRange(m_pFigureAxis, figureSpan.low, figureSpan.high, kMinimumFigureSpanDb);

    if (density.isEmpty())
        SetNote(NoNoiseReason(study, form), true);
    else if (figure.isEmpty())
        SetNote(Tr("The noise figure is not defined: the source's resistance is 0 Ω, the "
                   "source makes no noise."),
                false);
    else
        SetNote({}, false);
}

QString CNoiseChart::Note() const
{
    return m_pNote->isVisible() ? m_pNote->toPlainText() : QString();
}

void CNoiseChart::SetNote(const QString& text, bool centred)
{
    m_pNote->setPlainText(text);
    m_pNote->setVisible(!text.isEmpty());
    m_bNoteCentred = centred;
    PlaceNote();
}

void CNoiseChart::PlaceNote()
{
    const QRectF plot = plotArea();
    m_pNote->setTextWidth(plot.width() * kNoteWidthShare);
    const QRectF note = m_pNote->boundingRect();
    const double top =
        m_bNoteCentred ? plot.center().y() - note.height() / 2.0 : plot.top() + kNoteTopGap;
    m_pNote->setPos(plot.center().x() - note.width() / 2.0, top);
}

} // namespace analysis_window
