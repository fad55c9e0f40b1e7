// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's choices panel, made from the table of parameters:
// its fields in the boxes and order the window has always had, and each
// typed field judged by the limits of its own parameter, not a neighbour's.
#include "ChoicesPanel.h"
#include "DialogSuite.h"
#include "InputRules.h"
#include "Registry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <string>

using analysis_window::CChoicesPanel;

class ChoicesPanelTest : public QObject
{
    Q_OBJECT

private slots:
    // The controls as the window lays them out (and tabs through them),
    // written out by hand: a control's name is what the window's tests and
    // screen readers find it by.
    void controlsKeepTheirBoxesNamesAndOrder()
    {
        CChoicesPanel panel;
        QStringList boxes;
        for (const QGroupBox* box : panel.findChildren<QGroupBox*>())
            boxes << box->title();
        QCOMPARE(boxes, QStringList({"Схема", "Детали", "Включение", "Цифровая пара", "Допуски"}));
        QStringList names;
        for (QWidget* widget : panel.findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(widget) != nullptr ||
                qobject_cast<QComboBox*>(widget) != nullptr)
                names << widget->objectName();
        const QStringList expected = {
            "topology",     "resistorSeries", "fit",        "capacitorSeries", "sourceOhm",
            "loadOhm",      "loadNf",         "gainOhm",    "opAmpGbw",        "order",
            "taper",        "drive",          "sampleRate", "coefficientBits", "resistorPct",
            "capacitorPct", "matching",       "matchPct",   "distribution",    "trials",
            "targetDb",     "yieldPct"};
        QCOMPARE(names, expected);
    }

    // Every typed field refuses a value far out of range with the words of
    // its own parameter's limits, once a form it applies to is chosen. The
    // capacitor tolerance was once judged with the resistor tolerance's
    // parameter: the same message only while both limits happen to agree.
    void eachFieldIsJudgedByItsOwnParameter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::newRow("source") << "sourceOhm"
                                << "source-ohm";
        QTest::newRow("load R") << "loadOhm"
                                << "load-ohm";
        QTest::newRow("load C") << "loadNf"
                                << "load-nf";
        QTest::newRow("gain") << "gainOhm"
                              << "gain-ohm";
        QTest::newRow("GBW") << "opAmpGbw"
                             << "opamp-gbw";
        QTest::newRow("sample rate") << "sampleRate"
                                     << "sample-rate";
        QTest::newRow("bits") << "coefficientBits"
                              << "coefficient-bits";
        QTest::newRow("R tolerance") << "resistorPct"
                                     << "tolerance-r";
        QTest::newRow("C tolerance") << "capacitorPct"
                                     << "tolerance-c";
        QTest::newRow("trials") << "trials"
                                << "trials";
        QTest::newRow("target") << "targetDb"
                                << "target";
        QTest::newRow("yield") << "yieldPct"
                               << "yield";
    }

    void eachFieldIsJudgedByItsOwnParameter()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        const std::string keyText = key.toStdString();
        const forms::Parameter& parameter = *forms::FindParameter(keyText);
        CChoicesPanel panel;
        auto* edit = panel.findChild<QLineEdit*>(field);
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->property("parameter").toString(), key);

        // The first form the parameter applies to.
        auto* topology = panel.findChild<QComboBox*>("topology");
        const auto forms = forms::AllForms();
        for (std::size_t i = 0; i < forms.size(); ++i)
            if (forms::Applies(*forms[i], parameter)) {
                topology->setCurrentIndex(static_cast<int>(i));
                break;
            }
        QVERIFY(edit->isEnabled());

        const std::string refused = "1e300";
        edit->setText(QString::fromStdString(refused));
        QVERIFY(!panel.Read().has_value());
        auto* message = panel.findChild<QLabel*>(field + "Message");
        QVERIFY(message != nullptr);
        const forms::Judgement judged = forms::Judge(parameter, refused);
        QCOMPARE(message->text().toStdString(),
                 analysis_window::RussianRefusal(parameter, judged.problem));
    }
};

DIALOG_SUITE_MAIN(ChoicesPanelTest)
#include "ChoicesPanelTest.moc"
