// SPDX-License-Identifier: GPL-3.0-or-later
// Project files in the analysis window, driven headless as a user would: a
// project opened sets the calculator's fields and the window's choices and
// is calculated; saved again it is the same file; a file refused is said in
// a message box and changes nothing; Ctrl+S and Ctrl+O work anywhere in the
// window.
#include "AnalysisLink.h"
#include "AnalysisWindow.h"
#include "ChoicesDifference.h"
#include "DialogSuite.h"
#include "OpenDialog.h"
#include "ProjectFile.h"
#include "QuadratureDlg.h"
#include "Registry.h"
#include "Resources.h"
#include "SaveDialog.h"
#include "SystemMenu.h"
#include "WindowDriving.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <variant>
#include <vector>

namespace {

// A project with every value away from the window's starting ones, each
// written with at most 15 significant digits (the fields' own precision), a
// stock beside it and a capacitor per section: the all-pass pair's, so that
// the ring's values (the stock among them) are kept without being used.
forms::Project AwayProject(const std::string& stockPath)
{
    forms::Project project;
    project.design = {3, 250.0, 3500.0, 15.0};
    forms::Choices& c = project.choices;
    c.form = "allpass";
    c.parts.resistors = analysis::Series::E24;
    c.parts.fit = analysis::ResistorFit::Pairs;
    c.parts.sectionCapacitorsFarad = {10e-9, 22e-9, 4.7e-9};
    forms::SetValue(c, "drive", forms::ChoiceIndex{1}); // single-ended
    forms::SetValue(c, "source-ohm", 50.0);
    forms::SetValue(c, "load-ohm", 100000.0);
    forms::SetValue(c, "load-nf", 0.5);
    forms::SetValue(c, "order", forms::ChoiceIndex{2}); // best
    forms::SetValue(c, "gain-ohm", 4700.0);
    forms::SetValue(c, "opamp-gbw", 1e6);
    forms::SetValue(c, "sample-rate", 16000.0);
    forms::SetValue(c, "coefficient-bits", std::uint64_t{12});
    c.tolerance.resistorPct = 0.5;
    c.tolerance.capacitorPct = 1.5;
    c.tolerance.distribution = analysis::Distribution::Normal;
    c.tolerance.matching = analysis::Matching::Resistors;
    c.tolerance.matchPct = 0.25;
    c.tolerance.trials = 200;
    c.tolerance.seed = 7;
    c.tolerance.points = 17;
    c.targetDb = 35.0;
    c.yieldPct = 80.0;
    c.responsePoints = 51;
    if (!stockPath.empty()) {
        const forms::Judgement judged = forms::Judge(*forms::FindParameter("stock"), stockPath);
        c.stock = std::get<std::shared_ptr<const analysis::Stock>>(judged.value);
        project.stockPath = stockPath;
    }
    return project;
}

void Write(const QString& path, const std::string& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

std::string Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

class ProjectWindowTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    CQuadratureDlg* m_pDlg = nullptr;
    std::vector<CAnalysisWindow*> m_created;
    std::unique_ptr<QTemporaryDir> m_pFolder;
    std::vector<QString> m_saveTitles; // what the save dialog was asked

    void SetUp() override
    {
        m_created.clear();
        m_saveTitles.clear();
        analysis_link::SetFactory([this](QWidget* parent) {
            auto* window = new CAnalysisWindow(parent);
            m_created.push_back(window);
            return window;
        });
        m_pDlg = new CQuadratureDlg;
        QVERIFY(testing_support::ShowActive(m_pDlg));
        m_pFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pFolder->isValid());
    }

    void TearDown() override
    {
        delete m_pDlg;
        m_pDlg = nullptr;
        analysis_link::SetFactory({});
        analysis_window::SetSaveFileChooser({});
        analysis_window::SetOpenFileChooser({});
    }

    QString FieldText(int nID) const
    {
        return qobject_cast<QLineEdit*>(m_pDlg->GetDlgItem(nID))->text();
    }

    // The analysis window, opened from the calculator's menu.
    CAnalysisWindow* OpenWindow()
    {
        for (QAction* action : m_pDlg->GetSystemMenu()->ContextMenu()->actions())
            if (action->text() == QStringLiteral("&Анализ сети..."))
                action->trigger();
        return m_created.empty() ? nullptr : m_created.back();
    }

    // Opens the project at path through the window's menu.
    static void OpenThroughMenu(CAnalysisWindow* window, const QString& path)
    {
        analysis_window::SetOpenFileChooser(
            [path](QWidget*, const QString&, const QString&) { return path; });
        window->findChild<QAction*>(QStringLiteral("openProject"))->trigger();
    }

    void SaveThroughMenu(CAnalysisWindow* window, const QString& path)
    {
        analysis_window::SetSaveFileChooser(
            [this, path](QWidget*, const QString& title, const QString&, const QString&) {
                m_saveTitles.push_back(title);
                return path;
            });
        window->findChild<QAction*>(QStringLiteral("saveProjectAs"))->trigger();
    }

    static QString Combo(CAnalysisWindow* window, const char* name)
    {
        return window->findChild<QComboBox*>(QString::fromLatin1(name))->currentText();
    }
    static QString Edit(CAnalysisWindow* window, const char* name)
    {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }

private slots:
    // Closing the calculator takes the analysis window with it: unsaved
    // changes there are asked about first, and Cancel keeps both windows.
    void closingTheCalculatorAsksAboutTheAnalysisWindowsChanges()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        window_driving::Choose(window, "resistorSeries", QStringLiteral("E24"));
        QVERIFY(window->isWindowModified());

        m_pRecorder->answer = framework::SaveAnswer::Cancel;
        QVERIFY(!m_pDlg->close());
        QVERIFY(m_pDlg->isVisible());
        QCOMPARE(m_pRecorder->questions.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->questions.back().text,
                 QStringLiteral("Сохранить изменения в проекте?"));

        const QString path = m_pFolder->filePath(QStringLiteral("kept.zeltarin.json"));
        analysis_window::SetSaveFileChooser(
            [path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        m_pRecorder->answer = framework::SaveAnswer::Save;
        QVERIFY(m_pDlg->close() || !m_pDlg->isVisible());
        QCOMPARE(m_pRecorder->questions.size(), std::size_t{2});
        QVERIFY(QFile::exists(path));
    }

    void openSetsTheCalculatorAndTheChoicesAndSavedAgainIsTheSameFile()
    {
        const QString stock = m_pFolder->filePath("parts.csv");
        Write(stock, "id,kind,value\nr1,R,1000\nc1,C,22\n");
        const forms::Project project = AwayProject(stock.toStdString());
        const QString path = m_pFolder->filePath("away.zeltarin.json");
        const std::string text = forms::WriteProject(project, m_pFolder->path().toStdString());
        Write(path, text);

        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        OpenThroughMenu(window, path);
        QVERIFY(m_pRecorder->messages.empty());

        // The calculator's fields hold the design and it is calculated.
        QCOMPARE(FieldText(IDC_SECTIONS), QString("3"));
        QCOMPARE(FieldText(IDC_LOW_FREQ), QString("250"));
        QCOMPARE(FieldText(IDC_HIGH_FREQ), QString("3500"));
        QCOMPARE(FieldText(IDC_CAPACITANCE), QString("15"));
        QCOMPARE(m_pDlg->m_nSections, 3U);
        QVERIFY(!m_pDlg->m_strSuppression.isEmpty());
        // The window follows it with the project's choices, the values no
        // control shows among them.
        QCOMPARE(window->Design().sections, 3);
        QCOMPARE(window->Design().lowHz, 250.0);
        QCOMPARE(window->Design().highHz, 3500.0);
        QCOMPARE(window->Design().capacitanceNf, 15.0);
        QCOMPARE(QString::fromStdString(
                     testing_support::ChoicesDifference(project.choices, window->CurrentChoices())),
                 QString());
        QVERIFY(window->CurrentStudy() != nullptr);
        // The controls show them.
        QCOMPARE(Combo(window, "topology"), QString("Две цепочки фазовращателей (ОУ)"));
        QCOMPARE(Combo(window, "resistorSeries"), QString("E24"));
        QCOMPARE(Combo(window, "order"), QString("С наименьшими потерями"));
        QCOMPARE(Combo(window, "distribution"), QString("Нормальное (σ = допуск / 3)"));
        QCOMPARE(Edit(window, "resistorPct"), QString("0.5"));
        QCOMPARE(Edit(window, "gainOhm"), QString("4700"));
        QCOMPARE(Edit(window, "coefficientBits"), QString("12"));
        QCOMPARE(Edit(window, "trials"), QString("200"));
        QCOMPARE(Edit(window, "yieldPct"), QString("80"));

        // The tolerance run draws from the project's seed: its figures are the
        // library's for seed 7 on one thread, which seed 1 does not give.
        QVERIFY(QTest::qWaitFor(
            [&] { return window->Stage() == analysis_window::ToleranceStage::Finished; }, 60000));
        const auto library = [&](std::uint64_t seed) {
            analysis::TolerancePlan plan = project.choices.tolerance;
            plan.seed = seed;
            plan.threads = 1;
            return forms::FindForm(project.choices.form)
                ->Run(project.design, window->CurrentChoices())
                ->RunTolerance(plan, project.choices.targetDb)
                .result;
        };
        const analysis::ToleranceResult shown = window->Tolerance()->result;
        QCOMPARE(shown.worst, library(7).worst);
        QCOMPARE(shown.p50, library(7).p50);
        QVERIFY(shown.worst != library(1).worst);

        // Saved again, it is the same file, the stock beside it as before.
        const QString again = m_pFolder->filePath("again.zeltarin.json");
        SaveThroughMenu(window, again);
        QVERIFY(m_pRecorder->messages.empty());
        QCOMPARE(m_saveTitles, std::vector<QString>{QStringLiteral("Сохранить проект")});
        QCOMPARE(QString::fromStdString(Read(again)), QString::fromStdString(text));
    }

    // A ring's parts on hand: the capacitor list shows as "Свои значения" in
    // the parts table, the stock is placed, and saving gives the file back.
    void ringWithOwnCapacitorsAndAStockRoundTrips()
    {
        const QString stock = m_pFolder->filePath("drawer.csv");
        std::string parts = "id,kind,value\n";
        // Four parts of each kind around each section's value: the design
        // 300-3000 Hz, 2 sections, with 10 and 22 nF gives about 29.0 and
        // 5.9 kOhm (1 / (2 pi F C)); the stock spreads 1 % about them.
        const double ohm[] = {28950.0, 5905.0};
        const double nf[] = {10.0, 22.0};
        for (int section = 0; section < 2; ++section)
            for (int k = 0; k < 4; ++k) {
                const double spread = 1.0 + 0.005 * (k - 1.5);
                // QString::number writes "." whatever the locale.
                parts += QStringLiteral("r%1%2,R,%3\nc%1%2,C,%4\n")
                             .arg(section)
                             .arg(k)
                             .arg(QString::number(ohm[section] * spread, 'g', 10))
                             .arg(QString::number(nf[section] * spread, 'g', 10))
                             .toStdString();
            }
        Write(stock, parts);
        forms::Project project;
        project.design = {2, 300.0, 3000.0, 10.0};
        project.choices.parts.sectionCapacitorsFarad = {10e-9, 22e-9};
        const forms::Judgement judged =
            forms::Judge(*forms::FindParameter("stock"), stock.toStdString());
        QVERIFY(judged.problem == forms::Problem::None);
        project.choices.stock = std::get<std::shared_ptr<const analysis::Stock>>(judged.value);
        project.stockPath = stock.toStdString();
        const QString path = m_pFolder->filePath("ring.zeltarin.json");
        const std::string text = forms::WriteProject(project, m_pFolder->path().toStdString());
        Write(path, text);

        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        OpenThroughMenu(window, path);
        QVERIFY(m_pRecorder->messages.empty());
        QCOMPARE(Combo(window, "capacitorSeries"), QString("Свои значения"));
        // The placement runs off the interface thread; the study then shown
        // is made with the project's parts on hand.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto& placed = window->CurrentChoices().stock;
                return placed != nullptr && window->CurrentStudy() != nullptr &&
                       placed->parts.size() == project.choices.stock->parts.size();
            },
            60000));
        QCOMPARE(window->CurrentChoices().parts.sectionCapacitorsFarad,
                 project.choices.parts.sectionCapacitorsFarad);

        const QString again = m_pFolder->filePath("again.zeltarin.json");
        SaveThroughMenu(window, again);
        QVERIFY(m_pRecorder->messages.empty());
        QCOMPARE(QString::fromStdString(Read(again)), QString::fromStdString(text));
    }

    void refusedFileIsSaidAndChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        const QString design = QStringLiteral(
            R"("design": {"sections": 4, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22})");
        // The words follow the stated limit (1 to 10 000 000 trials) and the
        // calculator's own message for a lower edge of 0.
        QTest::newRow("trials")
            << QStringLiteral(R"({"format": "zeltarin-project", "version": 1, )") + design +
                   QStringLiteral(R"(, "analysis": {"topology": "allpass", "trials": 0}})")
            << QStringLiteral("«trials»: Введите целое число от 1 до 10000000.");
        QTest::newRow("low edge")
            << QStringLiteral(R"({"format": "zeltarin-project", "version": 1, "design": )"
                              R"({"sections": 4, "low_hz": 0, "high_hz": 3000, )"
                              R"("capacitance_nf": 22}, "analysis": {"topology": "allpass"}})")
            << QStringLiteral("«low_hz»: Нижняя частота должна быть больше нуля.");
        QTest::newRow("newer version")
            << QStringLiteral(R"({"format": "zeltarin-project", "version": 2})")
            << QStringLiteral("файл создан более новой версией программы (версия формата 2, "
                              "эта программа читает версию 1).");
        QTest::newRow("not JSON") << QStringLiteral("{\n  \"format\" \"zeltarin-project\"\n}")
                                  << QStringLiteral("строка 2, столбец 12: неожиданный символ.");
    }

    void refusedFileIsSaidAndChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, said);
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        const forms::DesignInput before = window->Design();
        const forms::Choices choicesBefore = window->CurrentChoices();
        const QString path = m_pFolder->filePath("refused.zeltarin.json");
        Write(path, text.toStdString());

        OpenThroughMenu(window, path);
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text,
                 QStringLiteral("Проект не открыт.\n") + path + QStringLiteral(": ") + said);
        QCOMPARE(FieldText(IDC_SECTIONS), QString("4"));
        QCOMPARE(FieldText(IDC_LOW_FREQ), QString("300"));
        QCOMPARE(window->Design().sections, before.sections);
        QCOMPARE(window->Design().lowHz, before.lowHz);
        QCOMPARE(QString::fromStdString(
                     testing_support::ChoicesDifference(choicesBefore, window->CurrentChoices())),
                 QString());
        QCOMPARE(Combo(window, "topology"), QString("Полифазная RC-цепь"));
    }

    void shortcutsWorkAnywhereInTheWindow()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        window->activateWindow();
        // The application's active window, which routes the shortcuts.
        QTRY_VERIFY(window->isActiveWindow());
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("trials"));
        field->setFocus();

        const QString saved = m_pFolder->filePath("saved.zeltarin.json");
        analysis_window::SetSaveFileChooser(
            [&saved](QWidget*, const QString&, const QString& suggested, const QString&) {
                return suggested.endsWith(QStringLiteral(".zeltarin.json")) ? saved : QString();
            });
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        const auto read = forms::ReadProjectFile(saved.toStdString());
        QVERIFY(std::holds_alternative<forms::Project>(read));
        // The calculator's starting design and the window's starting choices.
        const forms::Project& project = std::get<forms::Project>(read);
        QCOMPARE(project.design.sections, 4);
        QCOMPARE(project.choices.parts.resistors, std::optional(analysis::Series::E96));
        QCOMPARE(project.choices.targetDb, std::optional(40.0));

        int opened = 0;
        analysis_window::SetOpenFileChooser([&opened](QWidget*, const QString&, const QString&) {
            ++opened;
            return QString();
        });
        QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(opened, 1);
        QVERIFY(m_pRecorder->messages.empty());
    }

    void windowRemembersItsSizeAndChoicesInTheSettingsGiven()
    {
        // Settings of a test organisation in a folder of the test's own: the
        // user's are never touched.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_pFolder->path());
        const QString organisation = QStringLiteral("zeltarin-tests");
        const QString application = QStringLiteral("project-window-tests");
        QVERIFY(QSettings(organisation, application).fileName().startsWith(m_pFolder->path()));
        const QSize size(900, 700);
        {
            CAnalysisWindow window;
            window.RememberIn(organisation, application);
            QCOMPARE(Combo(&window, "topology"), QString("Полифазная RC-цепь"));
            window.FollowDesign({4, 300.0, 3000.0, 22.0});
            window.resize(size);
            auto* topology = window.findChild<QComboBox*>(QStringLiteral("topology"));
            topology->setCurrentIndex(
                topology->findText(QStringLiteral("Две цепочки фазовращателей (ОУ)")));
            window.findChild<QLineEdit*>(QStringLiteral("trials"))->setText(QStringLiteral("321"));
            window.findChild<QLineEdit*>(QStringLiteral("gainOhm"))
                ->setText(QStringLiteral("4700"));
        }
        CAnalysisWindow again;
        again.RememberIn(organisation, application);
        QCOMPARE(again.size(), size);
        QCOMPARE(Combo(&again, "topology"), QString("Две цепочки фазовращателей (ОУ)"));
        QCOMPARE(Edit(&again, "trials"), QString("321"));
        QCOMPARE(Edit(&again, "gainOhm"), QString("4700"));

        // Settings it cannot read leave the window as new.
        QSettings(organisation, application)
            .setValue(QStringLiteral("analysisWindow/choices"), QStringLiteral("{\"version\": 9}"));
        CAnalysisWindow broken;
        broken.RememberIn(organisation, application);
        QCOMPARE(Combo(&broken, "topology"), QString("Полифазная RC-цепь"));
        QCOMPARE(Edit(&broken, "trials"), QString("10000"));
        // A window not asked to remember keeps nothing.
        CAnalysisWindow plain;
        QCOMPARE(Combo(&plain, "topology"), QString("Полифазная RC-цепь"));
    }

    void nameWithoutSuffixGetsTheProjectsOne()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        SaveThroughMenu(window, m_pFolder->filePath("bench"));
        QVERIFY(QFile::exists(m_pFolder->filePath("bench.zeltarin.json")));
    }
};

DIALOG_SUITE_MAIN(ProjectWindowTest)
#include "ProjectWindowTest.moc"
