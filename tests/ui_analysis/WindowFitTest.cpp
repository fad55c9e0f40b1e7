// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window at its starting size shows every text of its summary,
// parts table and plans whole: no cell elided, no column beyond the table's
// width, no summary row below its edge. Checked for each form, with the
// tolerance run and the yield study finished, and for a design whose numbers
// are long.
#include "AnalysisWindow.h"
#include "DialogTestSupport.h"
#include "WindowDriving.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace window_driving;

namespace {

struct Case
{
    const char* name;
    forms::DesignInput design;
    const char* form; // the "Схема" item
    const char* sourceOhm;
    const char* yieldPct;
};

const Case kCases[] = {
    // The README's design with a source (the noise figure's row) and the
    // yield study (the plans table and its longest summary).
    {"ring", {6, 200.0, 4000.0, 22.0}, "Полифазная RC-цепь", "600", "90"},
    // Seven-digit frequencies and resistances, the widest section number.
    {"ring, long numbers", {12, 11000.0, 9900000.0, 0.0123}, "Полифазная RC-цепь", "0", ""},
    {"all-pass pair", {7, 300.0, 3000.0, 22.0}, "Две цепочки фазовращателей (ОУ)", "0", "90"},
    {"digital pair", {9, 20.0, 20000.0, 22.0}, "Цифровая пара (БИХ)", "0", ""},
};

constexpr int kMaxWaitMs = 120000;

// The texts of a chart (legend, titles, labels) the chart had to shorten
// with an ellipsis to fit, one line each.
QStringList CutChartTexts(QChartView* view)
{
    QStringList cut;
    if (view == nullptr || view->scene() == nullptr)
        return {QStringLiteral("a chart tab without a chart")};
    for (QGraphicsItem* item : view->scene()->items()) {
        QString text;
        if (const auto* rich = dynamic_cast<QGraphicsTextItem*>(item))
            text = rich->toPlainText();
        else if (const auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            text = simple->text();
        if (item->isVisible() &&
            (text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026))))
            cut << view->chart()->title() + QStringLiteral(": ") + text;
    }
    return cut;
}

// The room a cell's text has: its rectangle less the item view's margins.
int TextRoom(const QTableView* table, int width)
{
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table);
    return width - 2 * (margin + 1);
}

// What of the table's texts does not fit, one line each; empty when all do.
QStringList CutTexts(const QTableView* table, bool wholeHeight)
{
    QStringList cut;
    const QFontMetrics metrics(table->font());
    const int viewWidth = table->viewport()->width();
    if (table->horizontalHeader()->length() > viewWidth)
        cut << QStringLiteral("%1: columns %2 px wide in %3 px")
                   .arg(table->objectName())
                   .arg(table->horizontalHeader()->length())
                   .arg(viewWidth);
    if (wholeHeight && table->verticalHeader()->length() > table->viewport()->height())
        cut << QStringLiteral("%1: rows %2 px high in %3 px")
                   .arg(table->objectName())
                   .arg(table->verticalHeader()->length())
                   .arg(table->viewport()->height());
    const QAbstractItemModel* model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString text = model->index(row, column).data().toString();
            const int room = TextRoom(table, table->columnWidth(column));
            const QRect needed = metrics.boundingRect(
                QRect(0, 0, room, 100000),
                table->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine, text);
            if (needed.width() > room || needed.height() > table->rowHeight(row))
                cut << QStringLiteral("%1 (%2, %3) \"%4\": %5x%6 px in %7x%8")
                           .arg(table->objectName())
                           .arg(row)
                           .arg(column)
                           .arg(text)
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room)
                           .arg(table->rowHeight(row));
        }
    return cut;
}

} // namespace

class WindowFitTest : public QObject
{
    Q_OBJECT

private slots:
    void everyTextFitsAtTheStartingSize_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
            QTest::newRow(kCases[i].name) << i;
    }

    void everyTextFitsAtTheStartingSize()
    {
        QFETCH(int, index);
        const Case& test = kCases[index];
        auto window = std::make_unique<CAnalysisWindow>();
        auto* form = window->findChild<QComboBox*>(QStringLiteral("topology"));
        form->setCurrentIndex(form->findText(QString::fromUtf8(test.form)));
        if (form->currentText() != QString::fromUtf8(test.form))
            QFAIL("no such form in the list");
        if (QString::fromUtf8(test.form) == QStringLiteral("Полифазная RC-цепь"))
            TypeInto(window.get(), "sourceOhm", QString::fromUtf8(test.sourceOhm));
        TypeInto(window.get(), "yieldPct", QString::fromUtf8(test.yieldPct));
        window->FollowDesign(test.design);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return window->Stage() != analysis_window::ToleranceStage::Running &&
                       !window->YieldRunning();
            },
            kMaxWaitMs));
        QVERIFY(window->CurrentStudy() != nullptr);

        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tables"));
        QVERIFY(tabs != nullptr);
        QStringList cut = CutTexts(window->findChild<QTableView*>(QStringLiteral("summary")), true);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            for (const char* name : {"parts", "plans"}) {
                auto* table = window->findChild<QTableView*>(QString::fromLatin1(name));
                if (table->isVisible())
                    cut << CutTexts(table, false);
            }
        }
        auto* charts = window->findChild<QTabWidget*>(QStringLiteral("charts"));
        QVERIFY(charts != nullptr);
        for (int tab = 0; tab < charts->count(); ++tab) {
            charts->setCurrentIndex(tab);
            QApplication::processEvents();
            // "Измерение" holds its chart among its own controls, on a page
            // that another form's network replaces with why it does not apply.
            QWidget* page = charts->widget(tab);
            auto* view = qobject_cast<QChartView*>(page);
            if (view == nullptr)
                view = page->findChild<QChartView*>();
            if (view == nullptr || view->isVisible())
                cut << CutChartTexts(view);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

DIALOG_SUITE_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
