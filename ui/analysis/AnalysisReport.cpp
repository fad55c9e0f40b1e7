// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's report of the network shown, through the same code
// as quadrature-calc's --report.
#include "AnalysisWindow.h"

#include "MeasureTab.h"
#include "ReportExporter.h"
#include "SaveDialog.h"
#include "WindowTexts.h"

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
    const QString path =
        ChooseSaveFile(this, Tr("Save the report"), QStringLiteral("quadrature-report.pdf"),
                       Tr("PDF document (*.pdf);;HTML page (*.html)"));
    if (path.isEmpty())
        return;
    ReportStudy report;
    const CAnalysisSession& session = *m_pSession;
    report.form = session.Form();
    report.design = session.Design();
    report.choices = session.Choices();
    report.choices.tolerance = TolerancePlanOf(session.Choices());
    report.study = session.Study();
    // The runs of the shown study that ended whole are its report's; one
    // still going, stopped or cancelled is run anew for the report.
    if (session.Stage() == ToleranceStage::Finished && session.Tolerance() &&
        !session.Tolerance()->result.cancelled)
        report.tolerance = session.Tolerance();
    if (session.Yield() && session.YieldFinished())
        report.yield = session.Yield();
    // The measurement compared with the study shown, not one being read again.
    if (!m_pMeasureTab->Running())
        report.measurement = m_pMeasureTab->Measurement();
    ReportExporter()->Start(std::move(report), path, m_separator);
}
