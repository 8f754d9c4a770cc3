/*
 * Checks the PON workbook, where one record is one row and its waves are spread over three column
 * groups. Each case sets the waves of a first record and the expected texts and fills of its group
 * cells; a fixed second record follows in row 3. Both rows are read back and compared along with
 * the header, the size and the framing.
 */
#include "ponxlsx.h"
#include "sheetreader.h"
#include "testrecords.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QList<PonWaveValue>)

class TestPonXlsx : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
};

void TestPonXlsx::entries_data()
{
    QTest::addColumn<QList<PonWaveValue>>("waves");
    QTest::addColumn<QStringList>("cells"); // D to L
    QTest::addColumn<QStringList>("fills"); // D, G, J

    // The first argument picks the group: 0 for D to F, 1 for G to I, 2 for J to L. The tag marks
    // the texts and the third argument sets the fill, with 0 green, 1 yellow and 2 red.
    const PonWaveValue ont = ponWave(0, "o", 0);
    const PonWaveValue olt = ponWave(1, "l", 1);
    const PonWaveValue vdo = ponWave(2, "v", 2);
    const QStringList all{"Po", "dBm", "Ro", "Pl", "dBm", "Rl", "Pv", "dBm", "Rv"};
    const QStringList allFills{Green, Yellow, Red};

    QTest::newRow("ONT, OLT, VDO") << QList<PonWaveValue>{ont, olt, vdo} << all << allFills;
    // The kind decides the columns, so another list order must give the same row.
    QTest::newRow("VDO, ONT, OLT") << QList<PonWaveValue>{vdo, ont, olt} << all << allFills;
    QTest::newRow("OLT only")
        << QList<PonWaveValue>{olt} << QStringList{"", "", "", "Pl", "dBm", "Rl", "", "", ""}
        << QStringList{"", Yellow, ""};
    // With false as last argument the linear power and its unit are expected ("Lo", "mW"), but the
    // reference stays "Ro". State 3 gives a white fill.
    QTest::newRow("linear pair when dBm is not shown")
        << QList<PonWaveValue>{ponWave(0, "o", 3, false), ponWave(2, "v", 0, true)}
        << QStringList{"Lo", "mW", "Ro", "", "", "", "Pv", "dBm", "Rv"}
        << QStringList{White, "", Green};
    // Both texts and fill come from the later entry: "P2" on red, with nothing left of the green
    // first one.
    QTest::newRow("later entry of a kind replaces the earlier")
        << QList<PonWaveValue>{ponWave(1, "1", 0), ponWave(1, "2", 2)}
        << QStringList{"", "", "", "P2", "dBm", "R2", "", "", ""} << QStringList{"", Red, ""};
    // Kinds just outside 0 to 2 on either side must not spill into neighbouring columns.
    QTest::newRow("unknown kinds are left out")
        << QList<PonWaveValue>{ponWave(3, "x", 0), ponWave(-1, "y", 0)}
        << blanks(9) << QStringList{"", "", ""};
    QTest::newRow("no entries") << QList<PonWaveValue>{} << blanks(9)
                                << QStringList{"", "", ""};
}

void TestPonXlsx::entries()
{
    QFETCH(QList<PonWaveValue>, waves);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, fills);
    auto record = identified<PonOpmItemData>("9");
    record.waves = waves;
    QTemporaryDir dir;
    // A second, complete record shows the first one's empty cells stay in its own row.
    auto full = identified<PonOpmItemData>("10");
    full.waves = {ponWave(0, "a", 0), ponWave(1, "b", 0), ponWave(2, "c", 0)};
    QVERIFY(PonXlsx().writeXlsx({record, full}, dir.path()));

    const Sheet sheet = Sheet::read(onlyReport(dir.path(), "-PON.xlsx"));
    QCOMPARE(sheet.sheetNames, QStringList{"PON OPM datas"});
    QCOMPARE(sheet.rowTexts(1, 1, 12),
             (QStringList{"No.", "Name", "Date time", "ONT power(1310nm)", "ONT power unit",
                          "ONT REF(dBm)", "OLT power(1490nm)", "OLT power unit", "OLT REF(dBm)",
                          "VDO power(1550nm)", "VDO power unit", "VDO REF(dBm)"}));
    QCOMPARE(sheet.maxRow, 3);
    QCOMPARE(sheet.maxColumn, 12);
    QCOMPARE(sheet.rowTexts(2, 1, 12), identityCells("9") + cells);
    // Only the power cell of a group is coloured; unit and reference cells stay unfilled.
    QCOMPARE(sheet.rowFills(2, 1, 12),
             (QStringList{"", "", "", fills[0], "", "", fills[1], "", "", fills[2], "", ""}));
    QCOMPARE(sheet.rowTexts(3, 1, 12),
             identityCells("10")
                 + QStringList({"Pa", "dBm", "Ra", "Pb", "dBm", "Rb", "Pc", "dBm", "Rc"}));
    // Blank cells are skipped by this check, so groups without a wave need no border.
    QCOMPARE(sheet.badlyFramedCells(), QStringList());
    QVERIFY(sheet.merges.isEmpty());
}

QTEST_GUILESS_MAIN(TestPonXlsx)
#include "test_ponxlsx.moc"
