// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's report of the network shown, through the same code
// as quadrature-calc's --report.
#include "AnalysisWindow.h"

#include "ReportExporter.h"
#include "SaveDialog.h"
#include "YieldRunner.h"

using namespace analysis_window;

CReportExporter* CAnalysisWindow::ReportExporter()
{
    if (m_pReportExporter == nullptr)
        m_pReportExporter = new CReportExporter(this);
    return m_pReportExporter;
}

void CAnalysisWindow::ExportReport()
{
    if (!HaveAnalysis())
        return;
    const QString path = ChooseSaveFile(
        this, QStringLiteral("Сохранить отчёт"), QStringLiteral("quadrature-report.pdf"),
        QStringLiteral("Документ PDF (*.pdf);;Страница HTML (*.html)"));
    if (path.isEmpty())
        return;
    ReportStudy report;
    report.form = m_form;
    report.design = {m_design.sections, m_design.lowHz, m_design.highHz, m_design.capacitanceNf};
    report.choices = m_choices;
    report.choices.tolerance = TolerancePlanOf(m_choices);
    report.study = m_study;
    // The runs of the shown study that ended whole are its report's; one
    // still going, stopped or cancelled is run anew for the report.
    if (m_stage == ToleranceStage::Finished && m_tolerance && !m_tolerance->result.cancelled)
        report.tolerance = m_tolerance;
    if (m_yield && m_pYieldRunner->LatestFinished())
        report.yield = m_yield;
    ReportExporter()->Start(std::move(report), path, m_separator);
}
