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
// A status answer (length 1), a data answer with a 3-byte payload and one whose payload holds
// the start byte.
const QByteArray Status = QByteArray::fromHex("3f01000001" "41");
const QByteArray Plain = QByteArray::fromHex("3f030100" "112233" "a9");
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

QByteArray withLength(QByteArray answer, int length)
{
    answer[1] = static_cast<char>(length);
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
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<int>("answers");

    QTest::newRow("nothing") << QList<QByteArray>{} << 0;
    QTest::newRow("one answer") << QList<QByteArray>{Status} << 1;
    QTest::newRow("two in one read") << QList<QByteArray>{Status + Data} << 2;
    QTest::newRow("split after the start byte") << QList<QByteArray>{Data.left(1), Data.mid(1)} << 1;
    QTest::newRow("split in the payload") << QList<QByteArray>{Data.left(5), Data.mid(5)} << 1;
    QTest::newRow("byte by byte") << byteByByte(Data + Status) << 2;
    QTest::newRow("an answer not yet whole") << QList<QByteArray>{Status, Data.left(6)} << 1;
    QTest::newRow("empty reads between") << QList<QByteArray>{QByteArray(), Status.left(2), QByteArray(), Status.mid(2)} << 1;
    QTest::newRow("the start byte inside an answer") << QList<QByteArray>{Holding + Status + Data} << 3;
    QTest::newRow("the same in parts") << QList<QByteArray>{Holding.left(6), Holding.mid(6) + Status, Data} << 3;

    // Only a sound answer counts: what the line spoilt is passed over, and the sound answers
    // behind it count.
    QTest::newRow("a bad start byte") << QList<QByteArray>{badStart(Status)} << 0;
    QTest::newRow("a bad sum") << QList<QByteArray>{badSum(Status)} << 0;
    QTest::newRow("a bad start byte, then answers") << QList<QByteArray>{badStart(Plain), Status + Data} << 2;
    QTest::newRow("a bad start byte, then answers byte by byte") << byteByByte(badStart(Plain) + Status + Data) << 2;
    QTest::newRow("a bad sum, then answers") << QList<QByteArray>{badSum(Status), Data, Status} << 2;
    // A shorter length frames a whole "answer" inside the real one, which sums wrong.
    QTest::newRow("a shorter length byte") << QList<QByteArray>{withLength(Plain, 0), Status} << 1;
    QTest::newRow("the length byte lost") << QList<QByteArray>{Plain.left(1) + Plain.mid(2), Status} << 1;
    QTest::newRow("the start byte lost") << QList<QByteArray>{Plain.mid(1), Status} << 1;
    // A start byte whose length takes in more bytes than have come, in a spoilt answer or among
    // stray bytes: the answers behind it count once those bytes are in and it sums wrong.
    QTest::newRow("a longer length byte, then an answer") << QList<QByteArray>{withLength(Status, 10), Data} << 0;
    QTest::newRow("the same once the bytes of its length have come")
        << QList<QByteArray>{withLength(Status, 10), Data, Status} << 2;
    QTest::newRow("a bad start byte on an answer holding a start byte")
        << QList<QByteArray>{badStart(Holding), Status, Data} << 0;
    QTest::newRow("the same once the bytes of its start byte's length have come")
        << QList<QByteArray>{badStart(Holding), Status, Data, QByteArray(131, 0), Status} << 3;
    QTest::newRow("a stray start byte and a long length")
        << QList<QByteArray>{Status + QByteArray::fromHex("27003fee0005") + Status + Data} << 1;
    QTest::newRow("a stray start byte before an answer's")
        << byteByByte(Status + QByteArray::fromHex("3f003f003f") + Data + Status) << 1;

    // Stray bytes are no answer.
    QTest::newRow("noise before an answer") << QList<QByteArray>{QByteArray::fromHex("00ff12") + Status} << 1;
    QTest::newRow("zeros between answers") << QList<QByteArray>{Status + QByteArray(5, 0) + Data} << 2;
    QTest::newRow("a stray start byte and zero, then an answer in parts")
        << QList<QByteArray>{Status + QByteArray::fromHex("3f00"), Data.left(3), Data.mid(3)} << 2;
    QTest::newRow("start bytes and zeros, then answers")
        << byteByByte(Status + QByteArray::fromHex("3f003f00") + Plain + Status) << 3;
    // Stray bytes that are a sound answer themselves cannot be told from one.
    QTest::newRow("stray bytes that form an answer") << QList<QByteArray>{QByteArray::fromHex("3f0000003f") + Status} << 2;
}

void AnswerCounterTest::counts()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, answers);

    AnswerCounter counter;
    for (const QByteArray &read : reads)
        counter.add(read);
    QCOMPARE(counter.count(), answers);
}

QTEST_GUILESS_MAIN(AnswerCounterTest)
#include "test_answercounter.moc"
