/*
 * Checks the workbook for partial-wave records, where one record may fill one row, two rows or
 * leave its row blank. Expected rows name the record, its wave and the wavelength fill, and are
 * compared with the sheet read back. Merged ranges and the last row are checked separately, and a
 * final pass looks for cells in rows that should be empty.
 */
#include "partialopmxlsx.h"
#include "sheetreader.h"
#include "testrecords.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QList<OpmItemData>)

// A row the sheet should hold: which record, which of its waves, and the wavelength fill.
struct ExpectedRow
{
    int row;
    QString number;
    QString wave; // "a" first, "b" second
    QString fill;
    bool merged = false; // the second row of a two-row record: A to C under the merge
};
// Needed so that QTest can carry this test's own row type in a data column.
Q_DECLARE_METATYPE(QList<ExpectedRow>)

class TestPartialOpmXlsx : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
};

// A partial-wave record numbered `number` whose waves are tagged number+"a" and number+"b".
static OpmItemData partial(const QString &number, int waveCount, int firstState = 0,
                           int secondState = 0)
{
    // Both waves are always filled in, even when waveCount is 0 or 1, so a second wave written by
    // mistake would show up in the sheet.
    auto record = identified<OpmItemData>(number);
    PartialOpmWaveValue value;
    value.waveCount = waveCount;
    value.first = opmWave(number + "a");
    value.firstState = firstState;
    value.second = opmWave(number + "b");
    value.secondState = secondState;
    record.partialWaves << value;
    return record;
}

void TestPartialOpmXlsx::rows_data()
{
    QTest::addColumn<QList<OpmItemData>>("records");
    QTest::addColumn<QList<ExpectedRow>>("rows");
    QTest::addColumn<QStringList>("merges");
    QTest::addColumn<int>("maxRow");

    // Rows add up from 2: the first record takes row 2, the second rows 3 and 4, the third row 5.
    // States 0, 1, 2 and 3 map to green, yellow, red and white.
    QTest::newRow("wave counts 1, 2, 1")
        << QList<OpmItemData>{partial("1", 1, 0), partial("2", 2, 2, 1), partial("3", 1, 3)}
        << QList<ExpectedRow>{{2, "1", "a", Green}, {3, "2", "a", Red},
                              {4, "2", "b", Yellow, true}, {5, "3", "a", White}}
        << QStringList{"A3:A4", "B3:B4", "C3:C4"} << 5;
    // A count of 0 writes nothing but still uses up row 3, so record 3 goes to row 4.
    QTest::newRow("wave counts 1, 0, 1 leave row 3 empty")
        << QList<OpmItemData>{partial("1", 1, 1), partial("2", 0), partial("3", 1, 2)}
        << QList<ExpectedRow>{{2, "1", "a", Yellow}, {4, "3", "a", Red}} << QStringList() << 4;
    // The merges are compared as an ordered list: column by column, then by row.
    QTest::newRow("two-row records back to back")
        << QList<OpmItemData>{partial("1", 2, 0, 2), partial("2", 2, 1, 0)}
        << QList<ExpectedRow>{{2, "1", "a", Green}, {3, "1", "b", Red, true},
                              {4, "2", "a", Yellow}, {5, "2", "b", Green, true}}
        << QStringList{"A2:A3", "A4:A5", "B2:B3", "B4:B5", "C2:C3", "C4:C5"} << 5;
    // A count of 3 is treated like 0: rows 2 and 3 stay blank and record 3 starts at row 4.
    QTest::newRow("wave count 3 and a record without partial waves keep their rows")
        << QList<OpmItemData>{partial("1", 3), identified<OpmItemData>("2"), partial("3", 1, 0)}
        << QList<ExpectedRow>{{4, "3", "a", Green}} << QStringList() << 4;
    QTest::newRow("states outside 0 to 2 are white")
        << QList<OpmItemData>{partial("1", 2, 7, -1)}
        << QList<ExpectedRow>{{2, "1", "a", White}, {3, "1", "b", White, true}}
        << QStringList{"A2:A3", "B2:B3", "C2:C3"} << 3;
}

void TestPartialOpmXlsx::rows()
{
    QFETCH(QList<OpmItemData>, records);
    QFETCH(QList<ExpectedRow>, rows);
    QFETCH(QStringList, merges);
    QFETCH(int, maxRow);
    QTemporaryDir dir;
    QVERIFY(PartialOpmXlsx().writeXlsx(records, dir.path()));

    const Sheet sheet = Sheet::read(onlyReport(dir.path(), "-Single.xlsx"));
    QCOMPARE(sheet.sheetNames, QStringList{"OPM single wave datas"});
    QCOMPARE(sheet.rowTexts(1, 1, 8), SingleWaveHeader);
    QCOMPARE(sheet.maxRow, maxRow);
    QCOMPARE(sheet.merges, merges);
    // Starts with the header row, which is allowed to hold cells without being in the expected
    // rows.
    QList<int> written{1};
    for (const ExpectedRow &expected : rows) {
        // The identity texts are expected in the second row of a pair too, although the merge
        // covers those cells.
        QCOMPARE(sheet.rowTexts(expected.row, 1, 8),
                 identityCells(expected.number) + opmWaveCells(expected.number + expected.wave));
        QCOMPARE(sheet.rowFills(expected.row, 1, 8),
                 (QStringList{"", "", "", expected.fill, "", "", "", ""}));
        // Only the lower row of a merge is covered; the upper row holds the visible cells.
        for (int column = 1; column <= 3; ++column)
            QCOMPARE(sheet.cells.value(cellReference(expected.row, column)).hidden, expected.merged);
        written << expected.row;
    }
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it) {
        // Dropping one character leaves the row number because the columns here have one letter. A
        // cell in column AA or beyond would convert to 0 and fail the check.
        const int row = it.key().mid(1).toInt();
        QVERIFY2(written.contains(row), qPrintable("unexpected cell " + it.key()));
    }
    QCOMPARE(sheet.badlyFramedCells(), QStringList());
}

QTEST_GUILESS_MAIN(TestPartialOpmXlsx)
#include "test_partialopmxlsx.moc"
