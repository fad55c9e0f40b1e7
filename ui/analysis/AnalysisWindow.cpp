// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisWindow.h"

#include "BestCapacitorText.h"
#include "Buildable.h"
#include "Catalogue.h"
#include "ChartStyle.h"
#include "ChartView.h"
#include "ChoicesPanel.h"
#include "DecimalSeparator.h"
#include "Help.h"
#include "MeasureTab.h"
#include "MessageBox.h"
#include "NoiseChart.h"
#include "PartsOnHand.h"
#include "PlanTable.h"
#include "ProjectFile.h"
#include "Registry.h"
#include "ResponseCharts.h"
#include "SectionCountChart.h"
#include "StockTexts.h"
#include "WindowTexts.h"
#include "WindowsLanguage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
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
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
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
// The first size in logical pixels. FollowLanguage rebuilds the widgets inside the same window, so
// a size the user has since chosen is kept.
constexpr QSize kStartSize(1280, 860);
// The progress bar counts whole steps, while the session reports a fraction from 0 to 1: a
// fraction of 0.25 becomes step 250, and 1000 is a full bar.
constexpr int kProgressSteps = 1000;
// The splitter's start: the charts above get most of the height.
constexpr int kChartsHeight = 460;
constexpr int kTablesHeight = 340;
// Added to the font's height to give a row's default height: with a font 16 pixels high a row
// takes 22.
constexpr int kRowPadding = 6;

// A table's view: the columns as wide as their texts whenever the model
// shows new rows.
template <typename Table = QTableWidget>
Table* ReadOnlyTable(QWidget* parent, const QString& name, const QString& accessibleName)
{
    // Table may be a QTableWidget or a QTableView, since just what both share is used here. The
    // parent owns the table, so deleting the area that holds it removes it as well.
    auto* table = new Table(parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    // Editing is off by default for every table made here; BuildPartsArea turns it on again for
    // the parts table, whose model decides which cells may change.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    // Tab then leaves the table for the next control instead of walking through its cells, which
    // keeps the window usable from the keyboard.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + kRowPadding);
    return table;
}

// A row of the window: left at its fixed width, right taking the rest.
QWidget* Row(QWidget* parent, QWidget* left, QWidget* right)
{
    // The left widget is added without a stretch and the right one with 1, so spare width goes to
    // the right. The left one keeps its width because BuildLayout fixes it beforehand.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(right, 1);
    return row;
}

// Joins a view to a model that may outlive it. The view does not own the model, and since the
// connection has the view as its receiver, Qt drops it when the view is deleted. FollowLanguage
// relies on this: the parts and plans models stay while their views are made anew.
QTableView* ViewOf(QAbstractItemModel* model, QTableView* view)
{
    view->setModel(model);
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     &QTableView::resizeColumnsToContents);
    return view;
}

// Replaces the table's contents. The caller must have set the column count, as BuildSummaryArea
// does with 2 for label and value; only the row count is adjusted here. setItem hands each item to
// the table, which deletes the one that was in the cell, so repeated calls do not pile up items.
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

// The order matters. The language is set before any widget asks for its texts, and the session
// exists before BuildLayout, which connects to it and reads its state. BuildChartFeeds looks its
// views up among the tabs, so it follows the layout. ListenToSession is called here once, whereas
// the choices panel is connected separately because FollowLanguage makes a new panel and has to
// connect it again.
CAnalysisWindow::CAnalysisWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_separator(ReadUserDecimalSeparator()),
      m_language(framework::WindowsLanguage())
{
    setObjectName(QStringLiteral("analysisWindow"));
    resize(kStartSize);
    // The window speaks the windows' language: Russian unless one was chosen.
    catalogue::SetLanguage(m_language);

    m_pSession = new CAnalysisSession(m_separator, this);
    BuildLayout();
    BuildChartFeeds();
    ListenToSession();
    connect(m_pChoices, &CChoicesPanel::Changed, this, &CAnalysisWindow::Refresh);
    ShowTitle();
    // Made again once the event that set the language is over: the menu
    // that chose it is among the widgets to go.
    framework::OnWindowsLanguageSet(
        this, [this] { QTimer::singleShot(0, this, &CAnalysisWindow::FollowLanguage); });

    // F1 opens the section on the form shown, or the one on the window while there is no form. The
    // section is a string_view, which need not end in a null, so its length is passed along.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        const forms::NetworkForm* form = m_pSession->Form();
        const std::string_view section = form ? form->HelpSection() : kHelpSection;
        framework::LaunchHelp(
            this, QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())));
    });
}

// Runs while the widgets and the session still exist: the window's child widgets are deleted
// later, by the QWidget destructor. Signals sent by stopping the runs can therefore still be
// handled.
CAnalysisWindow::~CAnalysisWindow()
{
    Memorise();
    StopTolerance();
}

// Connects the session's signals to the window for its whole life. The handlers look up the
// widgets through the members when a signal arrives, not when they are connected, so they keep
// working after FollowLanguage has replaced the widgets and must not be connected a second time.
void CAnalysisWindow::ListenToSession()
{
    CAnalysisSession* session = m_pSession;
    connect(session, &CAnalysisSession::StudyChanged, this, &CAnalysisWindow::ShowRun);
    connect(session, &CAnalysisSession::Refused, this, [this](const QString& reason) {
        SetStatus(Tr("The network is not computed: %1").arg(reason));
    });
    connect(session, &CAnalysisSession::ToleranceRunning, this,
            &CAnalysisWindow::ShowToleranceRunning);
    connect(session, &CAnalysisSession::ToleranceProgress, this, [this](double fraction) {
        m_pProgress->setValue(static_cast<int>(fraction * kProgressSteps));
    });
    // A run cancelled part-way arrives here too. The stage tells the two apart, so only a complete
    // run fills the bar; in both cases the percentile curves and the summary are brought up to
    // date with the trials done.
    connect(session, &CAnalysisSession::ToleranceFinished, this, [this] {
        if (Stage() == ToleranceStage::Finished)
            m_pProgress->setValue(kProgressSteps);
        Restale(m_pRejectionChart);
        ShowSummary();
    });
    connect(session, &CAnalysisSession::ToleranceFailed, this, [this](const QString& reason) {
        SetStatus(Tr("The Monte Carlo run failed: %1").arg(reason));
        ShowSummary();
    });
    connect(session, &CAnalysisSession::YieldChanged, this, [this] {
        Restale(m_pSectionChart);
        ShowPlans();
    });
    connect(session, &CAnalysisSession::YieldFailed, this, [this](const QString& reason) {
        // ShowPlans writes its own text into the recommendation label, so the reason for the
        // failure is set after it. In the opposite order the reason would be overwritten at once.
        Restale(m_pSectionChart);
        ShowPlans();
        m_pRecommendation->setText(Tr("The sorting is not computed: %1").arg(reason));
    });
    connect(session, &CAnalysisSession::BestChanged, this, &CAnalysisWindow::ShowBestCapacitor);
    connect(session, &CAnalysisSession::ModifiedChanged, this, &CAnalysisWindow::ShowTitle);
    connect(session, &CAnalysisSession::ProjectPathChanged, this, &CAnalysisWindow::ShowTitle);
    connect(session, &CAnalysisSession::ChoicesRestored, this,
            [this](const AnalysisChoices& choices) {
                // Refresh reads the choices back from the panel, so the panel has to show the
                // restored values first; otherwise the analysis would be made with the values just
                // undone.
                m_pChoices->Show(choices);
                Refresh();
            });
}

// Builds every widget of the window, at the start and again after a change of language. It uses
// the session, which must exist already. BuildPartsArea and BuildPlanArea keep the models they
// find, so a second call replaces the views and not the data.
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
    // The scroll bar's width is added to the panel's own, so that when the vertical bar appears it
    // does not cover the controls. This matters because the horizontal bar is off and nothing
    // could scroll them back into sight: a panel asking 300 pixels with a bar of 17 gets 317.
    const int leftWidth =
        m_pChoices->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width();
    scroll->setFixedWidth(leftWidth);

    auto* summary = BuildSummaryArea();
    summary->setFixedWidth(leftWidth);
    m_pTables = new QTabWidget(this);
    m_pTables->setObjectName(QStringLiteral("tables"));
    m_pTables->setAccessibleName(Tr("Tables"));
    m_pTables->addTab(BuildPartsArea(), Tr("Parts by section"));
    m_pTables->addTab(BuildPlanArea(), Tr("Sorting plan"));

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(Row(splitter, scroll, BuildChartsArea()));
    splitter->addWidget(Row(splitter, summary, m_pTables));
    // When the window grows, the extra height goes to the charts, while the tables below keep
    // theirs until the user moves the handle.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({kChartsHeight, kTablesHeight});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(BuildRunRow());
}

// Builds the status line, the chart tabs and the readout below them. The charts start without
// data; BuildChartFeeds later ties each to the function that draws it, and ShowCurrentChart calls
// that function when the chart's tab is looked at.
QWidget* CAnalysisWindow::BuildChartsArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pStatus = new QLabel(area);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setWordWrap(true);
    // The status carries reasons made elsewhere. As plain text, characters such as < or & in them
    // are shown as they are and not taken for markup.
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStatus->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_pStatus->setVisible(false);
    layout->addWidget(m_pStatus);

    m_pTabs = new QTabWidget(area);
    m_pTabs->setObjectName(QStringLiteral("charts"));
    m_pTabs->setAccessibleName(Tr("Charts"));
    m_pRejectionChart = new CRejectionChart;
    m_pTransferChart = new CTransferChart;
    m_pPhaseChart = new CPhaseChart;
    m_pSectionChart = new CSectionCountChart;
    m_pNoiseChart = new CNoiseChart;
    for (QChart* chart : std::initializer_list<QChart*>{
             m_pRejectionChart, m_pTransferChart, m_pPhaseChart, m_pSectionChart, m_pNoiseChart}) {
        auto* view = new CChartView(chart, m_pTabs);
        view->setAccessibleName(chart->title());
        // The readout label is created further down. The lambda holds the window and reads
        // m_pReadout when the signal comes, so the label only has to exist by the time a cursor
        // moves over a chart.
        connect(view, &CChartView::ReadoutChanged, this,
                [this](const QString& text) { m_pReadout->setText(text); });
        m_pTabs->addTab(view, chart->title());
    }
    // The measurement tab is a widget of its own and not a CChartView, so BuildChartFeeds passes
    // over it. It is fed directly by ShowStudy, and its inner chart shares the readout line with
    // the others.
    m_pMeasureTab = new CMeasureTab(m_separator, m_pTabs);
    connect(m_pMeasureTab->ChartView(), &CChartView::ReadoutChanged, this,
            [this](const QString& text) { m_pReadout->setText(text); });
    m_pTabs->addTab(m_pMeasureTab,
                    QString::fromStdString(std::string(catalogue::Tr("Measurement"))));
    // Connected after the tabs are added: the first tab added becomes the current one, and that
    // change should not call for a drawing while the area is still being built.
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CAnalysisWindow::ShowCurrentChart);
    layout->addWidget(m_pTabs, 1);

    m_pReadout = new QLabel(area);
    m_pReadout->setObjectName(QStringLiteral("readout"));
    m_pReadout->setAccessibleName(Tr("Values under the cursor"));
    m_pReadout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pReadout->setMinimumHeight(m_pReadout->fontMetrics().lineSpacing());
    layout->addWidget(m_pReadout);
    return area;
}

// Builds the parts table with the parts on hand beside and below it. On the first call it creates
// the parts model and m_pOnHand; later calls take over the existing ones, which FollowLanguage has
// moved out of the old widgets. Connections between objects that both survive are made on the
// first call only, as a second one would make each signal act twice.
QWidget* CAnalysisWindow::BuildPartsArea()
{
    auto* parts = new QWidget(this);
    auto* layout = new QVBoxLayout(parts);
    // The model and the parts on hand outlive the widgets made again in
    // another language: they hold what the builder typed and loaded.
    const bool first = m_pOnHand == nullptr;
    if (first)
        m_pPartsModel = new CPartsModel(m_separator, this);
    m_pPartsTable = ViewOf(m_pPartsModel, ReadOnlyTable<QTableView>(parts, QStringLiteral("parts"),
                                                                    Tr("Parts by section")));
    // A typed capacitor's cell is edited as the model allows it.
    m_pPartsTable->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    if (first) {
        m_pOnHand = new CPartsOnHand(m_pPartsModel, m_separator, parts);
        connect(m_pOnHand, &CPartsOnHand::Changed, this, [this] {
            // What the parts on hand hold lies outside the history of the choices, so undo cannot
            // tell that it changed. The document is therefore marked as modified explicitly,
            // before the analysis is made again.
            m_pSession->MarkModified();
            Refresh();
        });
        // A placed stock's study goes straight to the session, whose StudyChanged then leads to
        // ShowRun, the same path as a study made by Analyse. That path also enables the export
        // that Refresh had switched off.
        connect(m_pOnHand, &CPartsOnHand::Placed, m_pSession, &CAnalysisSession::TakeStudy);
        connect(m_pOnHand, &CPartsOnHand::Refused, this, [this](const QString& reason) {
            SetStatus(Tr("The network is not computed: %1").arg(reason));
            // Refresh disabled the export for the time of the placement. After a refusal the
            // former study is still the one shown, so exporting is allowed again if there is one.
            m_pExport->setEnabled(HaveAnalysis());
        });
    } else {
        // setParent hides a widget as a side effect. FollowLanguage notes beforehand which of the
        // kept widgets were shown and sets that again once the layout is built.
        m_pOnHand->setParent(parts);
        m_pOnHand->Retranslate(*forms::FindForm(m_pSession->Choices().form));
    }
    // A screen reader tells what is wrong with a typed capacitor.
    connect(m_pOnHand, &CPartsOnHand::MessageShown, m_pPartsTable,
            &QWidget::setAccessibleDescription);
    // Side by side, so that with a stock both tables keep the area's height.
    auto* tables = new QHBoxLayout;
    tables->addWidget(m_pPartsTable, 1);
    tables->addWidget(m_pOnHand->PlacementView(), 1);
    layout->addLayout(tables, 1);
    layout->addWidget(m_pOnHand->MessageLine());
    auto* copy = new QPushButton(Tr("Copy the &table"), parts);
    copy->setObjectName(QStringLiteral("copyParts"));
    copy->setToolTip(Tr("The table with tabs between its columns, for a spreadsheet"));
    connect(copy, &QPushButton::clicked, this, &CAnalysisWindow::CopyParts);
    auto* copyKey = new QAction(m_pPartsTable);
    copyKey->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the table itself has the focus, so the usual copy key still
    // copies selected text in the readout, the recommendation and other fields.
    copyKey->setShortcutContext(Qt::WidgetShortcut);
    connect(copyKey, &QAction::triggered, this, &CAnalysisWindow::CopyParts);
    m_pPartsTable->addAction(copyKey);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(m_pOnHand, 1);
    layout->addLayout(buttons);
    return parts;
}

// Builds the table of plans and the recommendation under it. ShowPlans at the end fills in the
// model, the label and the button together, so it has to come after all three exist.
QWidget* CAnalysisWindow::BuildPlanArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    if (m_pPlansModel == nullptr)
        m_pPlansModel = new CPlansModel(m_separator, this);
    m_pPlanTable = ViewOf(m_pPlansModel, ReadOnlyTable<QTableView>(area, QStringLiteral("plans"),
                                                                   Tr("Sorting plan")));
    layout->addWidget(m_pPlanTable, 1);
    m_pRecommendation = new QLabel(area);
    m_pRecommendation->setObjectName(QStringLiteral("recommendation"));
    m_pRecommendation->setWordWrap(true);
    m_pRecommendation->setTextFormat(Qt::PlainText);
    m_pRecommendation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pApplyRecommendation = new QPushButton(Tr("&Apply the recommendation"), area);
    m_pApplyRecommendation->setObjectName(QStringLiteral("applyRecommendation"));
    m_pApplyRecommendation->setToolTip(
        Tr("Set the recommended count of sections and sorting plan"));
    connect(m_pApplyRecommendation, &QPushButton::clicked, this,
            &CAnalysisWindow::ApplyRecommendation);
    auto* line = new QHBoxLayout;
    line->addWidget(m_pRecommendation, 1);
    line->addWidget(m_pApplyRecommendation, 0, Qt::AlignTop);
    layout->addLayout(line);
    ShowPlans();
    return area;
}

// Builds the summary table and the line on the best common capacitor. The closing
// ShowBestCapacitor hides that line when the choices do not ask for it, so label and button must
// have been created before the call.
QWidget* CAnalysisWindow::BuildSummaryArea()
{
    auto* summary = new QGroupBox(Tr("Summary"), this);
    auto* layout = new QVBoxLayout(summary);
    m_pSummaryTable = ReadOnlyTable(summary, QStringLiteral("summary"), Tr("Summary"));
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
    m_pTakeCapacitor = new QPushButton(Tr("&Take"), summary);
    m_pTakeCapacitor->setObjectName(QStringLiteral("takeCapacitor"));
    m_pTakeCapacitor->setToolTip(Tr("Put this capacitor into the calculator"));
    connect(m_pTakeCapacitor, &QPushButton::clicked, this, &CAnalysisWindow::TakeBestCapacitor);
    auto* best = new QHBoxLayout;
    best->addWidget(m_pBestCapacitor, 1);
    best->addWidget(m_pTakeCapacitor, 0, Qt::AlignTop);
    layout->addLayout(best);
    ShowBestCapacitor();
    return summary;
}

// Builds the bottom row: the run's progress and stop button, then the exports and the project
// button. Stop and export start disabled; ShowToleranceRunning governs the first, and ShowStudy,
// Refresh and the refusal of a stock the second.
QWidget* CAnalysisWindow::BuildRunRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pRunCaption = new QLabel(Tr("Monte Carlo:"), row);
    layout->addWidget(m_pRunCaption);
    m_pProgress = new QProgressBar(row);
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pProgress->setAccessibleName(Tr("Progress of the Monte Carlo run"));
    m_pProgress->setRange(0, kProgressSteps);
    m_pProgress->setValue(0);
    layout->addWidget(m_pProgress, 1);
    m_pCancel = new QPushButton(Tr("&Stop"), row);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    m_pCancel->setEnabled(false);
    // Stopping by the button differs from StopTolerance: it lets the run end at its next block and
    // keep the trials done so far, whereas StopTolerance drops the run back to waiting.
    connect(m_pCancel, &QPushButton::clicked, m_pSession, &CAnalysisSession::CancelTolerance);
    layout->addWidget(m_pCancel);
    layout->addSpacing(24);

    m_pExport = new QPushButton(Tr("&Export"), row);
    m_pExport->setObjectName(QStringLiteral("export"));
    m_pExport->setEnabled(false);
    auto* menu = new QMenu(m_pExport);
    AddFileExports(menu);
    menu->addAction(Tr("&Chart (PNG or SVG)..."), this, &CAnalysisWindow::ExportChart);
    menu->addAction(Tr("&Response (CSV)..."), this, &CAnalysisWindow::ExportResponse);
    // Kept in a member because the test signal does not suit every study: ShowStudy enables or
    // disables it by what the measurement tab says.
    m_pStimulusAction =
        menu->addAction(Tr("&Test signal (WAV)..."), this, &CAnalysisWindow::ExportStimulus);
    menu->addAction(Tr("Re&port (PDF or HTML)..."), this, &CAnalysisWindow::ExportReport);
    m_pExport->setMenu(menu);
    layout->addWidget(m_pExport);
    layout->addWidget(BuildProjectButton(row));
    return row;
}

// Lists the views that have a feed, in the order the feeds were added. The measurement tab's chart
// is not among them, and the pointers hold only until FollowLanguage makes the widgets again.
std::vector<CChartView*> CAnalysisWindow::ChartViews() const
{
    std::vector<CChartView*> views;
    for (const ChartFeed& feed : m_charts)
        views.push_back(feed.view);
    return views;
}

// The way a design comes in, from outside or from the window's own buttons. The design is set
// first because Refresh passes on the one the session holds. If the choices cannot be read,
// Refresh ends early: the new design is then followed, while the study shown is still that of the
// former one.
void CAnalysisWindow::FollowDesign(const forms::DesignInput& design)
{
    m_pSession->SetDesign(design);
    Refresh();
}

// Gives the panel's choices completed by the parts on hand, or nothing when the panel cannot be
// read. Unlike Refresh it neither records a step in the history nor starts an analysis. Before the
// first study the pointer passed to Complete is null.
std::optional<AnalysisChoices> CAnalysisWindow::ReadChoices()
{
    std::optional<AnalysisChoices> choices = m_pChoices->Read();
    if (choices)
        m_pOnHand->Complete(*choices, m_pChoices->OwnCapacitorsChosen(), m_pSession->Design(),
                            m_pSession->Study().get());
    return choices;
}

// Makes the analysis again from the panel and the design followed. It does nothing before the
// first design or while the panel's values cannot be read, so the former study stays. Otherwise it
// goes one of two ways: a stock that applies to the form is placed in the background and comes
// back through Placed, and anything else is analysed at once, with StudyChanged or Refused as the
// answer.
void CAnalysisWindow::Refresh()
{
    if (!m_pSession->HasDesign())
        return;
    std::optional<AnalysisChoices> choices = m_pChoices->Read();
    if (!choices)
        return;
    // Recorded before Complete adds what the parts on hand contribute: the history is to hold the
    // panel's own values, which are what an undo shows again.
    m_pSession->RecordChoices(*choices);
    m_pOnHand->Complete(*choices, m_pChoices->OwnCapacitorsChosen(), m_pSession->Design(),
                        m_pSession->Study().get());
    if (choices->stock &&
        forms::Applies(*forms::FindForm(choices->form), *forms::FindParameter("stock"))) {
        // The stock's placement takes a while: the study shown stays until it
        // is done, without runs or exports of its own.
        StopTolerance();
        m_pExport->setEnabled(false);
        m_pOnHand->Place(m_pSession->Design(), *choices);
        return;
    }
    // A placement still under way belongs to earlier choices. It is stopped before the new
    // analysis, so that its result does not come in later and replace the newer study.
    m_pOnHand->StopPlacing();
    m_pSession->Analyse(*choices);
}

// Answers each new study. The runs start only in a visible window; for a hidden one they wait for
// showEvent. The summary comes after StartRuns because it states the stage of the tolerance run,
// which starting changes.
void CAnalysisWindow::ShowRun()
{
    ShowStudy();
    if (isVisible())
        m_pSession->StartRuns();
    ShowSummary();
    ShowBestCapacitor();
    emit AnalysisShown();
}

// Shows what depends on the study alone, without starting runs, so FollowLanguage can use it to
// refill new widgets. There must be a study: the form and the study are dereferenced unchecked,
// which holds after StudyChanged and, in FollowLanguage, after the HaveAnalysis test.
void CAnalysisWindow::ShowStudy()
{
    const forms::NetworkForm& form = *m_pSession->Form();
    m_pExport->setEnabled(true);
    // A form whose parts do not vary has no Monte-Carlo run to show.
    for (QWidget* run : std::initializer_list<QWidget*>{m_pRunCaption, m_pProgress, m_pCancel})
        run->setVisible(form.HasTolerances());
    EnableFileExports();
    // The measurement tab has to follow the new study before it is asked whether it applies; asked
    // earlier, it would answer for the previous one.
    m_pMeasureTab->Follow(*m_pSession->Study(), m_pSession->Design());
    m_pStimulusAction->setEnabled(m_pMeasureTab->Applies());
    SetStatus({});
    RestaleAll();
    ShowParts();
}

// Makes the widgets again in the newly set language while the session, the models and the parts on
// hand stay. It saves the tabs, the splitter and the visibility of the kept widgets, deletes the
// rest, builds anew and then restores what was saved. It calls ShowStudy and not ShowRun, because
// ShowRun would start the tolerance and yield runs afresh just for a change of words.
void CAnalysisWindow::FollowLanguage()
{
    const catalogue::Language language = framework::WindowsLanguage();
    if (language == m_language)
        return;
    m_language = language;
    catalogue::SetLanguage(language);

    const int chart = m_pTabs->currentIndex();
    const int table = m_pTables->currentIndex();
    const QList<int> heights = findChild<QSplitter*>()->sizes();
    // The parts on hand are kept (their widgets with them), and its signals
    // to widgets going are made again with those.
    disconnect(m_pOnHand, &CPartsOnHand::MessageShown, nullptr, nullptr);
    const std::initializer_list<QWidget*> kept = {m_pOnHand, m_pOnHand->PlacementView(),
                                                  m_pOnHand->MessageLine()};
    std::vector<bool> shown;
    for (QWidget* widget : kept) {
        // isHidden tells whether the widget itself was hidden. isVisible would also be false for a
        // widget on a tab not in front, which would then wrongly stay hidden. It is read before
        // setParent, which hides the widget.
        shown.push_back(!widget->isHidden());
        widget->setParent(this);
    }
    // A widget takes a new layout only when it has none, so the old one goes before BuildLayout
    // makes another. Deleting a layout leaves its widgets alive; the loop below deletes those,
    // except the kept ones and separate windows such as dialogs.
    delete layout();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (std::find(kept.begin(), kept.end(), child) == kept.end() && !child->isWindow())
            delete child;
    // The feeds hold pointers to the charts and views just deleted. They must be emptied before
    // BuildChartFeeds adds the new ones, or the old pointers would still be compared and drawn to.
    m_charts.clear();
    m_exportActions.clear();

    BuildLayout();
    BuildChartFeeds();
    connect(m_pChoices, &CChoicesPanel::Changed, this, &CAnalysisWindow::Refresh);
    m_pChoices->Show(m_pSession->Choices());
    m_pTabs->setCurrentIndex(chart);
    m_pTables->setCurrentIndex(table);
    findChild<QSplitter*>()->setSizes(heights);
    // Moving the kept widgets to other parents has hidden them. Each gets back the state noted
    // above, matched by position, so the two lists must keep the same order.
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept.begin()[i]->setVisible(shown[i]);
    ShowTitle();
    ShowPlans();
    if (!HaveAnalysis())
        return;
    ShowStudy();
    ShowSummary();
    ShowBestCapacitor();
    // The new bar and button know nothing of the run that went on meanwhile. A finished run shows
    // a full bar; a running one starts at 0 and catches up with its next progress signal.
    const ToleranceStage stage = Stage();
    m_pCancel->setEnabled(stage == ToleranceStage::Running);
    m_pProgress->setValue(stage == ToleranceStage::Finished ? kProgressSteps : 0);
    // ShowStudy has just enabled the export, but during a placement the study shown is not that of
    // the current choices, so it is switched off again.
    if (m_pOnHand->Placing())
        m_pExport->setEnabled(false);
}

// The figures the charts draw. The study must exist; the drawing functions reach this through
// ShowCurrentChart, which checks for one first.
const forms::Figures& CAnalysisWindow::Shown() const
{
    return m_pSession->Study()->Shown();
}

// Pairs each chart with its view and the function that draws it. The functions fetch the study,
// choices and yield when they are called, so one set of feeds serves every later study and need
// only be marked stale.
void CAnalysisWindow::BuildChartFeeds()
{
    const auto add = [this](const QChart* chart, std::function<void()> draw) {
        // The view is found by the chart it shows, so the order of the tabs does not matter here.
        // A chart sits in one view, which is why draw may be moved into the feed inside the loop.
        for (int tab = 0; tab < m_pTabs->count(); ++tab)
            if (auto* view = qobject_cast<CChartView*>(m_pTabs->widget(tab));
                view != nullptr && view->chart() == chart)
                m_charts.push_back({chart, view, std::move(draw)});
    };
    add(m_pRejectionChart, [this] { DrawRejection(); });
    add(m_pTransferChart, [this] {
        const forms::Figures& study = Shown();
        m_pTransferChart->Show(study.lowHz, study.highHz,
                               ResponseCurve(study.response, &analysis::ResponsePoint::gainDb),
                               QString::fromStdString(study.gainOutput));
    });
    add(m_pPhaseChart, [this] {
        const forms::Figures& study = Shown();
        m_pPhaseChart->Show(
            study.lowHz, study.highHz,
            ResponseCurve(study.response, &analysis::ResponsePoint::phaseErrorDeg),
            ResponseCurve(study.response, &analysis::ResponsePoint::amplitudeErrorDb));
    });
    add(m_pSectionChart, [this] {
        const forms::Figures& study = Shown();
        const std::optional<forms::YieldStudy>& yield = m_pSession->Yield();
        // The yield study is passed as a pointer, null when there is none. The chart is marked
        // stale at every YieldChanged, so it is drawn again as the study grows.
        m_pSectionChart->Show(study.LawLow(), study.LawHigh(), m_pSession->Design().sections,
                              m_pSession->Choices().targetDb, study.minSections,
                              yield ? &*yield : nullptr);
    });
    add(m_pNoiseChart, [this] { m_pNoiseChart->Show(Shown(), *m_pSession->Form()); });
}

// Draws the designed and the built response against the target and, when a tolerance run allows
// it, the percentile curves.
void CAnalysisWindow::DrawRejection()
{
    const forms::Figures& study = Shown();
    RejectionCurves rejection;
    rejection.lowHz = study.lowHz;
    rejection.highHz = study.highHz;
    rejection.design = ResponseCurve(study.design, &analysis::ResponsePoint::rejectionDb);
    rejection.built = ResponseCurve(study.response, &analysis::ResponsePoint::rejectionDb);
    rejection.targetDb = m_pSession->Choices().targetDb;
    const std::optional<analysis::ToleranceStudy>& tolerance = m_pSession->Tolerance();
    // The percentile curves need at least one trial and a figure from each of them. With 500
    // trials of which one has no figure, both curves are left out, while the design and built
    // curves are still drawn.
    if (tolerance && tolerance->result.trialsDone > 0 &&
        tolerance->result.trialsWithoutFigure == 0) {
        const analysis::ToleranceResult& result = tolerance->result;
        rejection.p50 = Zip(result.hz, result.p50Db);
        rejection.p10 = Zip(result.hz, result.p10Db);
    }
    m_pRejectionChart->Show(rejection);
}

// Marks one chart as out of date and draws it at once if its tab is in front. Otherwise it waits
// until its tab is chosen, so the frequent signals of a growing yield study cost nothing for a
// chart out of sight.
void CAnalysisWindow::Restale(const QChart* chart)
{
    for (ChartFeed& feed : m_charts)
        if (feed.chart == chart)
            feed.stale = true;
    ShowCurrentChart();
}

void CAnalysisWindow::RestaleAll()
{
    for (ChartFeed& feed : m_charts)
        feed.stale = true;
    ShowCurrentChart();
}

// Draws the chart in front if it is stale. It is reached both by a change of tab and by a change
// of data, so a chart already up to date is not drawn twice. With the measurement tab in front no
// feed matches and nothing happens.
void CAnalysisWindow::ShowCurrentChart()
{
    if (!HaveAnalysis())
        return;
    for (ChartFeed& feed : m_charts)
        if (feed.view == m_pTabs->currentWidget() && feed.stale) {
            feed.stale = false;
            feed.draw();
        }
}

void CAnalysisWindow::ShowParts()
{
    m_pPartsModel->Show(m_pSession->Study()->Parts());
    m_pOnHand->Show(*m_pSession->Study(), m_pSession->Choices());
}

// Gathers the session's facts and the rows of the parts on hand into one list of rows, keeps it in
// m_summary and fills the table from it. The tolerance result is passed as null before there is
// one. It needs calling after each change of the run's stage, as nothing here watches for that.
void CAnalysisWindow::ShowSummary()
{
    if (!HaveAnalysis())
        return;
    const CAnalysisSession& session = *m_pSession;
    SummaryFacts facts = FactsOf(
        *session.Study(), *session.Form(), session.Choices(), session.EstimateDb(), session.Stage(),
        session.Tolerance() ? &session.Tolerance()->result : nullptr, m_separator);
    for (SummaryRow& row : m_pOnHand->SummaryRows(*session.Study()))
        facts.extra.push_back(std::move(row));
    m_summary = SummaryRowsOf(facts, m_separator);

    std::vector<std::vector<std::string>> rows;
    for (const SummaryRow& row : m_summary)
        rows.push_back({row.label, row.value});
    FillTable(m_pSummaryTable, rows);
}

// Brings the capacitor line to the session's state: hidden when not wanted, otherwise searching,
// nothing found, or a capacitor to take. The button is disabled first and enabled only in the last
// case, so an early return cannot leave it active from before.
void CAnalysisWindow::ShowBestCapacitor()
{
    const CAnalysisSession& session = *m_pSession;
    const bool wanted = session.BestWanted();
    m_pBestCapacitor->setVisible(wanted);
    m_pTakeCapacitor->setVisible(wanted);
    m_pTakeCapacitor->setEnabled(false);
    if (!wanted)
        return;
    if (session.BestSearching()) {
        m_pBestCapacitor->setText(Tr("The best common capacitor is being searched..."));
        return;
    }
    const std::optional<forms::BestCapacitor>& best = session.Best();
    if (!best) {
        m_pBestCapacitor->setText(Tr("No best common capacitor found"));
        return;
    }
    // The values are compared exactly. TakeBestCapacitor copies the capacitance into the design as
    // it is, so a taken one matches; a design of 10.1 nF against a best of 10 nF still has the
    // button enabled.
    const bool inForce = best->capacitanceNf == session.Design().capacitanceNf;
    m_pBestCapacitor->setText(QString::fromStdString(BestCapacitorText(*best, m_separator)) +
                              (inForce ? Tr(" — taken") : QString()));
    m_pTakeCapacitor->setEnabled(!inForce);
}

void CAnalysisWindow::TakeBestCapacitor()
{
    const std::optional<forms::BestCapacitor>& best = m_pSession->Best();
    if (!best)
        return;
    // A copy of the design with just the capacitor changed. The session's own design is altered
    // only through FollowDesign, so that the change is noticed and the analysis follows.
    forms::DesignInput design = m_pSession->Design();
    design.capacitanceNf = best->capacitanceNf;
    // The calculator takes the capacitor and calculates, and this window
    // follows it; a window of its own follows by itself.
    if (m_pDesignHost == nullptr)
        FollowDesign(design);
    else if (!m_pDesignHost->TakeDesign(design))
        Refresh();
}

bool CAnalysisWindow::YieldRunning() const
{
    return m_pSession->YieldRunning();
}

// Brings the plans table, the recommendation and its button to the state of the yield study.
// Without a study it explains why there is none. While one runs, the table already shows the plans
// found so far, but the recommendation is held back until the end, as later plans may change it.
void CAnalysisWindow::ShowPlans()
{
    const std::optional<forms::YieldStudy>& yield = m_pSession->Yield();
    if (!yield) {
        m_pPlansModel->Show(std::nullopt, false);
        const forms::NetworkForm* form = m_pSession->Form();
        m_pRecommendation->setText(
            form && !form->HasTolerances()
                ? Tr("No sorting plans: this network has no parts with tolerances.")
                : Tr("Set the target and the yield, %: the plans for sorting the parts appear "
                     "here."));
        m_pApplyRecommendation->setEnabled(false);
        return;
    }
    m_pPlansModel->Show(yield, YieldRunning());
    const bool done = !YieldRunning();
    std::string recommendation = RecommendationText(*yield, m_separator);
    if (const std::string buy = RecommendedBuyText(*yield); !buy.empty())
        recommendation += ' ' + buy;
    m_pRecommendation->setText(done ? QString::fromStdString(recommendation)
                                    : Tr("The sorting is being searched..."));
    // There must be a finished study, a recommendation in it, and one that differs from what is in
    // force; otherwise pressing the button would change nothing.
    m_pApplyRecommendation->setEnabled(done && yield->recommended &&
                                       !yield->RecommendationInForce());
}

// Puts the recommended sorting plan into the panel and the recommended count of sections into the
// design. The conditions are tested here again, since the study may have changed since the button
// was enabled.
void CAnalysisWindow::ApplyRecommendation()
{
    const std::optional<forms::YieldStudy>& yield = m_pSession->Yield();
    if (!yield || !yield->recommended || YieldRunning())
        return;
    // Copied, because the reference leads into the session's current yield study, which a new
    // analysis replaces.
    const forms::Recommendation recommended = *yield->recommended;
    AnalysisChoices choices = m_pSession->Choices();
    choices.tolerance.matching = recommended.matching;
    // The panel is set before the design is followed: Refresh reads the plan from the panel, so
    // one analysis takes in both the new plan and the new count.
    m_pChoices->Show(choices);
    forms::DesignInput design = m_pSession->Design();
    design.sections = recommended.sections;
    // The calculator takes the count and calculates, and this window follows
    // it; a window of its own, or a count unchanged, follows by itself.
    if (m_pDesignHost == nullptr || design.sections == m_pSession->Design().sections)
        FollowDesign(design);
    else if (!m_pDesignHost->TakeDesign(design))
        Refresh();
}

// Stops the yield study as well as the tolerance run, since the session stops both together.
void CAnalysisWindow::StopTolerance()
{
    m_pSession->StopRuns();
}

// Empties the bar both when a run starts and when it ends, so no old progress stays behind; a full
// bar comes from the handler of ToleranceFinished. The stop button is active just while a run is
// under way.
void CAnalysisWindow::ShowToleranceRunning(bool running)
{
    m_pProgress->setValue(0);
    m_pCancel->setEnabled(running);
}

// An empty text hides the line altogether, so it takes no height above the charts; ShowStudy uses
// this to clear an earlier refusal.
void CAnalysisWindow::SetStatus(const QString& text)
{
    m_pStatus->setText(text);
    m_pStatus->setVisible(!text.isEmpty());
}

// Composes the title from the project's file name, without the project suffix, or uses the plain
// title when there is no file. The title is set before setWindowModified, because Qt looks for the
// placeholder in it to show the mark.
void CAnalysisWindow::ShowTitle()
{
    // "[*]" is where Qt puts the mark of a changed document.
    const QString kTitle = Tr("Network analysis — Zeltarin");
    const QString path = m_pSession->ProjectPath();
    if (path.isEmpty()) {
        setWindowTitle(kTitle + QStringLiteral("[*]"));
    } else {
        QString name = QFileInfo(path).fileName();
        if (name.endsWith(QLatin1String(forms::kProjectSuffix)))
            name.chop(static_cast<int>(std::string_view(forms::kProjectSuffix).size()));
        setWindowTitle(name + QStringLiteral("[*] — ") + kTitle);
    }
    setWindowModified(m_pSession->IsModified());
}

// Starts the runs that ShowRun left waiting because the window was hidden, or that hideEvent
// stopped. A tolerance run in any other stage is left alone, so showing the window again does not
// repeat a finished one.
void CAnalysisWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (HaveAnalysis() && Stage() == ToleranceStage::Waiting) {
        m_pSession->StartRuns();
        ShowSummary();
    }
}

void CAnalysisWindow::hideEvent(QHideEvent* event)
{
    // A run nobody can see any more is stopped, and showing the window again
    // starts it anew; a minimised window (a spontaneous hide) keeps its run.
    if (!event->spontaneous()) {
        StopTolerance();
        // Shown after the stop, so that the summary states the run as waiting and not as still
        // under way.
        ShowSummary();
        Memorise();
    }
    QWidget::hideEvent(event);
}

// When MayClose says no, the event is ignored and the window stays open with its runs untouched;
// they are stopped only once closing is settled.
void CAnalysisWindow::closeEvent(QCloseEvent* event)
{
    if (!MayClose()) {
        event->ignore();
        return;
    }
    StopTolerance();
    QWidget::closeEvent(event);
}

// Just moves the history. The session answers with ChoicesRestored, whose handler shows the values
// and makes the analysis again. At the start of the history undo does nothing.
void CAnalysisWindow::UndoChoices()
{
    m_pSession->History()->undo();
}

void CAnalysisWindow::RedoChoices()
{
    m_pSession->History()->redo();
}

// Copies the text held by the models, not the selection in the view, so the whole table goes to
// the clipboard whichever cells are selected. It serves both the button and the copy key. Without
// a placed stock the second table has no rows and is left out.
void CAnalysisWindow::CopyParts()
{
    // A placed stock's table follows the sections', after a blank line.
    std::string text = TabSeparated(m_pPartsModel->Text());
    if (!m_pOnHand->PlacementTable().rows.empty()) {
        text += '\n';
        text += TabSeparated(m_pOnHand->PlacementTable());
    }
    QApplication::clipboard()->setText(QString::fromStdString(text));
}
