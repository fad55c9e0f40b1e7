// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tables as models, without a window: the texts of typed rows,
// the headings, the capacitor cells typed and judged, and the placement and
// plans models empty until they have rows.
#include "TableModels.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace analysis_window;

namespace {

// Two sections of a hand-made parts table: the section, its frequency in Hz
// and its capacitor in nF.
forms::PartsTable TwoSections()
{
    forms::PartsTable parts;
    parts.columns = {{"section", forms::Quantity::Index},
                     {"f_hz", forms::Quantity::Frequency},
                     {"c_nf", forms::Quantity::Capacitor}};
    const auto row = [](double section, double hz, double nf) {
        return std::vector<forms::Cell>{{section, {}, {}}, {hz, {}, {}}, {nf, {}, {}}};
    };
    parts.rows = {row(1, 312.3125, 22.0), row(2, 2873.5, 4.7)};
    parts.window = {{0, "№"}, {1, "f, Гц"}, {2, "C, нФ"}};
    return parts;
}

QString Shown(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role).toString();
}

} // namespace

class TableModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void partsShowTheirTextsWithTheSeparatorAndUnitsUnderHeadings()
    {
        CPartsModel model(",");
        model.Show(TwoSections());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        // Frequencies to 0.01 Hz (312.3125 is exact in binary: no tie to round),
        // a part's value as itself.
        QCOMPARE(Shown(model, 0, 0), QStringLiteral("1"));
        QCOMPARE(Shown(model, 0, 1), QStringLiteral("312,31"));
        QCOMPARE(Shown(model, 1, 1), QStringLiteral("2873,50"));
        QCOMPARE(Shown(model, 1, 2), QStringLiteral("4,7"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("f,\nГц"));
        // The clipboard takes the headings as written.
        QCOMPARE(model.Text().headers[1], std::string("f, Гц"));
        QCOMPARE(model.CapacitorColumn(), 2);
    }

    void capacitorCellsAreEditableOnlyWhileTyped()
    {
        CPartsModel model(".");
        model.Show(TwoSections());
        for (int column = 0; column < 3; ++column)
            QVERIFY(!(model.flags(model.index(0, column)) & Qt::ItemIsEditable));
        model.TypeCapacitors({22.0, 4.7});
        for (int column = 0; column < 3; ++column)
            QCOMPARE(bool(model.flags(model.index(1, column)) & Qt::ItemIsEditable), column == 2);
        QCOMPARE(Shown(model, 1, 2, Qt::EditRole), QStringLiteral("4.7"));
        // A list that does not fit the rows types nothing.
        model.TypeCapacitors({22.0});
        QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
        // New rows start read only.
        model.TypeCapacitors({22.0, 4.7});
        model.Show(TwoSections());
        QVERIFY(!model.CapacitorsTyped());
    }

    void typedCapacitorIsJudgedAfterTheEditorCloses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("nf");
        QTest::newRow("a value") << QStringLiteral("33") << true << 33.0;
        QTest::newRow("a fraction") << QStringLiteral("6.8") << true << 6.8;
        QTest::newRow("not a number") << QStringLiteral("abc") << false << 0.0;
        QTest::newRow("two values") << QStringLiteral("1,5") << false << 0.0;
        QTest::newRow("negative") << QStringLiteral("-3") << false << 0.0;
    }

    void typedCapacitorIsJudgedAfterTheEditorCloses()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, nf);
        CPartsModel model(".");
        model.Show(TwoSections());
        model.TypeCapacitors({22.0, 4.7});
        QSignalSpy judged(&model, &CPartsModel::CapacitorJudged);
        // Never written into the cell: the cell shows the analysis.
        QVERIFY(!model.setData(model.index(1, 2), typed));
        QCOMPARE(judged.count(), 0);
        QTRY_COMPARE(judged.count(), 1);
        QCOMPARE(judged[0][0].toInt(), 1);
        const auto value = judged[0][1].value<std::optional<double>>();
        const QString message = judged[0][2].toString();
        QCOMPARE(value.has_value(), accepted);
        if (accepted)
            QCOMPARE(*value, nf);
        QCOMPARE(message.isEmpty(), accepted);
        if (!accepted)
            QVERIFY(message.startsWith(QStringLiteral("Конденсатор секции 2 не принят.")));
        QCOMPARE(Shown(model, 1, 2), QStringLiteral("4.7"));
        // A cell not typed takes nothing.
        QVERIFY(!model.setData(model.index(1, 1), QStringLiteral("5")));
        QCoreApplication::processEvents();
        QCOMPARE(judged.count(), 1);
    }

    void placementAndPlansAreEmptyWithoutRows()
    {
        CPlacementModel placement(",");
        placement.Show(nullptr);
        QCOMPARE(placement.rowCount(), 0);
        QVERIFY(!placement.HasPlacement());
        forms::PlacementRows rows;
        for (int k = 1; k <= 4; ++k)
            rows.parts.push_back(
                {"R1_" + std::to_string(k), "r" + std::to_string(k), 1000.0 + k + 0.5, true});
        for (int k = 1; k <= 4; ++k)
            rows.parts.push_back(
                {"C1_" + std::to_string(k), "c" + std::to_string(k), 9.5 + 0.125 * k, false});
        placement.Show(&rows);
        QCOMPARE(placement.rowCount(), 4);
        QCOMPARE(Shown(placement, 0, 0), QStringLiteral("R1_1"));
        QCOMPARE(Shown(placement, 0, 2), QStringLiteral("1001,5"));
        QCOMPARE(Shown(placement, 3, 5), QStringLiteral("10"));

        CPlansModel plans(",");
        plans.Show(std::nullopt, false);
        QCOMPARE(plans.rowCount(), 0);
        QCOMPARE(plans.columnCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TableModelsTest)
#include "TableModelsTest.moc"
