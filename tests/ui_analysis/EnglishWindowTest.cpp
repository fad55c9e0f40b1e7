// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window and its report in English: with English chosen, no
// Cyrillic letter anywhere in the window for a design in each form (every
// chart and table tab visited, every cell, heading, tooltip, chart title,
// axis and legend, the hover readout, every menu item), nor in the report's
// HTML page or its PDF; and the language switched in the window's "File"
// menu changes every text at once, both ways, the Russian ones coming back
// exactly as they were.
#include "AnalysisWindow.h"
#include "ChartView.h"
#include "DialogTestSupport.h"
#include "QuadratureDlg.h"
#include "ReportFile.h"
#include "ReportStudy.h"
#include "Resources.h"
#include "WidgetTexts.h"
#include "WindowDriving.h"
#include "WindowsLanguage.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace window_driving;

namespace {

constexpr int kRunTimeoutMs = 120000;

bool IsCyrillic(QChar c)
{
    return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF;
}

// The lines with a Cyrillic letter.
QStringList CyrillicLines(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines)
        if (std::any_of(line.begin(), line.end(), IsCyrillic))
            found << line;
    return found;
}

struct FormCase
{
    int form; // the "Network" list's item, in the registry's order
    forms::DesignInput design;
    const char* resistorPct;
};

void WaitForRuns(CAnalysisWindow& window)
{
    QElapsedTimer waited;
    waited.start();
    QTest::qWait(200);
    while ((window.Stage() == analysis_window::ToleranceStage::Running || window.YieldRunning()) &&
           waited.elapsed() < kRunTimeoutMs)
        QTest::qWait(50);
    QTest::qWait(200);
}

// A pointer hovering over the middle of the chart in view, as a person reads
// the values under it.
void Hover(CAnalysisWindow& window)
{
    auto* tabs = Find<QTabWidget>(&window, "charts");
    auto* view = qobject_cast<QWidget*>(tabs->currentWidget());
    auto* chartView = qobject_cast<analysis_window::CChartView*>(view);
    if (chartView == nullptr)
        return;
    const QPointF middle(chartView->viewport()->width() / 2.0,
                         chartView->viewport()->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, middle, chartView->viewport()->mapToGlobal(middle),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chartView->viewport(), &move);
}

// Every text of the window, each chart and table tab visited in turn.
QStringList AllTexts(CAnalysisWindow& window)
{
    QStringList lines;
    auto* charts = Find<QTabWidget>(&window, "charts");
    auto* tables = Find<QTabWidget>(&window, "tables");
    for (int table = 0; table < tables->count(); ++table) {
        tables->setCurrentIndex(table);
        for (int chart = 0; chart < charts->count(); ++chart) {
            charts->setCurrentIndex(chart);
            QTest::qWait(50);
            Hover(window);
            lines << widget_texts::Collect(&window);
        }
    }
    return lines;
}

QAction* LanguageAction(CAnalysisWindow& window, const char* code)
{
    return window.findChild<QAction*>(QStringLiteral("language_") + QLatin1String(code));
}

// The characters of the PDF's fonts as their ToUnicode maps give them (Qt
// writes these maps as they are, not compressed): every letter the pages
// show is one of these. A range maps its codes to an array of UTF-16
// values, "<0000> <0002> [<0433> <004C> <041C>]"; a single code to one.
QString PdfCharacters(const QByteArray& pdf)
{
    const QString text = QString::fromLatin1(pdf);
    QString characters;
    const auto add = [&characters](const QString& hex) {
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            characters += QChar(static_cast<char16_t>(hex.mid(i, 4).toUShort(nullptr, 16)));
    };
    static const QRegularExpression ranges(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression array(QStringLiteral("\\[([^\\]]*)\\]"));
    static const QRegularExpression chars(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<[0-9A-Fa-f]+>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (auto section = ranges.globalMatch(text); section.hasNext();)
        for (auto values = array.globalMatch(section.next().captured(1)); values.hasNext();)
            for (auto value = hex.globalMatch(values.next().captured(1)); value.hasNext();)
                add(value.next().captured(1));
    for (auto section = chars.globalMatch(text); section.hasNext();)
        for (auto entry = pair.globalMatch(section.next().captured(1)); entry.hasNext();)
            add(entry.next().captured(1));
    return characters;
}

QByteArray Report(analysis_window::ReportFormat format)
{
    forms::Choices choices;
    choices.targetDb = 40.0;
    choices.yieldPct = 90.0;
    choices.tolerance.trials = 200;
    analysis_window::ReportStudy report =
        analysis_window::NewReportStudy({6, 200.0, 4000.0, 22.0}, choices);
    analysis_window::CompleteReportStudy(report);
    return analysis_window::ReportFile(report, ".", format);
}

} // namespace

class EnglishWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { framework::SetWindowsLanguage(catalogue::Language::English); }
    void cleanup() { framework::SetWindowsLanguage(catalogue::Language::Russian); }

    void everyTextOfTheWindowIsEnglish_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("resistorPct");
        QTest::newRow("ring") << 0 << QStringLiteral("1");
        QTest::newRow("allpass") << 1 << QStringLiteral("1");
        QTest::newRow("digital") << 2 << QStringLiteral("0");
    }

    void everyTextOfTheWindowIsEnglish()
    {
        QFETCH(int, form);
        QFETCH(QString, resistorPct);
        CAnalysisWindow window;
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Find<QComboBox>(&window, "topology")->setCurrentIndex(form);
        TypeInto(&window, "resistorPct", resistorPct);
        TypeInto(&window, "trials", QStringLiteral("200"));
        TypeInto(&window, "targetDb", QStringLiteral("40"));
        TypeInto(&window, "yieldPct", QStringLiteral("90"));
        window.FollowDesign({6, 200.0, 4000.0, 22.0});
        WaitForRuns(window);
        QVERIFY(window.CurrentStudy() != nullptr);
        const QStringList lines = AllTexts(window);
        QVERIFY(lines.size() > 100);
        const QString all = lines.join(QLatin1Char('\n'));
        for (const char* english : {"Rejection of the designed network", "Parts by section",
                                    "&Export", "Sorting plan", "f = "})
            QVERIFY2(all.contains(QLatin1String(english)), english);
        const QStringList russian = CyrillicLines(lines);
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
    }

    void switchingTheLanguageChangesTheTextsBothWays()
    {
        framework::SetWindowsLanguage(catalogue::Language::Russian);
        CAnalysisWindow window;
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TypeInto(&window, "trials", QStringLiteral("200"));
        window.FollowDesign({6, 200.0, 4000.0, 22.0});
        WaitForRuns(window);
        const QStringList russian = AllTexts(window);
        QCOMPARE(Find<QPushButton>(&window, "export")->text(), QStringLiteral("&Экспорт"));
        QVERIFY(LanguageAction(window, "ru")->isChecked());

        LanguageAction(window, "en")->trigger();
        QCOMPARE(framework::WindowsLanguage(), catalogue::Language::English);
        QTRY_COMPARE(Find<QPushButton>(&window, "export")->text(), QStringLiteral("&Export"));
        QCOMPARE(Find<QPushButton>(&window, "project")->text(), QStringLiteral("&File"));
        QCOMPARE(Find<QTabWidget>(&window, "charts")->tabText(0), QStringLiteral("Rejection"));
        QVERIFY(LanguageAction(window, "en")->isChecked());
        const QStringList english = AllTexts(window);
        QCOMPARE(english.size(), russian.size());
        QVERIFY2(CyrillicLines(english).isEmpty(),
                 qPrintable(CyrillicLines(english).join(QLatin1Char('\n'))));
        // The document stays: the same study, its run, its choices.
        QVERIFY(window.CurrentStudy() != nullptr);
        QCOMPARE(window.CurrentChoices().tolerance.trials, 200);

        LanguageAction(window, "ru")->trigger();
        QCOMPARE(framework::WindowsLanguage(), catalogue::Language::Russian);
        QTRY_COMPARE(Find<QPushButton>(&window, "export")->text(), QStringLiteral("&Экспорт"));
        // The same texts; the widgets made again come in another order.
        QStringList back = AllTexts(window);
        QStringList before = russian;
        back.sort();
        before.sort();
        for (qsizetype i = 0; i < std::min(back.size(), before.size()); ++i)
            QCOMPARE(back[i], before[i]);
        QCOMPARE(back.size(), before.size());
    }

    // The calculator's choice reaches the window too: both hear the windows'
    // language however it is set.
    void aLanguageSetElsewhereIsFollowed()
    {
        framework::SetWindowsLanguage(catalogue::Language::Russian);
        CAnalysisWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        framework::SetWindowsLanguage(catalogue::Language::English);
        QTRY_COMPARE(Find<QPushButton>(&window, "export")->text(), QStringLiteral("&Export"));
        framework::SetWindowsLanguage(catalogue::Language::Russian);
        QTRY_COMPARE(Find<QPushButton>(&window, "export")->text(), QStringLiteral("&Экспорт"));
    }

    // The calculator beside the window speaks the language chosen in it.
    void theCalculatorFollowsTheWindowsChoice()
    {
        framework::SetWindowsLanguage(catalogue::Language::Russian);
        CQuadratureDlg dlg;
        QVERIFY(testing_support::ShowActive(&dlg));
        CAnalysisWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString russian = dlg.GetDlgItem(IDC_LOW_FREQ)->accessibleName();
        QVERIFY(std::any_of(russian.begin(), russian.end(), IsCyrillic));
        LanguageAction(window, "en")->trigger();
        QTRY_COMPARE(dlg.GetDlgItem(IDC_LOW_FREQ)->accessibleName(),
                     QStringLiteral("Lower frequency, Hz"));
        QTRY_COMPARE(Find<QPushButton>(&window, "export")->text(), QStringLiteral("&Export"));
        LanguageAction(window, "ru")->trigger();
        QTRY_COMPARE(dlg.GetDlgItem(IDC_LOW_FREQ)->accessibleName(), russian);
    }

    void theReportPageIsEnglish()
    {
        const QString html = QString::fromUtf8(Report(analysis_window::ReportFormat::Html));
        QVERIFY(html.contains(QStringLiteral("Network analysis report")));
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">")));
        const QStringList russian = CyrillicLines(html.split(QLatin1Char('\n')));
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
    }

    void theReportPdfShowsNoCyrillicLetter_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("en") << true;
        QTest::newRow("ru") << false;
    }

    // Every letter of the PDF is drawn from its fonts' maps: in Russian they
    // hold Cyrillic (so the search finds letters where there are some), in
    // English none.
    void theReportPdfShowsNoCyrillicLetter()
    {
        QFETCH(bool, english);
        framework::SetWindowsLanguage(english ? catalogue::Language::English
                                              : catalogue::Language::Russian);
        const QString characters = PdfCharacters(Report(analysis_window::ReportFormat::Pdf));
        QVERIFY(characters.contains(QLatin1Char('0'))); // every page has numbers
        QString cyrillic;
        for (const QChar c : characters)
            if (IsCyrillic(c))
                cyrillic += c;
        if (english)
            QVERIFY2(cyrillic.isEmpty(), qPrintable(cyrillic));
        else
            QVERIFY(std::any_of(characters.begin(), characters.end(), IsCyrillic));
    }
};

DIALOG_SUITE_MAIN(EnglishWindowTest)
#include "EnglishWindowTest.moc"
