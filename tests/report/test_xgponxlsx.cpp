/*
 * Checks the layout of the XG-PON sheet: three identity columns, then four columns for each wave
 * entry, with headers for five groups however many entries there are. Both cases write one record
 * through writeOne and compare cell positions, texts and fills read back from the workbook.
 */
#include "sheetreader.h"
#include "testrecords.h"
#include "xgponxlsx.h"

#include <QTemporaryDir>
#include <QTest>

class TestXGPonXlsx : public QObject
{
    Q_OBJECT

private slots:
    void header();
    void entries_data();
    void entries();
};

// Returns an empty path when the write fails, as QVERIFY leaves with a bare return and cannot be
// used here. The caller owns the folder, which must outlive the reading.
static QString writeOne(const QTemporaryDir &dir, const QList<PonWaveValue> &waves)
{
    auto record = identified<PonOpmItemData>("5");
    record.waves = waves;
    if (!XGPonXlsx().writeXlsx({record}, dir.path()))
        return {};
    return onlyReport(dir.path(), "-XG-PON.xlsx");
}

void TestXGPonXlsx::header()
{
    QTemporaryDir dir;
    const Sheet sheet = Sheet::read(writeOne(dir, {}));
    QCOMPARE(sheet.sheetNames, QStringList{"XG-PON datas"});
    QStringList expected{"No.", "Name", "Date Time"};
    for (const QString k : {"1", "2", "3", "4", "5"})
        expected << "Wavelength(nm)" + k << "Power(lg)" + k << "REF(dBm)" + k << "Power(W)" + k;
    // Five groups end at column 3 + 5 * 4 = 23, which is W; the 24th cell is read to prove that no
    // sixth group follows.
    QCOMPARE(sheet.rowTexts(1, 1, 24), expected + QStringList{""});
    QCOMPARE(sheet.text("W1"), QString("Power(W)5"));
    QCOMPARE(sheet.rowTexts(2, 1, 4), identityCells("5") + QStringList{""});
    QCOMPARE(sheet.badlyFramedCells(), QStringList());
}

void TestXGPonXlsx::entries_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("showDbm");

    QTest::newRow("two entries fill D to K") << 2 << true;
    QTest::newRow("six entries reach X to AA") << 6 << true;
    QTest::newRow("power pair whatever showDbm says") << 3 << false;
}

void TestXGPonXlsx::entries()
{
    QFETCH(int, count);
    QFETCH(bool, showDbm);
    const int states[] = {0, 1, 2, 3, 0, 2};
    const QString fills[] = {Green, Yellow, Red, White, Green, Red};
    QList<PonWaveValue> waves;
    for (int j = 0; j < count; ++j)
        waves << ponWave(j % 3, QString::number(j), states[j], showDbm);
    QTemporaryDir dir;
    const Sheet sheet = Sheet::read(writeOne(dir, waves));

    // Two entries still give 23 columns because of the header; six give 3 + 4 * 6 = 27, which is
    // AA.
    QCOMPARE(sheet.maxColumn, 3 + 4 * std::max(count, 5));
    QCOMPARE(sheet.rowTexts(2, 1, 3), identityCells("5"));
    for (int j = 0; j < count; ++j) {
        const QString tag = QString::number(j);
        // Entry 1 fills columns 8 to 11 (H to K) with W1, P1dBm, R1 and L1mW; its state colours
        // only the power cell.
        QCOMPARE(sheet.rowTexts(2, 4 + 4 * j, 7 + 4 * j),
                 (QStringList{"W" + tag, "P" + tag + "dBm", "R" + tag, "L" + tag + "mW"}));
        QCOMPARE(sheet.rowFills(2, 4 + 4 * j, 7 + 4 * j), (QStringList{"", fills[j], "", ""}));
    }
    QCOMPARE(sheet.rowTexts(2, 4 + 4 * count, 4 + 4 * count), QStringList{""});
    // Groups past the fifth carry no header.
    QCOMPARE(sheet.rowTexts(1, 24, 27), blanks(4));
    QCOMPARE(sheet.badlyFramedCells(), QStringList());
}

QTEST_GUILESS_MAIN(TestXGPonXlsx)
#include "test_xgponxlsx.moc"
