// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window in either language: chosen on the command line or in
// its menu, remembered, switched while the window is open and back, with no
// Russian letter left when English is chosen.
#include "WindowLanguage.h"
#include "AboutDlg.h"
#include "AnalysisLink.h"
#include "Catalogue.h"
#include "DialogSuite.h"
#include "Help.h"
#include "QuadratureDlg.h"
#include "Resources.h"
#include "SystemMenu.h"
#include "WidgetTexts.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QtTest>

#include <vector>

using catalogue::Language;

namespace {

// The pair names the settings store that SetUp and TearDown clear around a test. It must stay
// different from the pair of a program in use, or a test run would wipe that program's settings.
const QString kOrganisation = QStringLiteral("zeltarin-tests");
const QString kApplication = QStringLiteral("quadrature-language");

// U+0400 to U+052F is the Cyrillic block with its supplement; "ё", U+0451, lies inside it. One
// such letter is enough. An empty text gives false, so a caller has to check for itself that there
// was text to look at.
bool HasCyrillic(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F)
            return true;
    return false;
}

// Every text of the window: its widgets, their accessible names, and its
// menu with the language submenu.
QStringList WindowTexts(CQuadratureDlg& dlg)
{
    // The result is dropped: the call is there so that the menu exists by the time Collect reads
    // the window.
    dlg.GetSystemMenu()->ContextMenu();
    QStringList lines = widget_texts::Collect(&dlg);
    // A widget without an accessible name adds no line, so the length of the list also tells
    // whether a name has appeared or vanished with a switch of language.
    for (const QWidget* widget : dlg.findChildren<QWidget*>())
        if (!widget->accessibleName().isEmpty())
            lines << widget_texts::Name(widget) + QStringLiteral(" name: ") +
                         widget->accessibleName();
    return lines;
}

// Searches the menu and one level of submenus for exactly this text, "&" included; null when there
// is none. The texts follow the current language: the item found as "Русский" before a switch is
// "Russian" after it, so an item has to be looked up by the text it has at that moment.
QAction* MenuAction(CQuadratureDlg& dlg, const QString& text)
{
    QMenu* menu = dlg.GetSystemMenu()->ContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu() != nullptr)
            for (QAction* inner : action->menu()->actions())
                if (inner->text() == text)
                    return inner;
    }
    return nullptr;
}

QString ReadOnlyText(CQuadratureDlg& dlg, int nID)
{
    return qobject_cast<QLineEdit*>(dlg.GetDlgItem(nID))->text();
}

} // namespace

// The language, the settings store and the analysis factory outlive a single test, so SetUp and
// TearDown both put them back to a known state: Russian, nothing remembered, no factory. Tests
// then change the language through Apply, or through the menu of a live window, and compare the
// texts that WindowTexts collects.
class WindowLanguageTest : public testing_support::DialogSuite
{
    Q_OBJECT

protected:
    void SetUp() override
    {
        // First the store is chosen, then emptied: what a test remembers goes to the test's own
        // store, and nothing remembered by an earlier run can decide the start language.
        window_language::RememberIn(kOrganisation, kApplication);
        QSettings(kOrganisation, kApplication).clear();
        window_language::Apply(Language::Russian);
    }

    void TearDown() override
    {
        QSettings(kOrganisation, kApplication).clear();
        analysis_link::SetFactory({});
        window_language::Apply(Language::Russian);
    }

    // Calculates with the band and capacitor given, which the window refuses.
    void Refuse(CQuadratureDlg& dlg, const QString& low, const QString& high,
                const QString& capacitance)
    {
        qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_LOW_FREQ))->setText(low);
        qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_HIGH_FREQ))->setText(high);
        qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_CAPACITANCE))->setText(capacitance);
        QTest::mouseClick(dlg.GetDlgItem(IDC_CALCULATE), Qt::LeftButton);
    }

private slots:
    void optionNamesTheLanguageForOneRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("language"); // -1: none asked for
        QTest::addColumn<QString>("refusal");
        QTest::newRow("none") << QStringList{} << -1 << QString();
        QTest::newRow("toolkit's own left alone")
            << QStringList{"-platform", "offscreen", "--style=fusion"} << -1 << QString();
        QTest::newRow("English") << QStringList{"--language", "en"} << int(Language::English)
                                 << QString();
        QTest::newRow("Russian with =")
            << QStringList{"--language=ru"} << int(Language::Russian) << QString();
        QTest::newRow("last one counts") << QStringList{"--language=ru", "--language", "en"}
                                         << int(Language::English) << QString();
        // A refusal comes with no language at all, so the caller cannot go on with a half-read
        // option. Names are matched by case: "EN" below is refused although "en" is known.
        QTest::newRow("unknown")
            << QStringList{"--language", "de"} << -1
            << QString("unknown language \"de\" for --language; choose one of: ru, en");
        QTest::newRow("unknown with =")
            << QStringList{"--language=EN"} << -1
            << QString("unknown language \"EN\" for --language; choose one of: ru, en");
        QTest::newRow("no value") << QStringList{"--language"} << -1
                                  << QString("--language needs a language: ru, en");
    }

    void optionNamesTheLanguageForOneRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, language);
        QFETCH(QString, refusal);
        // Stands in argv[0], where a program finds its own name. The vector owns the bytes that
        // argv points into, so it is filled before the pointers are taken and lives past the call.
        std::vector<QByteArray> texts{"quadrature"};
        for (const QString& argument : arguments)
            texts.push_back(argument.toUtf8());
        std::vector<const char*> argv;
        for (const QByteArray& text : texts)
            argv.push_back(text.constData());
        const auto option =
            window_language::ReadLanguageOption(static_cast<int>(argv.size()), argv.data());
        QCOMPARE(QString::fromStdString(option.refusal), refusal);
        // -1 can mean "none" only as long as the values of Language are not negative.
        QCOMPARE(option.language.has_value(), language >= 0);
        if (option.language)
            QCOMPARE(int(*option.language), language);
    }

    void russianUnlessChosenWhateverTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(window_language::StartLanguage(std::nullopt), Language::Russian);
        QLocale::setDefault(before);
        window_language::Remember(Language::English);
        QCOMPARE(window_language::StartLanguage(std::nullopt), Language::English);
        // Three sources in order of weight: the language asked for, then the one remembered, then
        // Russian. English is still remembered here, yet the argument wins.
        QCOMPARE(window_language::StartLanguage(Language::Russian), Language::Russian);
        // Overwrites the remembered English with a name no language has; the start falls back to
        // Russian instead of failing.
        QSettings(kOrganisation, kApplication).setValue("language", "xx");
        QCOMPARE(window_language::StartLanguage(std::nullopt), Language::Russian);
    }

    void englishWindowHasNoRussianLetter()
    {
        window_language::Apply(Language::English);
        CQuadratureDlg dlg;
        QVERIFY(testing_support::ShowActive(&dlg));
        QTest::mouseClick(dlg.GetDlgItem(IDC_CALCULATE), Qt::LeftButton);
        QStringList lines = WindowTexts(dlg);
        // Without a lower bound an empty collection would pass the search for Russian letters.
        QVERIFY(lines.size() > 20);

        CAboutDlg about(&dlg);
        about.Create();
        lines << widget_texts::Collect(&about);
        for (QLabel* label : about.findChildren<QLabel*>())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        for (QLabel* label : dlg.findChildren<QLabel*>())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));

        Refuse(dlg, "0", "2700", "100");
        Refuse(dlg, "300", "200", "100");
        Refuse(dlg, "300", "2700", "0");
        analysis_link::SetFactory([](QWidget*) { return nullptr; });
        QTest::keyClick(&dlg, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        // Three refusals, for a zero frequency, a reversed band and a zero capacitor, and one
        // message because the factory gave no analysis window: 3 + 1 = 4.
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{4});
        for (const auto& message : m_pRecorder->messages)
            lines << QStringLiteral("message: ") + message.text;

        for (const QString& line : lines)
            QVERIFY2(!HasCyrillic(line), qPrintable(line));
        // The English texts must really be there: a window of blank labels has no Russian letter
        // either.
        QVERIFY(lines.join('\n').contains(QStringLiteral("window: Zeltarin")));
        QVERIFY(lines.join('\n').contains(QStringLiteral("Lower frequency, Hz")));
        QCOMPARE(m_pRecorder->messages[0].text,
                 QString("The lower frequency must be greater than zero."));
    }

    void theMenuSwitchesAtRunTimeRemembersAndSwitchesBack()
    {
        CQuadratureDlg dlg;
        QVERIFY(testing_support::ShowActive(&dlg));
        QTest::mouseClick(dlg.GetDlgItem(IDC_CALCULATE), Qt::LeftButton);
        const QStringList russian = WindowTexts(dlg);
        const QString suppression = ReadOnlyText(dlg, IDC_SUPPRESSION);
        QVERIFY(russian.join('\n').contains(QStringLiteral("Язык / Language")));

        QAction* english = MenuAction(dlg, QStringLiteral("English"));
        QVERIFY(english != nullptr);
        QVERIFY(english->isCheckable() && !english->isChecked());
        QVERIFY(MenuAction(dlg, QStringLiteral("Русский"))->isChecked());
        english->trigger();
        QCOMPARE(catalogue::CurrentLanguage(), Language::English);
        QCOMPARE(window_language::Remembered(), Language::English);

        const QStringList switched = WindowTexts(dlg);
        // A text that got lost in the switch would shorten the list and so escape the search for
        // Russian letters below.
        QCOMPARE(switched.size(), russian.size());
        for (const QString& line : switched)
            QVERIFY2(!HasCyrillic(line), qPrintable(line));
        QCOMPARE(dlg.windowTitle(), QString("Zeltarin"));
        QCOMPARE(dlg.GetDlgItem(IDC_LOW_FREQ)->accessibleName(), QString("Lower frequency, Hz"));
        // The result calculated before the switch stays in its field; changing the language does
        // not clear it.
        QCOMPARE(ReadOnlyText(dlg, IDC_SUPPRESSION), suppression);
        QVERIFY(MenuAction(dlg, QStringLiteral("&About...")) != nullptr);
        QVERIFY(MenuAction(dlg, QStringLiteral("English"))->isChecked());
        QAction* back = MenuAction(dlg, QStringLiteral("Russian"));
        QVERIFY(back != nullptr && !back->isChecked());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));

        back->trigger();
        QCOMPARE(catalogue::CurrentLanguage(), Language::Russian);
        QCOMPARE(window_language::Remembered(), Language::Russian);
        // Whole lists are compared, so the way back must restore every collected text in the same
        // order, results included.
        QCOMPARE(WindowTexts(dlg), russian);
    }

    void f1OpensThePageOfTheLanguageChosen()
    {
        std::vector<QString> opened;
        // Takes the place of the browser and reports success. Just the file name is kept, so the
        // test does not depend on the folder the manual lies in.
        framework::SetHelpLauncher([&](const QUrl& url) {
            opened.push_back(QFileInfo(url.toLocalFile()).fileName());
            return true;
        });
        CQuadratureDlg dlg;
        QVERIFY(testing_support::ShowActive(&dlg));
        QTest::keyClick(dlg.GetDlgItem(IDC_LOW_FREQ), Qt::Key_F1);
        MenuAction(dlg, QStringLiteral("English"))->trigger();
        QTest::keyClick(dlg.GetDlgItem(IDC_LOW_FREQ), Qt::Key_F1);
        QCOMPARE(opened, (std::vector<QString>{"index.html", "index.en.html"}));
    }

    void toolkitTextsFollowTheLanguage()
    {
        window_language::Apply(Language::English);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QString("File &name:"));
        // Goes there and back because translate returns the source text when no translation is
        // installed: the first English check alone would pass without any switching, and the last
        // one shows that the Russian texts are gone again.
        window_language::Apply(Language::Russian);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QString("&Имя файла:"));
        window_language::Apply(Language::English);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }
};

DIALOG_SUITE_MAIN(WindowLanguageTest)
#include "WindowLanguageTest.moc"
