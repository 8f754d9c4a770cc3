/*
 * Writes single-wave records to a workbook in a temporary folder and reads it back to check names,
 * texts, size and framing. Each data row gives the records and the cell texts expected from row 2
 * on, below the header.
 */
#include "opmxlsx.h"
#include "sheetreader.h"
#include "testrecords.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QList<OpmItemData>)

class TestOpmXlsx : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
};

// The tag ties a wave to its expected cells: opmWave(tag) builds the input and opmWaveCells(tag)
// the texts.
static OpmItemData singleWave(const QString &number, const QStringList &tags)
{
    auto record = identified<OpmItemData>(number);
    for (const QString &tag : tags)
        record.waves << opmWave(tag);
    return record;
}

void TestOpmXlsx::rows_data()
{
    QTest::addColumn<QList<OpmItemData>>("records");
    QTest::addColumn<QList<QStringList>>("rows"); // columns A to H from row 2 on

    QTest::newRow("first of three entries only")
        << QList<OpmItemData>{singleWave("7", {"a", "b", "c"})}
        << QList<QStringList>{identityCells("7") + opmWaveCells("a")};
    // Numbers 2, 1, 3 show that rows follow the list and are not sorted by number.
    QTest::newRow("records in their order")
        << QList<OpmItemData>{singleWave("2", {"x"}), singleWave("1", {"y"}), singleWave("3", {"z"})}
        << QList<QStringList>{identityCells("2") + opmWaveCells("x"),
                              identityCells("1") + opmWaveCells("y"),
                              identityCells("3") + opmWaveCells("z")};
    // A record without waves still takes its row, so the next one lands in row 3.
    QTest::newRow("no entries leaves D to H empty")
        << QList<OpmItemData>{singleWave("4", {}), singleWave("5", {"q"})}
        << QList<QStringList>{identityCells("4") + blanks(5),
                              identityCells("5") + opmWaveCells("q")};
}

void TestOpmXlsx::rows()
{
    QFETCH(QList<OpmItemData>, records);
    QFETCH(QList<QStringList>, rows);
    // A fresh folder per data row is needed because onlyReport accepts exactly one file.
    QTemporaryDir dir;
    QVERIFY(OpmXlsx().writeXlsx(records, dir.path()));

    const Sheet sheet = Sheet::read(onlyReport(dir.path(), "-Single.xlsx"));
    QCOMPARE(sheet.sheetNames, QStringList{"OPM single wave datas"});
    QCOMPARE(sheet.rowTexts(1, 1, 8), SingleWaveHeader);
    QCOMPARE(sheet.maxRow, 1 + rows.size());
    QCOMPARE(sheet.maxColumn, 8);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(sheet.rowTexts(2 + i, 1, 8), rows.at(i));
    QCOMPARE(sheet.badlyFramedCells(), QStringList());
    for (const SheetCell &cell : sheet.cells)
        QCOMPARE(cell.fill, QString());
    QVERIFY(sheet.merges.isEmpty());
}

QTEST_GUILESS_MAIN(TestOpmXlsx)
#include "test_opmxlsx.moc"
