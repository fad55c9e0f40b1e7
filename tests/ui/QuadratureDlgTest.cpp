// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window, driven headless by keyboard and mouse as a user would.
#include "QuadratureDlg.h"
#include "AboutDlg.h"
#include "DesignLimits.h"
#include "DialogSuite.h"
#include "FieldRules.h"
#include "Headings.h"
#include "Help.h"
#include "MessageBox.h"
#include "Resources.h"
#include "SystemMenu.h"
#include "ToolkitTexts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Opens the calculator window, sends it key presses and mouse clicks, and reads the results back
// from its controls. SetUp creates the dialog and TearDown deletes it; in between a test usually
// types into fields, clicks Calculate and compares texts, focus and selection. Refusals are not
// read from the screen but from m_pRecorder, where the tests count messages and check text and
// title. Modal windows and menus are handled by timers set beforehand, because opening one holds
// up the test until it closes.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ExpectedAppName()
{
    // qgetenv gives an empty array for a variable that is unset as well as for an empty one; both
    // mean the default name.
    const QByteArray name = qgetenv("EXPECTED_APP_NAME");
    return name.isEmpty() ? QStringLiteral("ui_tests") : QString::fromUtf8(name);
}

// Numbers of a column text written with "," as the separator.
std::vector<double> ColumnValues(const QString& column)
{
    std::vector<double> values;
    for (const QString& line : column.split('\n', Qt::SkipEmptyParts))
        values.push_back(QString(line).replace(',', '.').toDouble());
    return values;
}

// Runs action once the next modal dialog is up, then closes it with Esc.
void WhenModalAppears(std::function<void(QWidget*)> action)
{
    // Call this before the step that opens the dialog: that step blocks, and the timer then fires
    // from the dialog's own event loop.
    QTimer::singleShot(10, [action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The action runs before Esc, while the dialog is still open and can be asked for its
            // title and position.
            action(modal);
            QTest::keyClick(modal, Qt::Key_Escape);
        } else {
            // Nothing is up yet, so the same action is tried again 10 ms later.
            WhenModalAppears(action);
        }
    });
}

} // namespace

// Qt Test runs the private slots in the order they are declared, so a test that leaves something
// changed for the whole process belongs at the end. A slot ending in _data supplies the rows for
// the slot of the same name.
class QuadratureDlgTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    // Owned by the fixture: created in SetUp, deleted and set back to null in TearDown.
    CQuadratureDlg* m_pDlg = nullptr;

    // The cast gives null for a control of another type, so pass just the IDs of line edits. The
    // suppression output is one too; the three lists go through Column.
    QLineEdit* Edit(int nID) const { return qobject_cast<QLineEdit*>(m_pDlg->GetDlgItem(nID)); }
    QPlainTextEdit* Column(int nID) const
    {
        return qobject_cast<QPlainTextEdit*>(m_pDlg->GetDlgItem(nID));
    }
    QString ColumnText(int nID) const { return Column(nID)->toPlainText(); }
    QString Suppression() const { return Edit(IDC_SUPPRESSION)->text(); }
    void ClickCalculate() { QTest::mouseClick(m_pDlg->GetDlgItem(IDC_CALCULATE), Qt::LeftButton); }

    void TypeInto(int nID, const QString& text)
    {
        QLineEdit* edit = Edit(nID);
        edit->setFocus();
        // Old text is selected and deleted first, otherwise the keys would add to it. Sending keys
        // instead of calling setText puts the input through the field's keyboard filtering. An
        // empty text leaves the field empty.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    void SetUp() override
    {
        m_pDlg = new CQuadratureDlg;
        // The window must be active, since many tests depend on keyboard focus.
        QVERIFY(testing_support::ShowActive(m_pDlg));
    }

    void TearDown() override
    {
        delete m_pDlg;
        m_pDlg = nullptr;
    }

private slots:
    void startsWithDefaultsAndFocusOnLowerFrequency()
    {
        using namespace design_limits;
        // The expected texts come from the same limits and writer as the program's. Other tests do
        // rely on the actual defaults, through literals such as "40,4", and need changing with
        // them.
        QCOMPARE(Edit(IDC_LOW_FREQ)->text(), Text(field_rules::WriteDouble(kDefaultLowHz)));
        QCOMPARE(Edit(IDC_HIGH_FREQ)->text(), Text(field_rules::WriteDouble(kDefaultHighHz)));
        QCOMPARE(Edit(IDC_SECTIONS)->text(), Text(field_rules::WriteUnsigned(kDefaultSections)));
        QCOMPARE(Edit(IDC_CAPACITANCE)->text(),
                 Text(field_rules::WriteDouble(kDefaultCapacitanceNf)));
        QCOMPARE(Suppression(), QString());
        QCOMPARE(ColumnText(IDC_LABELS), QString());
        QCOMPARE(ColumnText(IDC_FREQ_LIST), QString());
        QCOMPARE(ColumnText(IDC_RES_LIST), QString());
        QCOMPARE(QApplication::focusWidget(), Edit(IDC_LOW_FREQ));
        QCOMPARE(m_pDlg->windowTitle(), QString("Зелтарин"));
    }

    void fixedFrameWithoutMinimiseOrMaximise()
    {
        // Equal smallest and largest sizes are what make the frame fixed.
        QCOMPARE(m_pDlg->minimumSize(), m_pDlg->maximumSize());
        const Qt::WindowFlags flags = m_pDlg->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // The window type shares its flags with the button hints, so it is masked out before
        // comparing.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    }

    void opensCentredInTheWorkArea()
    {
        const QRect workArea = m_pDlg->screen()->availableGeometry();
        // Integer centres round, and the two pixels allow for that.
        QVERIFY((m_pDlg->frameGeometry().center() - workArea.center()).manhattanLength() <= 2);
    }

    void fourSectionsGiveAscendingFrequenciesAndDescendingResistances()
    {
        // Nothing is typed, so this calculates the default design.
        ClickCalculate();
        QCOMPARE(Suppression(), QString("40,4"));
        QCOMPARE(ColumnText(IDC_LABELS), QString("F1 =\nF2 =\nF3 =\nF4 =\n"));
        const auto freqs = ColumnValues(ColumnText(IDC_FREQ_LIST));
        const auto resistances = ColumnValues(ColumnText(IDC_RES_LIST));
        QCOMPARE(freqs.size(), std::size_t{4});
        QCOMPARE(resistances.size(), std::size_t{4});
        for (std::size_t i = 1; i < 4; ++i) {
            QVERIFY(freqs[i] > freqs[i - 1]);
            QVERIFY(resistances[i] < resistances[i - 1]);
        }
        QVERIFY(m_pRecorder->messages.empty());
    }

    void enterInAnyFieldCalculatesAsTheButtonDoes()
    {
        for (int nID : {IDC_LOW_FREQ, IDC_HIGH_FREQ, IDC_SECTIONS, IDC_CAPACITANCE}) {
            TypeInto(IDC_SECTIONS, "5");
            // The list is emptied and the count is not the default 4, so five lines can only come
            // from this Enter.
            Column(IDC_FREQ_LIST)->clear();
            Edit(nID)->setFocus();
            QTest::keyClick(Edit(nID), Qt::Key_Return);
            QCOMPARE(ColumnValues(ColumnText(IDC_FREQ_LIST)).size(), std::size_t{5});
        }
        const QString byEnter = ColumnText(IDC_RES_LIST);
        Column(IDC_RES_LIST)->clear();
        ClickCalculate();
        // The inputs have not changed since the last Enter, so the button must reproduce the same
        // text.
        QCOMPARE(ColumnText(IDC_RES_LIST), byEnter);
        // Enter has to work without the button being the dialog's default button.
        QVERIFY(!qobject_cast<QPushButton*>(m_pDlg->GetDlgItem(IDC_CALCULATE))->isDefault());
    }

    void escapeChangesNothing()
    {
        ClickCalculate();
        // 5000 is typed but not calculated. After Escape the field keeps it, while the result and
        // m_dHighFreq stay at the last calculation, made with 3000.
        TypeInto(IDC_HIGH_FREQ, "5000");
        QTest::keyClick(Edit(IDC_HIGH_FREQ), Qt::Key_Escape);
        QVERIFY(m_pDlg->isVisible());
        QCOMPARE(Edit(IDC_HIGH_FREQ)->text(), QString("5000"));
        QCOMPARE(Suppression(), QString("40,4"));
        QCOMPARE(m_pDlg->m_dHighFreq, 3000.0);
    }

    void inputsAreRewrittenInCanonicalForm()
    {
        // Calculating writes the numbers read back into the fields: 300.0 becomes 300 and 3e3
        // becomes 3000.
        TypeInto(IDC_LOW_FREQ, "300.0");
        TypeInto(IDC_HIGH_FREQ, "3e3");
        ClickCalculate();
        QCOMPARE(Edit(IDC_LOW_FREQ)->text(), QString("300"));
        QCOMPARE(Edit(IDC_HIGH_FREQ)->text(), QString("3000"));
    }

    void sectionCountOutOfRangeIsRefusedAndResultsKept()
    {
        // A valid calculation comes first, so that there are results the refusal could wrongly
        // clear.
        ClickCalculate();
        const QString freqs = ColumnText(IDC_FREQ_LIST);
        TypeInto(IDC_SECTIONS, "60");
        ClickCalculate();
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text,
                 QString("Please enter an integer between 1 and 50."));
        QCOMPARE(m_pRecorder->messages[0].title, ExpectedAppName());
        // A refusal puts the focus on the field at fault with its text selected, so the next key
        // typed replaces it.
        QCOMPARE(QApplication::focusWidget(), Edit(IDC_SECTIONS));
        QCOMPARE(Edit(IDC_SECTIONS)->selectedText(), QString("60"));
        QCOMPARE(ColumnText(IDC_FREQ_LIST), freqs);
        QCOMPARE(Suppression(), QString("40,4"));
    }

    void valuesOutsideTheDomainAreRefusedAndResultsKept_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("capacitance");
        // Row data must have the type its column declares, hence the int(...) around the control
        // IDs.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        const QString lowMessage = "Нижняя частота должна быть больше нуля.";
        const QString highMessage = "Верхняя частота должна быть больше нижней.";
        const QString capacitanceMessage = "Ёмкость должна быть больше нуля.";
        QTest::newRow("negative low") << "-5"
                                      << "3000"
                                      << "22" << int(IDC_LOW_FREQ) << lowMessage;
        QTest::newRow("zero low") << "0"
                                  << "3000"
                                  << "22" << int(IDC_LOW_FREQ) << lowMessage;
        QTest::newRow("reversed band") << "4000"
                                       << "200"
                                       << "22" << int(IDC_HIGH_FREQ) << highMessage;
        // Equal edges are refused too: the upper frequency must be strictly greater than the
        // lower.
        QTest::newRow("empty band") << "300"
                                    << "300"
                                    << "22" << int(IDC_HIGH_FREQ) << highMessage;
        QTest::newRow("negative capacitor") << "300"
                                            << "3000"
                                            << "-22" << int(IDC_CAPACITANCE) << capacitanceMessage;
        QTest::newRow("zero capacitor") << "300"
                                        << "3000"
                                        << "0" << int(IDC_CAPACITANCE) << capacitanceMessage;
        // The low edge is judged first, as the fields are laid out.
        QTest::newRow("all wrong") << "0"
                                   << "-1"
                                   << "0" << int(IDC_LOW_FREQ) << lowMessage;
    }

    void valuesOutsideTheDomainAreRefusedAndResultsKept()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, capacitance);
        QFETCH(int, field);
        QFETCH(QString, message);
        // Run with the defaults, before the bad values go in, to have columns to compare with
        // afterwards.
        ClickCalculate();
        const QString freqs = ColumnText(IDC_FREQ_LIST);
        const QString resistances = ColumnText(IDC_RES_LIST);
        TypeInto(IDC_LOW_FREQ, low);
        TypeInto(IDC_HIGH_FREQ, high);
        TypeInto(IDC_CAPACITANCE, capacitance);
        ClickCalculate();
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text, message);
        QCOMPARE(m_pRecorder->messages[0].title, ExpectedAppName());
        QCOMPARE(QApplication::focusWidget(), Edit(field));
        QCOMPARE(Edit(field)->selectedText(), Edit(field)->text());
        QCOMPARE(ColumnText(IDC_FREQ_LIST), freqs);
        QCOMPARE(ColumnText(IDC_RES_LIST), resistances);
        QCOMPARE(Suppression(), QString("40,4"));
        // Closing checks only what it checked before: the fields read.
        QVERIFY(m_pDlg->close() || !m_pDlg->isVisible());
        // The fields still hold the refused values, yet closing adds no second message.
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
    }

    void tooLargeNumberIsRefusedAndNeverWrittenBack()
    {
        // 1e999 is beyond the range of a double, so it is refused as not being a number and the
        // typed text stays.
        TypeInto(IDC_HIGH_FREQ, "1e999");
        ClickCalculate();
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text, QString("Please enter a number."));
        QCOMPARE(Edit(IDC_HIGH_FREQ)->text(), QString("1e999"));
        // This is the largest finite double. It can be read, and the field must not turn into
        // "inf" when it is written back.
        TypeInto(IDC_HIGH_FREQ, "1.7976931348623157e308");
        ClickCalculate();
        QVERIFY(Edit(IDC_HIGH_FREQ)->text() != QString("inf"));
        QVERIFY(m_pDlg->close() || !m_pDlg->isVisible());
        // Still the one message from 1e999: neither the second calculation nor the close added
        // another.
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
    }

    void refusedCloseKeepsTheWindowAndTheCalculator()
    {
        TypeInto(IDC_LOW_FREQ, "abc");
        // Closing reads the fields, so text that is not a number stops it and raises the message.
        QVERIFY(!m_pDlg->close());
        QVERIFY(m_pDlg->isVisible());
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text, QString("Please enter a number."));
        TypeInto(IDC_LOW_FREQ, "300");
        // Calculating once more shows that the refused close released nothing the window still
        // needs.
        ClickCalculate();
        QCOMPARE(Suppression(), QString("40,4"));
        QCOMPARE(ColumnValues(ColumnText(IDC_FREQ_LIST)).size(), std::size_t{4});
    }

    void validCloseEndsTheDialog()
    {
        QVERIFY(m_pDlg->close() || !m_pDlg->isVisible());
        QVERIFY(!m_pDlg->isVisible());
        QCOMPARE(m_pDlg->result(), int(CDialogBase::IDOK));
        // An accepted close gives up the network at once, although the dialog object lives on
        // until TearDown.
        QVERIFY(!m_pDlg->m_pNetwork);
    }

    void aboutItemEndsTheContextMenuAndOpensTheAboutBox()
    {
        QMenu* menu = m_pDlg->GetSystemMenu()->ContextMenu();
        QVERIFY(menu != nullptr);
        const QList<QAction*> actions = menu->actions();
        QVERIFY(actions.size() >= 2);
        // The item before the last must be a separator, setting the About entry apart.
        QVERIFY(actions[actions.size() - 2]->isSeparator());
        QAction* about = actions.last();
        QCOMPARE(about->text(), QString("&О программе..."));

        QString title;
        bool isAbout = false;
        QPoint aboutCentre;
        // Capturing locals by reference works because trigger() returns after the box has been
        // closed, while they still exist. If no About box came up, isAbout would stay false.
        WhenModalAppears([&](QWidget* modal) {
            title = modal->windowTitle();
            isAbout = qobject_cast<CAboutDlg*>(modal) != nullptr;
            aboutCentre = modal->geometry().center();
        });
        about->trigger();
        QVERIFY(isAbout);
        QCOMPARE(title, QString("О программе"));
        QVERIFY((aboutCentre - m_pDlg->geometry().center()).manhattanLength() <= 2);
        QVERIFY(m_pDlg->isVisible());
    }

    void rightClickOnFreeAreaShowsTheMenu()
    {
        bool shown = false;
        // shown is read straight after sendEvent, so the menu must run its own event loop inside
        // that call for this timer to fire. Closing the popup lets the call return.
        QTimer::singleShot(50, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup == m_pDlg->GetSystemMenu()->ContextMenu();
                popup->close();
            }
        });
        // A point 5 pixels in from the lower left corner, given both in window and in screen
        // coordinates as the event requires.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, m_pDlg->height() - 5),
                                m_pDlg->mapToGlobal(QPoint(5, m_pDlg->height() - 5)));
        QApplication::sendEvent(m_pDlg, &event);
        QVERIFY(shown);
    }

    void columnsLineUpRowByRow()
    {
        TypeInto(IDC_SECTIONS, "6");
        ClickCalculate();
        for (int row = 0; row < 6; ++row) {
            std::vector<int> tops;
            for (int nID : {IDC_LABELS, IDC_FREQ_LIST, IDC_RES_LIST}) {
                QPlainTextEdit* column = Column(nID);
                // One section is one line and so one text block, which makes the row number the
                // block number.
                const QTextCursor cursor(column->document()->findBlockByNumber(row));
                const QRect line = column->cursorRect(cursor);
                // cursorRect is relative to the column's own viewport; mapping to the dialog makes
                // the three heights comparable.
                tops.push_back(column->viewport()->mapTo(m_pDlg, line.topLeft()).y());
            }
            QCOMPARE(tops[1], tops[0]);
            QCOMPARE(tops[2], tops[0]);
        }
    }

    void manySectionsScrollEachColumnOnItsOwn()
    {
        // 50 is the highest count accepted, and gives more lines than a column can show.
        TypeInto(IDC_SECTIONS, "50");
        ClickCalculate();
        QPlainTextEdit* freqs = Column(IDC_FREQ_LIST);
        QVERIFY(freqs->verticalScrollBar()->maximum() > 0);
        freqs->verticalScrollBar()->setValue(freqs->verticalScrollBar()->maximum());
        QCOMPARE(Column(IDC_RES_LIST)->verticalScrollBar()->value(), 0);
        QCOMPARE(Column(IDC_LABELS)->verticalScrollBar()->value(), 0);
    }

    void tabWalksTheTemplateOrderThroughTheColumns()
    {
        // The first control is repeated at the end to check that Tab wraps round: nine entries,
        // eight key presses. The label column is not a stop.
        const int order[] = {IDC_LOW_FREQ,    IDC_HIGH_FREQ,   IDC_SECTIONS,
                             IDC_CAPACITANCE, IDC_CALCULATE,   IDC_FREQ_LIST,
                             IDC_RES_LIST,    IDC_SUPPRESSION, IDC_LOW_FREQ};
        Edit(IDC_LOW_FREQ)->setFocus();
        // Starts at 1 because the focus has already been put on order[0].
        for (std::size_t i = 1; i < std::size(order); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), m_pDlg->GetDlgItem(order[i]));
        }
    }

    void sectionFieldTakesOnlyDigitsFromTheKeyboard()
    {
        // The x is dropped as it is typed and the digits around it are kept.
        TypeInto(IDC_SECTIONS, "1x2");
        QCOMPARE(Edit(IDC_SECTIONS)->text(), QString("12"));
    }

    void everyInputAndOutputHasItsLabelAsAccessibleName()
    {
        const struct
        {
            int id;
            const char* name;
        } expected[] = {
            {IDC_LOW_FREQ, "Нижняя частота, Гц"},      {IDC_HIGH_FREQ, "Верхняя частота, Гц"},
            {IDC_SECTIONS, "Количество секций"},       {IDC_CAPACITANCE, headings::kCapacitance},
            {IDC_SUPPRESSION, headings::kSuppression}, {IDC_FREQ_LIST, headings::kFrequency},
            {IDC_RES_LIST, headings::kResistance},
        };
        for (const auto& row : expected)
            QCOMPARE(m_pDlg->GetDlgItem(row.id)->accessibleName(), QString::fromUtf8(row.name));
    }

    void everyStaticTextFits()
    {
        // Widths are measured in the label's own font, so a longer wording or a larger font fails
        // here before it is cut off on screen.
        for (QLabel* label : m_pDlg->findChildren<QLabel*>())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        CAboutDlg about(m_pDlg);
        // The box is created without being run modally, so the test carries straight on to its
        // labels.
        about.Create();
        for (QLabel* label : about.findChildren<QLabel*>())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
    }

    void titleTakenFromExecutableName()
    {
        // An emptied field cannot be read as a number, which is a simple way to raise one message
        // and see its title.
        TypeInto(IDC_CAPACITANCE, "");
        ClickCalculate();
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].title, ExpectedAppName());
    }

    void f1OpensTheManualAndReportsAViewerThatFails()
    {
        // With an empty path both URLs compared below would be empty, and the check would pass
        // even if F1 did nothing.
        QVERIFY(!framework::ManualPath().isEmpty());
        QUrl requested;
        // Stands in for the real viewer: it notes the URL and returns false, as a launch that
        // failed would, which must lead to the message.
        framework::SetHelpLauncher([&](const QUrl& url) {
            requested = url;
            return false;
        });
        QTest::keyClick(Edit(IDC_LOW_FREQ), Qt::Key_F1);
        QCOMPARE(requested, QUrl::fromLocalFile(framework::ManualPath()));
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text, QString("Failed to launch help."));
        QCOMPARE(m_pRecorder->messages[0].title, ExpectedAppName());
    }

    // The toolkit's own texts (the file dialogs, the standard buttons) speak
    // Russian as the windows do. Last: the texts stay for the rest of the run.
    void toolkitTextsAreRussian()
    {
        QVERIFY(InstallToolkitTexts(*QCoreApplication::instance()));
        // translate returns the source text when it finds no entry, so the context and the English
        // text must match the toolkit's exactly.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QString("&Имя файла:"));
    }
};

// The moc file is included below because a class with Q_OBJECT is declared in this .cpp and not in
// a header.
DIALOG_SUITE_MAIN(QuadratureDlgTest)
#include "QuadratureDlgTest.moc"
