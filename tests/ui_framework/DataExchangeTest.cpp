// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog layer on a small dialog of its own: exchange order and
// direction, the stop at the first refusal and the members it leaves, focus
// and selection on the refused field, no rewrite of an unchanged field, and
// the digits-only field.
#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogSuite.h"
#include "DigitsOnlyInput.h"
#include "MessageBox.h"
#include "RichEditCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>
#include <new>
#include <vector>

namespace {

// Runs a small dialog through its data exchange and checks both sides after each step: what the
// fields show and what the members hold. Tests set field texts, call UpdateData(true) to read them
// into the members or UpdateData(false) to write them back, then compare members, focus, selection
// and the messages collected by the recorder. The order of calls in DoDataExchange decides which
// members have changed when a reading is refused, so most expectations depend on it. Keyboard
// tests drive OnOK and OnCancel, which are replaced here by counters.
enum { IDC_COUNT = 10, IDC_LOW = 11, IDC_HIGH = 12, IDC_NOTE = 13, IDC_LIST = 14 };

class CTestDlg : public CDialogBase
{
public:
    CTestDlg() : CDialogBase(nullptr) {}

    std::uint32_t m_nCount = 4;
    double m_dLow = 300.0;
    double m_dHigh = 3000.0;
    QString m_strNote;
    CRichEditCtrl m_ctlList;
    int m_nOK = 0;
    int m_nCancel = 0;
    // Makes the next OnOK throw instead of counting, so a test can see what the dialog layer does
    // with an exception from a handler.
    bool m_bOutOfMemory = false;

    // Gives null for IDC_LIST, which is a QPlainTextEdit and not a QLineEdit, so use it only with
    // the four single-line fields.
    QLineEdit* Edit(int nID) const { return qobject_cast<QLineEdit*>(GetDlgItem(nID)); }

protected:
    void CreateControls() override
    {
        // Creation order matters: Qt's default tab order follows it, and a test expects the focus
        // to start on IDC_COUNT.
        for (int id : {IDC_COUNT, IDC_LOW, IDC_HIGH, IDC_NOTE})
            RegisterControl(id, new QLineEdit(this));
        framework::MakeDigitsOnly(Edit(IDC_COUNT));
        RegisterControl(IDC_LIST, new QPlainTextEdit(this));
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        // Every call here serves both directions, chosen by pDX. The range check stands directly
        // after the count's transfer, so it judges the value just stored and stops the exchange
        // before IDC_LOW is read.
        DDX_Control(pDX, IDC_LIST, m_ctlList);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxUInt(pDX, m_nCount, 1, 50);
        DDX_Text(pDX, IDC_LOW, m_dLow);
        DDX_Text(pDX, IDC_HIGH, m_dHigh);
        DDX_Text(pDX, IDC_NOTE, m_strNote);
    }

    void OnOK() override
    {
        // The base handler is not called, so pressing Enter in these tests neither reads the
        // fields nor closes the dialog.
        if (m_bOutOfMemory)
            throw std::bad_alloc();
        ++m_nOK;
    }
    void OnCancel() override { ++m_nCancel; }
};

} // namespace

class DataExchangeTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    CTestDlg* m_pDlg = nullptr;

    void SetFields(const QString& count, const QString& low, const QString& high,
                   const QString& note)
    {
        m_pDlg->Edit(IDC_COUNT)->setText(count);
        m_pDlg->Edit(IDC_LOW)->setText(low);
        m_pDlg->Edit(IDC_HIGH)->setText(high);
        m_pDlg->Edit(IDC_NOTE)->setText(note);
    }

    void SetUp() override
    {
        // The dialog has no parent to delete it, so TearDown does. Tests start from the member
        // defaults: 4, 300, 3000 and an empty note.
        m_pDlg = new CTestDlg;
        QVERIFY(testing_support::ShowActive(m_pDlg));
    }

    void TearDown() override
    {
        delete m_pDlg;
        m_pDlg = nullptr;
    }

private slots:
    void initWritesMembersAndFocusesFirstField()
    {
        QCOMPARE(m_pDlg->Edit(IDC_COUNT)->text(), QString("4"));
        QCOMPARE(m_pDlg->Edit(IDC_LOW)->text(), QString("300"));
        QCOMPARE(m_pDlg->Edit(IDC_HIGH)->text(), QString("3000"));
        QCOMPARE(m_pDlg->Edit(IDC_NOTE)->text(), QString());
        QVERIFY(m_pDlg->m_ctlList.IsAttached());
        QCOMPARE(QApplication::focusWidget(), m_pDlg->Edit(IDC_COUNT));
    }

    void readingStoresEveryMemberInOrder()
    {
        // Blanks around a count, an exponent and a missing leading zero are all accepted. Low ends
        // up at 3000 and high at 0.5 without a message, because the exchange doesn't compare the
        // two fields.
        SetFields(" 12 ", "3e3", ".5", "note");
        QVERIFY(m_pDlg->UpdateData(true));
        QCOMPARE(m_pDlg->m_nCount, 12u);
        QCOMPARE(m_pDlg->m_dLow, 3000.0);
        QCOMPARE(m_pDlg->m_dHigh, 0.5);
        QCOMPARE(m_pDlg->m_strNote, QString("note"));
        QVERIFY(m_pRecorder->messages.empty());
    }

    void writingPutsCanonicalTexts()
    {
        // Reading and then writing replaces the typed spelling with the member's own: "+7" becomes
        // 7 and then "7", "1E2" becomes 100 and then "100".
        SetFields("+7", "300.0", "1E2", "");
        QVERIFY(m_pDlg->UpdateData(true));
        QVERIFY(m_pDlg->UpdateData(false));
        QCOMPARE(m_pDlg->Edit(IDC_COUNT)->text(), QString("7"));
        QCOMPARE(m_pDlg->Edit(IDC_LOW)->text(), QString("300"));
        QCOMPARE(m_pDlg->Edit(IDC_HIGH)->text(), QString("100"));
    }

    void conversionRefusalStopsAndKeepsRefusedMember()
    {
        SetFields("7", "abc", "9", "x");
        QVERIFY(!m_pDlg->UpdateData(true));
        QCOMPARE(m_pDlg->m_nCount, 7u);    // before the refused field: stored
        QCOMPARE(m_pDlg->m_dLow, 300.0);   // the refused field: old value
        QCOMPARE(m_pDlg->m_dHigh, 3000.0); // after it: untouched
        QCOMPARE(m_pDlg->m_strNote, QString());
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text, QString("Please enter a number."));
        QCOMPARE(QApplication::focusWidget(), m_pDlg->Edit(IDC_LOW));
        QCOMPARE(m_pDlg->Edit(IDC_LOW)->selectedText(), QString("abc"));
    }

    void rangeRefusalLeavesRefusedValueInMember()
    {
        // 60 converts without trouble, so it is already in m_nCount when the range check refuses
        // it. Unlike a failed conversion, this refusal does not keep the old value 4.
        SetFields("60", "1", "2", "x");
        QVERIFY(!m_pDlg->UpdateData(true));
        QCOMPARE(m_pDlg->m_nCount, 60u);
        QCOMPARE(m_pDlg->m_dLow, 300.0);
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text,
                 QString("Please enter an integer between 1 and 50."));
        QCOMPARE(QApplication::focusWidget(), m_pDlg->Edit(IDC_COUNT));
        QCOMPARE(m_pDlg->Edit(IDC_COUNT)->selectedText(), QString("60"));
    }

    void unsignedRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Please enter a positive integer.";
        QTest::newRow("letters after digits") << "12a"
                                              << "Please enter a positive integer.";
        QTest::newRow("zero") << "0"
                              << "Please enter an integer between 1 and 50.";
        QTest::newRow("51") << "51"
                            << "Please enter an integer between 1 and 50.";
        // Too many digits for 32 bits still counts as a number out of range, not as text that is
        // no number, so the range message is expected.
        QTest::newRow("40 digits")
            << QString(40, QChar('9')) << "Please enter an integer between 1 and 50.";
    }

    void unsignedRefusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // setText gets past the digits-only handling of typed keys, which is how "12a" reaches the
        // conversion at all.
        m_pDlg->Edit(IDC_COUNT)->setText(text);
        QVERIFY(!m_pDlg->UpdateData(true));
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text, message);
    }

    void messageBoxTitledWithExecutableName()
    {
        // An empty number field fails conversion. Count and low still hold valid texts, so this is
        // the only refusal.
        m_pDlg->Edit(IDC_HIGH)->setText("");
        QVERIFY(!m_pDlg->UpdateData(true));
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].title, QString("ui_framework_tests"));
        QCOMPARE(framework::AfxGetAppName(), QString("ui_framework_tests"));
    }

    void unchangedFieldIsNotRewritten()
    {
        QLineEdit* low = m_pDlg->Edit(IDC_LOW);
        // QLineEdit::setText moves the cursor to the end, so a cursor still at 1 after writing
        // shows that the field was left alone.
        low->setCursorPosition(1);
        QVERIFY(m_pDlg->UpdateData(false));
        QCOMPARE(low->cursorPosition(), 1);
        // Texts are compared, not numbers: "300.0" equals the member in value but differs from its
        // text "300", so this time the field is rewritten.
        low->setText("300.0");
        low->setCursorPosition(1);
        m_pDlg->m_dLow = 300.0;
        QVERIFY(m_pDlg->UpdateData(false));
        QCOMPARE(low->text(), QString("300"));
    }

    void sectionFieldTakesOnlyTypedDigits()
    {
        QLineEdit* count = m_pDlg->Edit(IDC_COUNT);
        count->clear();
        count->setFocus();
        // The letter, minus, blank and point are dropped one key at a time, while the digits
        // around them stay.
        QTest::keyClicks(count, "1a-2 .");
        QCOMPARE(count->text(), QString("12"));
    }

    void pastedTextIsJudgedByTheRules()
    {
        QLineEdit* count = m_pDlg->Edit(IDC_COUNT);
        count->clear();
        // Pasting is not filtered as typing is: the blanks stay in the field, and the reading
        // accepts them around the number.
        QApplication::clipboard()->setText(" 12 ");
        count->paste();
        QCOMPARE(count->text(), QString(" 12 "));
        QVERIFY(m_pDlg->UpdateData(true));
        QCOMPARE(m_pDlg->m_nCount, 12u);
    }

    void enterIsOkAndEscapeIsCancel()
    {
        m_pDlg->Edit(IDC_LOW)->setFocus();
        QTest::keyClick(m_pDlg->Edit(IDC_LOW), Qt::Key_Return);
        // The main Enter key and the one on the keypad have different Qt key codes, so each is
        // pressed once, giving a count of 2.
        QTest::keyClick(m_pDlg->Edit(IDC_LOW), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_pDlg->m_nOK, 2);
        QTest::keyClick(m_pDlg->Edit(IDC_LOW), Qt::Key_Escape);
        QCOMPARE(m_pDlg->m_nCancel, 1);
        QVERIFY(m_pDlg->isVisible());
    }

    void handlerOutOfMemoryIsReported()
    {
        m_pDlg->m_bOutOfMemory = true;
        // The bad_alloc thrown in OnOK has to be caught before it leaves Qt's event handling. It
        // becomes one message, and the dialog stays open.
        QTest::keyClick(m_pDlg->Edit(IDC_LOW), Qt::Key_Return);
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text, QString("Out of memory."));
        QVERIFY(m_pDlg->isVisible());
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file
// and not in a header.
DIALOG_SUITE_MAIN(DataExchangeTest)
#include "DataExchangeTest.moc"
