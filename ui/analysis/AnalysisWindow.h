// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window: the network the user will build from a design, as a
// polyphase ring or as two chains of op-amp all-pass sections. The choices on
// the left; the charts, the parts table and the summary on the
// right. A change updates the nominal figures at once, on this thread, and
// starts the tolerance run again on a worker thread, with its progress below
// the charts; hiding or closing the window stops the run.
#pragma once

#include "AnalysisChoices.h"
#include "AnalysisSession.h"
#include "AnalysisWindowApi.h"
#include "BestCapacitor.h"
#include "Catalogue.h"
#include "NetworkForm.h"
#include "PartsTable.h"
#include "ProjectFile.h"
#include "RejectionChart.h"
#include "Summary.h"
#include "TableModels.h"
#include "YieldStudy.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QChart;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace analysis_window {
class CChartView;
class CChoicesPanel;
class CMeasureTab;
class CNoiseChart;
class CPartsOnHand;
class CPhaseChart;
class CReportExporter;
class CSectionCountChart;
class CTransferChart;
} // namespace analysis_window

class CAnalysisWindow : public QWidget, public IAnalysisWindow
{
    Q_OBJECT

public:
    explicit CAnalysisWindow(QWidget* parent = nullptr);
    ~CAnalysisWindow() override;

    QWidget* Window() override { return this; }
    void FollowDesign(const forms::DesignInput& design) override;
    void SetDesignHost(IDesignHost* host) override { m_pDesignHost = host; }
    bool MayClose() override;

    // The document shown: its design, choices, study and runs, its project.
    analysis_window::CAnalysisSession& Session() const { return *m_pSession; }

    // What is shown: the design followed, the form and the study of it (null
    // before the first design with accepted choices), the choices it was
    // made with and the latest tolerance run.
    const forms::DesignInput& Design() const { return m_pSession->Design(); }
    const forms::NetworkForm* CurrentForm() const { return m_pSession->Form(); }
    const forms::FormStudy* CurrentStudy() const { return m_pSession->Study().get(); }
    const analysis_window::AnalysisChoices& CurrentChoices() const { return m_pSession->Choices(); }
    analysis_window::ToleranceStage Stage() const { return m_pSession->Stage(); }
    const std::optional<analysis::ToleranceStudy>& Tolerance() const
    {
        return m_pSession->Tolerance();
    }
    const std::vector<analysis_window::SummaryRow>& SummaryRows() const { return m_summary; }
    const analysis_window::TextTable& PartsTable() const { return m_pPartsModel->Text(); }
    // The yield study of the target at the yield goal, as far as it has come
    // (none without a goal); whether it is still running.
    const std::optional<forms::YieldStudy>& Yield() const { return m_pSession->Yield(); }
    bool YieldRunning() const;
    const analysis_window::TextTable& PlanTable() const { return m_pPlansModel->Text(); }
    // The best common capacitor for the source and the load; none when the
    // choices set neither or the sections' capacitors differ, or while it is
    // being searched.
    const std::optional<forms::BestCapacitor>& BestCapacitor() const { return m_pSession->Best(); }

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
    // The ring's test signal, the file quadrature-calc --stimulus writes, at
    // the rate chosen on the tab "Измерение".
    void ExportStimulus();
    analysis_window::CMeasureTab* MeasureTab() const { return m_pMeasureTab; }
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
    // file refused is said in a message box, and nothing changes. Save writes
    // the project open without asking (asks where, as Save As does, when
    // none is); the title names the project and marks it changed.
    void SaveProject();
    void SaveProjectAs();
    void OpenProject();
    // Undo and Redo of the choices.
    void UndoChoices();
    void RedoChoices();

    // Remembers the window's size and place and the choices between runs, in
    // the settings of organisation and application (AnalysisMemory.cpp): the
    // ones of the last run are taken now, these are kept when the window is
    // closed or goes. A stock and section capacitors, a project's own, are
    // not remembered. Without this call the window keeps no settings.
    void RememberIn(const QString& organisation, const QString& application);

    // "Язык / Language" in "Файл": the windows speak the language from now
    // on, and remember it; this window shows its texts in it as soon as the
    // event that chose it is over, the document as it was (the calculator
    // follows too: framework/WindowsLanguage.h).
    void SwitchLanguage(catalogue::Language language);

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
    // The window's widgets made again in the windows' language, when it is
    // not the one shown: the document, the parts on hand and the tabs in
    // view stay.
    void FollowLanguage();
    QMenu* BuildLanguageMenu(QWidget* parent);
    QWidget* BuildChartsArea();
    QWidget* BuildPartsArea();
    QWidget* BuildSummaryArea();
    QWidget* BuildRunRow();
    QWidget* BuildPlanArea();

    void ListenToSession();
    // Runs the nominal analysis of the design with the choices, when every
    // choice is accepted; the session's StudyChanged or Refused follows.
    void Refresh();
    // The choices of the panel with the parts on hand, when every field
    // holds an accepted value.
    std::optional<analysis_window::AnalysisChoices> ReadChoices();
    // A new study on screen: its charts, tables and summary, and its runs.
    void ShowRun();
    // The study shown in the charts, the parts and the controls, its runs
    // left as they are.
    void ShowStudy();
    bool HaveAnalysis() const { return m_pSession->HasStudy(); }
    const forms::Figures& Shown() const;
    void ShowParts();
    void ShowSummary();
    void StopTolerance();
    void ShowToleranceRunning(bool running);
    void ShowPlans();
    void ShowTitle();
    // Whether the window may close: asks to save a changed project.
    // Sets the recommended count of sections (through the calculator) and
    // matching plan, as "Применить рекомендацию" does.
    void ApplyRecommendation();
    // The best common capacitor for the source and the load beside the
    // summary (searched on a worker thread), and "Взять", which puts it into
    // the calculator.
    void ShowBestCapacitor();
    void TakeBestCapacitor();
    // The charts draw the study only when their tab is in view: laying out a
    // chart's axes and texts is most of what a change costs. A chart whose
    // figures changed is redrawn now when in view, else when chosen.
    void BuildChartFeeds();
    void Restale(const QChart* chart);
    void RestaleAll();
    void ShowCurrentChart();
    void DrawRejection();
    void SetStatus(const QString& text);
    QPushButton* BuildProjectButton(QWidget* parent);
    // The design and the choices as a project, when there is a design and
    // every choice is accepted; says why not otherwise.
    std::optional<forms::Project> ProjectToSave();
    // Writes the project to path and takes it as the one open; a failure is
    // said in a message box.
    bool WriteProjectTo(const QString& path);
    void Memorise();
    // Asks for a file and replaces it with what content gives for its path.
    void SaveExport(const QString& title, const QString& suggestedName, const QString& filter,
                    const std::function<std::string(const QString& path)>& content);

    // A chart tab: its view, how it draws the study shown, and whether it
    // shows the figures of an earlier one.
    struct ChartFeed
    {
        const QChart* chart = nullptr;
        analysis_window::CChartView* view = nullptr;
        std::function<void()> draw;
        bool stale = true;
    };

    std::string m_separator;        // the user's decimal separator, read once
    catalogue::Language m_language; // of the texts shown
    IDesignHost* m_pDesignHost = nullptr;
    QStringList m_memory; // RememberIn's organisation and application
    analysis_window::CAnalysisSession* m_pSession = nullptr;
    std::vector<ChartFeed> m_charts;
    std::vector<analysis_window::SummaryRow> m_summary;

    analysis_window::CChoicesPanel* m_pChoices = nullptr;
    analysis_window::CPartsOnHand* m_pOnHand = nullptr;
    QTabWidget* m_pTabs = nullptr;
    QTabWidget* m_pTables = nullptr; // the parts and the matching plans
    analysis_window::CRejectionChart* m_pRejectionChart = nullptr;
    analysis_window::CTransferChart* m_pTransferChart = nullptr;
    analysis_window::CPhaseChart* m_pPhaseChart = nullptr;
    analysis_window::CSectionCountChart* m_pSectionChart = nullptr;
    analysis_window::CNoiseChart* m_pNoiseChart = nullptr;
    analysis_window::CMeasureTab* m_pMeasureTab = nullptr;
    QAction* m_pStimulusAction = nullptr;
    std::vector<analysis_window::CChartView*> m_views;
    QLabel* m_pReadout = nullptr;
    QLabel* m_pStatus = nullptr;
    analysis_window::CPartsModel* m_pPartsModel = nullptr;
    QTableView* m_pPartsTable = nullptr;
    QTableWidget* m_pSummaryTable = nullptr;
    QLabel* m_pRunCaption = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pExport = nullptr;
    // Each form offers the files it writes (AnalysisExports.cpp).
    std::vector<std::pair<std::string_view, QAction*>> m_exportActions;
    void AddFileExports(QMenu* menu);
    void EnableFileExports();
    analysis_window::CReportExporter* m_pReportExporter = nullptr; // made on first use
    analysis_window::CPlansModel* m_pPlansModel = nullptr;
    QTableView* m_pPlanTable = nullptr;
    QLabel* m_pRecommendation = nullptr;
    QPushButton* m_pApplyRecommendation = nullptr;
    QLabel* m_pBestCapacitor = nullptr;
    QPushButton* m_pTakeCapacitor = nullptr;
};
