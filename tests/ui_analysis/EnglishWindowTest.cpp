// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window and its report in English: with English chosen, no
// Cyrillic letter anywhere in the window for a design in each form (every
// chart and table tab visited, every cell, heading, tooltip, chart title,
// axis and legend, the hover readout, every menu item), nor in the report's
// HTML page or its PDF; and the language switched in the window's "File"
// menu changes every text at once, both ways, the Russian ones coming back
// exactly as they were. The refusals the window shows in message boxes (a
// stock file, a project file and a recording refused) are in the language
// chosen too: without a Cyrillic letter in English, in Russian with one.
#include "AnalysisWindow.h"
#include "ChartView.h"
#include "DialogTestSupport.h"
#include "OpenDialog.h"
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
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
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

// Writes text to a file of folder and gives its path.
QString WriteInto(const QTemporaryDir& folder, const char* name, const QByteArray& text)
{
    const QString path = folder.filePath(QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// Chooses path in the next open dialog and presses the button or triggers the
// action named name; the message box the window shows, or none.
QString RefusalOf(CAnalysisWindow& window, const testing_support::MessageRecorder& recorder,
                  const QString& path, const char* name)
{
    analysis_window::SetOpenFileChooser(
        [path](QWidget*, const QString&, const QString&) { return path; });
    const std::size_t before = recorder.messages.size();
    if (auto* button = window.findChild<QPushButton*>(QLatin1String(name)))
        button->click();
    else if (auto* action = window.findChild<QAction*>(QLatin1String(name)))
        action->trigger();
    QElapsedTimer waited;
    waited.start();
    while (recorder.messages.size() == before && waited.elapsed() < kRunTimeoutMs)
        QTest::qWait(20);
    analysis_window::SetOpenFileChooser({});
    return recorder.messages.size() == before ? QString() : recorder.messages.back().text;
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

    void refusalsInMessageBoxesFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("en") << true;
        QTest::newRow("ru") << false;
    }

    // The refusals shown in message boxes, through the window's message-box
    // seam: each names its file and why in the language chosen; the reason
    // itself (after the file's path) is Russian in Russian too.
    void refusalsInMessageBoxesFollowTheLanguage()
    {
        QFETCH(bool, english);
        framework::SetWindowsLanguage(english ? catalogue::Language::English
                                              : catalogue::Language::Russian);
        const QTemporaryDir folder;
        const testing_support::MessageRecorder recorder;
        CAnalysisWindow window;
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FollowDesign({2, 300.0, 3000.0, 10.0});
        WaitForRuns(window);
        QVERIFY(window.CurrentStudy() != nullptr);
        const struct
        {
            const char* what;
            const char* file;
            QByteArray text;
            const char* control;
            const char* englishReason;
        } cases[] = {
            {"stock", "stock.csv", "id,kind,value\nr1,X,100\n", "loadStock",
             "unknown kind (expected R or C)"},
            {"project syntax", "bad.zeltarin.json", "{\"format\": ", "openProject",
             "unexpected end of the text"},
            {"project key", "key.zeltarin.json",
             R"({"format": "zeltarin-project", "version": 1, "design": {}, "bogus": 1})",
             "openProject", "unknown key"},
            {"recording", "notes.wav", "not a recording\n", "openRecording", "not a WAV file"},
        };
        for (const auto& c : cases) {
            const QString path = WriteInto(folder, c.file, c.text);
            const QString message = RefusalOf(window, recorder, path, c.control);
            QVERIFY2(!message.isEmpty(), c.what);
            const QString reason = message.mid(message.lastIndexOf(QLatin1String(": ")) + 2);
            const bool cyrillic = std::any_of(reason.begin(), reason.end(), IsCyrillic);
            if (english) {
                QVERIFY2(CyrillicLines(message.split(QLatin1Char('\n'))).isEmpty(),
                         qPrintable(message));
                QVERIFY2(message.contains(QLatin1String(c.englishReason)), qPrintable(message));
            } else {
                QVERIFY2(cyrillic, qPrintable(message));
                QVERIFY2(!message.contains(QLatin1String(c.englishReason)), qPrintable(message));
            }
        }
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
