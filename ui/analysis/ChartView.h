// SPDX-License-Identifier: GPL-3.0-or-later
// A chart view with a readout of the values under the mouse: the frequency
// (or section count) at the cursor and each curve's value there, the value of
// its point nearest the cursor along x.
#pragma once

#include <QChartView>
#include <QString>

namespace analysis_window {

class CChartView : public QChartView
{
    Q_OBJECT

public:
    explicit CChartView(QChart* chart, QWidget* parent = nullptr);

    // The readout at pos (view coordinates); empty outside the plot area.
    QString ReadoutAt(const QPoint& pos) const;

signals:
    void ReadoutChanged(const QString& text);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace analysis_window
