// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisWindow.h"

#include "Buildable.h"
#include "ChartStyle.h"
#include "ChartView.h"
#include "ChoicesPanel.h"
#include "DecimalSeparator.h"
#include "Help.h"
#include "MessageBox.h"
#include "PlanTable.h"
#include "Registry.h"
#include "ResponseCharts.h"
#include "SectionCountChart.h"
#include "ToleranceRunner.h"
#include "YieldRunner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace analysis_window;

namespace {

// The manual's sections on the window and on the all-pass chains.
// The manual's section on the window, before any form is shown.
constexpr std::string_view kHelpSection = "analysis";
constexpr QSize kStartSize(1280, 860);
constexpr int kProgressSteps = 1000;
// The chart tabs, in order.
enum ChartTab { kRejectionTab, kTransferTab, kPhaseTab, kSectionsTab };
// The splitter's start: the charts above get most of the height.
constexpr int kChartsHeight = 520;
constexpr int kTablesHeight = 260;
constexpr int kRowPadding = 6;

QList<QPointF> Curve(const std::vector<analysis::ResponsePoint>& response,
                     double analysis::ResponsePoint::*figure)
{
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(response.size()));
    for (const analysis::ResponsePoint& point : response)
        points.append({point.hz, point.*figure});
    return points;
}

QTableWidget* ReadOnlyTable(QWidget* parent, const QString& name, const QString& accessibleName)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + kRowPadding);
    return table;
}

void FillTable(QTableWidget* table, const std::vector<std::vector<std::string>>& rows)
{
    table->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            table->setItem(static_cast<int>(row), static_cast<int>(column),
                           new QTableWidgetItem(QString::fromStdString(rows[row][column])));
    table->resizeColumnsToContents();
}

} // namespace

CAnalysisWindow::CAnalysisWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_separator(ReadUserDecimalSeparator())
{
    setWindowTitle(QStringLiteral("Анализ сети — Зелтарин"));
    setObjectName(QStringLiteral("analysisWindow"));
    resize(kStartSize);

    m_pRunner = new CToleranceRunner(this);
    connect(m_pRunner, &CToleranceRunner::Progress, this, &CAnalysisWindow::OnToleranceProgress);
    connect(m_pRunner, &CToleranceRunner::Finished, this, &CAnalysisWindow::OnToleranceFinished);
    connect(m_pRunner, &CToleranceRunner::Failed, this, &CAnalysisWindow::OnToleranceFailed);
    m_pYieldRunner = new CYieldRunner(this);
    connect(m_pYieldRunner, &CYieldRunner::Updated, this, &CAnalysisWindow::OnYieldUpdated);
    connect(m_pYieldRunner, &CYieldRunner::Finished, this, &CAnalysisWindow::OnYieldUpdated);
    connect(m_pYieldRunner, &CYieldRunner::Failed, this, [this](const QString& reason) {
        m_pRecommendation->setText(QStringLiteral("Подбор не рассчитан: ") + reason);
    });

    BuildLayout();
    connect(m_pChoices, &CChoicesPanel::Changed, this, &CAnalysisWindow::Refresh);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        const std::string_view section = m_form ? m_form->HelpSection() : kHelpSection;
        framework::LaunchHelp(
            this, QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())));
    });
}

CAnalysisWindow::~CAnalysisWindow()
{
    StopTolerance();
}

void CAnalysisWindow::BuildLayout()
{
    auto* layout = new QHBoxLayout(this);

    auto* scroll = new QScrollArea(this);
    m_pChoices = new CChoicesPanel(scroll);
    scroll->setWidget(m_pChoices);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As wide as the controls ask, with room for the vertical scroll bar.
    scroll->setMinimumWidth(m_pChoices->sizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());
    // Every control in sight; the summary takes the rest of the column.
    scroll->setFixedHeight(m_pChoices->sizeHint().height());
    auto* left = new QVBoxLayout;
    left->addWidget(scroll);
    left->addWidget(BuildSummaryArea(), 1);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(BuildChartsArea());
    auto* tables = new QSplitter(Qt::Horizontal, splitter);
    tables->addWidget(BuildPartsArea());
    tables->addWidget(BuildPlanArea());
    tables->setStretchFactor(0, 3);
    tables->setStretchFactor(1, 2);
    splitter->addWidget(tables);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({kChartsHeight, kTablesHeight});
    right->addWidget(splitter, 1);
    right->addWidget(BuildRunRow());
    layout->addLayout(right, 1);
}

QWidget* CAnalysisWindow::BuildChartsArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pStatus = new QLabel(area);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setWordWrap(true);
    m_pStatus->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_pStatus->setVisible(false);
    layout->addWidget(m_pStatus);

    m_pTabs = new QTabWidget(area);
    m_pTabs->setObjectName(QStringLiteral("charts"));
    m_pTabs->setAccessibleName(QStringLiteral("Графики"));
    m_pRejectionChart = new CRejectionChart;
    m_pTransferChart = new CTransferChart;
    m_pPhaseChart = new CPhaseChart;
    m_pSectionChart = new CSectionCountChart;
    for (QChart* chart : std::initializer_list<QChart*>{m_pRejectionChart, m_pTransferChart,
                                                        m_pPhaseChart, m_pSectionChart}) {
        auto* view = new CChartView(chart, m_pTabs);
        view->setAccessibleName(chart->title());
        connect(view, &CChartView::ReadoutChanged, this,
                [this](const QString& text) { m_pReadout->setText(text); });
        m_pTabs->addTab(view, chart->title());
        m_views.push_back(view);
    }
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CAnalysisWindow::ShowCurrentChart);
    layout->addWidget(m_pTabs, 1);

    m_pReadout = new QLabel(area);
    m_pReadout->setObjectName(QStringLiteral("readout"));
    m_pReadout->setAccessibleName(QStringLiteral("Значения под курсором"));
    m_pReadout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pReadout->setMinimumHeight(m_pReadout->fontMetrics().lineSpacing());
    layout->addWidget(m_pReadout);
    return area;
}

QWidget* CAnalysisWindow::BuildPartsArea()
{
    auto* parts = new QGroupBox(QStringLiteral("Детали по секциям"), this);
    auto* layout = new QVBoxLayout(parts);
    m_pPartsTable =
        ReadOnlyTable(parts, QStringLiteral("parts"), QStringLiteral("Детали по секциям"));
    layout->addWidget(m_pPartsTable, 1);
    auto* copy = new QPushButton(QStringLiteral("Копировать &таблицу"), parts);
    copy->setObjectName(QStringLiteral("copyParts"));
    copy->setToolTip(
        QStringLiteral("Таблица с табуляциями между столбцами — для электронной таблицы"));
    connect(copy, &QPushButton::clicked, this, &CAnalysisWindow::CopyParts);
    auto* copyKey = new QAction(m_pPartsTable);
    copyKey->setShortcut(QKeySequence::Copy);
    copyKey->setShortcutContext(Qt::WidgetShortcut);
    connect(copyKey, &QAction::triggered, this, &CAnalysisWindow::CopyParts);
    m_pPartsTable->addAction(copyKey);
    layout->addWidget(copy, 0, Qt::AlignLeft);
    return parts;
}

QWidget* CAnalysisWindow::BuildPlanArea()
{
    auto* area = new QGroupBox(QStringLiteral("План подбора"), this);
    auto* layout = new QVBoxLayout(area);
    m_pPlanTable = ReadOnlyTable(area, QStringLiteral("plans"), QStringLiteral("План подбора"));
    layout->addWidget(m_pPlanTable, 1);
    m_pRecommendation = new QLabel(area);
    m_pRecommendation->setObjectName(QStringLiteral("recommendation"));
    m_pRecommendation->setWordWrap(true);
    m_pRecommendation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pRecommendation);
    ShowPlans();
    return area;
}

QWidget* CAnalysisWindow::BuildSummaryArea()
{
    auto* summary = new QGroupBox(QStringLiteral("Итог"), this);
    auto* layout = new QVBoxLayout(summary);
    m_pSummaryTable = ReadOnlyTable(summary, QStringLiteral("summary"), QStringLiteral("Итог"));
    m_pSummaryTable->setColumnCount(2);
    m_pSummaryTable->horizontalHeader()->setVisible(false);
    m_pSummaryTable->horizontalHeader()->setStretchLastSection(true);
    m_pSummaryTable->setShowGrid(false);
    layout->addWidget(m_pSummaryTable);
    return summary;
}

QWidget* CAnalysisWindow::BuildRunRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* caption = new QLabel(QStringLiteral("Монте-Карло:"), row);
    layout->addWidget(caption);
    m_pProgress = new QProgressBar(row);
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pProgress->setAccessibleName(QStringLiteral("Ход расчёта Монте-Карло"));
    m_pProgress->setRange(0, kProgressSteps);
    m_pProgress->setValue(0);
    layout->addWidget(m_pProgress, 1);
    m_pCancel = new QPushButton(QStringLiteral("О&становить"), row);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    m_pCancel->setEnabled(false);
    connect(m_pCancel, &QPushButton::clicked, m_pRunner, &CToleranceRunner::Cancel);
    layout->addWidget(m_pCancel);
    layout->addSpacing(24);

    m_pExport = new QPushButton(QStringLiteral("&Экспорт"), row);
    m_pExport->setObjectName(QStringLiteral("export"));
    m_pExport->setEnabled(false);
    auto* menu = new QMenu(m_pExport);
    m_exportActions = {
        {forms::ExportKind::Netlist, menu->addAction(QStringLiteral("Список соединений &SPICE..."),
                                                     this, &CAnalysisWindow::ExportNetlist)},
        {forms::ExportKind::Bom,
         menu->addAction(QStringLiteral("&Спецификация деталей (BOM, CSV)..."), this,
                         &CAnalysisWindow::ExportBom)},
        {forms::ExportKind::Header,
         menu->addAction(QStringLiteral("&Заголовок C с коэффициентами..."), this,
                         &CAnalysisWindow::ExportHeader)},
        {forms::ExportKind::Coefficients,
         menu->addAction(QStringLiteral("&Коэффициенты (CSV)..."), this,
                         &CAnalysisWindow::ExportCoefficients)},
    };
    menu->addAction(QStringLiteral("&График (PNG или SVG)..."), this,
                    &CAnalysisWindow::ExportChart);
    menu->addAction(QStringLiteral("&Отклик (CSV)..."), this, &CAnalysisWindow::ExportResponse);
    menu->addAction(QStringLiteral("О&тчёт (PDF или HTML)..."), this,
                    &CAnalysisWindow::ExportReport);
    m_pExport->setMenu(menu);
    layout->addWidget(m_pExport);
    return row;
}

std::vector<CChartView*> CAnalysisWindow::ChartViews() const
{
    return m_views;
}

void CAnalysisWindow::FollowDesign(const AnalysedDesign& design)
{
    m_design = design;
    m_bHaveDesign = true;
    Refresh();
}

void CAnalysisWindow::Refresh()
{
    const std::optional<AnalysisChoices> choices = m_pChoices->Read();
    if (!m_bHaveDesign || !choices)
        return;
    m_choices = *choices;
    try {
        Run();
    } catch (const forms::Unbuildable& refusal) {
        StopTolerance();
        SetStatus(QStringLiteral("Цепь не рассчитана: ") +
                  QString::fromStdString(refusal.Russian()));
        return;
    } catch (const std::exception& error) {
        StopTolerance();
        SetStatus(QStringLiteral("Цепь не рассчитана: ") + QString::fromUtf8(error.what()));
        return;
    }
    m_pExport->setEnabled(true);
    // Each form offers the files it writes.
    for (const auto& [kind, action] : m_exportActions)
        action->setEnabled(m_form->Writes(kind));
    m_tolerance.reset();
    SetStatus({});
    ShowStudy();
    if (isVisible())
        StartTolerance();
    else
        m_stage = ToleranceStage::Waiting;
    ShowSummary();
    emit AnalysisShown();
}

void CAnalysisWindow::Run()
{
    const forms::NetworkForm* form = forms::FindForm(m_choices.form);
    const forms::DesignInput design{m_design.sections, m_design.lowHz, m_design.highHz,
                                    m_design.capacitanceNf};
    m_study = form->Run(design, m_choices);
    m_form = form;
    m_estimateDb = m_study->ToleranceEstimateDb(TolerancePlanOf(m_choices));
}

const forms::Figures& CAnalysisWindow::Shown() const
{
    return m_study->Shown();
}

void CAnalysisWindow::ShowStudy()
{
    const forms::Figures& study = Shown();
    m_rejection = {};
    m_rejection.lowHz = study.lowHz;
    m_rejection.highHz = study.highHz;
    m_rejection.design = Curve(study.design, &analysis::ResponsePoint::rejectionDb);
    m_rejection.built = Curve(study.response, &analysis::ResponsePoint::rejectionDb);
    m_rejection.targetDb = m_choices.targetDb;
    m_staleCharts.set();
    ShowCurrentChart();
    ShowParts();
}

void CAnalysisWindow::ShowCurrentChart()
{
    // Only the chart in view is brought up to date: laying out a chart's axes
    // and texts is most of what a change costs. The others follow when their
    // tab is chosen.
    const int current = m_pTabs->currentIndex();
    if (!HaveAnalysis() || current < 0 || !m_staleCharts.test(static_cast<std::size_t>(current)))
        return;
    m_staleCharts.reset(static_cast<std::size_t>(current));
    const forms::Figures& study = Shown();
    const double lowHz = study.lowHz;
    const double highHz = study.highHz;
    switch (current) {
    case kRejectionTab:
        m_rejection.p50.clear();
        m_rejection.p10.clear();
        if (m_tolerance && m_tolerance->result.trialsDone > 0 &&
            m_tolerance->result.trialsWithoutFigure == 0) {
            const analysis::ToleranceResult& result = m_tolerance->result;
            m_rejection.p50 = Zip(result.hz, result.p50Db);
            m_rejection.p10 = Zip(result.hz, result.p10Db);
        }
        m_pRejectionChart->Show(m_rejection);
        break;
    case kTransferTab:
        m_pTransferChart->Show(lowHz, highHz,
                               Curve(study.response, &analysis::ResponsePoint::gainDb),
                               QString::fromStdString(study.gainOutput));
        break;
    case kPhaseTab:
        m_pPhaseChart->Show(lowHz, highHz,
                            Curve(study.response, &analysis::ResponsePoint::phaseErrorDeg),
                            Curve(study.response, &analysis::ResponsePoint::amplitudeErrorDb));
        break;
    case kSectionsTab:
        m_pSectionChart->Show(lowHz, highHz, m_design.sections, m_choices.targetDb,
                              study.minSections, m_yield ? &*m_yield : nullptr);
        break;
    default:
        break;
    }
}

void CAnalysisWindow::ShowParts()
{
    m_parts = PartsTableOf(m_study->Parts(), m_separator);
    QStringList headers;
    for (const std::string& header : m_parts.headers)
        headers.append(QString::fromStdString(header));
    m_pPartsTable->setColumnCount(static_cast<int>(headers.size()));
    m_pPartsTable->setHorizontalHeaderLabels(headers);
    FillTable(m_pPartsTable, m_parts.rows);
}

void CAnalysisWindow::ShowSummary()
{
    if (!HaveAnalysis())
        return;
    const forms::Figures& study = Shown();
    SummaryFacts facts;
    facts.designDb = study.designDb;
    facts.builtDb = study.built.db;
    facts.builtHz = study.built.hz;
    facts.gainMinDb = study.gainMinDb;
    facts.gainMaxDb = study.gainMaxDb;
    facts.noiseFigureMaxDb = study.noiseFigureMaxDb;
    facts.lowResistorSections = study.lowResistorSections;
    facts.highResistorSections = study.highResistorSections;
    facts.matched = m_choices.tolerance.matching != analysis::Matching::None;
    facts.estimateDb = m_estimateDb;
    facts.targetDb = m_choices.targetDb;
    facts.fewestSections = study.minSections;
    facts.stage = m_stage;
    facts.requestedTrials = m_choices.tolerance.trials;
    facts.tolerance = m_tolerance ? &m_tolerance->result : nullptr;
    facts.tolerances = m_form->HasTolerances();
    for (auto& [label, value] : m_study->WindowSummary(m_separator))
        facts.extra.push_back({label, value});
    m_summary = SummaryRowsOf(facts, m_separator);

    std::vector<std::vector<std::string>> rows;
    for (const SummaryRow& row : m_summary)
        rows.push_back({row.label, row.value});
    FillTable(m_pSummaryTable, rows);
}

void CAnalysisWindow::StartTolerance()
{
    m_tolerance.reset();
    if (!m_form->HasTolerances()) {
        // Nothing of this form varies: there is no tolerance run to start.
        m_stage = ToleranceStage::Waiting;
        ShowToleranceRunning(false);
        return;
    }
    m_stage = ToleranceStage::Running;
    const analysis::TolerancePlan plan = TolerancePlanOf(m_choices);
    const std::optional<double> targetDb = m_choices.targetDb;
    m_pRunner->Start(
        [study = m_study, plan, targetDb](const auto& progress, const std::atomic<bool>* cancel) {
            return study->RunTolerance(plan, targetDb, progress, cancel);
        });
    ShowToleranceRunning(true);
    StartYield();
}

void CAnalysisWindow::StartYield()
{
    // The run replaced ends by itself at its next block of trials; the
    // interface does not wait for it.
    m_pYieldRunner->Cancel();
    m_yield.reset();
    if (m_form && m_choices.targetDb && m_choices.yieldPct) {
        forms::Choices choices = m_choices;
        choices.tolerance = TolerancePlanOf(m_choices);
        const forms::DesignInput design{m_design.sections, m_design.lowHz, m_design.highHz,
                                        m_design.capacitanceNf};
        m_pYieldRunner->Start([form = m_form, design, choices, study = m_study](
                                  const auto& update, const std::atomic<bool>* cancel) {
            return forms::RunYieldStudy(*form, design, choices, study, update, cancel);
        });
    }
    m_staleCharts.set(kSectionsTab);
    ShowCurrentChart();
    ShowPlans();
}

bool CAnalysisWindow::YieldRunning() const
{
    return m_pYieldRunner->IsRunning();
}

void CAnalysisWindow::OnYieldUpdated(const forms::YieldStudy& study)
{
    m_yield = study;
    m_staleCharts.set(kSectionsTab);
    ShowCurrentChart();
    ShowPlans();
}

void CAnalysisWindow::ShowPlans()
{
    if (!m_yield) {
        m_plans = {};
        m_pPlanTable->setColumnCount(0);
        m_pPlanTable->setRowCount(0);
        m_pRecommendation->setText(
            QStringLiteral("Задайте цель и выход, %: здесь появятся планы подбора деталей."));
        return;
    }
    m_plans = PlanTableOf(*m_yield, m_separator);
    QStringList headers;
    for (const std::string& header : m_plans.headers)
        headers.append(QString::fromStdString(header));
    m_pPlanTable->setColumnCount(static_cast<int>(headers.size()));
    m_pPlanTable->setHorizontalHeaderLabels(headers);
    FillTable(m_pPlanTable, m_plans.rows);
    const bool done = !YieldRunning();
    m_pRecommendation->setText(
        done ? QString::fromStdString(RecommendationText(*m_yield, m_separator))
             : QStringLiteral("Подбор считается..."));
}

void CAnalysisWindow::StopTolerance()
{
    m_pRunner->Stop();
    m_pYieldRunner->Stop();
    if (m_stage == ToleranceStage::Running)
        m_stage = ToleranceStage::Waiting;
    ShowToleranceRunning(false);
}

void CAnalysisWindow::ShowToleranceRunning(bool running)
{
    m_pProgress->setValue(0);
    m_pCancel->setEnabled(running);
}

void CAnalysisWindow::OnToleranceProgress(double fraction)
{
    m_pProgress->setValue(static_cast<int>(fraction * kProgressSteps));
}

void CAnalysisWindow::OnToleranceFinished(const analysis::ToleranceStudy& result)
{
    m_tolerance = result;
    m_stage = result.result.cancelled ? ToleranceStage::Stopped : ToleranceStage::Finished;
    ShowToleranceRunning(false);
    if (!result.result.cancelled)
        m_pProgress->setValue(kProgressSteps);
    m_staleCharts.set(kRejectionTab);
    ShowCurrentChart();
    ShowSummary();
}

void CAnalysisWindow::OnToleranceFailed(const QString& reason)
{
    m_stage = ToleranceStage::Waiting;
    ShowToleranceRunning(false);
    SetStatus(QStringLiteral("Монте-Карло не выполнен: ") + reason);
    ShowSummary();
}

void CAnalysisWindow::SetStatus(const QString& text)
{
    m_pStatus->setText(text);
    m_pStatus->setVisible(!text.isEmpty());
}

void CAnalysisWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (HaveAnalysis() && m_stage == ToleranceStage::Waiting) {
        StartTolerance();
        ShowSummary();
    }
}

void CAnalysisWindow::hideEvent(QHideEvent* event)
{
    // A run nobody can see any more is stopped, and showing the window again
    // starts it anew; a minimised window (a spontaneous hide) keeps its run.
    if (!event->spontaneous()) {
        StopTolerance();
        ShowSummary();
    }
    QWidget::hideEvent(event);
}

void CAnalysisWindow::closeEvent(QCloseEvent* event)
{
    StopTolerance();
    QWidget::closeEvent(event);
}

void CAnalysisWindow::CopyParts()
{
    QApplication::clipboard()->setText(QString::fromStdString(TabSeparated(m_parts)));
}
