/*
 * Gives the identity and count frames complete answers and checks what their parsing stores.
 * DevTypeFrame, DevModelFrame and DevVersionFrame write into the one shared DevDatas, which init
 * therefore sets back before each case, while ValueCountFrame keeps its count and received flag in
 * itself. Answers that are not data must leave both kinds of store as they were.
 */
#include "answers.h"
#include "messagecapture.h"

#include <devdatas.h>
#include <identframes.h>
#include <valuecountframe.h>

#include <QtTest>

using namespace answers;

Q_DECLARE_METATYPE(ParseResult)

class TestIdentFrames : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void deviceType_data();
    void deviceType();
    void deviceTypeLogsPayload_data();
    void deviceTypeLogsPayload();
    void modelAndVersionText_data();
    void modelAndVersionText();
    void onlyDataAnswersChangeDevDatas_data();
    void onlyDataAnswersChangeDevDatas();

    void recordCount_data();
    void recordCount();
    void setReceivedEmptiesFrameButKeepsCount();
    void statusAnswerLeavesCountAlone();

private:
    DevDatas *const datas = DevDatas::instance();
};

// The record is process-wide; start each case from values no answer produces by accident.
void TestIdentFrames::init()
{
    // QtTest calls init before each data row too, so no row sees what the row before it stored.
    datas->typeCode = 77;
    datas->opmMode = 77;
    datas->hasRecords = false;
    datas->devType = "before";
    datas->version = "before";
}

void TestIdentFrames::deviceType_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<int>("opmMode");
    QTest::addColumn<bool>("hasRecords");

    // Byte 0 is the type code, byte 1 the mode, and ff in byte 3 means no records: 05 01 00 ff
    // gives 5, 1 and false.
    QTest::newRow("05 01 00 ff: no records") << hex("050100ff") << 5 << 1 << false;
    // The absent fourth byte counts as 0, which is not ff, so the meter is taken to have records.
    QTest::newRow("09 00: missing flag reads 0") << hex("0900") << 9 << 0 << true;
    // Both numbers are signed bytes: 80 is 128 - 256 = -128 and fe is 254 - 256 = -2.
    QTest::newRow("80 fe 00 00: signed") << hex("80fe0000") << -128 << -2 << true;
    QTest::newRow("7f 7f 00 fe") << hex("7f7f00fe") << 127 << 127 << true;
    // An empty payload is still a data answer: it overwrites the starting values with 0, 0 and
    // true.
    QTest::newRow("empty") << QByteArray() << 0 << 0 << true;
    QTest::newRow("further bytes ignored") << hex("0302ffffff00") << 3 << 2 << false;
}

void TestIdentFrames::deviceType()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, typeCode);
    QFETCH(int, opmMode);
    QFETCH(bool, hasRecords);

    DevTypeFrame frame;
    QCOMPARE(frame.receive(dataAnswer(payload)), DataFrame);
    QCOMPARE(datas->typeCode, typeCode);
    QCOMPARE(datas->opmMode, opmMode);
    QCOMPARE(datas->hasRecords, hasRecords);
    QCOMPARE(datas->devType, QString("before"));
}

void TestIdentFrames::deviceTypeLogsPayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("line");

    QTest::newRow("four bytes") << hex("050100ff") << "dev data 05 01 00 ff";
    QTest::newRow("one byte") << hex("09") << "dev data 09";
    // The blank after the prefix stays even with no bytes to list.
    QTest::newRow("empty") << QByteArray() << "dev data ";
}

void TestIdentFrames::deviceTypeLogsPayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, line);

    MessageCapture log;
    DevTypeFrame frame;
    frame.receive(dataAnswer(payload));
    QCOMPARE(log.debugLines(), QStringList{line});
}

void TestIdentFrames::modelAndVersionText_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("text");

    // The text ends before the first zero byte, so the 58 behind it is dropped.
    QTest::newRow("up to the zero byte") << hex("4d310058") << "M1";
    QTest::newRow("whole payload") << QByteArray("OPM-520") << "OPM-520";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("leading zero") << hex("004d31") << "";
    QTest::newRow("UTF-8") << hex("e4b8ade69687") << QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87");
    QTest::newRow("255 bytes") << QByteArray(255, 'V') << QString(255, 'V');
}

void TestIdentFrames::modelAndVersionText()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, text);

    MessageCapture log;
    DevModelFrame model;
    QCOMPARE(model.receive(dataAnswer(payload)), DataFrame);
    QCOMPARE(datas->devType, text);
    // Checked before the version frame runs, to show that the model answer leaves the version
    // alone.
    QCOMPARE(datas->version, QString("before"));

    DevVersionFrame version;
    QCOMPARE(version.receive(dataAnswer(payload)), DataFrame);
    QCOMPARE(datas->version, text);
    QCOMPARE(log.debugLines(), QStringList());
}

void TestIdentFrames::onlyDataAnswersChangeDevDatas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ParseResult>("result");

    QTest::newRow("status answer") << statusAnswer(1) << StatusAck;
    // The bytes before the last add up to 4a, not ff, so the payload is not used although the
    // answer has its full length.
    QTest::newRow("bad sum") << hex("3f04010005010000ff") << CheckFailed;
    // The whole answer is 4 + 4 + 1 = 9 bytes, of which 6 are given.
    QTest::newRow("incomplete") << dataAnswer(hex("050100ff")).left(6) << Incomplete;
}

void TestIdentFrames::onlyDataAnswersChangeDevDatas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ParseResult, result);

    DevTypeFrame type;
    DevModelFrame model;
    DevVersionFrame version;
    QCOMPARE(type.receive(bytes), result);
    QCOMPARE(model.receive(bytes), result);
    QCOMPARE(version.receive(bytes), result);
    // The clock synchronisation sends the same commands with a plain frame.
    Frame plain;
    // A sound data answer, but the base class stores nothing in DevDatas.
    plain.receive(dataAnswer(hex("050100ff")));

    QCOMPARE(datas->typeCode, 77);
    QCOMPARE(datas->opmMode, 77);
    QCOMPARE(datas->devType, QString("before"));
    QCOMPARE(datas->version, QString("before"));
}

void TestIdentFrames::recordCount_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("count");

    // The payload is one number, highest byte first: 01 2c is 1 * 256 + 44 = 300.
    QTest::newRow("01 2c") << hex("012c") << 300;
    QTest::newRow("2a") << hex("2a") << 42;
    QTest::newRow("ff ff") << hex("ffff") << 65535;
    QTest::newRow("00 00 01 00") << hex("00000100") << 256;
    // The value decides, not the number of bytes: this is 65536, one above the largest count
    // accepted, and gives 0, while 00 00 01 00 above is 256.
    QTest::newRow("00 01 00 00 is too large") << hex("00010000") << 0;
    QTest::newRow("01 00 00") << hex("010000") << 0;
    QTest::newRow("leading zeros") << hex("00000000000000000000012c") << 300;
    // The low 64 bits alone would read as 42, so high bytes must not be lost before the range is
    // checked.
    QTest::newRow("large beyond 64 bits") << hex("0100000000000000002a") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestIdentFrames::recordCount()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, count);

    ValueCountFrame frame;
    // A value no row expects, so a result of 0 shows that the count was written and not just left
    // alone.
    frame.count = 12345;
    QCOMPARE(frame.receive(dataAnswer(payload)), DataFrame);
    QCOMPARE(frame.count, count);
    // Also set when the count was too large or the payload empty: received means that a data
    // answer came, not that its number was usable.
    QVERIFY(frame.received);
}

void TestIdentFrames::setReceivedEmptiesFrameButKeepsCount()
{
    ValueCountFrame frame;
    frame.receive(dataAnswer(hex("012c")));
    // Empties the frame as well as the flag. If the old bytes stayed, the next receive would judge
    // them again and report 300 instead of 42.
    frame.setReceived(false);
    QVERIFY(frame.buffer.isEmpty());
    QVERIFY(frame.payload.isEmpty());
    QVERIFY(!frame.received);
    QCOMPARE(frame.count, 300);

    // Ready for the next count answer.
    QCOMPARE(frame.receive(dataAnswer(hex("2a"))), DataFrame);
    QCOMPARE(frame.count, 42);
    QVERIFY(frame.received);
}

void TestIdentFrames::statusAnswerLeavesCountAlone()
{
    ValueCountFrame frame;
    frame.receive(dataAnswer(hex("012c")));
    frame.setReceived(false);
    // A status answer is not parsed, so the count is still the old 300; the received flag is what
    // tells a new count from an old one.
    QCOMPARE(frame.receive(statusAnswer(5)), StatusNoMoreRecords);
    QVERIFY(!frame.received);
    QCOMPARE(frame.count, 300);
}

QTEST_GUILESS_MAIN(TestIdentFrames)
#include "test_identframes.moc"
