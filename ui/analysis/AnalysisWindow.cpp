// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisWindow.h"

#include "BackgroundRuns.h"
#include "BestCapacitorText.h"
#include "Buildable.h"
#include "ChartStyle.h"
#include "ChartView.h"
#include "ChoicesPanel.h"
#include "DecimalSeparator.h"
#include "Help.h"
#include "MessageBox.h"
#include "NoiseChart.h"
#include "PartsOnHand.h"
#include "PlanTable.h"
#include "Registry.h"
#include "ResponseCharts.h"
#include "SectionCountChart.h"
#include "StockTexts.h"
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
#include <stdexcept>

using namespace analysis_window;

namespace {

// The manual's sections on the window and on the all-pass chains.
// The manual's section on the window, before any form is shown.
constexpr std::string_view kHelpSection = "analysis";
constexpr QSize kStartSize(1280, 860);
constexpr int kProgressSteps = 1000;
// The chart tabs, in order.
enum ChartTab { kRejectionTab, kTransferTab, kPhaseTab, kSectionsTab, kNoiseTab };
// The splitter's start: the charts above get most of the height.
constexpr int kChartsHeight = 460;
constexpr int kTablesHeight = 340;
constexpr int kRowPadding = 6;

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

// A row of the window: left at its fixed width, right taking the rest.
QWidget* Row(QWidget* parent, QWidget* left, QWidget* right)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(right, 1);
    return row;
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
    m_pBestRuns = new CBackgroundRuns(this);
    m_pYieldRunner = new CYieldRunner(this);
    connect(m_pYieldRunner, &CYieldRunner::Updated, this, &CAnalysisWindow::OnYieldUpdated);
    connect(m_pYieldRunner, &CYieldRunner::Finished, this, &CAnalysisWindow::OnYieldUpdated);
    connect(m_pYieldRunner, &CYieldRunner::Failed, this, &CAnalysisWindow::OnYieldFailed);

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
    Memorise();
    StopTolerance();
}

void CAnalysisWindow::BuildLayout()
{
    // Two rows that share their columns: the choices beside the charts above,
    // the summary beside the parts and the matching plans below. The left
    // column is as wide as the controls ask; the summary below them is then
    // wide enough for its labels and values, and the tables beside it for
    // their columns.
    auto* scroll = new QScrollArea(this);
    m_pChoices = new CChoicesPanel(scroll);
    scroll->setWidget(m_pChoices);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int leftWidth =
        m_pChoices->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width();
    scroll->setFixedWidth(leftWidth);

    auto* summary = BuildSummaryArea();
    summary->setFixedWidth(leftWidth);
    m_pTables = new QTabWidget(this);
    m_pTables->setObjectName(QStringLiteral("tables"));
    m_pTables->setAccessibleName(QStringLiteral("Таблицы"));
    m_pTables->addTab(BuildPartsArea(), QStringLiteral("Детали по секциям"));
    m_pTables->addTab(BuildPlanArea(), QStringLiteral("План подбора"));

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(Row(splitter, scroll, BuildChartsArea()));
    splitter->addWidget(Row(splitter, summary, m_pTables));
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({kChartsHeight, kTablesHeight});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(BuildRunRow());
}

QWidget* CAnalysisWindow::BuildChartsArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pStatus = new QLabel(area);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextFormat(Qt::PlainText);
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
    m_pNoiseChart = new CNoiseChart;
    for (QChart* chart : std::initializer_list<QChart*>{
             m_pRejectionChart, m_pTransferChart, m_pPhaseChart, m_pSectionChart, m_pNoiseChart}) {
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
    auto* parts = new QWidget(this);
    auto* layout = new QVBoxLayout(parts);
    m_pPartsTable =
        ReadOnlyTable(parts, QStringLiteral("parts"), QStringLiteral("Детали по секциям"));
    m_pOnHand = new CPartsOnHand(m_pPartsTable, m_separator, parts);
    connect(m_pOnHand, &CPartsOnHand::Changed, this, &CAnalysisWindow::Refresh);
    connect(m_pOnHand, &CPartsOnHand::Placed, this, &CAnalysisWindow::ShowPlaced);
    connect(m_pOnHand, &CPartsOnHand::Refused, this, [this](const QString& reason) {
        SetStatus(QStringLiteral("Цепь не рассчитана: ") + reason);
        m_pExport->setEnabled(HaveAnalysis());
    });
    // Side by side, so that with a stock both tables keep the area's height.
    auto* tables = new QHBoxLayout;
    tables->addWidget(m_pPartsTable, 1);
    tables->addWidget(m_pOnHand->PlacementView(), 1);
    layout->addLayout(tables, 1);
    layout->addWidget(m_pOnHand->MessageLine());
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
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(m_pOnHand, 1);
    layout->addLayout(buttons);
    return parts;
}

QWidget* CAnalysisWindow::BuildPlanArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    m_pPlanTable = ReadOnlyTable(area, QStringLiteral("plans"), QStringLiteral("План подбора"));
    layout->addWidget(m_pPlanTable, 1);
    m_pRecommendation = new QLabel(area);
    m_pRecommendation->setObjectName(QStringLiteral("recommendation"));
    m_pRecommendation->setWordWrap(true);
    m_pRecommendation->setTextFormat(Qt::PlainText);
    m_pRecommendation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pApplyRecommendation = new QPushButton(QStringLiteral("&Применить рекомендацию"), area);
    m_pApplyRecommendation->setObjectName(QStringLiteral("applyRecommendation"));
    m_pApplyRecommendation->setToolTip(
        QStringLiteral("Поставить рекомендованные число секций и план подбора"));
    connect(m_pApplyRecommendation, &QPushButton::clicked, this,
            &CAnalysisWindow::ApplyRecommendation);
    auto* line = new QHBoxLayout;
    line->addWidget(m_pRecommendation, 1);
    line->addWidget(m_pApplyRecommendation, 0, Qt::AlignTop);
    layout->addLayout(line);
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
    // The labels as wide as they ask, the values wrapped in the rest: no
    // figure is cut, however long its words.
    m_pSummaryTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pSummaryTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_pSummaryTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pSummaryTable->setWordWrap(true);
    m_pSummaryTable->setShowGrid(false);
    layout->addWidget(m_pSummaryTable);
    // The best common capacitor for the source and the load, offered to take.
    m_pBestCapacitor = new QLabel(summary);
    m_pBestCapacitor->setObjectName(QStringLiteral("bestCapacitor"));
    m_pBestCapacitor->setWordWrap(true);
    m_pBestCapacitor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pTakeCapacitor = new QPushButton(QStringLiteral("&Взять"), summary);
    m_pTakeCapacitor->setObjectName(QStringLiteral("takeCapacitor"));
    m_pTakeCapacitor->setToolTip(QStringLiteral("Поставить этот конденсатор в калькулятор"));
    connect(m_pTakeCapacitor, &QPushButton::clicked, this, &CAnalysisWindow::TakeBestCapacitor);
    auto* best = new QHBoxLayout;
    best->addWidget(m_pBestCapacitor, 1);
    best->addWidget(m_pTakeCapacitor, 0, Qt::AlignTop);
    layout->addLayout(best);
    ShowBestCapacitor();
    return summary;
}

QWidget* CAnalysisWindow::BuildRunRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pRunCaption = new QLabel(QStringLiteral("Монте-Карло:"), row);
    layout->addWidget(m_pRunCaption);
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
    AddFileExports(menu);
    menu->addAction(QStringLiteral("&График (PNG или SVG)..."), this,
                    &CAnalysisWindow::ExportChart);
    menu->addAction(QStringLiteral("&Отклик (CSV)..."), this, &CAnalysisWindow::ExportResponse);
    menu->addAction(QStringLiteral("О&тчёт (PDF или HTML)..."), this,
                    &CAnalysisWindow::ExportReport);
    m_pExport->setMenu(menu);
    layout->addWidget(m_pExport);
    layout->addWidget(BuildProjectButton(row));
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

std::optional<AnalysisChoices> CAnalysisWindow::ReadChoices()
{
    std::optional<AnalysisChoices> choices = m_pChoices->Read();
    if (choices)
        m_pOnHand->Complete(*choices, m_pChoices->OwnCapacitorsChosen(), DesignToAnalyse(),
                            m_study.get());
    return choices;
}

void CAnalysisWindow::Refresh()
{
    if (!m_bHaveDesign)
        return;
    std::optional<AnalysisChoices> choices = ReadChoices();
    if (!choices)
        return;
    if (choices->stock &&
        forms::Applies(*forms::FindForm(choices->form), *forms::FindParameter("stock"))) {
        // The stock's placement takes a while: the study shown stays until it
        // is done, without runs or exports of its own.
        StopTolerance();
        m_pExport->setEnabled(false);
        m_pOnHand->Place(DesignToAnalyse(), *choices);
        return;
    }
    m_pOnHand->StopPlacing();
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
    ShowRun();
}

void CAnalysisWindow::ShowPlaced(const std::shared_ptr<const forms::FormStudy>& study,
                                 const AnalysisChoices& choices)
{
    m_choices = choices;
    m_study = study;
    m_form = forms::FindForm(m_choices.form);
    m_estimateDb = m_study->ToleranceEstimateDb(TolerancePlanOf(m_choices));
    ShowRun();
}

void CAnalysisWindow::ShowRun()
{
    m_pExport->setEnabled(true);
    // A form whose parts do not vary has no Monte-Carlo run to show.
    for (QWidget* run : std::initializer_list<QWidget*>{m_pRunCaption, m_pProgress, m_pCancel})
        run->setVisible(m_form->HasTolerances());
    EnableFileExports();
    m_tolerance.reset();
    SetStatus({});
    ShowStudy();
    if (isVisible())
        StartTolerance();
    else
        m_stage = ToleranceStage::Waiting;
    ShowSummary();
    ShowBestCapacitor();
    emit AnalysisShown();
}

forms::DesignInput CAnalysisWindow::DesignToAnalyse() const
{
    return {m_design.sections, m_design.lowHz, m_design.highHz, m_design.capacitanceNf};
}

void CAnalysisWindow::Run()
{
    const forms::NetworkForm* form = forms::FindForm(m_choices.form);
    m_study = form->Run(DesignToAnalyse(), m_choices);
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
    m_rejection.design = ResponseCurve(study.design, &analysis::ResponsePoint::rejectionDb);
    m_rejection.built = ResponseCurve(study.response, &analysis::ResponsePoint::rejectionDb);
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
                               ResponseCurve(study.response, &analysis::ResponsePoint::gainDb),
                               QString::fromStdString(study.gainOutput));
        break;
    case kPhaseTab:
        m_pPhaseChart->Show(
            lowHz, highHz, ResponseCurve(study.response, &analysis::ResponsePoint::phaseErrorDeg),
            ResponseCurve(study.response, &analysis::ResponsePoint::amplitudeErrorDb));
        break;
    case kSectionsTab:
        m_pSectionChart->Show(study.LawLow(), study.LawHigh(), m_design.sections,
                              m_choices.targetDb, study.minSections, m_yield ? &*m_yield : nullptr);
        break;
    case kNoiseTab:
        m_pNoiseChart->Show(study, *m_form);
        break;
    default:
        break;
    }
}

void CAnalysisWindow::ShowParts()
{
    m_parts = PartsTableOf(m_study->Parts(), m_separator);
    QStringList headers;
    // A heading's unit under its name, so that a column is as narrow as its
    // numbers allow.
    for (const std::string& header : m_parts.headers)
        headers.append(
            QString::fromStdString(header).replace(QStringLiteral(", "), QStringLiteral(",\n")));
    m_pPartsTable->setColumnCount(static_cast<int>(headers.size()));
    m_pPartsTable->setHorizontalHeaderLabels(headers);
    FillTable(m_pPartsTable, m_parts.rows);
    m_pOnHand->Show(*m_study, m_choices);
}

void CAnalysisWindow::ShowSummary()
{
    if (!HaveAnalysis())
        return;
    SummaryFacts facts = FactsOf(*m_study, *m_form, m_choices, m_estimateDb, m_stage,
                                 m_tolerance ? &m_tolerance->result : nullptr, m_separator);
    for (SummaryRow& row : m_pOnHand->SummaryRows(*m_study))
        facts.extra.push_back(std::move(row));
    m_summary = SummaryRowsOf(facts, m_separator);

    std::vector<std::vector<std::string>> rows;
    for (const SummaryRow& row : m_summary)
        rows.push_back({row.label, row.value});
    FillTable(m_pSummaryTable, rows);
}

void CAnalysisWindow::ShowBestCapacitor()
{
    // Each value of the series is a study of its own: the search runs off the
    // interface thread, and a change of the design or choices starts it anew.
    m_best.reset();
    const bool wanted = HaveAnalysis() && forms::WantsBestCapacitor(*m_form, m_choices);
    m_pBestCapacitor->setVisible(wanted);
    m_pTakeCapacitor->setVisible(wanted);
    m_pTakeCapacitor->setEnabled(false);
    if (!wanted) {
        m_pBestRuns->Abandon();
        return;
    }
    m_pBestCapacitor->setText(QStringLiteral("Лучший общий конденсатор считается..."));
    m_pBestRuns->Start([this, form = m_form, design = DesignToAnalyse(), choices = m_choices](
                           const CBackgroundRuns::Post&, const std::atomic<bool>* cancel) {
        std::optional<forms::BestCapacitor> best =
            forms::FindBestCapacitor(*form, design, choices, cancel);
        return std::function<void()>([this, best] { OnBestCapacitor(best); });
    });
}

void CAnalysisWindow::OnBestCapacitor(const std::optional<forms::BestCapacitor>& best)
{
    m_best = best;
    if (!m_best) {
        m_pBestCapacitor->setText(QStringLiteral("Лучший общий конденсатор не найден"));
        return;
    }
    const bool inForce = m_best->capacitanceNf == m_design.capacitanceNf;
    m_pBestCapacitor->setText(QString::fromStdString(BestCapacitorText(*m_best, m_separator)) +
                              (inForce ? QStringLiteral(" — взят") : QString()));
    m_pTakeCapacitor->setEnabled(!inForce);
}

void CAnalysisWindow::TakeBestCapacitor()
{
    if (!m_best)
        return;
    AnalysedDesign design = m_design;
    design.capacitanceNf = m_best->capacitanceNf;
    // The calculator takes the capacitor and calculates, and this window
    // follows it; a window of its own follows by itself.
    if (m_pDesignHost == nullptr)
        FollowDesign(design);
    else if (!m_pDesignHost->TakeDesign(design))
        Refresh();
}

void CAnalysisWindow::StartTolerance()
{
    m_tolerance.reset();
    if (!m_form->HasTolerances()) {
        // Nothing of this form varies: there is no tolerance run to start,
        // and no yield study; what an earlier form's runs left goes.
        m_stage = ToleranceStage::Waiting;
        m_pRunner->Stop();
        ShowToleranceRunning(false);
        m_pYieldRunner->Cancel();
        m_yield.reset();
        m_staleCharts.set(kSectionsTab);
        ShowCurrentChart();
        ShowPlans();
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
        m_pYieldRunner->Start(
            [form = m_form, design, choices, study = m_study,
             separator = m_separator](const auto& update, const std::atomic<bool>* cancel) {
                // A refusal reaches the plans tab in Russian, as everywhere else.
                try {
                    return forms::RunYieldStudy(*form, design, choices, study, update, cancel);
                } catch (const forms::Unbuildable& refusal) {
                    throw std::runtime_error(refusal.Russian());
                } catch (const analysis::StockShortfall& shortfall) {
                    throw std::runtime_error(RussianShortfall(shortfall, separator));
                }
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

void CAnalysisWindow::OnYieldFailed(const QString& reason)
{
    // Nothing of the study stays: its rows and curves were of these choices
    // only in part, and those of an earlier run not at all.
    m_yield.reset();
    m_staleCharts.set(kSectionsTab);
    ShowCurrentChart();
    ShowPlans();
    m_pRecommendation->setText(QStringLiteral("Подбор не рассчитан: ") + reason);
}

void CAnalysisWindow::ShowPlans()
{
    if (!m_yield) {
        m_plans = {};
        m_pPlanTable->setColumnCount(0);
        m_pPlanTable->setRowCount(0);
        m_pRecommendation->setText(
            m_form && !m_form->HasTolerances()
                ? QStringLiteral("Планов подбора нет: в этой схеме нет деталей с допусками.")
                : QStringLiteral("Задайте цель и выход, %: здесь появятся планы подбора деталей."));
        m_pApplyRecommendation->setEnabled(false);
        return;
    }
    m_plans = PlanTableOf(*m_yield, m_separator, YieldRunning());
    QStringList headers;
    for (const std::string& header : m_plans.headers)
        headers.append(QString::fromStdString(header));
    m_pPlanTable->setColumnCount(static_cast<int>(headers.size()));
    m_pPlanTable->setHorizontalHeaderLabels(headers);
    FillTable(m_pPlanTable, m_plans.rows);
    const bool done = !YieldRunning();
    std::string recommendation = RecommendationText(*m_yield, m_separator);
    if (const std::string buy = RecommendedBuyText(*m_yield); !buy.empty())
        recommendation += ' ' + buy;
    m_pRecommendation->setText(done ? QString::fromStdString(recommendation)
                                    : QStringLiteral("Подбор считается..."));
    m_pApplyRecommendation->setEnabled(done && m_yield->recommended &&
                                       !m_yield->RecommendationInForce());
}

void CAnalysisWindow::ApplyRecommendation()
{
    if (!m_yield || !m_yield->recommended || YieldRunning())
        return;
    const forms::Recommendation recommended = *m_yield->recommended;
    AnalysisChoices choices = m_choices;
    choices.tolerance.matching = recommended.matching;
    m_pChoices->Show(choices);
    AnalysedDesign design = m_design;
    design.sections = recommended.sections;
    // The calculator takes the count and calculates, and this window follows
    // it; a window of its own, or a count unchanged, follows by itself.
    if (m_pDesignHost == nullptr || design.sections == m_design.sections)
        FollowDesign(design);
    else if (!m_pDesignHost->TakeDesign(design))
        Refresh();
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
        Memorise();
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
    // A placed stock's table follows the sections', after a blank line.
    std::string text = TabSeparated(m_parts);
    if (!m_pOnHand->PlacementTable().rows.empty()) {
        text += '\n';
        text += TabSeparated(m_pOnHand->PlacementTable());
    }
    QApplication::clipboard()->setText(QString::fromStdString(text));
}
