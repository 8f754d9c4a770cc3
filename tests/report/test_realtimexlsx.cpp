/*
 * Writes real-time samples to a workbook and reads it back, one row per sample below the header.
 * One test follows a run of samples through numbering, date, time and power; the other checks
 * which power texts are replaced by "Low" or "High". Times and values are parallel lists, so both
 * tests append to them in step.
 */
#include "realtimexlsx.h"
#include "sheetreader.h"

#include <QTemporaryDir>
#include <QTest>

class TestRealTimeXlsx : public QObject
{
    Q_OBJECT

private slots:
    void everySample_data();
    void everySample();
    void powerLimits();
};

static OpmWaveValue sample(const QString &power, int k = 0)
{
    OpmWaveValue value;
    value.wavelength = QStringLiteral("1310");
    value.power = power;
    value.powerUnit = QStringLiteral("dBm");
    value.frequency = QStringLiteral("F") + QString::number(k);
    return value;
}

// A failed write returns an empty Sheet, so the comparisons in the caller fail. The folder must be
// fresh, since onlyReport accepts a single file.
static Sheet writeSamples(const QTemporaryDir &dir, const QList<QDateTime> &times,
                          const QList<OpmWaveValue> &values)
{
    if (!RealTimeXlsx().writeXlsx(times, values, dir.path()))
        return {};
    return Sheet::read(onlyReport(dir.path(), "-RT.xlsx"));
}

void TestRealTimeXlsx::everySample_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one sample") << 1;
    QTest::newRow("a minute at one-second intervals") << 61;
}

void TestRealTimeXlsx::everySample()
{
    QFETCH(int, count);
    // The run crosses midnight, so the date column changes on the way.
    const QDateTime start(QDate(2024, 2, 29), QTime(23, 59, 30));
    QList<QDateTime> times;
    QList<OpmWaveValue> values;
    for (int k = 0; k < count; ++k) {
        times << start.addSecs(k);
        // Power and frequency change with k, from -10.00 down to -10.60 at k = 60, so a swapped or
        // repeated row is caught.
        values << sample(QString::number(-10.0 - k / 100.0, 'f', 2), k);
    }
    QTemporaryDir dir;
    const Sheet sheet = writeSamples(dir, times, values);

    QCOMPARE(sheet.sheetNames, QStringList{"OPM real-time values"});
    QCOMPARE(sheet.rowTexts(1, 1, 6),
             (QStringList{"No.", "Date", "Time", "Wavelength(nm)", "Power(dBm)", "Freqency(Hz)"}));
    QCOMPARE(sheet.maxRow, count + 1);
    QCOMPARE(sheet.maxColumn, 6);
    for (int k = 0; k < count; ++k) {
        const int row = k + 2;
        // The number column must be a numeric cell: text "1" would arrive as a QString and not
        // equal the double.
        QCOMPARE(sheet.cells.value(cellReference(row, 1)).value, QVariant(double(k + 1)));
        QCOMPARE(sheet.rowTexts(row, 2, 6),
                 (QStringList{times[k].toString("yyyy/MM/dd"), times[k].toString("HH:mm:ss"),
                              "1310", values[k].power, values[k].frequency}));
    }
    // Literal texts pin the format apart from the toString calls used above.
    QCOMPARE(sheet.text("B2"), QString("2024/02/29"));
    // Row 62 is sample 60: 23:59:30 plus 60 seconds is 00:00:30, and the day after 29 February is
    // 1 March.
    if (count == 61)
        QCOMPARE(sheet.rowTexts(62, 2, 3), (QStringList{"2024/03/01", "00:00:30"}));
    QCOMPARE(sheet.badlyFramedCells(), QStringList());
    for (const SheetCell &cell : sheet.cells)
        QCOMPARE(cell.fill, QString());
}

// Both limits are inclusive: -75.5 becomes "Low" and 49.5 "High", while -75.49 and 49.49 pass
// unchanged. Text that is no number, including the empty one, is kept as it is.
void TestRealTimeXlsx::powerLimits()
{
    // power text of a sample, and what its cell shows
    const QList<QPair<QString, QString>> cases{
        {"-75.5", "Low"},    {"-80.00", "Low"},   {"-75.49", "-75.49"}, {"49.49", "49.49"},
        {"49.5", "High"},    {"60.1", "High"},    {"abc", "abc"},       {"", ""},
    };
    QList<QDateTime> times;
    QList<OpmWaveValue> values;
    QStringList expected;
    for (const auto &c : cases) {
        // The time only keeps the lists equally long; no assertion here reads it.
        times << QDateTime::currentDateTime();
        values << sample(c.first);
        expected << c.second;
    }
    QTemporaryDir dir;
    const Sheet sheet = writeSamples(dir, times, values);
    QStringList cells;
    for (int k = 0; k < cases.size(); ++k)
        cells << sheet.text(cellReference(k + 2, 5));
    QCOMPARE(cells, expected);
}

QTEST_GUILESS_MAIN(TestRealTimeXlsx)
#include "test_realtimexlsx.moc"
