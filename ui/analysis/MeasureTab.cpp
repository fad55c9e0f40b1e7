// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasureTab.h"

#include "Catalogue.h"
#include "ChartView.h"
#include "MeasureChart.h"
#include "MessageBox.h"
#include "NetworkForm.h"
#include "OpenDialog.h"
#include "Stimulus.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis_window {

namespace {

QString Shown(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds a Qt file dialog filter, for example "WAV recordings (*.wav);;All files (*)", where ";;"
// parts the entries. The patterns are read as Latin-1 and are not translated.
QString Filter(std::string_view kind, const char* patterns)
{
    return Shown(kind) + QStringLiteral(" (") + QString::fromLatin1(patterns) +
           QStringLiteral(");;") + Shown(catalogue::Tr("All files")) + QStringLiteral(" (*)");
}

QString WavFilter()
{
    return Filter(catalogue::Tr("WAV recordings"), "*.wav");
}

QString TouchstoneFilter()
{
    return Filter(catalogue::Tr("Touchstone files"), "*.s2p");
}

bool Ends(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// Links to anything but local files are skipped. An empty list, also the result for null data,
// tells both drag handlers that there is nothing to open.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

CMeasureTab::CMeasureTab(std::string separator, QWidget* parent)
    : QWidget(parent), m_separator(std::move(separator))
{
    setObjectName(QStringLiteral("measurement"));
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    m_pPages = new QStackedWidget(this);
    layout->addWidget(m_pPages);

    auto* page = new QWidget(m_pPages);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(Shown(catalogue::Tr("Sample rate:")), page));
    m_pRate = new QComboBox(page);
    m_pRate->setObjectName(QStringLiteral("sampleRate"));
    m_pRate->setAccessibleName(Shown(catalogue::Tr("Sample rate")));
    // The rate travels as the item's data: SampleRate reads it back and SetSampleRate searches for
    // it, so the visible text can be translated freely.
    for (const int rate : measure::kStimulusRates)
        m_pRate->addItem(QString::number(rate) + QStringLiteral(" ") + Shown(catalogue::Tr("Hz")),
                         rate);
    // Comes after the loop, because SetSampleRate finds the rate among the items already added.
    SetSampleRate(measure::kDefaultStimulusRate);
    buttons->addWidget(m_pRate);
    m_pRecording = new QPushButton(Shown(catalogue::Tr("Open &recording...")), page);
    m_pRecording->setObjectName(QStringLiteral("openRecording"));
    m_pTouchstone = new QPushButton(Shown(catalogue::Tr("Open &analyser files...")), page);
    m_pTouchstone->setObjectName(QStringLiteral("openTouchstone"));
    m_pCalibration = new QPushButton(Shown(catalogue::Tr("&Calibration recording...")), page);
    m_pCalibration->setObjectName(QStringLiteral("openCalibration"));
    m_pForget = new QPushButton(Shown(catalogue::Tr("C&lear the measurement")), page);
    m_pForget->setObjectName(QStringLiteral("forgetMeasurement"));
    for (QPushButton* button : {m_pRecording, m_pTouchstone, m_pCalibration, m_pForget})
        buttons->addWidget(button);
    buttons->addStretch(1);
    connect(m_pRecording, &QPushButton::clicked, this, &CMeasureTab::OpenRecording);
    connect(m_pTouchstone, &QPushButton::clicked, this, &CMeasureTab::OpenTouchstone);
    connect(m_pCalibration, &QPushButton::clicked, this, &CMeasureTab::OpenCalibration);
    connect(m_pForget, &QPushButton::clicked, this, &CMeasureTab::Forget);

    // The run's state and its stop button after the buttons, in their row.
    auto* status = buttons;
    m_pStatus = new QLabel(page);
    m_pStatus->setObjectName(QStringLiteral("measurementStatus"));
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStatus->setWordWrap(true);
    status->addWidget(m_pStatus, 1);
    m_pCancel = new QPushButton(Shown(catalogue::Tr("S&top reading")), page);
    m_pCancel->setObjectName(QStringLiteral("cancelMeasurement"));
    m_pCancel->setVisible(false);
    connect(m_pCancel, &QPushButton::clicked, this, &CMeasureTab::Cancel);
    status->addWidget(m_pCancel);
    pageLayout->addLayout(buttons);

    // The chart over the tab's width (its legend needs it); the points and
    // the diagnosis side by side under it.
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setChildrenCollapsible(false);
    m_pChart = new CMeasureChart;
    m_pView = new CChartView(m_pChart, splitter);
    m_pView->setAccessibleName(m_pChart->title());
    splitter->addWidget(m_pView);
    auto* side = new QSplitter(Qt::Horizontal, splitter);
    side->setChildrenCollapsible(false);
    m_pTable = new QTableWidget(side);
    m_pTable->setObjectName(QStringLiteral("measuredPoints"));
    m_pTable->setAccessibleName(Shown(catalogue::Tr("Measured points")));
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->setVisible(false);
    side->addWidget(m_pTable);
    m_pDiagnosis = new QLabel(side);
    m_pDiagnosis->setObjectName(QStringLiteral("diagnosis"));
    m_pDiagnosis->setTextFormat(Qt::PlainText);
    m_pDiagnosis->setWordWrap(true);
    m_pDiagnosis->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_pDiagnosis->setTextInteractionFlags(Qt::TextSelectableByMouse);
    side->addWidget(m_pDiagnosis);
    side->setStretchFactor(0, 2);
    side->setStretchFactor(1, 1);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    pageLayout->addWidget(splitter, 1);
    // Has to be the first page added: Follow reaches it as widget(0).
    m_pPages->addWidget(page);

    m_pNotRing = new QLabel(m_pPages);
    m_pNotRing->setObjectName(QStringLiteral("measurementNotApplicable"));
    m_pNotRing->setTextFormat(Qt::PlainText);
    m_pNotRing->setWordWrap(true);
    m_pNotRing->setAlignment(Qt::AlignCenter);
    m_pNotRing->setText(Shown(catalogue::Tr(
        "A measurement compares a built RC ring with its design: the network chosen is not "
        "the ring. Choose the passive polyphase RC ring to measure it.")));
    m_pPages->addWidget(m_pNotRing);
    // No study has been followed yet, so m_ring is empty and the tab starts on this page.
    m_pPages->setCurrentWidget(m_pNotRing);
    // Last, because it touches the chart, the table, the diagnosis and, through EnableButtons, the
    // buttons, which all have to exist by now.
    ShowMeasurement();
}

CMeasureTab::~CMeasureTab()
{
    // A run's callbacks reach the members and child widgets through this, so the runs are stopped
    // while those still exist.
    m_runs.Stop();
}

int CMeasureTab::SampleRate() const
{
    return m_pRate->currentData().toInt();
}

void CMeasureTab::SetSampleRate(int hz)
{
    // A rate that is not in the list, such as 22050, gives -1 and leaves the current choice alone.
    const int index = m_pRate->findData(hz);
    if (index >= 0)
        m_pRate->setCurrentIndex(index);
}

// Stores the ring, the design and the sweep's frequencies before anything is started, since Start
// copies all three into the run. For a form that is not a ring RingNetworksOf gives nothing, and
// m_ring stays empty.
void CMeasureTab::Follow(const forms::FormStudy& study, const forms::DesignInput& design)
{
    m_ring = forms::RingNetworksOf(study);
    m_design = design;
    m_sweepHz.clear();
    for (const analysis::ResponsePoint& point : study.Shown().response)
        m_sweepHz.push_back(point.hz);
    m_pPages->setCurrentWidget(m_ring ? m_pPages->widget(0) : m_pNotRing);
    // Without a ring the run is abandoned, but m_sources and m_measurement are kept, so a later
    // ring study reads the same files again. That repeat uses m_heldRateHz, the rate the files
    // were first read at, and not the rate now in the list, which may have been changed for the
    // next recording.
    if (!m_ring) {
        m_runs.Abandon();
        ShowRunning(false);
    } else if (!m_sources.Empty())
        Start(m_sources, m_heldRateHz, false);
    // Needed for a ring with no sources held: neither branch above has then brought the buttons up
    // to date with the new m_ring.
    EnableButtons();
}

void CMeasureTab::OpenRecording()
{
    const QString path =
        ChooseOpenFile(this, Shown(catalogue::Tr("Open the recording")), WavFilter());
    if (path.isEmpty())
        return;
    MeasureSources sources;
    sources.recording = path.toStdString();
    // A calibration belongs to the two inputs and outlasts one recording, so it is carried over to
    // the next. When Touchstone files are held there is none to carry.
    if (m_sources.recording)
        sources.calibration = m_sources.calibration;
    Measure(sources);
}

void CMeasureTab::OpenTouchstone()
{
    const QString iPath = ChooseOpenFile(
        this, Shown(catalogue::Tr("Open the analyser's file of output I")), TouchstoneFilter());
    if (iPath.isEmpty())
        return;
    const QString qPath = ChooseOpenFile(
        this, Shown(catalogue::Tr("Open the analyser's file of output Q")), TouchstoneFilter());
    if (qPath.isEmpty())
        return;
    MeasureSources sources;
    sources.touchstone = {iPath.toStdString(), qPath.toStdString()};
    Measure(sources);
}

void CMeasureTab::OpenCalibration()
{
    // A calibration is only read along with a recording, so one must be held already.
    if (!m_sources.recording)
        return;
    const QString path =
        ChooseOpenFile(this, Shown(catalogue::Tr("Open the calibration recording")), WavFilter());
    if (path.isEmpty())
        return;
    // Works on a copy: the recording held is read again together with the calibration, and
    // m_sources changes only if that reading succeeds.
    MeasureSources sources = m_sources;
    sources.calibration = path.toStdString();
    Measure(sources);
}

void CMeasureTab::OpenDropped(const QStringList& paths)
{
    MeasureSources sources;
    if (paths.size() == 1 && Ends(paths[0], ".wav")) {
        sources.recording = paths[0].toStdString();
        if (m_sources.recording)
            sources.calibration = m_sources.calibration;
    } else if (paths.size() == 2 && Ends(paths[0], ".s2p") && Ends(paths[1], ".s2p")) {
        // The order in which dropped files arrive says nothing about which is I. Sorted,
        // "ring_i.s2p" comes before "ring_q.s2p" whichever was listed first. The whole path is
        // compared, so for files from different folders the folder decides.
        QStringList sorted = paths;
        sorted.sort();
        sources.touchstone = {sorted[0].toStdString(), sorted[1].toStdString()};
    } else {
        // Any other number or mix of files ends here, before a run is started, so the held
        // measurement stays.
        framework::AfxMessageBox(
            Shown(catalogue::Tr("Drop one recording (WAV) or two Touchstone files (S2P).")), this);
        return;
    }
    Measure(sources);
}

void CMeasureTab::Measure(const MeasureSources& sources)
{
    // The buttons are disabled without a ring, but this can also be called from outside the tab or
    // by a drop, so the condition is tested again.
    if (!m_ring || sources.Empty())
        return;
    Start(sources, SampleRate(), true);
}

void CMeasureTab::Forget()
{
    // The run is given up before the state is cleared, as Forget can be called from outside while
    // one is under way.
    m_runs.Abandon();
    ShowRunning(false);
    m_sources = {};
    m_measurement.reset();
    ShowMeasurement();
    emit MeasurementChanged();
}

void CMeasureTab::Cancel()
{
    // Nothing on screen changes here. A cancelled run comes back to the finished callback of Start
    // with an empty outcome, and that restores the controls.
    m_runs.CancelLatest();
}

// Runs MeasureRing in the background and sorts its result into four ends: stopped, refused,
// measured, or failed with an exception. The held sources, rate and measurement are replaced
// together and only by a measured result, so what is on screen matches the files held.
void CMeasureTab::Start(const MeasureSources& sources, int sampleRateHz, bool asked)
{
    if (!m_ring)
        return;
    ShowRunning(true);
    // The ring, design, sweep and sources are captured by value: the worker has its own copies,
    // and a Follow during the run cannot change them under it.
    m_runs.Run<std::optional<MeasureOutcome>>(
        [ring = *m_ring, design = m_design, sweep = m_sweepHz, sources,
         sampleRateHz](const auto&, const std::atomic<bool>& cancel) {
            return MeasureRing(ring, design, sweep, sources, sampleRateHz, std::nullopt, cancel);
        },
        {.progress = {},
         .finished =
             [this, sources, sampleRateHz, asked](const std::optional<MeasureOutcome>& outcome) {
                 // First in the callback, because it empties the status line; a text set before it
                 // would be lost.
                 ShowRunning(false);
                 // An empty outcome means the reading was cancelled; the earlier measurement and
                 // its sources stay held.
                 if (!outcome) {
                     m_pStatus->setText(Shown(catalogue::Tr("Reading stopped.")));
                     emit MeasurementNotRead();
                     return;
                 }
                 if (const auto* refusal = std::get_if<MeasureRefusal>(&*outcome)) {
                     const QString text =
                         Shown(catalogue::Tr("The measurement was not read:")) +
                         QStringLiteral("\n") + QString::fromStdString(refusal->path) +
                         QStringLiteral(": ") + QString::fromStdString(ReasonText(*refusal));
                     if (asked)
                         framework::AfxMessageBox(text, this);
                     else {
                         // The files held no longer read against the study shown.
                         m_sources = {};
                         m_measurement.reset();
                         ShowMeasurement();
                         m_pStatus->setText(text);
                         // Both signals go out in this case: this one because the held measurement
                         // is gone, and MeasurementNotRead below because the run brought no new
                         // one.
                         emit MeasurementChanged();
                     }
                     emit MeasurementNotRead();
                     return;
                 }
                 // Set before ShowMeasurement, whose EnableButtons decides from m_sources whether
                 // calibrating and clearing are possible. The rate is kept beside the sources so
                 // that Follow can repeat the same reading.
                 m_sources = sources;
                 m_heldRateHz = sampleRateHz;
                 m_measurement = std::get<RingMeasurement>(*outcome);
                 ShowMeasurement();
                 emit MeasurementChanged();
             },
         .failed =
             [this](const std::exception_ptr& error) {
                 ShowRunning(false);
                 // Unlike a refusal, an exception is shown in a message box whether or not the
                 // person asked for the run, and the measurement held is kept.
                 framework::AfxMessageBox(Shown(catalogue::Tr("The measurement was not read:")) +
                                              QStringLiteral("\n") + FailureText(error),
                                          this);
                 emit MeasurementNotRead();
             }});
}

// Ending a run also empties the status line, so a caller with something to say there sets its text
// afterwards.
void CMeasureTab::ShowRunning(bool running)
{
    m_pCancel->setVisible(running);
    m_pStatus->setText(running ? Shown(catalogue::Tr("Reading the measurement...")) : QString());
    EnableButtons();
}

void CMeasureTab::EnableButtons()
{
    const bool idle = !m_runs.IsRunning();
    for (QPushButton* button : {m_pRecording, m_pTouchstone})
        button->setEnabled(idle && m_ring.has_value());
    // A calibration needs a recording among the sources held, so it stays disabled for Touchstone
    // files.
    m_pCalibration->setEnabled(idle && m_ring.has_value() && m_sources.recording.has_value());
    m_pForget->setEnabled(idle && !m_sources.Empty());
}

QString CMeasureTab::DiagnosisText() const
{
    return m_pDiagnosis->text();
}

// Redraws the whole tab from m_measurement: with none, the chart and table are emptied and the
// diagnosis label explains how to make one. It leaves the status line alone.
void CMeasureTab::ShowMeasurement()
{
    EnableButtons();
    if (!m_measurement) {
        m_pChart->Clear();
        m_pTable->clear();
        // QTableWidget::clear removes the items and headers but keeps the table's size, so the
        // counts are set to zero separately.
        m_pTable->setRowCount(0);
        m_pTable->setColumnCount(0);
        m_pDiagnosis->setText(Shown(catalogue::Tr(
            "Play the test signal (Export menu) through the ring, record I on the left input "
            "and Q on the right, and open the recording here or drop it on this tab; or open "
            "a network analyser's two Touchstone files, from the drive to I and to Q.")));
        return;
    }
    // The band comes from m_design, which Follow sets, so the chart covers the range of the study
    // shown.
    m_pChart->Show(*m_measurement, m_design.lowHz, m_design.highHz);
    const TextTable table = MeasuredPointsTable(*m_measurement, m_separator);
    m_pTable->clear();
    // The size is set before the headers and items, which can only go into columns and cells that
    // exist.
    m_pTable->setColumnCount(static_cast<int>(table.headers.size()));
    m_pTable->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headers;
    for (const std::string& header : table.headers)
        headers.append(QString::fromStdString(header));
    m_pTable->setHorizontalHeaderLabels(headers);
    for (std::size_t row = 0; row < table.rows.size(); ++row)
        for (std::size_t column = 0; column < table.rows[row].size(); ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(table.rows[row][column]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item, so it is not deleted here; the next clear
            // does that.
            m_pTable->setItem(static_cast<int>(row), static_cast<int>(column), item);
        }
    // After the loop, since the widths are worked out from the cells' contents.
    m_pTable->resizeColumnsToContents();

    // The source and the least rejection always take the first two lines; the diagnosis follows
    // with as many lines as it has.
    QStringList lines = {QString::fromStdString(SourceText(*m_measurement)),
                         QString::fromStdString(MinRejectionText(*m_measurement, m_separator))};
    for (const std::string& line : DiagnosisLines(*m_measurement, m_separator))
        lines.append(QString::fromStdString(line));
    m_pDiagnosis->setText(lines.join(QLatin1Char('\n')));
}

void CMeasureTab::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here brings no drop, which keeps files out while a run is under
    // way or the form is no ring. The kind and number of files are not looked at yet: three files
    // are accepted, and OpenDropped then answers with its message.
    if (m_ring && !m_runs.IsRunning() && !LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMeasureTab::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    OpenDropped(paths);
}

} // namespace analysis_window
