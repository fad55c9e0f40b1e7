// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlotRender.h"

#include "ChartImage.h"
#include "ChartView.h"
#include "Exports.h"
#include "RejectionChart.h"
#include "WindowTexts.h"

#include <QApplication>

#include <cstdio>

namespace analysis_window {

namespace {

QList<QPointF> PointsOf(const PlotCurve& curve)
{
    QList<QPointF> points;
    if (curve.hz == nullptr || curve.db == nullptr)
        return points;
    points.reserve(curve.count);
    for (int i = 0; i < curve.count; ++i)
        points.append({curve.hz[i], curve.db[i]});
    return points;
}

// The handler before the plot's own, which still hears what matters.
QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform and a process without a session talk of what they
// do not support ("This plugin does not support propagateSizeHints()", no
// XDG_RUNTIME_DIR): nothing a plot's reader acts on, so only critical and
// fatal messages reach standard error; a failed plot says why through its
// return value.
void KeepOnlySeriousMessages(QtMsgType type, const QMessageLogContext& context,
                             const QString& message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, message);
    else {
        std::fputs(qUtf8Printable(message), stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace

QString RenderPlot(const PlotRequest& request, bool* fileNotWritten)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return QStringLiteral("drawing needs a QApplication");
    if (request.path == nullptr || *request.path == '\0')
        return QStringLiteral("no file name");
    if (!(request.lowHz > 0.0 && request.highHz > request.lowHz))
        return QStringLiteral("the band must satisfy 0 < low < high");

    SpeakLanguage(request.language);
    RejectionCurves curves;
    curves.lowHz = request.lowHz;
    curves.highHz = request.highHz;
    curves.design = PointsOf(request.design);
    curves.built = PointsOf(request.built);
    curves.p50 = PointsOf(request.p50);
    curves.p10 = PointsOf(request.p10);
    if (request.hasTarget)
        curves.targetDb = request.targetDb;

    auto* chart = new CRejectionChart;
    chart->Show(curves);
    CChartView view(chart);
    const QString subtitle = QString::fromUtf8(request.subtitle != nullptr ? request.subtitle : "");
    // The chart gives up the height of the subtitle's strip: the file keeps
    // kPlotSize.
    view.resize(kPlotSize);
    view.resize(kPlotSize - QSize(0, SubtitleHeight(view, subtitle)));
    // Laid out as if shown, without a window on any screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QCoreApplication::processEvents();
    try {
        exports::WriteFileInPlace(request.path,
                                  ChartImage(view, QString::fromUtf8(request.path), subtitle));
    } catch (const exports::FileError& error) {
        if (fileNotWritten != nullptr)
            *fileNotWritten = true;
        return QString::fromStdString(error.Reason());
    }
    return {};
}

QCoreApplication* CreateOffscreenApplication(int* argc, char** argv)
{
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previousHandler = qInstallMessageHandler(KeepOnlySeriousMessages);
    return new QApplication(*argc, argv);
}

} // namespace analysis_window
