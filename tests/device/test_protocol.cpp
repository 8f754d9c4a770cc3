/*
 * Checks the byte strings that the request builders produce, and the checksum and byte-order
 * helpers, against hand-written hex. QtTest calls each _data slot first and then runs the slot of
 * the same name once per row, so a new case needs just a new row. The requests are built while the
 * tables are filled, and the test slots compare the results. No device or stored state is
 * involved.
 */
#include "answers.h"

#include <protocol.h>

#include <QtTest>

using answers::hex;

class TestProtocol : public QObject
{
    Q_OBJECT

private slots:
    void requestBytes_data();
    void requestBytes();
    void byteSumOfExamples_data();
    void byteSumOfExamples();
    void appendWordAndSumBuildsRecordRequest();
    void reverseBytesTurnsBigEndianIntoHostOrder();
};

void TestProtocol::requestBytes_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");

    // The last byte of each request is the low byte of the sum of the bytes before it: 01 + 00 +
    // 01 + 00 = 02 here.
    QTest::newRow("device type") << devTypeRequest() << hex("0100010002");
    QTest::newRow("device model") << devModelRequest() << hex("0100030004");
    QTest::newRow("device version") << devVersionRequest() << hex("0100040005");
    QTest::newRow("OPM record count") << opmRecordCountRequest() << hex("01000e000f");
    QTest::newRow("PON record count") << ponRecordCountRequest() << hex("01000d000e");
    QTest::newRow("real-time value") << realTimeValueRequest() << hex("0100080009");

    QTest::newRow("single-wave 300") << opmRecordRequest(300) << hex("01020600012c36");
    QTest::newRow("single-wave 0") << opmRecordRequest(0) << hex("01020600000009");
    QTest::newRow("single-wave 65535") << opmRecordRequest(65535) << hex("010206 00ffff07");
    // The record number travels as a big-endian 16-bit word, so higher bits are lost: 65536 gives
    // the bytes of 0, and 65836 - 65536 = 300 gives those of 300.
    QTest::newRow("single-wave 65536 wraps") << opmRecordRequest(65536) << hex("01020600000009");
    QTest::newRow("single-wave 65836 wraps") << opmRecordRequest(65836) << hex("01020600012c36");
    QTest::newRow("wave 1") << waveRecordRequest(1) << hex("0102070000010b");
    QTest::newRow("PON 0x1234") << ponRecordRequest(0x1234) << hex("01020900123452");
    QTest::newRow("XG-PON 1") << xgPonRecordRequest(1) << hex("01020a0000010e");

    QTest::newRow("clock 2024-03-05 14:07:09") << setDateTimeRequest(2024, 3, 5, 14, 7, 9)
                                               << hex("0207020007e803050e070920");
    QTest::newRow("clock 2024-12-31 23:59:59") << setDateTimeRequest(2024, 12, 31, 23, 59, 59)
                                               << hex("0207020007e80c1f173b3bb2");
    // 70000 is 0x11170 and keeps 0x1170 in the two year bytes; 259 is 0x103 and keeps 03 as the
    // month. Fields are cut, not rejected.
    QTest::newRow("clock keeps low bits only") << setDateTimeRequest(70000, 259, 5, 14, 7, 9)
                                               << hex("02070200117003050e0709b2");
    QTest::newRow("clock from a date-time, to the second")
        << setDateTimeRequest(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 999))) << hex("0207020007e803050e070920");
}

void TestProtocol::requestBytes()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    // Spaced hex makes the differing byte easy to find in a failure message.
    QCOMPARE(request.toHex(' '), expected.toHex(' '));
}

void TestProtocol::byteSumOfExamples_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sum");

    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("record 300") << hex("01020600012c") << 0x36;
    QTest::newRow("clock") << hex("0207020007e803050e0709") << 0x20;
    // ff + ff = 0x1fe, of which fe remains.
    QTest::newRow("carries are dropped") << hex("ffff") << 0xfe;
    QTest::newRow("answer") << hex("3f020100002a") << 0x6c;
}

void TestProtocol::byteSumOfExamples()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, sum);
    QCOMPARE(int(byteSum(bytes)), sum);
}

void TestProtocol::appendWordAndSumBuildsRecordRequest()
{
    const QByteArray prefix = hex("01020600");
    QCOMPARE(appendWordAndSum(300, prefix).toHex(), hex("01020600012c36").toHex());
    QCOMPARE(prefix, hex("01020600")); // the prefix is copied, not changed
}

void TestProtocol::reverseBytesTurnsBigEndianIntoHostOrder()
{
    // C1 45 70 A4 is the big-endian IEEE 754 form of -12.34. Reversal gives host order on a
    // little-endian machine, which these expectations assume; the return value is the number of
    // bytes taken.
    const unsigned char wire[4] = {0xC1, 0x45, 0x70, 0xA4};
    float value = 0;
    QCOMPARE(reverseBytes(&value, wire, 4), 4);
    QCOMPARE(value, -12.34f);

    const unsigned char word[2] = {0x01, 0x2C};
    quint16 number = 0;
    QCOMPARE(reverseBytes(&number, word, 2), 2);
    QCOMPARE(number, quint16(300));

    // A count of 0 must leave the target as it was.
    unsigned char untouched = 0x77;
    QCOMPARE(reverseBytes(&untouched, wire, 0), 0);
    QCOMPARE(untouched, static_cast<unsigned char>(0x77));
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
