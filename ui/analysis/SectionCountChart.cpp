// SPDX-License-Identifier: GPL-3.0-or-later
#include "SectionCountChart.h"

#include "ChartStyle.h"
#include "SectionCount.h"

#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis_window {

namespace {

const QString kDb = QStringLiteral("дБ");
// Half a section of room at either end of the count axis.
constexpr double kCountMargin = 0.5;
// Most labels on the count axis before every second (third...) is left out.
constexpr int kMaxCountLabels = 14;
constexpr double kMarkerSize = 11.0;

} // namespace

CSectionCountChart::CSectionCountChart()
{
    setTitle(QStringLiteral("Число секций"));
    setProperty(kXKindProperty, QString::fromLatin1(kXIsSections));
    legend()->setAlignment(Qt::AlignBottom);
    setMargins(QMargins(4, 4, 4, 4));

    m_pCount = new QValueAxis(this);
    m_pCount->setTitleText(QStringLiteral("Число секций N"));
    m_pCount->setLabelFormat(QStringLiteral("%.0f"));
    m_pCount->setTickType(QValueAxis::TicksDynamic);
    m_pCount->setTickAnchor(1.0);
    addAxis(m_pCount, Qt::AlignBottom);
    m_pRejection = new QValueAxis(this);
    m_pRejection->setTitleText(QStringLiteral("Подавление в полосе, дБ"));
    addAxis(m_pRejection, Qt::AlignLeft);

    const auto attach = [this](QXYSeries* series, const QString& name) {
        series->setName(name);
        series->setProperty(kUnitProperty, kDb);
        addSeries(series);
        series->attachAxis(m_pCount);
        series->attachAxis(m_pRejection);
    };
    m_pDesign = new QLineSeries(this);
    m_pDesign->setPen(QPen(colours::kBuilt, 2.0));
    m_pDesign->setPointsVisible(true);
    attach(m_pDesign, QStringLiteral("Расчётная цепь из N секций"));
    m_pTarget = new QLineSeries(this);
    m_pTarget->setPen(QPen(colours::kTarget, 1.5, Qt::DashDotLine));
    attach(m_pTarget, QStringLiteral("Цель"));
    m_pChosen = new QScatterSeries(this);
    m_pChosen->setMarkerSize(kMarkerSize);
    m_pChosen->setColor(colours::kDesign);
    attach(m_pChosen, QStringLiteral("Выбранное N"));
    m_pFewest = new QScatterSeries(this);
    m_pFewest->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_pFewest->setMarkerSize(kMarkerSize);
    m_pFewest->setColor(colours::kTarget);
    attach(m_pFewest, QStringLiteral("Наименьшее N для цели"));
}

void CSectionCountChart::Show(double lowHz, double highHz, int sections,
                              std::optional<double> targetDb, std::optional<int> fewestSections)
{
    const int last = sections + kExtraSections;
    QList<QPointF> design;
    for (int n = 1; n <= last; ++n)
        design.append({static_cast<double>(n), analysis::DesignRejectionDb(lowHz, highHz, n)});
    m_pDesign->replace(design);

    m_pCount->setRange(1.0 - kCountMargin, last + kCountMargin);
    m_pCount->setTickInterval(std::ceil(static_cast<double>(last) / kMaxCountLabels));

    const auto at = [&](int n) { return design[n - 1]; };
    m_pChosen->replace({at(sections)});
    const bool fewestShown = targetDb && fewestSections && *fewestSections <= last;
    m_pFewest->replace(fewestShown ? QList<QPointF>{at(*fewestSections)} : QList<QPointF>());
    ShowSeries(this, m_pFewest, fewestShown);
    if (targetDb)
        m_pTarget->replace({{m_pCount->min(), *targetDb}, {m_pCount->max(), *targetDb}});
    else
        m_pTarget->clear();
    ShowSeries(this, m_pTarget, targetDb.has_value());

    YSpan span;
    span.Include(design);
    if (targetDb)
        span.Include(*targetDb);
    SetNiceRange(m_pRejection, std::min(0.0, span.low), span.high, kMinimumRejectionSpanDb);
}

} // namespace analysis_window
