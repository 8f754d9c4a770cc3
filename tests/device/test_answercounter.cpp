// Counting the meter's answers in the bytes of an exchange, however the reads split them.
#include "answercounter.h"

#include <QtTest>

class AnswerCounterTest : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
};

namespace {
// A status answer (length 1) and a data answer with a 3-byte payload that holds the start byte.
const QByteArray Status = QByteArray::fromHex("3f01000001" "41");
const QByteArray Data = QByteArray::fromHex("3f030100" "3f3f3f" "00");
// A data answer whose payload holds the start byte followed by a length that would make it
// the start of an answer longer than the ones after it.
const QByteArray Holding = QByteArray::fromHex("3f040100" "523f7e31" "84");

QByteArray badStart(QByteArray answer)
{
    answer[0] = 0x00;
    return answer;
}

QByteArray badSum(QByteArray answer)
{
    answer[answer.size() - 1] = static_cast<char>(answer.back() + 1);
    return answer;
}

QList<QByteArray> byteByByte(const QByteArray &bytes)
{
    QList<QByteArray> out;
    for (char c : bytes)
        out << QByteArray(1, c);
    return out;
}
} // namespace

void AnswerCounterTest::counts_data()
{
    QTest::addColumn<QList<QByteArray>>("reads"); // 1 ms apart; an empty one: the line quiet
    QTest::addColumn<int>("answers");             // right after the last read
    QTest::addColumn<int>("whenQuiet");           // once the line has been quiet after it

    QTest::newRow("nothing") << QList<QByteArray>{} << 0 << 0;
    QTest::newRow("one answer") << QList<QByteArray>{Status} << 1 << 1;
    QTest::newRow("two in one read") << QList<QByteArray>{Status + Data} << 2 << 2;
    QTest::newRow("split after the start byte") << QList<QByteArray>{Data.left(1), Data.mid(1)} << 1 << 1;
    QTest::newRow("split in the payload") << QList<QByteArray>{Data.left(5), Data.mid(5)} << 1 << 1;
    QTest::newRow("byte by byte") << byteByByte(Data + Status) << 2 << 2;
    QTest::newRow("noise before an answer") << QList<QByteArray>{QByteArray::fromHex("00ff12") + Status} << 1 << 1;
    QTest::newRow("an answer not yet whole") << QList<QByteArray>{Status, Data.left(6)} << 1 << 1;
    QTest::newRow("empty reads between") << QList<QByteArray>{QByteArray(), Status.left(2), QByteArray(), Status.mid(2)} << 1 << 1;

    // What the line spoils is still an answer.
    QTest::newRow("a bad start byte") << QList<QByteArray>{badStart(Status)} << 1 << 1;
    QTest::newRow("a bad sum") << QList<QByteArray>{badSum(Status)} << 1 << 1;
    QTest::newRow("a bad start byte and a bad sum") << QList<QByteArray>{badSum(badStart(Status))} << 1 << 1;
    QTest::newRow("a bad start byte, then answers") << QList<QByteArray>{badStart(Data), Status + Data} << 3 << 3;
    QTest::newRow("a bad start byte, not yet whole") << QList<QByteArray>{badStart(Data).left(5)} << 0 << 0;
    QTest::newRow("a bad start byte, byte by byte") << byteByByte(badStart(Data) + Status) << 2 << 2;
    QTest::newRow("the start byte inside an answer") << QList<QByteArray>{Holding + Status + Data} << 3 << 3;
    QTest::newRow("the same with a bad start byte") << QList<QByteArray>{badStart(Holding), Status, Data} << 3 << 3;
    // A start byte inside a spoilt answer might begin the real one with the bytes to come: the
    // answer counts once the line has been quiet.
    QTest::newRow("the same with a bad sum") << QList<QByteArray>{badSum(Holding)} << 0 << 1;
    QTest::newRow("a bad sum on an answer holding start bytes") << QList<QByteArray>{badSum(Data)} << 0 << 1;
    QTest::newRow("the same with a bad sum, then answers at once")
        << QList<QByteArray>{badSum(Holding), Status, Data} << 0 << 3;
    QTest::newRow("the same with a bad sum, then answers after a quiet line")
        << QList<QByteArray>{badSum(Holding), QByteArray(), Status, Data} << 3 << 3;
    QTest::newRow("the same with a bad start byte, byte by byte") << byteByByte(badStart(Holding) + Status + Data) << 3 << 3;

    // Stray bytes are no answer.
    QTest::newRow("a stray start byte and zero") << QList<QByteArray>{Status + QByteArray::fromHex("3f00")} << 1 << 1;
    QTest::newRow("the same, then an answer") << QList<QByteArray>{Status + QByteArray::fromHex("3f00"), Data} << 2 << 2;
    QTest::newRow("the same, then an answer in parts")
        << QList<QByteArray>{Status + QByteArray::fromHex("3f00"), Data.left(3), Data.mid(3)} << 2 << 2;
    QTest::newRow("the same, then answers byte by byte")
        << byteByByte(Status + QByteArray::fromHex("3f00") + Data + Status) << 3 << 3;
    QTest::newRow("two stray start bytes and a zero, then an answer")
        << QList<QByteArray>{Status + QByteArray::fromHex("3f3f00"), Holding} << 2 << 2;
    QTest::newRow("a stray zero, then an answer") << QList<QByteArray>{Status + QByteArray(1, 0), Data} << 2 << 2;
    // Which bytes were stray is not known here: the answer is not counted, and so awaited longer.
    QTest::newRow("a stray zero, then a spoilt answer") << QList<QByteArray>{Status + QByteArray(1, 0), badSum(Data)} << 1 << 1;
}

void AnswerCounterTest::counts()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, answers);
    QFETCH(int, whenQuiet);

    AnswerCounter counter;
    qint64 at = 1000;
    for (const QByteArray &read : reads) {
        at += read.isEmpty() ? AnswerCounter::QuietMs : 1;
        counter.add(read, at);
    }
    QCOMPARE(counter.complete(at), answers);
    QCOMPARE(counter.complete(at + AnswerCounter::QuietMs - 1), answers);
    QCOMPARE(counter.complete(at + AnswerCounter::QuietMs), whenQuiet);
}

QTEST_GUILESS_MAIN(AnswerCounterTest)
#include "test_answercounter.moc"
