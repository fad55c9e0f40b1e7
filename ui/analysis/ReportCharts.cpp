// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCharts.h"

#include "ChartStyle.h"
#include "MeasureChart.h"
#include "NoiseChart.h"
#include "Registry.h"
#include "RejectionChart.h"
#include "ResponseCharts.h"
#include "SectionCountChart.h"

#include <QCoreApplication>
#include <QLegend>

namespace analysis_window {
namespace {

QChart* Rejection(const ReportStudy& report)
{
    const forms::Figures& figures = report.study->Shown();
    RejectionCurves curves;
    curves.lowHz = figures.lowHz;
    curves.highHz = figures.highHz;
    curves.design = ResponseCurve(figures.design, &analysis::ResponsePoint::rejectionDb);
    curves.built = ResponseCurve(figures.response, &analysis::ResponsePoint::rejectionDb);
    curves.targetDb = report.choices.targetDb;
    // The Monte-Carlo band as the window draws it: only of a run whose every
    // trial has a figure.
    if (report.tolerance && report.tolerance->result.trialsDone > 0 &&
        report.tolerance->result.trialsWithoutFigure == 0) {
        const analysis::ToleranceResult& result = report.tolerance->result;
        curves.p50 = Zip(result.hz, result.p50Db);
        curves.p10 = Zip(result.hz, result.p10Db);
    }
    auto* chart = new CRejectionChart;
    chart->Show(curves);
    return chart;
}

QChart* Transfer(const ReportStudy& report)
{
    const forms::Figures& figures = report.study->Shown();
    auto* chart = new CTransferChart;
    chart->Show(figures.lowHz, figures.highHz,
                ResponseCurve(figures.response, &analysis::ResponsePoint::gainDb),
                QString::fromStdString(figures.gainOutput));
    return chart;
}

QChart* Phase(const ReportStudy& report)
{
    const forms::Figures& figures = report.study->Shown();
    auto* chart = new CPhaseChart;
    chart->Show(figures.lowHz, figures.highHz,
                ResponseCurve(figures.response, &analysis::ResponsePoint::phaseErrorDeg),
                ResponseCurve(figures.response, &analysis::ResponsePoint::amplitudeErrorDb));
    return chart;
}

QChart* SectionCount(const ReportStudy& report)
{
    const forms::Figures& figures = report.study->Shown();
    auto* chart = new CSectionCountChart;
    chart->Show(figures.LawLow(), figures.LawHigh(), report.design.sections,
                report.choices.targetDb, figures.minSections,
                report.yield ? &*report.yield : nullptr);
    // Its legend, up to eight entries, beside the plot: under it, a page's
    // width would cut their names short.
    chart->legend()->setAlignment(Qt::AlignRight);
    return chart;
}

QChart* Noise(const ReportStudy& report)
{
    auto* chart = new CNoiseChart;
    chart->Show(report.study->Shown(), *forms::FindForm(report.choices.form));
    return chart;
}

// The measured points on the predicted curves; none without a measurement.
QChart* Measured(const ReportStudy& report)
{
    if (!report.measurement)
        return nullptr;
    auto* chart = new CMeasureChart;
    chart->Show(*report.measurement, report.design.lowHz, report.design.highHz);
    return chart;
}

// The report's charts, in the window's order of its tabs.
using ChartMaker = QChart* (*)(const ReportStudy&);
constexpr ChartMaker kCharts[] = {
    Rejection, Transfer, Phase, SectionCount, Noise, Measured,
};

} // namespace

std::vector<std::unique_ptr<CChartView>> ReportChartViews(const ReportStudy& report, QSize size)
{
    std::vector<std::unique_ptr<CChartView>> views;
    for (const ChartMaker make : kCharts) {
        QChart* chart = make(report);
        if (chart == nullptr)
            continue;
        auto view = std::make_unique<CChartView>(chart);
        view->resize(size);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        views.push_back(std::move(view));
    }
    // Laid out as if shown, without a window on any screen: the layouts'
    // requests are posted events. Only those are handled here, not the
    // user's input, so a report made from the window's menu is not
    // interrupted by another command.
    QCoreApplication::sendPostedEvents();
    return views;
}

} // namespace analysis_window
