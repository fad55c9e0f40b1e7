// SPDX-License-Identifier: GPL-3.0-or-later
// The rejection plot quadrature-calc draws through the analysis module: PNG
// and SVG files of the window's chart, what a bad request gets back, and the
// module file in the build tree with its three entry points.
#include "AnalysisWindowApi.h"
#include "DialogSuite.h"
#include "PlotApi.h"
#include "PlotRender.h"
#include "polyphase/Study.h"

#include <QFile>
#include <QImage>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A subtitle long enough to wrap, in both scripts.
constexpr char kSubtitle[] = "Полифазная RC-цепь · полоса 200–4000 Гц · секций: 6 · C = 22 нФ · "
                             "резисторы E24 (best), конденсаторы given · допуски R 1 %, C 2 %, "
                             "uniform, испытаний: 500 · цель 40 дБ";

// The text with every space taken out: the SVG writes a wrapped line, and a
// run of another script, as a text of its own.
QString WithoutSpaces(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// A design with everything the plot can show: built parts, Monte-Carlo
// quantiles and a target.
struct PlotData
{
    analysis::Study study;
    analysis::ToleranceStudy tolerance;
    std::vector<double> hz, design, built;

    PlotData()
    {
        analysis::StudyRequest request;
        request.design = analysis::MakeDesign(6, 200.0, 4000.0, 22.0);
        request.parts.resistors = analysis::Series::E24;
        study = analysis::RunStudy(request);
        analysis::TolerancePlan plan;
        plan.resistorPct = 1.0;
        plan.capacitorPct = 2.0;
        plan.trials = 500;
        tolerance = analysis::RunToleranceStudy(study, request.design, plan, 40.0);
        for (std::size_t i = 0; i < study.response.size(); ++i) {
            hz.push_back(study.response[i].hz);
            design.push_back(study.design[i].rejectionDb);
            built.push_back(study.response[i].rejectionDb);
        }
    }

    PlotRequest Request(const QByteArray& path) const
    {
        const int count = static_cast<int>(hz.size());
        const int mcCount = static_cast<int>(tolerance.result.hz.size());
        PlotRequest request;
        request.path = path.constData();
        request.lowHz = 200.0;
        request.highHz = 4000.0;
        request.design = {hz.data(), design.data(), count};
        request.built = {hz.data(), built.data(), count};
        request.p50 = {tolerance.result.hz.data(), tolerance.result.p50Db.data(), mcCount};
        request.p10 = {tolerance.result.hz.data(), tolerance.result.p10Db.data(), mcCount};
        request.hasTarget = true;
        request.targetDb = 40.0;
        request.subtitle = kSubtitle;
        return request;
    }
};

// Every text of an SVG document, and whether it parsed.
struct SvgTexts
{
    QString root;
    QString viewBox;
    QStringList texts;
    QString error;
};

SvgTexts ReadSvg(const QByteArray& bytes)
{
    SvgTexts svg;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && svg.root.isEmpty()) {
            svg.root = reader.name().toString();
            svg.viewBox = reader.attributes().value("viewBox").toString();
        }
        if (reader.isCharacters() && !reader.isWhitespace())
            svg.texts.append(reader.text().toString().trimmed());
    }
    if (reader.hasError())
        svg.error = reader.errorString();
    return svg;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plot's size as PlotRender.h states it.
const QSize kExpectedSize(1000, 600);

} // namespace

class PlotTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    std::unique_ptr<PlotData> m_pData;
    std::unique_ptr<QTemporaryDir> m_pFolder;

    void SetUp() override
    {
        if (!m_pData)
            m_pData = std::make_unique<PlotData>();
        m_pFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pFolder->isValid());
    }

private slots:
    void pngIsAPictureOfThePlotAtItsSize()
    {
        const QByteArray path = m_pFolder->filePath("plot.png").toUtf8();
        QCOMPARE(analysis_window::RenderPlot(m_pData->Request(path)), QString());
        const QByteArray bytes = ReadAll(QString::fromUtf8(path));
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage image = QImage::fromData(bytes);
        QCOMPARE(image.size(), kExpectedSize);
        // Drawn, not blank: curves, shading and text give many colours.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    }

    void svgNamesItsAxesWithUnitsAndHasALegend()
    {
        const QByteArray path = m_pFolder->filePath("plot.svg").toUtf8();
        QCOMPARE(analysis_window::RenderPlot(m_pData->Request(path)), QString());
        const SvgTexts svg = ReadSvg(ReadAll(QString::fromUtf8(path)));
        QCOMPARE(svg.error, QString());
        QCOMPARE(svg.root, QString("svg"));
        QCOMPARE(svg.viewBox, QString("0 0 1000 600"));
        // A text mixing scripts comes in runs: the runs joined read as drawn.
        const QString drawn = svg.texts.join(QLatin1Char(' '));
        for (const char* text :
             {"Подавление", "Частота, Гц", "Подавление, дБ", "Рабочая полоса", "Расчётная цепь",
              "Из деталей", "Монте-Карло: от p10 до p50", "Цель", "1000"})
            QVERIFY2(drawn.contains(QString::fromUtf8(text)), text);
        // The subtitle under the chart, whole, within the same picture size.
        QVERIFY2(WithoutSpaces(drawn).contains(WithoutSpaces(QString::fromUtf8(kSubtitle))),
                 qPrintable(drawn));
    }

    void badRequestsWriteNothingAndSayWhy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("lowHz");
        QTest::addColumn<double>("highHz");
        QTest::newRow("no file name") << "" << 200.0 << 4000.0;
        QTest::newRow("inverted band") << "plot.png" << 4000.0 << 200.0;
        QTest::newRow("zero band") << "plot.png" << 0.0 << 4000.0;
        QTest::newRow("no such folder") << "missing/plot.png" << 200.0 << 4000.0;
    }

    void badRequestsWriteNothingAndSayWhy()
    {
        QFETCH(QString, file);
        QFETCH(double, lowHz);
        QFETCH(double, highHz);
        const QByteArray path = file.isEmpty() ? QByteArray() : m_pFolder->filePath(file).toUtf8();
        PlotRequest request = m_pData->Request(path);
        request.lowHz = lowHz;
        request.highHz = highHz;
        QVERIFY(!analysis_window::RenderPlot(request).isEmpty());
        QVERIFY(QDir(m_pFolder->path()).isEmpty());
    }

    void moduleInTheBuildTreeResolvesItsEntryPoints()
    {
        QLibrary module(QStringLiteral(ANALYSIS_MODULE_PATH));
        QVERIFY2(module.load(), qPrintable(module.errorString()));
        QVERIFY(module.resolve(kCreateAnalysisWindowSymbol) != nullptr);
        const auto render = reinterpret_cast<RenderPlotFunction>(module.resolve(kRenderPlotSymbol));
        const auto create = reinterpret_cast<CreateGuiApplicationFunction>(
            module.resolve(kCreateGuiApplicationSymbol));
        QVERIFY(render != nullptr);
        QVERIFY(create != nullptr);

        // This process has its application already: none is made.
        int argc = 1;
        char name[] = "plot_tests";
        char* argv[] = {name, nullptr};
        QCOMPARE(create(&argc, argv), nullptr);

        // A reason cut to the buffer, still a C string.
        PlotRequest request = m_pData->Request(QByteArray());
        char error[8];
        std::memset(error, 'x', sizeof error);
        QVERIFY(render(&request, error, sizeof error) != 0);
        QVERIFY(std::memchr(error, '\0', sizeof error) != nullptr);
        QVERIFY(std::strlen(error) > 0);
        QVERIFY(render(nullptr, nullptr, 0) != 0);
    }

    void aProgramWithoutAnApplicationDrawsThroughTheModule()
    {
        const QString path = m_pFolder->filePath("client.png");
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the module chooses offscreen
        environment.remove(QStringLiteral("DISPLAY"));
        client.setProcessEnvironment(environment);
        client.start(QStringLiteral(PLOT_CLIENT_PATH),
                     {QStringLiteral(ANALYSIS_MODULE_PATH), path});
        QVERIFY(client.waitForFinished(60000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QVERIFY2(client.exitCode() == 0, client.readAllStandardError().constData());
        QCOMPARE(QImage(path).size(), kExpectedSize);
    }
};

DIALOG_SUITE_MAIN(PlotTest)
#include "PlotTest.moc"
