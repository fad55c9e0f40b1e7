// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window at its edges, driven headless: the mouse wheel over the
// choices panel scrolls it and changes no list it passes; text from outside
// (a path, a reason) shows as written, never as markup; a FIFO offered as a
// project or a stock is refused at once, and nothing changes.
#include "AnalysisWindow.h"
#include "ChoicesDifference.h"
#include "DialogSuite.h"
#include "MessageBox.h"
#include "OpenDialog.h"
#include "SaveDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr forms::DesignInput kDesign{4, 300.0, 3000.0, 22.0};

// A path with markup in its folders' and its own name: a bold tag, and an
// image tag whose source would be read without end.
QString HostilePath(const QTemporaryDir& folder)
{
    return folder.path() + QStringLiteral("/<img src=/dev/zero>/<b>x</b>.zeltarin.json");
}

// One notch of the wheel, down, over the middle of widget.
void TurnWheelOver(QWidget* widget)
{
    const QPointF middle(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent notch(middle, widget->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &notch);
}

// Opens path for writing once a reader waits on it, after a pause, and
// closes it: a reader that blocked on the FIFO is let go (it then reads
// nothing), so that a test of a reader that waits fails instead of hanging.
class FifoReleaser
{
public:
    explicit FifoReleaser(const QString& path)
        : m_thread([name = QFile::encodeName(path).toStdString()] {
              std::this_thread::sleep_for(std::chrono::seconds(3));
              const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          })
    {}
    ~FifoReleaser() { m_thread.join(); }
    FifoReleaser(const FifoReleaser&) = delete;
    FifoReleaser& operator=(const FifoReleaser&) = delete;

private:
    std::thread m_thread;
};

} // namespace

class WindowEdgesTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    std::unique_ptr<CAnalysisWindow> m_pWindow;
    std::unique_ptr<QTemporaryDir> m_pFolder;

    void SetUp() override
    {
        m_pFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pFolder->isValid());
        m_pWindow = std::make_unique<CAnalysisWindow>();
        m_pWindow->FollowDesign(kDesign);
        m_pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }

    void TearDown() override
    {
        m_pWindow.reset();
        analysis_window::SetOpenFileChooser({});
        analysis_window::SetSaveFileChooser({});
    }

    void Open(const QString& path)
    {
        analysis_window::SetOpenFileChooser(
            [path](QWidget*, const QString&, const QString&) { return path; });
        m_pWindow->findChild<QAction*>(QStringLiteral("openProject"))->trigger();
    }

    void LoadStock(const QString& path)
    {
        analysis_window::SetOpenFileChooser(
            [path](QWidget*, const QString&, const QString&) { return path; });
        m_pWindow->findChild<QPushButton*>(QStringLiteral("loadStock"))->click();
    }

    QString MakeFifo(const char* name)
    {
        const QString path = m_pFolder->filePath(QString::fromLatin1(name));
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return {};
        return path;
    }

    QString LastMessage() const
    {
        return m_pRecorder->messages.empty() ? QString() : m_pRecorder->messages.back().text;
    }

private slots:
    // Every list of the choices panel, passed under the pointer by a turn of
    // the wheel meant for the panel, keeps its item; the panel scrolls.
    void wheelOverAListWithoutFocusScrollsThePanel()
    {
        auto* scroll = m_pWindow->findChild<QScrollArea*>();
        QVERIFY(scroll != nullptr);
        QScrollBar* bar = scroll->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the panel is taller than its place at the start size");
        const analysis_window::AnalysisChoices before = m_pWindow->CurrentChoices();
        for (QComboBox* list : scroll->widget()->findChildren<QComboBox*>()) {
            QVERIFY(!list->hasFocus());
            QCOMPARE(list->focusPolicy(), Qt::StrongFocus);
            bar->setValue(0);
            const int item = list->currentIndex();
            TurnWheelOver(list);
            QVERIFY2(list->currentIndex() == item, qPrintable(list->objectName()));
            QVERIFY2(bar->value() > 0, qPrintable(list->objectName()));
        }
        QCOMPARE(QString::fromStdString(
                     testing_support::ChoicesDifference(before, m_pWindow->CurrentChoices())),
                 QString());
    }

    // A list the user has clicked or tabbed into takes the wheel as before.
    void wheelOverAListWithFocusChangesIt()
    {
        auto* list = m_pWindow->findChild<QComboBox*>(QStringLiteral("resistorSeries"));
        list->setCurrentIndex(0);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        TurnWheelOver(list);
        QCOMPARE(list->currentIndex(), 1);
    }

    // The standard message box shows its text as plain text: a path with
    // tags in it reads as written, and no image is loaded for it.
    void messageBoxShowsMarkupAsWritten()
    {
        framework::SetMessageBoxHandler({});
        const QString text =
            QStringLiteral("Не удалось сохранить файл: ") + HostilePath(*m_pFolder);
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            format = box->textFormat();
            shown = box->text();
            box->accept();
        });
        framework::AfxMessageBox(text, m_pWindow.get());
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    // A project saved where it cannot be: the message names the path as it
    // is, tags and all.
    void saveMessageCarriesThePathAsWritten()
    {
        const QString path = HostilePath(*m_pFolder);
        analysis_window::SetSaveFileChooser(
            [path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        m_pWindow->findChild<QAction*>(QStringLiteral("saveProject"))->trigger();
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QVERIFY2(LastMessage().startsWith(QStringLiteral("Не удалось сохранить файл: ")),
                 qPrintable(LastMessage()));
        QVERIFY2(LastMessage().contains(QStringLiteral("<b>x</b>")), qPrintable(LastMessage()));
        QVERIFY2(LastMessage().contains(QStringLiteral("<img src=/dev/zero>")),
                 qPrintable(LastMessage()));
    }

    // The window's labels whose text comes from outside (a refusal, a
    // reason, a typed value) show it as plain text.
    void labelsOfOutsideTextArePlain()
    {
        const char* const names[] = {"status", "recommendation", "capacitorMessage",
                                     "targetDbMessage", "trialsMessage"};
        for (const char* name : names) {
            auto* label = m_pWindow->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(label != nullptr, name);
            QVERIFY2(label->textFormat() == Qt::PlainText, name);
        }
        auto* status = m_pWindow->findChild<QLabel*>(QStringLiteral("status"));
        status->setText(HostilePath(*m_pFolder));
        QVERIFY(status->sizeHint().width() >
                QFontMetrics(status->font()).horizontalAdvance(QStringLiteral("<b>x</b>")));
    }

    void openOnAFifoIsRefusedAtOnce()
    {
        const QString fifo = MakeFifo("project.zeltarin.json");
        QVERIFY(!fifo.isEmpty());
        const analysis_window::AnalysisChoices before = m_pWindow->CurrentChoices();
        {
            const FifoReleaser releaser(fifo);
            Open(fifo);
        }
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(LastMessage(), QStringLiteral("Проект не открыт.\n") + fifo +
                                    QStringLiteral(": это не обычный файл (канал, устройство или "
                                                   "папка не читаются)."));
        QCOMPARE(QString::fromStdString(
                     testing_support::ChoicesDifference(before, m_pWindow->CurrentChoices())),
                 QString());
    }

    void stockLoadOnAFifoIsRefusedAtOnce()
    {
        const QString fifo = MakeFifo("drawer.csv");
        QVERIFY(!fifo.isEmpty());
        const analysis_window::AnalysisChoices before = m_pWindow->CurrentChoices();
        {
            const FifoReleaser releaser(fifo);
            LoadStock(fifo);
        }
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(LastMessage(), QStringLiteral("Файл запаса не прочитан: это не обычный файл "
                                               "(канал, устройство или папка не читаются)."));
        QVERIFY(!m_pWindow->findChild<QPushButton*>(QStringLiteral("dropStock"))->isEnabled());
        QCOMPARE(QString::fromStdString(
                     testing_support::ChoicesDifference(before, m_pWindow->CurrentChoices())),
                 QString());
    }

    void projectWhoseStockIsAFifoIsRefusedAtOnce()
    {
        const QString fifo = MakeFifo("drawer.csv");
        QVERIFY(!fifo.isEmpty());
        const QString path = m_pFolder->filePath(QStringLiteral("p.zeltarin.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": "zeltarin-project", "version": 1,
"design": {"sections": 5, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 10},
"analysis": {"topology": "polyphase", "stock": "drawer.csv"}})");
        file.close();
        const analysis_window::AnalysisChoices before = m_pWindow->CurrentChoices();
        {
            const FifoReleaser releaser(fifo);
            Open(path);
        }
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QVERIFY2(LastMessage().endsWith(QStringLiteral("«stock»: файл деталей — не обычный файл "
                                                       "(канал, устройство или папка не "
                                                       "читаются).")),
                 qPrintable(LastMessage()));
        QCOMPARE(m_pWindow->Design().sections, kDesign.sections);
        QCOMPARE(QString::fromStdString(
                     testing_support::ChoicesDifference(before, m_pWindow->CurrentChoices())),
                 QString());
    }
};

DIALOG_SUITE_MAIN(WindowEdgesTest)
#include "WindowEdgesTest.moc"
