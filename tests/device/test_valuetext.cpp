/*
 * Checks the exact text of power values and unit codes with table-driven tests: a data slot fills
 * rows and the slot of the same base name runs once per row. Two formatters are covered, one whose
 * decimals depend on a mode and a threshold, one whose decimals depend on the size of the value.
 * The unit tables of the two sources are read side by side from one code. Comparisons are on whole
 * strings, so a missing trailing zero fails a row.
 */
#include <recordframes.h>
#include <valuetext.h>

#include <QtTest>

class TestValueText : public QObject
{
    Q_OBJECT

private slots:
    void powerText_data();
    void powerText();
    void linearPowerText_data();
    void linearPowerText();
    void unitTables_data();
    void unitTables();
};

void TestValueText::powerText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");

    // Below the threshold of modes 1 to 4 (-60, -50, -40, -30 dBm): one decimal.
    QTest::newRow("mode 2, -55.27") << -55.27f << 2 << "-55.3";
    QTest::newRow("mode 2, -45.5 above") << -45.5f << 2 << "-45.50";
    // The threshold itself belongs to the two-decimal side: -50 gives "-50.00" in mode 2, while
    // -50.01 is already below it and gives "-50.0".
    QTest::newRow("mode 2, exactly -50") << -50.0f << 2 << "-50.00";
    QTest::newRow("mode 2, -50.01") << -50.01f << 2 << "-50.0";
    QTest::newRow("mode 1, exactly -60") << -60.0f << 1 << "-60.00";
    QTest::newRow("mode 1, -60.5") << -60.5f << 1 << "-60.5";
    QTest::newRow("mode 1, -60.05 is -60.0499992") << -60.05f << 1 << "-60.0";
    QTest::newRow("mode 1, -75.55 is -75.5500031") << -75.55f << 1 << "-75.6";
    // The unrounded value decides the number of decimals. -40.04 lies below -40, so it gets one
    // decimal although its text then reads "-40.0".
    QTest::newRow("mode 3, -40.04") << -40.04f << 3 << "-40.0";
    QTest::newRow("mode 3, -39.99") << -39.99f << 3 << "-39.99";
    QTest::newRow("mode 4, -30.06") << -30.06f << 4 << "-30.1";
    QTest::newRow("mode 4, exactly -30") << -30.0f << 4 << "-30.00";

    // No threshold outside 1..4.
    for (int mode : {0, -1, 5, 127})
        QTest::addRow("mode %d, -70", mode) << -70.0f << mode << "-70.00";
    QTest::newRow("mode 0, -75.55") << -75.55f << 0 << "-75.55";

    // Values above all four thresholds keep two decimals in each of these modes.
    for (int mode : {0, 1, 2, 3, 4}) {
        QTest::addRow("mode %d, 12.5", mode) << 12.5f << mode << "12.50";
        QTest::addRow("mode %d, -0.012", mode) << -0.012f << mode << "-0.01";
    }

    // Two decimals of the single-precision value.
    QTest::newRow("-12.345 is -12.3450003") << -12.345f << 0 << "-12.35";
    QTest::newRow("1.005 is 1.00499999") << 1.005f << 0 << "1.00";
    QTest::newRow("-85") << -85.0f << 0 << "-85.00";

    // Around zero: never a negative zero.
    QTest::newRow("0") << 0.0f << 0 << "0.00";
    QTest::newRow("-0") << -0.0f << 0 << "0.00";
    // A value that rounds to zero must lose its sign: -0.004 gives "0.00", whereas -0.0051 rounds
    // to "-0.01" and keeps it.
    QTest::newRow("0.004") << 0.004f << 0 << "0.00";
    QTest::newRow("-0.004") << -0.004f << 0 << "0.00";
    // The nearest float to 0.005 is slightly smaller, about 0.00499999989, so it rounds down.
    QTest::newRow("0.005") << 0.005f << 0 << "0.00";
    QTest::newRow("-0.005 is -0.00499999") << -0.005f << 0 << "0.00";
    QTest::newRow("-0.0051") << -0.0051f << 0 << "-0.01";
    QTest::newRow("0.0051") << 0.0051f << 0 << "0.01";
}

void TestValueText::powerText()
{
    QFETCH(float, value);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QCOMPARE(formatPower(value, mode), text);
}

void TestValueText::linearPowerText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("5.4321") << 5.4321f << "5.432";
    QTest::newRow("-5") << -5.0f << "-5.000";
    QTest::newRow("0") << 0.0f << "0.000";
    // Decimals are chosen before rounding. 9.9996 is still below 10 and gets three, which yields
    // "10.000", while 10 itself gets two.
    QTest::newRow("9.9996 keeps 3 decimals") << 9.9996f << "10.000";
    QTest::newRow("10") << 10.0f << "10.00";
    QTest::newRow("54.321") << 54.321f << "54.32";
    QTest::newRow("58.34") << 58.34f << "58.34";
    // The magnitude counts, not the sign: 99.5 is below 100, so two decimals remain.
    QTest::newRow("-99.5") << -99.5f << "-99.50";
    QTest::newRow("100") << 100.0f << "100.0";
    QTest::newRow("999.9") << 999.9f << "999.9";
    QTest::newRow("999.96 keeps 1 decimal") << 999.96f << "1000.0";
    QTest::newRow("1000") << 1000.0f << "1000";
    QTest::newRow("-2500") << -2500.0f << "-2500";
    QTest::newRow("123456.7") << 123456.7f << "123457";
}

void TestValueText::linearPowerText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(formatLinearPower(value), text);
}

void TestValueText::unitTables_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("opm");
    QTest::addColumn<QString>("pon");

    QTest::newRow("00") << 0x00 << "dBm" << "dBm";
    // The one code on which the two tables differ: the PON table reads it as dBm, the other has no
    // text for it.
    QTest::newRow("01") << 0x01 << "" << "dBm";
    QTest::newRow("10") << 0x10 << "w" << "w";
    QTest::newRow("11") << 0x11 << "mw" << "mw";
    QTest::newRow("12") << 0x12 << "uw" << "uw";
    QTest::newRow("13") << 0x13 << "nw" << "nw";
    QTest::newRow("20") << 0x20 << "dB" << "dB";
    for (int code : {0x02, 0x0f, 0x14, 0x21, 0x80, 0xff})
        QTest::addRow("%02x", code) << code << "" << "";
}

void TestValueText::unitTables()
{
    QFETCH(int, code);
    QFETCH(QString, opm);
    QFETCH(QString, pon);
    // The column holds int for easy streaming; the listed codes reach at most 0xff, so the cast to
    // quint8 loses nothing.
    QCOMPARE(unitText(quint8(code)), opm);
    QCOMPARE(PonFrame::unitText(quint8(code)), pon);
}

QTEST_GUILESS_MAIN(TestValueText)
#include "test_valuetext.moc"
