// SPDX-License-Identifier: GPL-3.0-or-later
// The parts on hand in the analysis window, driven headless as a user would:
// each section's own capacitor typed into the parts table ("Свои значения"),
// judged as quadrature-calc judges --capacitors-nf; a stock of measured parts
// loaded through the open dialog ("Загрузить запас..."), refused as --stock
// refuses it, and placed off the interface thread as the library places it.
#include "PartsOnHand.h"
#include "AnalysisWindow.h"
#include "ChartView.h"
#include "DialogSuite.h"
#include "EllipticReference.h"
#include "FileNumbers.h"
#include "OpenDialog.h"
#include "Parameters.h"
#include "Registry.h"
#include "SaveDialog.h"
#include "WindowDriving.h"
#include "polyphase/Placement.h"

#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace window_driving;

namespace {

// Long enough for a placement on a loaded machine.
constexpr int kRunTimeoutMs = 120000;
constexpr double kEps = std::numeric_limits<double>::epsilon();

// The band of the calculator's start, on 20 nF: E12's nearest capacitor is
// 22 nF (20 / 18 = 1.111 against 22 / 20 = 1.1).
constexpr forms::DesignInput kDesign{4, 300.0, 3000.0, 20.0};
constexpr forms::DesignInput kStockDesign{4, 300.0, 3000.0, 22.0};

const QString kCapacitorHeading = QStringLiteral("Конденсатор, нФ");
const QString kOwnItem = QStringLiteral("Свои значения");

QString Digits17(double value)
{
    return QString::number(value, 'g', 17);
}

// |actual - expected| <= tolerance |expected|, saying both at 17 digits.
bool RelativelyClose(double expected, double actual, double tolerance, QString& why)
{
    why = QStringLiteral("expected %1, actual %2").arg(Digits17(expected), Digits17(actual));
    return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

std::string Shortest(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The section capacitors quadrature-calc takes from --capacitors-nf text.
std::vector<double> CommandLineCapacitors(const char* text)
{
    const forms::Parameter& parameter = *forms::FindParameter("capacitors-nf");
    forms::Choices choices;
    forms::Store(parameter, choices, forms::Judge(parameter, text).value);
    return choices.parts.sectionCapacitorsFarad;
}

// The stock quadrature-calc reads from the file with --stock.
std::shared_ptr<const analysis::Stock> CommandLineStock(const QString& path)
{
    const forms::Judgement judged =
        forms::Judge(*forms::FindParameter("stock"), path.toStdString());
    return std::get<std::shared_ptr<const analysis::Stock>>(judged.value);
}

const forms::Cell& Cell(const forms::FormStudy& study, std::size_t row, std::string_view key)
{
    static const forms::Cell kNone;
    const forms::PartsTable& parts = study.Parts();
    for (std::size_t column = 0; column < parts.columns.size(); ++column)
        if (parts.columns[column].key == key)
            return parts.rows.at(row).at(column);
    return kNone;
}

double Column(const forms::FormStudy& study, std::size_t row, std::string_view key)
{
    return Cell(study, row, key).number.value_or(NAN);
}

} // namespace

class PartsOnHandTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    std::unique_ptr<CAnalysisWindow> m_pWindow;
    std::unique_ptr<QTemporaryDir> m_pFolder;
    QString m_fileToOpen; // what the open dialog answers

    void SetUp() override
    {
        m_pFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pFolder->isValid());
        analysis_window::SetOpenFileChooser(
            [this](QWidget*, const QString&, const QString&) { return m_fileToOpen; });
    }

    void TearDown() override
    {
        m_pWindow.reset();
        analysis_window::SetOpenFileChooser({});
        analysis_window::SetSaveFileChooser({});
    }

    CAnalysisWindow* OpenWindow(const forms::DesignInput& design)
    {
        m_pWindow = std::make_unique<CAnalysisWindow>();
        m_pWindow->FollowDesign(design);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return nullptr;
        return m_pWindow.get();
    }

    static analysis_window::CPartsOnHand* OnHand(CAnalysisWindow* window)
    {
        return window->findChild<analysis_window::CPartsOnHand*>();
    }

    static int CapacitorColumn(QTableView* table)
    {
        for (int column = 0; column < table->model()->columnCount(); ++column)
            if (TableHeading(table, column).replace(QLatin1Char('\n'), QLatin1Char(' ')) ==
                kCapacitorHeading)
                return column;
        return -1;
    }

    // Opens the editor of a section's capacitor cell (row from 0), types text
    // over its value and presses Enter; the window judges it next.
    static bool TypeIntoCapacitor(CAnalysisWindow* window, int row, const QString& text)
    {
        auto* table = Find<QTableView>(window, "parts");
        const int column = CapacitorColumn(table);
        const QModelIndex index = table->model()->index(row, column);
        if (!index.isValid())
            return false;
        table->setCurrentIndex(index);
        table->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(index));
        if (editor == nullptr)
            return false;
        editor->clear();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The table commits the editor's text by a queued call, and the window
        // judges it by another.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return true;
    }

    static QString CapacitorCell(CAnalysisWindow* window, int row)
    {
        auto* table = Find<QTableView>(window, "parts");
        return TableCell(table, row, CapacitorColumn(table));
    }

    QString WriteFile(const QString& name, const std::string& text)
    {
        const QString path = m_pFolder->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    // A stock for kStockDesign: six resistors within +-1 % of each section's
    // resistance, twenty capacitors within +-2 % of 22 nF, and two parts
    // that fit no position.
    QString WriteStock(const QString& name, int capacitors = 20)
    {
        const analysis::Design design =
            analysis::MakeDesign(kStockDesign.sections, kStockDesign.lowHz, kStockDesign.highHz,
                                 kStockDesign.capacitanceNf);
        std::string text = "id,kind,value\n";
        // A part a line: its id (letter and number), kind and value.
        const auto line = [&text](char letter, std::size_t number, char kind, double value) {
            text += letter;
            text += std::to_string(number);
            text += ',';
            text += kind;
            text += ',';
            text += Shortest(value);
            text += '\n';
        };
        for (std::size_t j = 0; j < design.resistanceOhm.size(); ++j)
            for (int i = 0; i < 6; ++i)
                line('r', 10 * (j + 1) + static_cast<std::size_t>(i), 'R',
                     design.resistanceOhm[j] * (1.0 + 0.004 * (i - 2.5)));
        for (int i = 0; i < capacitors; ++i)
            line('c', static_cast<std::size_t>(i), 'C',
                 kStockDesign.capacitanceNf * (1.0 + 0.002 * (i - 9.5)));
        text += "far1,R,1\nfar2,C,1000\n";
        return WriteFile(name, text);
    }

    static QString SummaryValue(const CAnalysisWindow* window, const std::string& label)
    {
        for (const analysis_window::SummaryRow& row : window->SummaryRows())
            if (row.label == label)
                return QString::fromStdString(row.value);
        return QStringLiteral("(no row)");
    }

    static std::string ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // The window's placement against the library's, called directly on the
    // same stock and design with the window's circuit.
    static void ExpectTheLibrarysPlacement(CAnalysisWindow* window, const analysis::Stock& stock,
                                           const analysis::Termination& termination)
    {
        const analysis::StockPlacement expected = analysis::PlaceStock(
            analysis::MakeDesign(kStockDesign.sections, kStockDesign.lowHz, kStockDesign.highHz,
                                 kStockDesign.capacitanceNf),
            stock, {}, analysis::SectionOrder::Ascending, termination);
        const forms::PlacementRows* placed = window->CurrentStudy()->Placement();
        QVERIFY(placed != nullptr);
        QStringList expectedIds;
        for (std::size_t j = 0; j < expected.resistorPart.size(); ++j) {
            for (const std::size_t part : expected.resistorPart[j])
                expectedIds.append(QString::fromStdString(stock.parts[part].id));
            for (const std::size_t part : expected.capacitorPart[j])
                expectedIds.append(QString::fromStdString(stock.parts[part].id));
        }
        QStringList placedIds;
        for (const forms::PlacedPart& part : placed->parts)
            placedIds.append(QString::fromStdString(part.id));
        QCOMPARE(placedIds, expectedIds);
        QStringList expectedLeft;
        for (const std::size_t part : expected.unused)
            expectedLeft.append(QString::fromStdString(stock.parts[part].id));
        QStringList left;
        for (const std::string& id : placed->leftOver)
            left.append(QString::fromStdString(id));
        QCOMPARE(left, expectedLeft);
        QVERIFY2(window->CurrentStudy()->Shown().built.db == expected.minimum.db,
                 qPrintable(Digits17(window->CurrentStudy()->Shown().built.db) + " against " +
                            Digits17(expected.minimum.db)));
    }

private slots:
    void ownCapacitorsStartFromTheSectionsAndFollowTheCells()
    {
        CAnalysisWindow* window = OpenWindow(kDesign);
        QVERIFY(window != nullptr);
        Choose(window, "resistorSeries", QStringLiteral("Точные значения"));
        Choose(window, "capacitorSeries", QStringLiteral("E12"));
        QCOMPARE(CapacitorCell(window, 0), QStringLiteral("22"));
        auto* table = Find<QTableView>(window, "parts");
        QCOMPARE(TableFlags(table, 0, CapacitorColumn(table)) & Qt::ItemIsEditable,
                 Qt::ItemFlags());

        // Chosen, each section starts from the 22 nF it had, as if typed.
        Choose(window, "capacitorSeries", kOwnItem);
        QCOMPARE(window->CurrentChoices().parts.sectionCapacitorsFarad,
                 CommandLineCapacitors("22,22,22,22"));
        QVERIFY(!window->CurrentChoices().parts.capacitors);
        const int capacitor = CapacitorColumn(table);
        for (int column = 0; column < table->model()->columnCount(); ++column)
            QCOMPARE(bool(TableFlags(table, 2, column) & Qt::ItemIsEditable), column == capacitor);

        QVERIFY(TypeIntoCapacitor(window, 1, QStringLiteral("15")));
        QCOMPARE(window->CurrentChoices().parts.sectionCapacitorsFarad,
                 CommandLineCapacitors("22,15,22,22"));
        QCOMPARE(CapacitorCell(window, 1), QStringLiteral("15"));
        QVERIFY(!Find<QLabel>(window, "capacitorMessage")->isVisibleTo(window));

        // Each section's resistor is 1 / (2 pi F_j C_j), F_j from Boost.Math at
        // 50 digits: the design's doubles agree with it to a few parts in
        // 1e15 and the resistance adds a few roundings, within 64 eps.
        const std::vector<double> hz =
            testing_support::ReferencePolyphaseHz(kDesign.lowHz, kDesign.highHz, kDesign.sections);
        const double nf[] = {22.0, 15.0, 22.0, 22.0};
        const forms::FormStudy& study = *window->CurrentStudy();
        for (std::size_t j = 0; j < hz.size(); ++j) {
            const double ohm = 1.0 / (2.0 * std::numbers::pi * hz[j] * nf[j] * 1e-9);
            QString why;
            QVERIFY2(RelativelyClose(ohm, Column(study, j, "exact_ohm"), 64 * kEps, why),
                     qPrintable(why));
            // Exact resistors are the resistance itself.
            QVERIFY2(RelativelyClose(ohm, Cell(study, j, "r_ohm").resistor.ohm, 64 * kEps, why),
                     qPrintable(why));
            QVERIFY2(RelativelyClose(nf[j], Column(study, j, "c_nf"), 4 * kEps, why),
                     qPrintable(why));
        }
        // The window's study is the command line's with --capacitors-nf.
        forms::Choices cli = window->CurrentChoices();
        cli.parts.sectionCapacitorsFarad = CommandLineCapacitors("22,15,22,22");
        const auto library =
            forms::FindForm("polyphase")
                ->Run({kDesign.sections, kDesign.lowHz, kDesign.highHz, kDesign.capacitanceNf},
                      cli);
        const forms::FileExport& spice = *forms::FindFile(*forms::FindForm("polyphase"), "spice");
        QCOMPARE(spice.write(study, std::nullopt), spice.write(*library, std::nullopt));

        // Back to a series: its capacitors, and the cells read-only again.
        Choose(window, "capacitorSeries", QStringLiteral("E12"));
        QVERIFY(window->CurrentChoices().parts.sectionCapacitorsFarad.empty());
        QCOMPARE(CapacitorCell(window, 1), QStringLiteral("22"));
        QCOMPARE(TableFlags(table, 1, capacitor) & Qt::ItemIsEditable, Qt::ItemFlags());
    }

    void aWrongCellIsRefusedBesideTheTableAndKeptOut()
    {
        CAnalysisWindow* window = OpenWindow(kStockDesign);
        QVERIFY(window != nullptr);
        Choose(window, "capacitorSeries", kOwnItem);
        const forms::Parameter& limits = *forms::FindParameter("capacitors-nf");
        auto* message = Find<QLabel>(window, "capacitorMessage");
        // Each refused as --capacitors-nf refuses it: not a number, outside
        // 0.001 .. 10000 nF, a comma, nothing.
        for (const QString& text : {QStringLiteral("abc"), QStringLiteral("0"),
                                    QStringLiteral("20000"), QStringLiteral("1,5"), QString()}) {
            const forms::FormStudy* before = window->CurrentStudy();
            QVERIFY(TypeIntoCapacitor(window, 2, text));
            QVERIFY2(message->isVisibleTo(window), qPrintable(text));
            QVERIFY2(message->text().contains(QStringLiteral("секции 3")),
                     qPrintable(message->text()));
            QVERIFY2(
                message->text().contains(QString::fromStdString(forms::LimitText(limits.high))),
                qPrintable(message->text()));
            QCOMPARE(window->CurrentStudy(), before);
            QCOMPARE(window->CurrentChoices().parts.sectionCapacitorsFarad,
                     CommandLineCapacitors("22,22,22,22"));
            QCOMPARE(CapacitorCell(window, 2), QStringLiteral("22"));
            QVERIFY(m_pRecorder->messages.empty()); // nothing modal
        }
        QVERIFY(TypeIntoCapacitor(window, 2, QStringLiteral("33")));
        QVERIFY(!message->isVisibleTo(window));
        QCOMPARE(window->CurrentChoices().parts.sectionCapacitorsFarad,
                 CommandLineCapacitors("22,22,33,22"));
    }

    void onlyTheRingTakesOwnCapacitorsAndAStock()
    {
        CAnalysisWindow* window = OpenWindow(kStockDesign);
        QVERIFY(window != nullptr);
        auto* combo = Find<QComboBox>(window, "capacitorSeries");
        const auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        QStandardItem* own = model->item(combo->findText(kOwnItem));
        auto* load = Find<QPushButton>(window, "loadStock");
        QVERIFY(own->isEnabled());
        QVERIFY(load->isEnabled());
        Choose(window, "capacitorSeries", kOwnItem);
        QVERIFY(TypeIntoCapacitor(window, 0, QStringLiteral("10")));

        // The all-pass chains take neither (quadrature-calc refuses both for
        // them): the item and the button are greyed with the reason, and the
        // chains get the design's capacitor.
        Choose(window, "topology", QStringLiteral("Две цепочки фазовращателей (ОУ)"));
        QVERIFY(!own->isEnabled());
        QVERIFY(!own->toolTip().isEmpty());
        QCOMPARE(combo->toolTip(), own->toolTip());
        QVERIFY(!load->isEnabled());
        QVERIFY(!load->toolTip().isEmpty());
        QCOMPARE(window->CurrentChoices().form, std::string("allpass"));
        QVERIFY(window->CurrentChoices().parts.sectionCapacitorsFarad.empty());
        QVERIFY(!window->CurrentChoices().parts.capacitors);
        auto* table = Find<QTableView>(window, "parts");
        for (int column = 0; column < table->model()->columnCount(); ++column)
            QCOMPARE(TableFlags(table, 0, column) & Qt::ItemIsEditable, Qt::ItemFlags());

        // The digital pair has no capacitors at all.
        Choose(window, "topology", QStringLiteral("Цифровая пара (БИХ)"));
        QVERIFY(!combo->isEnabled());
        QVERIFY(!load->isEnabled());

        // Back on the ring, the values typed before.
        Choose(window, "topology", QStringLiteral("Полифазная RC-цепь"));
        QVERIFY(own->isEnabled());
        QVERIFY(load->isEnabled());
        QCOMPARE(window->CurrentChoices().parts.sectionCapacitorsFarad,
                 CommandLineCapacitors("10,22,22,22"));
    }

    void aLoadedStockIsPlacedAsQuadratureCalcPlacesIt()
    {
        CAnalysisWindow* window = OpenWindow(kStockDesign);
        QVERIFY(window != nullptr);
        m_fileToOpen = WriteStock("stock.csv");
        const forms::FormStudy* fitted = window->CurrentStudy();
        QSignalSpy shown(window, &CAnalysisWindow::AnalysisShown);
        Find<QPushButton>(window, "loadStock")->click();

        // The click returns with the placement under way and the fitted
        // parts still shown: the interface thread goes on with its events,
        // and the placed study comes back through them.
        QVERIFY(OnHand(window)->Placing());
        QCOMPARE(window->CurrentStudy(), fitted);
        QVERIFY(Find<QProgressBar>(window, "placementProgress")->isVisibleTo(window));
        QVERIFY(!Find<QPushButton>(window, "export")->isEnabled());
        QVERIFY(shown.wait(kRunTimeoutMs));
        QCOMPARE(shown.count(), 1);
        QVERIFY(!OnHand(window)->Placing());
        QVERIFY(!Find<QProgressBar>(window, "placementProgress")->isVisibleTo(window));
        QVERIFY(m_pRecorder->messages.empty());

        const std::shared_ptr<const analysis::Stock> stock = CommandLineStock(m_fileToOpen);
        ExpectTheLibrarysPlacement(window, *stock, {});

        // The command line's way: the form run with --stock's stock.
        forms::Choices cli = window->CurrentChoices();
        cli.stock = stock;
        const auto library = forms::FindForm("polyphase")
                                 ->Run({kStockDesign.sections, kStockDesign.lowHz,
                                        kStockDesign.highHz, kStockDesign.capacitanceNf},
                                       cli);
        const forms::PlacementRows& expected = *library->Placement();
        const forms::PlacementRows& placed = *window->CurrentStudy()->Placement();
        QCOMPARE(placed.parts.size(), expected.parts.size());
        for (std::size_t i = 0; i < placed.parts.size(); ++i) {
            QCOMPARE(placed.parts[i].designator, expected.parts[i].designator);
            QCOMPARE(placed.parts[i].id, expected.parts[i].id);
            QCOMPARE(placed.parts[i].value, expected.parts[i].value);
        }

        // Shown: a row a phase with its two parts, the rejection and what is left.
        auto* table = Find<QTableView>(window, "placement");
        QVERIFY(table->isVisibleTo(window));
        QCOMPARE(TableRows(table), 4 * kStockDesign.sections);
        // At the window's first size both tables show more than five rows.
        for (auto* shownTable : {table, Find<QTableView>(window, "parts")}) {
            const int rowHeight = shownTable->verticalHeader()->defaultSectionSize();
            QTRY_VERIFY2(shownTable->viewport()->height() >= 6 * rowHeight,
                         qPrintable(shownTable->objectName() + QStringLiteral(": ") +
                                    QString::number(shownTable->viewport()->height()) +
                                    QStringLiteral(" px for rows of ") +
                                    QString::number(rowHeight)));
        }
        QCOMPARE(TableCell(table, 0, 0), QString::fromStdString(expected.parts[0].designator));
        QCOMPARE(TableCell(table, 0, 1), QString::fromStdString(expected.parts[0].id));
        QCOMPARE(TableCell(table, 0, 4), QString::fromStdString(expected.parts[4].id));
        QString leftOver = QString::number(expected.leftOver.size());
        for (std::size_t i = 0; i < expected.leftOver.size(); ++i)
            leftOver += (i == 0 ? QStringLiteral(": ") : QStringLiteral(", ")) +
                        QString::fromStdString(expected.leftOver[i]);
        QVERIFY(!expected.leftOver.empty());
        QCOMPARE(SummaryValue(window, "Деталей запаса осталось"), leftOver);
        QVERIFY(SummaryValue(window, "Подавление с деталями запаса").endsWith(" дБ"));

        // The exports are the placed parts', as quadrature-calc writes them.
        const QString netlist = m_pFolder->filePath("placed.cir");
        analysis_window::SetSaveFileChooser([&netlist](QWidget*, const QString&, const QString&,
                                                       const QString&) { return netlist; });
        window->ExportFile("spice");
        QCOMPARE(
            ReadFile(netlist),
            forms::FindFile(*forms::FindForm("polyphase"), "spice")->write(*library, std::nullopt));

        // "Без запаса": the fitted parts again, at once.
        Find<QPushButton>(window, "dropStock")->click();
        QVERIFY(window->CurrentStudy()->Placement() == nullptr);
        QVERIFY(!table->isVisibleTo(window));
        QVERIFY(!Find<QPushButton>(window, "dropStock")->isEnabled());
        QCOMPARE(SummaryValue(window, "Деталей запаса осталось"), QStringLiteral("(no row)"));
    }

    // A yield goal with a stock of sixteen capacitors, which fills the
    // design's four sections and no more: the study skips the counts the
    // stock cannot fill and the plans tab says so in Russian.
    void aYieldGoalWithAStockNamesTheCountItCannotFill()
    {
        CAnalysisWindow* window = OpenWindow(kStockDesign);
        QVERIFY(window != nullptr);
        m_fileToOpen = WriteStock("sixteen.csv", 16);
        QSignalSpy shown(window, &CAnalysisWindow::AnalysisShown);
        Find<QPushButton>(window, "loadStock")->click();
        QVERIFY(shown.wait(kRunTimeoutMs));
        TypeInto(window, "trials", "256");
        TypeInto(window, "yieldPct", "90");
        QTRY_VERIFY_WITH_TIMEOUT(!window->YieldRunning() && window->Yield().has_value(),
                                 kRunTimeoutMs);
        const forms::YieldStudy& study = *window->Yield();
        QVERIFY(study.stockLimit.has_value());
        QVERIFY(study.stockLimit->sections > kStockDesign.sections);
        const QString text = Find<QLabel>(window, "recommendation")->text();
        QVERIFY2(text.contains(QStringLiteral("При N = %1 запас не заполняет цепь")
                                   .arg(study.stockLimit->sections)),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("section")), qPrintable(text));
    }

    // A stock with the optimal taper: refused with the reason the two do
    // not combine, not a shortfall of capacitors.
    void aStockWithTheOptimalTaperIsRefusedForWhatItIs()
    {
        CAnalysisWindow* window = OpenWindow(kStockDesign);
        QVERIFY(window != nullptr);
        m_fileToOpen = WriteStock("stock.csv");
        QSignalSpy shown(window, &CAnalysisWindow::AnalysisShown);
        Find<QPushButton>(window, "loadStock")->click();
        QVERIFY(shown.wait(kRunTimeoutMs));
        Choose(window, "taper", QStringLiteral("Оптимальные (наименьшие потери)"));
        QTRY_VERIFY_WITH_TIMEOUT(Find<QLabel>(window, "status")
                                     ->text()
                                     .contains(QStringLiteral("Запас и оптимальные импедансы "
                                                              "не сочетаются")),
                                 kRunTimeoutMs);
    }

    // A yield study that fails part way: four sections on 48.8 pF keep every
    // resistor under the E24 series' 10 MOhm, five ask 10.18 MOhm
    // (1 / (2 pi 320.5 Hz 48.8 pF), F1 of five sections). The plans tab then
    // keeps none of the run's rows or curve and says why in Russian.
    void aFailedYieldStudyLeavesNothingOfItsRun()
    {
        constexpr forms::DesignInput kEdge{4, 300.0, 3000.0, 0.0488};
        CAnalysisWindow* window = OpenWindow(kEdge);
        QVERIFY(window != nullptr);
        Choose(window, "resistorSeries", "E24");
        TypeInto(window, "trials", "256");
        TypeInto(window, "targetDb", "40");
        Find<QTabWidget>(window, "charts")->setCurrentIndex(3);
        TypeInto(window, "yieldPct", "90");
        auto* label = Find<QLabel>(window, "recommendation");
        QTRY_VERIFY_WITH_TIMEOUT(label->text().startsWith(QStringLiteral("Подбор не рассчитан: ")),
                                 kRunTimeoutMs);
        QVERIFY2(!label->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))),
                 qPrintable(label->text()));
        QVERIFY(!window->Yield().has_value());
        QCOMPARE(TableRows(Find<QTableView>(window, "plans")), 0);
        for (QAbstractSeries* series : window->ChartViews().at(3)->chart()->series())
            if (series->name() == QStringLiteral("Выход"))
                QCOMPARE(qobject_cast<QLineSeries*>(series)->count(), 0);
    }

    void aMalformedOrUnreadableStockFileChangesNothing()
    {
        CAnalysisWindow* window = OpenWindow(kStockDesign);
        QVERIFY(window != nullptr);
        const forms::FormStudy* before = window->CurrentStudy();
        const struct
        {
            QString file;
            QString says;
        } rows[] = {
            // Line 3 gives the id of line 2 again.
            {WriteFile("twice.csv", "id,kind,value\nr1,R,1000\nr1,C,10\n"),
             QStringLiteral("Строка 3: ")},
            // Line 2's kind is neither R nor C.
            {WriteFile("kind.csv", "id,kind,value\nl1,L,10\n"), QStringLiteral("Строка 2: ")},
            {m_pFolder->filePath("none.csv"), QStringLiteral("не прочитан")},
        };
        for (const auto& row : rows) {
            m_fileToOpen = row.file;
            m_pRecorder->messages.clear();
            Find<QPushButton>(window, "loadStock")->click();
            QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
            QVERIFY2(m_pRecorder->messages[0].text.contains(row.says),
                     qPrintable(m_pRecorder->messages[0].text));
            QVERIFY(!OnHand(window)->Placing());
            QCOMPARE(window->CurrentStudy(), before);
            QVERIFY(!Find<QPushButton>(window, "dropStock")->isEnabled());
        }
        // A cancelled dialog does nothing at all.
        m_fileToOpen.clear();
        m_pRecorder->messages.clear();
        Find<QPushButton>(window, "loadStock")->click();
        QVERIFY(m_pRecorder->messages.empty());
        QCOMPARE(window->CurrentStudy(), before);
    }

    void aStockThatCannotFillASectionIsRefused()
    {
        CAnalysisWindow* window = OpenWindow(kStockDesign);
        QVERIFY(window != nullptr);
        // Three capacitors for four positions a section: section 1, the first
        // of equals, needs 4 from 22 / 2 to 22 * 2 nF.
        m_fileToOpen = WriteStock("few.csv", 3);
        Find<QPushButton>(window, "loadStock")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!OnHand(window)->Placing(), kRunTimeoutMs);
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text,
                 QStringLiteral("Запас не размещён. Запас не заполняет секцию 1: нужны 4 "
                                "конденсатора от 11 до 44 нФ, подходящих в запасе осталось 3."));
        QVERIFY(window->CurrentStudy()->Placement() == nullptr);
        QVERIFY(!OnHand(window)->HasStock());
        QVERIFY(!Find<QPushButton>(window, "dropStock")->isEnabled());
        QVERIFY(Find<QPushButton>(window, "export")->isEnabled());
    }

    void aChangeDuringThePlacementCancelsIt()
    {
        CAnalysisWindow* window = OpenWindow(kStockDesign);
        QVERIFY(window != nullptr);
        m_fileToOpen = WriteStock("stock.csv");
        QSignalSpy shown(window, &CAnalysisWindow::AnalysisShown);
        Find<QPushButton>(window, "loadStock")->click();
        QVERIFY(OnHand(window)->Placing());
        // A source resistance typed while the first placement runs: that one
        // is cancelled, and the one shown is placed for 50 Ohm.
        auto* source = Find<QLineEdit>(window, "sourceOhm");
        source->setText(QStringLiteral("50"));
        emit source->editingFinished();
        QVERIFY(OnHand(window)->Placing());
        QVERIFY(shown.wait(kRunTimeoutMs));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(std::get<double>(forms::ValueOf(window->CurrentChoices(), "source-ohm")), 50.0);
        analysis::Termination termination;
        termination.sourceOhm = 50.0;
        ExpectTheLibrarysPlacement(window, *CommandLineStock(m_fileToOpen), termination);

        // "Без запаса" while a placement runs stops it and shows the fitted
        // parts at once.
        source->setText(QStringLiteral("0"));
        emit source->editingFinished();
        QVERIFY(OnHand(window)->Placing());
        Find<QPushButton>(window, "dropStock")->click();
        QVERIFY(!OnHand(window)->Placing());
        QVERIFY(window->CurrentStudy()->Placement() == nullptr);
        QCOMPARE(std::get<double>(forms::ValueOf(window->CurrentChoices(), "source-ohm")), 0.0);
    }
};

DIALOG_SUITE_MAIN(PartsOnHandTest)
#include "PartsOnHandTest.moc"
