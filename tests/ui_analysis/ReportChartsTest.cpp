// SPDX-License-Identifier: GPL-3.0-or-later
// The report's charts as a reader sees them: in the HTML page each text of a
// chart is one SVG text element in a family a browser knows; in "Число
// секций" the yield's markers lie whole inside the plot and only one grid is
// drawn.
#include "ReportCharts.h"
#include "DialogTestSupport.h"
#include "ReportFile.h"
#include "ReportPdf.h"
#include "ReportStudy.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QScatterSeries>
#include <QXYSeries>
#include <QXmlStreamReader>
#include <QtTest>

#include <set>

namespace {

// Both tests build the same completed study through TightStudy and render its charts at
// kPdfChartSize. The first also writes the study as an HTML page, cuts the SVG elements out of it
// as text, parses each with ReadSvg and compares it with the chart view at the same index, so page
// and views must keep one order. The second uses the views alone and maps data points to chart
// positions to compare them with the plot area. Each test makes its own study, so neither depends
// on the other having run.
constexpr forms::DesignInput kDesign{5, 300.0, 3000.0, 22.0};

// Parts tight enough that most counts reach a yield of 100 %: the markers at
// the top of the yield axis.
analysis_window::ReportStudy TightStudy()
{
    forms::Choices choices;
    choices.form = "polyphase";
    choices.targetDb = 35.0;
    choices.yieldPct = 90.0;
    choices.tolerance.resistorPct = 0.1;
    choices.tolerance.capacitorPct = 0.1;
    choices.tolerance.trials = 200;
    analysis_window::ReportStudy report = analysis_window::NewReportStudy(kDesign, choices);
    analysis_window::CompleteReportStudy(report);
    return report;
}

// Each <svg> element of the page, as its own XML text.
QStringList SvgElements(const QString& html)
{
    QStringList svgs;
    qsizetype from = 0;
    // The search resumes at the closing tag, which cannot match the opening one, so no element is
    // found twice. Elements must not be nested, since the first closing tag ends the piece.
    while ((from = html.indexOf(QStringLiteral("<svg"), from)) >= 0) {
        const qsizetype end = html.indexOf(QStringLiteral("</svg>"), from);
        if (end < 0)
            break;
        // 6 is the length of the closing tag, which belongs to the piece: a start of 10 and an end
        // of 50 give 46 characters, 10 to 55.
        svgs << html.mid(from, end + 6 - from);
        from = end;
    }
    return svgs;
}

struct SvgTexts
{
    QStringList texts;          // the content of each <text>
    std::set<QString> families; // every font-family named
    QString error;
};

SvgTexts ReadSvg(const QString& svg)
{
    SvgTexts read;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Attributes are taken before the text, because readElementText moves the reader on to the
        // element's end.
        if (xml.attributes().hasAttribute(QStringLiteral("font-family")))
            read.families.insert(xml.attributes().value(QStringLiteral("font-family")).toString());
        if (xml.name() == QStringLiteral("text"))
            read.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    // atEnd is also true after a parse error, so malformed XML ends the loop quietly and shows
    // only here.
    if (xml.hasError())
        read.error = xml.errorString();
    return read;
}

} // namespace

class ReportChartsTest : public QObject
{
    Q_OBJECT

private slots:
    void htmlChartTextsAreWholeInAFamilyBrowsersKnow()
    {
        const analysis_window::ReportStudy report = TightStudy();
        const QString html = QString::fromUtf8(
            analysis_window::ReportFile(report, ",", analysis_window::ReportFormat::Html));
        // The search is case-sensitive, so the lower-case generic family expected below does not
        // trip it.
        QVERIFY(!html.contains(QStringLiteral("Sans Serif")));
        const QStringList svgs = SvgElements(html);
        const auto views =
            analysis_window::ReportChartViews(report, analysis_window::kPdfChartSize);
        // Equal counts also keep the index into views within range below.
        QCOMPARE(svgs.size(), static_cast<qsizetype>(views.size()));
        for (qsizetype i = 0; i < svgs.size(); ++i) {
            const SvgTexts read = ReadSvg(svgs[i]);
            QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
            // Equality with a set of one means that at least one element names a family and that
            // none names another.
            QCOMPARE(read.families,
                     std::set<QString>{QStringLiteral("DejaVu Sans, Arial, sans-serif")});
            QChart* chart = views[static_cast<std::size_t>(i)]->chart();
            QStringList titles{chart->title()};
            for (QAbstractAxis* axis : chart->axes())
                if (axis->isVisible() && !axis->titleText().isEmpty())
                    titles << axis->titleText();
            // contains compares whole list entries, so a title split over two text elements fails.
            for (const QString& title : titles)
                QVERIFY2(read.texts.contains(title),
                         qPrintable(title + QStringLiteral(" not one text of: ") +
                                    read.texts.join(QStringLiteral(" | "))));
        }
    }

    void yieldMarkersLieWholeInsideThePlotUnderOneGrid()
    {
        const analysis_window::ReportStudy report = TightStudy();
        const auto views =
            analysis_window::ReportChartViews(report, analysis_window::kPdfChartSize);
        QChart* chart = nullptr;
        for (const auto& view : views)
            if (view->chart()->title() == QStringLiteral("Число секций"))
                chart = view->chart();
        QVERIFY(chart != nullptr);
        // plotArea and mapToPosition both use the chart's coordinates, so they compare without
        // conversion.
        const QRectF plot = chart->plotArea();
        int fullYieldPoints = 0;
        for (QAbstractSeries* series : chart->series()) {
            auto* xy = qobject_cast<QXYSeries*>(series);
            const auto* scatter = qobject_cast<QScatterSeries*>(series);
            // The markers drawn: a scatter's, and a line's points where shown.
            if (xy == nullptr || !xy->isVisible() || (scatter == nullptr && !xy->pointsVisible()))
                continue;
            // The marker is centred on its point: size 8 at x = 100 covers 96 to 104.
            const double half = (scatter != nullptr ? scatter->markerSize() : xy->markerSize()) / 2;
            for (const QPointF& point : xy->points()) {
                const QPointF at = chart->mapToPosition(point, series);
                const QRectF marker(at.x() - half, at.y() - half, 2 * half, 2 * half);
                QVERIFY2(plot.contains(marker),
                         qPrintable(series->name() +
                                    QStringLiteral(" at %1, %2").arg(point.x()).arg(point.y())));
                // Counting these points proves that the edge case occurred; without any, the
                // containment checks would say nothing about markers at 100 %.
                if (series->name().startsWith(QStringLiteral("Выход")) && point.y() == 100.0)
                    ++fullYieldPoints;
            }
        }
        QVERIFY2(fullYieldPoints > 0, "the study reaches a yield of 100 %");
        int grids = 0;
        for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
            if (axis->isVisible() && axis->isGridLineVisible())
                ++grids;
        QCOMPARE(grids, 1);
    }
};

DIALOG_SUITE_MAIN(ReportChartsTest)
#include "ReportChartsTest.moc"
