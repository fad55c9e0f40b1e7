// SPDX-License-Identifier: GPL-3.0-or-later
// "Измерение": a built ring measured against its design. A recording of the
// test signal through the ring (with a loop recording for the calibration of
// the two inputs) or a network analyser's two Touchstone files, opened from
// the tab's buttons or dropped on it, are read and fitted on a worker thread
// (cancellable); the tab then shows the measured rejection on the curves the
// design and the built parts predict, the table of the points, and which
// section is off. A file refused is said in a message box, in the command
// line's words, and nothing changes. The measurement follows the study shown:
// a new study compares the same files with it again. It is no choice of the
// project: it is neither saved nor undone. Other forms than the ring: the tab
// says why it does not apply.
#pragma once

#include "BackgroundRuns.h"
#include "DesignInput.h"
#include "RingMeasurement.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace forms {
class FormStudy;
}

namespace analysis_window {

class CChartView;
class CMeasureChart;

class CMeasureTab : public QWidget
{
    Q_OBJECT

public:
    CMeasureTab(std::string separator, QWidget* parent = nullptr);
    ~CMeasureTab() override;

    // The study shown and the design it was made of; the measurement held is
    // compared with it again.
    void Follow(const forms::FormStudy& study, const forms::DesignInput& design);
    // Whether the study followed is a ring's, which a measurement applies to.
    bool Applies() const { return m_ring.has_value(); }
    // The test signal's rate chosen (44100, 48000, 96000 or 192000): of the
    // signal exported and of the recordings opened next.
    int SampleRate() const;
    void SetSampleRate(int hz);

    // What the buttons do: ask for the files (OpenDialog.h) and read them.
    void OpenRecording();
    void OpenTouchstone();
    void OpenCalibration();
    // Files dropped on the tab: one WAV, a recording (the calibration kept);
    // two Touchstone files, I the first by name and Q the other.
    void OpenDropped(const QStringList& paths);
    // Reads sources in place of the measurement held, on the worker thread.
    void Measure(const MeasureSources& sources);
    void Forget();
    void Cancel();
    bool Running() const { return m_runs.IsRunning(); }

    const std::optional<RingMeasurement>& Measurement() const { return m_measurement; }
    const MeasureSources& Sources() const { return m_sources; }
    // The lines beside the table: where the measurement comes from, the
    // least rejection and the diagnosis (without a measurement, how to make one).
    QString DiagnosisText() const;
    const QTableWidget* PointsTable() const { return m_pTable; }
    CChartView* ChartView() const { return m_pView; }

signals:
    // A measurement is on screen, or was dropped (none held).
    void MeasurementChanged();
    // A run ended without a new measurement: refused (the message shown) or
    // cancelled.
    void MeasurementNotRead();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // asked: the person chose the sources, so a refusal is said in a
    // message box and leaves the measurement held; otherwise the study
    // changed, and the files that no longer read are dropped.
    void Start(const MeasureSources& sources, int sampleRateHz, bool asked);
    void ShowMeasurement();
    void ShowRunning(bool running);
    void EnableButtons();

    std::string m_separator;
    std::optional<forms::RingNetworks> m_ring;
    forms::DesignInput m_design;
    std::vector<double> m_sweepHz;
    MeasureSources m_sources; // of the measurement held
    int m_heldRateHz = 0;     // and the rate it was read at
    std::optional<RingMeasurement> m_measurement;
    CBackgroundRuns m_runs;

    QStackedWidget* m_pPages = nullptr;
    QLabel* m_pNotRing = nullptr;
    QComboBox* m_pRate = nullptr;
    QPushButton* m_pRecording = nullptr;
    QPushButton* m_pTouchstone = nullptr;
    QPushButton* m_pCalibration = nullptr;
    QPushButton* m_pForget = nullptr;
    QPushButton* m_pCancel = nullptr;
    QLabel* m_pStatus = nullptr;
    CMeasureChart* m_pChart = nullptr;
    CChartView* m_pView = nullptr;
    QTableWidget* m_pTable = nullptr;
    QLabel* m_pDiagnosis = nullptr;
};

} // namespace analysis_window
