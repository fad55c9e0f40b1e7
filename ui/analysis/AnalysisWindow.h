// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window: the network the user will build from a design, as a
// polyphase ring or as two chains of op-amp all-pass sections. The choices on
// the left; the charts, the parts table and the summary on the
// right. A change updates the nominal figures at once, on this thread, and
// starts the tolerance run again on a worker thread, with its progress below
// the charts; hiding or closing the window stops the run.
#pragma once

#include "AnalysisChoices.h"
#include "AnalysisWindowApi.h"
#include "BestCapacitor.h"
#include "NetworkForm.h"
#include "PartsTable.h"
#include "RejectionChart.h"
#include "Summary.h"
#include "YieldStudy.h"

#include <QStringList>
#include <QWidget>

#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace analysis_window {
class CBackgroundRuns;
class CChartView;
class CChoicesPanel;
class CNoiseChart;
class CPartsOnHand;
class CPhaseChart;
class CReportExporter;
class CSectionCountChart;
class CToleranceRunner;
class CTransferChart;
class CYieldRunner;
} // namespace analysis_window

class CAnalysisWindow : public QWidget, public IAnalysisWindow
{
    Q_OBJECT

public:
    explicit CAnalysisWindow(QWidget* parent = nullptr);
    ~CAnalysisWindow() override;

    QWidget* Window() override { return this; }
    void FollowDesign(const AnalysedDesign& design) override;
    void SetDesignHost(IDesignHost* host) override { m_pDesignHost = host; }

    // What is shown: the design followed, the form and the study of it (null
    // before the first design with accepted choices), the choices it was
    // made with and the latest tolerance run.
    const AnalysedDesign& Design() const { return m_design; }
    const forms::NetworkForm* CurrentForm() const { return m_form; }
    const forms::FormStudy* CurrentStudy() const { return m_study.get(); }
    const analysis_window::AnalysisChoices& CurrentChoices() const { return m_choices; }
    analysis_window::ToleranceStage Stage() const { return m_stage; }
    const std::optional<analysis::ToleranceStudy>& Tolerance() const { return m_tolerance; }
    const std::vector<analysis_window::SummaryRow>& SummaryRows() const { return m_summary; }
    const analysis_window::TextTable& PartsTable() const { return m_parts; }
    // The yield study of the target at the yield goal, as far as it has come
    // (none without a goal); whether it is still running.
    const std::optional<forms::YieldStudy>& Yield() const { return m_yield; }
    bool YieldRunning() const;
    const analysis_window::TextTable& PlanTable() const { return m_plans; }
    // The best common capacitor for the source and the load; none when the
    // choices set neither or the sections' capacitors differ, or while it is
    // being searched.
    const std::optional<forms::BestCapacitor>& BestCapacitor() const { return m_best; }

    // The chart tabs, in order: "Подавление", "Передача", "Фаза и
    // амплитуда", "Число секций", "Шум". A chart shows the current analysis
    // once its tab has been chosen.
    static constexpr std::size_t kChartCount = 5;
    std::vector<analysis_window::CChartView*> ChartViews() const;

    // The exports, as the Export menu runs them, through the same code as
    // quadrature-calc: each asks where to save (SaveDialog.h) and replaces the
    // file as a whole; a failure is reported in a message box. The netlist
    // and the BOM are those of the form shown.
    void ExportFile(std::string_view key); // the form's file of the key (FormFiles.h)
    void ExportChart();                    // the chart in view, PNG or SVG by the file's name
    void ExportResponse();
    // The report (ReportContent.h), a PDF or an HTML page by the file's
    // name, of the network shown with the tolerance and yield studies its
    // choices ask for: those finished are taken as they are, the rest run
    // under the report's own progress dialog (ReportExporter.h).
    void ExportReport();
    analysis_window::CReportExporter* ReportExporter();

    // The parts table as tab-separated text to the clipboard.
    void CopyParts();

    // The project (AnalysisProject.cpp): the design followed and the choices
    // saved as a project file; a project file opened into the choices, and
    // its design into the calculator (IDesignHost), which calculates it. A
    // file refused is said in a message box, and nothing changes.
    void SaveProject();
    void OpenProject();

    // Remembers the window's size and place and the choices between runs, in
    // the settings of organisation and application (AnalysisMemory.cpp): the
    // ones of the last run are taken now, these are kept when the window is
    // closed or goes. A stock and section capacitors, a project's own, are
    // not remembered. Without this call the window keeps no settings.
    void RememberIn(const QString& organisation, const QString& application);

signals:
    // The nominal figures of a new analysis are on screen (charts, table,
    // summary); its tolerance run may still be going.
    void AnalysisShown();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    QWidget* BuildChartsArea();
    QWidget* BuildPartsArea();
    QWidget* BuildSummaryArea();
    QWidget* BuildRunRow();
    QWidget* BuildPlanArea();

    // Runs the nominal analysis of the design with the choices, when every
    // choice is accepted, and starts the tolerance run.
    void Refresh();
    // The choices of the panel with the parts on hand, when every field
    // holds an accepted value.
    std::optional<analysis_window::AnalysisChoices> ReadChoices();
    // The study of the design in the chosen form with m_choices; throws what
    // the library throws.
    void Run();
    forms::DesignInput DesignToAnalyse() const;
    // A new study on screen: its charts, tables and summary, and its runs.
    void ShowRun();
    // The study of choices with a stock placed, off the interface thread.
    void ShowPlaced(const std::shared_ptr<const forms::FormStudy>& study,
                    const analysis_window::AnalysisChoices& choices);
    bool HaveAnalysis() const { return m_study != nullptr; }
    const forms::Figures& Shown() const;
    void ShowStudy();
    void ShowParts();
    void ShowSummary();
    void StartTolerance();
    void StopTolerance();
    void OnToleranceProgress(double fraction);
    void OnToleranceFinished(const analysis::ToleranceStudy& result);
    void OnToleranceFailed(const QString& reason);
    void ShowToleranceRunning(bool running);
    // The yield study: started with the tolerance run, shown as it comes.
    void StartYield();
    void OnYieldUpdated(const forms::YieldStudy& study);
    void OnYieldFailed(const QString& reason);
    void ShowPlans();
    // Sets the recommended count of sections (through the calculator) and
    // matching plan, as "Применить рекомендацию" does.
    void ApplyRecommendation();
    // The best common capacitor for the source and the load beside the
    // summary (searched on a worker thread), and "Взять", which puts it into
    // the calculator.
    void ShowBestCapacitor();
    void OnBestCapacitor(const std::optional<forms::BestCapacitor>& best);
    void TakeBestCapacitor();
    void ShowCurrentChart();
    void SetStatus(const QString& text);
    QPushButton* BuildProjectButton(QWidget* parent);
    void Memorise();
    // Asks for a file and replaces it with what content gives for its path.
    void SaveExport(const QString& title, const QString& suggestedName, const QString& filter,
                    const std::function<std::string(const QString& path)>& content);

    std::string m_separator; // the user's decimal separator, read once
    IDesignHost* m_pDesignHost = nullptr;
    QStringList m_memory; // RememberIn's organisation and application
    AnalysedDesign m_design;
    bool m_bHaveDesign = false;
    analysis_window::AnalysisChoices m_choices;
    const forms::NetworkForm* m_form = nullptr;
    std::shared_ptr<const forms::FormStudy> m_study;
    std::optional<double> m_estimateDb;
    analysis_window::ToleranceStage m_stage = analysis_window::ToleranceStage::Waiting;
    std::optional<analysis::ToleranceStudy> m_tolerance;
    analysis_window::RejectionCurves m_rejection;
    std::bitset<kChartCount> m_staleCharts; // charts not yet showing the current analysis
    analysis_window::TextTable m_parts;
    std::vector<analysis_window::SummaryRow> m_summary;
    std::optional<forms::YieldStudy> m_yield;
    analysis_window::TextTable m_plans;

    analysis_window::CChoicesPanel* m_pChoices = nullptr;
    analysis_window::CPartsOnHand* m_pOnHand = nullptr;
    QTabWidget* m_pTabs = nullptr;
    QTabWidget* m_pTables = nullptr; // the parts and the matching plans
    analysis_window::CRejectionChart* m_pRejectionChart = nullptr;
    analysis_window::CTransferChart* m_pTransferChart = nullptr;
    analysis_window::CPhaseChart* m_pPhaseChart = nullptr;
    analysis_window::CSectionCountChart* m_pSectionChart = nullptr;
    analysis_window::CNoiseChart* m_pNoiseChart = nullptr;
    std::vector<analysis_window::CChartView*> m_views;
    QLabel* m_pReadout = nullptr;
    QLabel* m_pStatus = nullptr;
    QTableWidget* m_pPartsTable = nullptr;
    QTableWidget* m_pSummaryTable = nullptr;
    QLabel* m_pRunCaption = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pExport = nullptr;
    // Each form offers the files it writes (AnalysisExports.cpp).
    std::vector<std::pair<std::string_view, QAction*>> m_exportActions;
    void AddFileExports(QMenu* menu);
    void EnableFileExports();
    analysis_window::CToleranceRunner* m_pRunner = nullptr;
    analysis_window::CYieldRunner* m_pYieldRunner = nullptr;
    analysis_window::CReportExporter* m_pReportExporter = nullptr; // made on first use
    QTableWidget* m_pPlanTable = nullptr;
    QLabel* m_pRecommendation = nullptr;
    QPushButton* m_pApplyRecommendation = nullptr;
    std::optional<forms::BestCapacitor> m_best;
    analysis_window::CBackgroundRuns* m_pBestRuns = nullptr;
    QLabel* m_pBestCapacitor = nullptr;
    QPushButton* m_pTakeCapacitor = nullptr;
};
